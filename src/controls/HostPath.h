#pragma once

#include <QString>

// Turns a volume path as the catalogue writes it ("CHAPTERS\tableI.rtf", relative,
// backslash-separated) into the path to open on this system: under the current
// working directory, with the host's separator. Volumes copied from media whose
// names ignore case may come as "chapters/TABLEI.RTF": where a part of the path is
// not found as written, a directory entry that differs only in case is taken. The
// name as written wins when both exist; when neither does, the path as written is
// returned, so that the open error names it.
QString HostPath(const QString& volumePath);
