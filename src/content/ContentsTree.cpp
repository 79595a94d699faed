#include "ContentsTree.h"

namespace {

// Built from UTF-8 literals at compile time, so no code page or locale of the
// running system takes part in what the tree shows or what it is compared with.
std::vector<TContentsLine> BuildContentsTree() {
  std::vector<TContentsLine> chapters = {
      {QStringLiteral("I Лексические маркеры словацких жанров"), {}},
      {QStringLiteral("II Лексические маркеры американских жанров"), {}},
      {QStringLiteral("III Сравнение частот в текстах для подростков и для взрослых"), {}},
      {QStringLiteral("IV Лексические маркеры предмета 'Домашнее хозяйство' (Home Economics)"), {}},
      {QStringLiteral("V Лексические маркеры предмета 'Мастерская' (Shop)"), {}},
      {QStringLiteral("VI Лексические маркеры художественной литературы 1950-1969 гг."), {}},
      {QStringLiteral("VII Лексические маркеры художественной литературы 1970-1989 гг."), {}},
      {QStringLiteral("VIII Лексические маркеры художественной литературы 1990-2007 гг."), {}},
      {QStringLiteral("IX Лексические маркеры прозы середины XIX века"), {}},
      {QStringLiteral("X Лексические маркеры художественной литературы 1950-2007 гг."), {}},
      {QStringLiteral("XI Keywords of Tamberlow's genres"), {}},
      {QStringLiteral("XII Проза Мерванского: Лексические маркеры авторской речи"), {}},
      {QStringLiteral("XIII Проза Мерванского: Лексические маркеры речи персонажей"), {}},
      {QStringLiteral("XIV Проза Ларминта: Лексические маркеры авторской речи"), {}},
      {QStringLiteral("XV Проза Ларминта: Лексические маркеры речи персонажей"), {}},
      {QStringLiteral("XVI Лексические маркеры поэзии Тольмиса"), {}},
      {QStringLiteral("XVII Frequency dictionary to the works of Halvery"), {}},
      {QStringLiteral("XVIII Top thousand words in the works of Halvery"), {}},
      // The typographic apostrophe here, unlike the plain ones elsewhere.
      {QStringLiteral("XIX Rhyming words in Halvery\u2019s poetry"), {}},
      {QStringLiteral("XX Textual links in Halvery's poetry"), {}},
      {QStringLiteral("XXI Тысяча самых частых слов Корвенова"), {}},
      {QStringLiteral("XXII Текстуальные связи слов в поэзии Корвенова"), {}},
      {QStringLiteral("XXIII Текстуальные связи слов в поэзии Корвенова (версия 2003 г.)"), {}},
      {QStringLiteral("XXIV Рифмующиеся пары слов"), {}},
      {QStringLiteral("XXV Частотный словарь языка Корвенова"), {}},
  };
  std::vector<TContentsLine> roots;
  roots.push_back({QStringLiteral("Большие таблицы"), std::move(chapters)});
  roots.push_back({QString(), {}});
  return roots;
}

}  // namespace

const std::vector<TContentsLine>& ContentsTree() {
  static const std::vector<TContentsLine> tree = BuildContentsTree();
  return tree;
}
