#pragma once

#include "file/TChapterLoader.h"

#include <QByteArray>
#include <QString>

// The text a snippet of rich text gives.
inline QString TextOf(const QByteArray& rtf) { return ParseRichText(rtf).Text(); }

// Wraps body in the header word processors write, so a case shows only what it tests.
inline QByteArray Rtf(const QByteArray& body) {
  return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}{\\f1\\froman\\fcharset0 "
         "Times;}}"
         "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}" +
         body + "}";
}
