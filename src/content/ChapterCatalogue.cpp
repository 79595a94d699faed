#include "ChapterCatalogue.h"

namespace {

// The titles repeat the contents lines literally; both are UTF-8 in the source and
// UTF-16 at run time, so they agree whatever the system's code page or locale.
std::array<TChapterEntry, kChapterCount> BuildCatalogue() {
  return {{
      {QStringLiteral("I Лексические маркеры словацких жанров"), QStringLiteral("CHAPTERS\\tableI.rtf"), true},
      {QStringLiteral("II Лексические маркеры американских жанров"), QStringLiteral("CHAPTERS\\tableII.rtf"), true},
      {QStringLiteral("III Сравнение частот в текстах для подростков и для взрослых"),
       QStringLiteral("CHAPTERS\\tableIII.rtf"), true},
      {QStringLiteral("IV Лексические маркеры предмета 'Домашнее хозяйство' (Home Economics)"),
       QStringLiteral("CHAPTERS\\tableIV.rtf"), true},
      {QStringLiteral("V Лексические маркеры предмета 'Мастерская' (Shop)"), QStringLiteral("CHAPTERS\\tableV.rtf"),
       true},
      {QStringLiteral("VI Лексические маркеры художественной литературы 1950-1969 гг."),
       QStringLiteral("CHAPTERS\\tableVI.rtf"), true},
      {QStringLiteral("VII Лексические маркеры художественной литературы 1970-1989 гг."),
       QStringLiteral("CHAPTERS\\tableVII.rtf"), true},
      {QStringLiteral("VIII Лексические маркеры художественной литературы 1990-2007 гг."),
       QStringLiteral("CHAPTERS\\tableVIII.rtf"), true},
      {QStringLiteral("IX Лексические маркеры прозы середины XIX века"), QStringLiteral("CHAPTERS\\tableIX.rtf"),
       true},
      {QStringLiteral("X Лексические маркеры художественной литературы 1950-2007 гг."),
       QStringLiteral("CHAPTERS\\tableX.rtf"), true},
      {QStringLiteral("XI Keywords of Tamberlow's genres"), QStringLiteral("CHAPTERS\\tableXI.rtf"), false},
      {QStringLiteral("XII Проза Мерванского: Лексические маркеры авторской речи"),
       QStringLiteral("CHAPTERS\\tableXII.rtf"), false},
      {QStringLiteral("XIII Проза Мерванского: Лексические маркеры речи персонажей"),
       QStringLiteral("CHAPTERS\\tableXIII.rtf"), false},
      {QStringLiteral("XIV Проза Ларминта: Лексические маркеры авторской речи"),
       QStringLiteral("CHAPTERS\\tableXIV.rtf"), false},
      {QStringLiteral("XV Проза Ларминта: Лексические маркеры речи персонажей"),
       QStringLiteral("CHAPTERS\\tableXV.rtf"), false},
      {QStringLiteral("XVI Лексические маркеры поэзии Тольмиса"), QStringLiteral("CHAPTERS\\tableXVI.rtf"), false},
      {QStringLiteral("XVII Frequency dictionary to the works of Halvery"), QStringLiteral("CHAPTERS\\tableXVII.rtf"),
       true},
      {QStringLiteral("XVIII Top thousand words in the works of Halvery"), QStringLiteral("CHAPTERS\\tableXVIII.rtf"),
       true},
      {QStringLiteral("XIX Rhyming words in Halvery\u2019s poetry"), QStringLiteral("CHAPTERS\\tableXIX.rtf"), true},
      {QStringLiteral("XX Textual links in Halvery's poetry"), QStringLiteral("CHAPTERS\\tableXX.rtf"), true},
      {QStringLiteral("XXI Тысяча самых частых слов Корвенова"), QStringLiteral("CHAPTERS\\tableXXI.rtf"), true},
      {QStringLiteral("XXII Текстуальные связи слов в поэзии Корвенова"), QStringLiteral("CHAPTERS\\tableXXII.rtf"),
       true},
      {QStringLiteral("XXIII Текстуальные связи слов в поэзии Корвенова (версия 2003 г.)"),
       QStringLiteral("CHAPTERS\\tableXXIII.rtf"), true},
      {QStringLiteral("XXIV Рифмующиеся пары слов"), QStringLiteral("CHAPTERS\\tableXXIV.rtf"), true},
      {QStringLiteral("XXV Частотный словарь языка Корвенова"), QStringLiteral("CHAPTERS\\tableXXV.rtf"), true},
  }};
}

}  // namespace

const std::array<TChapterEntry, kChapterCount>& ChapterCatalogue() {
  static const std::array<TChapterEntry, kChapterCount> catalogue = BuildCatalogue();
  return catalogue;
}

QString PrimingFile() { return QStringLiteral("CHAPTERS\\da.rtf"); }
