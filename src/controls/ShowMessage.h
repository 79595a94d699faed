#pragma once

#include <QMessageBox>
#include <QString>

// The simple message box: the application title as caption, no icon, one OK button
// that also answers Enter and Esc, centred on the screen, modal. Returns when closed.
void ShowMessage(const QString& message);

// The one way the program opens a message box: modal to the whole application,
// centred on the screen, one OK button that answers Enter and Esc, a frame with
// only a Close button.
void ShowMessageBox(QMessageBox::Icon icon, const QString& title, const QString& message);
