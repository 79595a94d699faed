/*
 * Gives the primary screen's width and height, or 0 without a screen, through one shared object
 * that keeps no state.
 */
#include "controls/TScreen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
TScreen TheScreen;
}

TScreen* Screen = &TheScreen;

int TScreen::Width() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 0;
}

int TScreen::Height() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 0;
}
