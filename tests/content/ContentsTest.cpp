/*
 * Checks the contents tree and the chapter catalogue against one table of expected chapters,
 * kExpected, whose order defines the chapter index used throughout. The data functions hand out
 * that index, one row per chapter, and the test bodies use it to fetch the tree line, the
 * catalogue entry and the expected bytes. Moving, renaming or adding a chapter therefore has to be
 * done in the tree, the catalogue and kExpected together, or a row here fails.
 */
#include "content/ChapterCatalogue.h"
#include "content/ContentsTree.h"

#include <QByteArray>
#include <QTest>

// The contents lines and the catalogue titles, checked as UTF-8 bytes against plain
// narrow literals (so not through the program's own way of spelling them) and against
// each other. The test runs under several locales: nothing here may depend on one.
class TContentsTest : public QObject {
  Q_OBJECT

private slots:
  void TreeHasTwoRootLines();
  void ChapterLinesAreExact_data();
  void ChapterLinesAreExact();
  void ApostrophesAreTheRightOnes_data();
  void ApostrophesAreTheRightOnes();
  void EveryTitleEqualsItsLine();
  void CatalogueNamesFilesAndSearch_data();
  void CatalogueNamesFilesAndSearch();
  void PrimingFileIsDa();
};

namespace {

// Roman is used three ways: as the name of the test row, as the prefix the line must start with,
// and as the part of the file name between "table" and ".rtf".
struct TExpectedChapter {
  const char* Roman;
  const char* Utf8;
  bool SearchEnabled;
};

// The position in the array is the chapter index: IV is at 3, XXV at 24. Since the size is fixed
// to kChapterCount, a surplus row does not compile, but a forgotten one would leave null pointers
// at the end. XIX spells its apostrophe as the three UTF-8 bytes of U+2019, which keeps it visibly
// apart from the plain one in XX. Searching is off for XI to XVI, indexes 10 to 15.
const TExpectedChapter kExpected[kChapterCount] = {
    {"I", "I Лексические маркеры словацких жанров", true},
    {"II", "II Лексические маркеры американских жанров", true},
    {"III", "III Сравнение частот в текстах для подростков и для взрослых", true},
    {"IV", "IV Лексические маркеры предмета 'Домашнее хозяйство' (Home Economics)", true},
    {"V", "V Лексические маркеры предмета 'Мастерская' (Shop)", true},
    {"VI", "VI Лексические маркеры художественной литературы 1950-1969 гг.", true},
    {"VII", "VII Лексические маркеры художественной литературы 1970-1989 гг.", true},
    {"VIII", "VIII Лексические маркеры художественной литературы 1990-2007 гг.", true},
    {"IX", "IX Лексические маркеры прозы середины XIX века", true},
    {"X", "X Лексические маркеры художественной литературы 1950-2007 гг.", true},
    {"XI", "XI Keywords of Tamberlow's genres", false},
    {"XII", "XII Проза Мерванского: Лексические маркеры авторской речи", false},
    {"XIII", "XIII Проза Мерванского: Лексические маркеры речи персонажей", false},
    {"XIV", "XIV Проза Ларминта: Лексические маркеры авторской речи", false},
    {"XV", "XV Проза Ларминта: Лексические маркеры речи персонажей", false},
    {"XVI", "XVI Лексические маркеры поэзии Тольмиса", false},
    {"XVII", "XVII Frequency dictionary to the works of Halvery", true},
    {"XVIII", "XVIII Top thousand words in the works of Halvery", true},
    {"XIX", "XIX Rhyming words in Halvery\xe2\x80\x99s poetry", true},
    {"XX", "XX Textual links in Halvery's poetry", true},
    {"XXI", "XXI Тысяча самых частых слов Корвенова", true},
    {"XXII", "XXII Текстуальные связи слов в поэзии Корвенова", true},
    {"XXIII", "XXIII Текстуальные связи слов в поэзии Корвенова (версия 2003 г.)", true},
    {"XXIV", "XXIV Рифмующиеся пары слов", true},
    {"XXV", "XXV Частотный словарь языка Корвенова", true},
};

// An index out of range makes at() throw instead of reading past the end. The result refers into
// the tree itself, so it relies on ContentsTree() returning a tree that outlives the call.
const TContentsLine& Chapter(int index) { return ContentsTree().at(0).Children.at(static_cast<size_t>(index)); }

}  // namespace

