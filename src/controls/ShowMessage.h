#pragma once

#include <QString>

// The simple message box: the application title as caption, no icon, one OK button
// that also answers Enter and Esc, centred on the screen, modal. Returns when closed.
void ShowMessage(const QString& message);
