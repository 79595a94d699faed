/*
 * Builds the fixed table that ties each contents line to its chapter file and search flag. A row
 * holds only the title and the flag; the file name is derived from the title, so editing a numeral
 * also changes which file is named. The contents tree takes its chapter lines from this table, in
 * the same order.
 */
#include "content/ChapterCatalogue.h"

namespace {

struct TChapterRow {
  QString Title;
  bool SearchEnabled;
};

// A chapter's file is "CHAPTERS\table", the title's Roman numeral, then ".rtf".
QString FileNameOf(const QString& title) {
  // Takes what stands before the first space: "IV Лексические..." gives "CHAPTERS\tableIV.rtf".
  // Without a space indexOf returns -1, and left(-1) would put the whole title into the name.
  return QStringLiteral("CHAPTERS\\table") + title.left(title.indexOf(QLatin1Char(' '))) + QStringLiteral(".rtf");
}

// The titles are UTF-8 in the source and UTF-16 at run time, so a title and its
// contents line agree whatever the system's code page or locale.
std::array<TChapterEntry, kChapterCount> BuildCatalogue() {
  // The row count must match kChapterCount: an extra row does not compile, but a missing one
  // leaves an empty title, no search and the file name "CHAPTERS\table.rtf".
  const TChapterRow rows[kChapterCount] = {
      {QStringLiteral("I Лексические маркеры словацких жанров"), true},
      {QStringLiteral("II Лексические маркеры американских жанров"), true},
      {QStringLiteral("III Сравнение частот в текстах для подростков и для взрослых"), true},
      {QStringLiteral("IV Лексические маркеры предмета 'Домашнее хозяйство' (Home Economics)"), true},
      {QStringLiteral("V Лексические маркеры предмета 'Мастерская' (Shop)"), true},
      {QStringLiteral("VI Лексические маркеры художественной литературы 1950-1969 гг."), true},
      {QStringLiteral("VII Лексические маркеры художественной литературы 1970-1989 гг."), true},
      {QStringLiteral("VIII Лексические маркеры художественной литературы 1990-2007 гг."), true},
      {QStringLiteral("IX Лексические маркеры прозы середины XIX века"), true},
      {QStringLiteral("X Лексические маркеры художественной литературы 1950-2007 гг."), true},
      {QStringLiteral("XI Keywords of Tamberlow's genres"), false},
      {QStringLiteral("XII Проза Мерванского: Лексические маркеры авторской речи"), false},
      {QStringLiteral("XIII Проза Мерванского: Лексические маркеры речи персонажей"), false},
      {QStringLiteral("XIV Проза Ларминта: Лексические маркеры авторской речи"), false},
      {QStringLiteral("XV Проза Ларминта: Лексические маркеры речи персонажей"), false},
      {QStringLiteral("XVI Лексические маркеры поэзии Тольмиса"), false},
      {QStringLiteral("XVII Frequency dictionary to the works of Halvery"), true},
      {QStringLiteral("XVIII Top thousand words in the works of Halvery"), true},
      // The typographic apostrophe here, unlike the plain ones elsewhere.
      {QStringLiteral("XIX Rhyming words in Halvery\u2019s poetry"), true},
      {QStringLiteral("XX Textual links in Halvery's poetry"), true},
      {QStringLiteral("XXI Тысяча самых частых слов Корвенова"), true},
      {QStringLiteral("XXII Текстуальные связи слов в поэзии Корвенова"), true},
      {QStringLiteral("XXIII Текстуальные связи слов в поэзии Корвенова (версия 2003 г.)"), true},
      {QStringLiteral("XXIV Рифмующиеся пары слов"), true},
      {QStringLiteral("XXV Частотный словарь языка Корвенова"), true},
  };
  std::array<TChapterEntry, kChapterCount> catalogue;
  for (int i = 0; i < kChapterCount; ++i)
    catalogue[i] = {rows[i].Title, FileNameOf(rows[i].Title), rows[i].SearchEnabled};
  return catalogue;
}

}  // namespace

const std::array<TChapterEntry, kChapterCount>& ChapterCatalogue() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::array<TChapterEntry, kChapterCount> catalogue = BuildCatalogue();
  return catalogue;
}

// Kept out of the table, so it gets no contents line.
QString PrimingFile() { return QStringLiteral("CHAPTERS\\da.rtf"); }