void TContentsTest::TreeHasTwoRootLines() {
  const std::vector<TContentsLine>& tree = ContentsTree();
  QCOMPARE(tree.size(), size_t(2));
  QCOMPARE(tree[0].Text.toUtf8(), QByteArray("Большие таблицы"));
  QCOMPARE(tree[0].Children.size(), size_t(kChapterCount));
  // The second root line has neither text nor children, yet it counts as a line and must stay in
  // the tree.
  QVERIFY(tree[1].Text.isEmpty());
  QVERIFY(tree[1].Children.empty());
  for (const TContentsLine& chapter : tree[0].Children) QVERIFY(chapter.Children.empty());
}

void TContentsTest::ChapterLinesAreExact_data() {
  QTest::addColumn<int>("index");
  // Only the index travels through the row; the expected strings are read from kExpected in the
  // test body.
  for (int i = 0; i < kChapterCount; ++i) QTest::newRow(kExpected[i].Roman) << i;
}

void TContentsTest::ChapterLinesAreExact() {
  QFETCH(int, index);
  const QString text = Chapter(index).Text;
  QCOMPARE(text.toUtf8(), QByteArray(kExpected[index].Utf8));
  // The space after the numeral is part of the check: without it "V" would also accept a line that
  // begins with "VI".
  QVERIFY(text.startsWith(QString::fromLatin1(kExpected[index].Roman) + QLatin1Char(' ')));
}

void TContentsTest::ApostrophesAreTheRightOnes_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<int>("plain");
  QTest::addColumn<int>("typographic");
  // The index is the numeral less one. IV and V each put a word between two plain quotes, hence
  // the count of 2, while XIX has a single U+2019 and no plain apostrophe.
  QTest::newRow("IV quotes plainly") << 3 << 2 << 0;
  QTest::newRow("V quotes plainly") << 4 << 2 << 0;
  QTest::newRow("XI plain") << 10 << 1 << 0;
  QTest::newRow("XIX typographic") << 18 << 0 << 1;
  QTest::newRow("XX plain") << 19 << 1 << 0;
}

void TContentsTest::ApostrophesAreTheRightOnes() {
  QFETCH(int, index);
  QFETCH(int, plain);
  QFETCH(int, typographic);
  const QString text = Chapter(index).Text;
  QCOMPARE(int(text.count(QChar(u'\''))), plain);
  QCOMPARE(int(text.count(QChar(u'\u2019'))), typographic);
}

void TContentsTest::EveryTitleEqualsItsLine() {
  // Registered also under locales whose code page has no Cyrillic: equality must
  // not pass through any conversion.
  for (int i = 0; i < kChapterCount; ++i) {
    const QString& line = Chapter(i).Text;
    const QString& title = ChapterCatalogue()[static_cast<size_t>(i)].Title;
    // This test has no data rows, so the numeral passed as the message is what tells which chapter
    // failed.
    QVERIFY2(line == title, kExpected[i].Roman);
    QCOMPARE(line.size(), title.size());
    // Only the own title matches: the lookup by title opens one chapter.
    for (int j = 0; j < kChapterCount; ++j) {
      if (j != i) QVERIFY(line != ChapterCatalogue()[static_cast<size_t>(j)].Title);
    }
  }
}

void TContentsTest::CatalogueNamesFilesAndSearch_data() { ChapterLinesAreExact_data(); }

void TContentsTest::CatalogueNamesFilesAndSearch() {
  QFETCH(int, index);
  const TChapterEntry& entry = ChapterCatalogue()[static_cast<size_t>(index)];
  QCOMPARE(entry.Title.toUtf8(), QByteArray(kExpected[index].Utf8));
  // Index 3 gives CHAPTERS\tableIV.rtf. The stored name keeps its backslash on every platform.
  QCOMPARE(entry.FileName,
           QStringLiteral("CHAPTERS\\table") + QString::fromLatin1(kExpected[index].Roman) + QStringLiteral(".rtf"));
  QCOMPARE(entry.SearchEnabled, kExpected[index].SearchEnabled);
}

// This file does not follow the table pattern of the chapter files, so it is checked by itself.
void TContentsTest::PrimingFileIsDa() { QCOMPARE(PrimingFile(), QStringLiteral("CHAPTERS\\da.rtf")); }

QTEST_GUILESS_MAIN(TContentsTest)
#include "ContentsTest.moc"
