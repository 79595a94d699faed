#pragma once

#include <QString>

// The application's title: the caption of every message box. Defined here alone;
// the tests and the end-to-end driver read it from here.
inline QString ApplicationTitle() { return QStringLiteral("Тавролин"); }
