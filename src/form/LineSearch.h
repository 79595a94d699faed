#pragma once

#include <QStringView>

// Where the first line of text that begins with query starts, or -1. Lines are what
// stands between line feeds; the start of the text starts the first line. The
// comparison is exact: case, spaces and every code unit count, no locale.
//
// An empty query looks for a lone line feed, as the search key is a line feed
// followed by the query: it finds the start of the second line, and nothing in a
// text without a line feed.
qsizetype FindLineStart(QStringView text, QStringView query);

// Where the next line that begins with query starts, for a repeated search: from the
// line after the one holding the selection's last character (the caret's line when
// nothing is selected), going on at the top after the last line; -1 when no line does.
qsizetype FindNextLineStart(QStringView text, QStringView query, qsizetype selStart, qsizetype selLength);
