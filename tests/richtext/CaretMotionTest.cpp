// Where the caret goes by the text and by the lines it is laid out in, with no
// widget: characters never split a CR LF or a surrogate pair, words and numbers as
// the reader takes them, a visual line's ends, a cell's paragraph.
#include "TDocumentFixtures.h"
#include "richtext/TCaretMotion.h"
#include "richtext/TLayoutCache.h"
#include "richtext/TPictureCache.h"
#include "support/TestMain.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

// The document laid out width pixels wide, as the view lays it out.
class TLaidOut {
public:
  TLaidOut(TRichDocument document, qreal width) : FDocument(std::move(document)) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    FFormats.Reset(&FDocument, font, 96, 1);
    FPictures.Reset(&FDocument);
    FBlocks.Reset(FDocument);
    FCache.Reset(TLayoutContext{&FDocument, &FFormats, &FPictures, width}, &FBlocks);
  }
  TCaretMotion Motion() { return TCaretMotion(FDocument, FCache); }
  const QString& Text() const { return FDocument.Text(); }

private:
  TRichDocument FDocument;
  TFormatCache FFormats;
  TPictureCache FPictures;
  TBlockIndex FBlocks;
  TLayoutCache FCache;
};

// "title", a table of a header row "lemma" | "ipm", rows "w0" | "one" CR LF "two" and
// "w1" | "x", a row whose first cell holds "a", a nested row "n1" | "n2" and "b", and
// "c", a row whose first cell ends in a nested row: "p", then "q1" | "q2"; and "r";
// then "end".
TRichDocument RowsCellsAndNested() {
  TDocumentBuilder doc;
  doc.AppendText(u"title", 0);
  doc.EndParagraph(0);
  TRowFormat head = Fixtures::GridRow(2, 2000);
  head.Header = true;
  const std::uint32_t headFormat = doc.InternRowFormat(head);
  const std::uint32_t bodyFormat = doc.InternRowFormat(Fixtures::GridRow(2, 2000));
  auto cell = [&](const char16_t* text) {
    doc.AppendText(QStringView(text), 0);
    doc.EndCell(0);
  };
  // A nested row of two cells inside the open outer cell.
  auto nestedRow = [&](const char16_t* first, const char16_t* second) {
    doc.NestTo(2, 0);
    for (const char16_t* text : {first, second}) {
      doc.AppendText(QStringView(text), 0);
      doc.EndNestedCell(0);
    }
    doc.EndNestedRow(doc.InternRowFormat(Fixtures::GridRow(2, 900)));
    doc.NestTo(1, 0);
  };
  cell(u"lemma");
  cell(u"ipm");
  doc.EndRow(headFormat);
  cell(u"w0");
  doc.AppendText(u"one", 0);
  doc.EndParagraph(0);
  cell(u"two");
  doc.EndRow(bodyFormat);
  cell(u"w1");
  cell(u"x");
  doc.EndRow(bodyFormat);
  doc.EnterRow();
  doc.AppendText(u"a", 0);
  doc.EndParagraph(0);
  nestedRow(u"n1", u"n2");
  doc.EndParagraph(0);
  cell(u"b");
  cell(u"c");
  doc.EndRow(bodyFormat);
  doc.EnterRow();
  doc.AppendText(u"p", 0);
  doc.EndParagraph(0);
  nestedRow(u"q1", u"q2");
  doc.EndCell(0);
  cell(u"r");
  doc.EndRow(bodyFormat);
  doc.AppendText(u"end", 0);
  return doc.Finish();
}

}  // namespace

Q_DECLARE_METATYPE(TCaretMove)

class CaretMotionTest : public QObject {
  Q_OBJECT

private slots:
  void StepsAndWords_data() {
    QTest::addColumn<TCaretMove>("move");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // "ab" CR LF "x" 😀 "y, 3,5 z"
    QTest::newRow("right over a CR LF") << TCaretMove::Right << 2 << 4;
    QTest::newRow("left over a CR LF") << TCaretMove::Left << 4 << 2;
    QTest::newRow("right over a surrogate pair") << TCaretMove::Right << 5 << 7;
    QTest::newRow("left over a surrogate pair") << TCaretMove::Left << 7 << 5;
    QTest::newRow("right at the end") << TCaretMove::Right << 15 << 15;
    QTest::newRow("left at the start") << TCaretMove::Left << 0 << 0;
    QTest::newRow("word right to the next word") << TCaretMove::WordRight << 7 << 8;
    QTest::newRow("word right over a comma and space") << TCaretMove::WordRight << 8 << 10;
    QTest::newRow("word left to this word's start") << TCaretMove::WordLeft << 15 << 14;
    QTest::newRow("word left over a space") << TCaretMove::WordLeft << 14 << 12;
    QTest::newRow("document end") << TCaretMove::DocumentEnd << 3 << 15;
  }
  void StepsAndWords() {
    QFETCH(TCaretMove, move);
    QFETCH(int, from);
    QFETCH(int, to);
    TLaidOut laid(Fixtures::Paragraphs({QStringLiteral("ab"), QStringLiteral("x\U0001F600y, 3,5 z")}), 400);
    QCOMPARE(laid.Text().size(), 15);
    QCOMPARE(laid.Motion().Move(move, static_cast<std::uint32_t>(from)), static_cast<std::uint32_t>(to));
  }

  // Home and End go to the ends of the visual line, not of the paragraph; a wrapped
  // line ends before the space it broke at.
  void LineEndsFollowTheLayout() {
    const QString line = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu");
    TLaidOut laid(Fixtures::Paragraphs({line}), 120);
    const TCaretMotion motion = laid.Motion();
    const std::uint32_t end = motion.Move(TCaretMove::LineEnd, 0);
    QVERIFY2(end > 0 && end < static_cast<std::uint32_t>(line.size()), qPrintable(QString::number(end)));
    QCOMPARE(line[end], QChar(u' '));
    const std::uint32_t next = end + 1;
    QCOMPARE(motion.Move(TCaretMove::LineStart, next + 2), next);
    QCOMPARE(motion.Move(TCaretMove::LineStart, end), 0u);
    QCOMPARE(motion.Move(TCaretMove::LineEnd, static_cast<std::uint32_t>(line.size()) - 1),
             static_cast<std::uint32_t>(line.size()));
  }

  // Up and Down go a visual line, in the column the caret is in: from a paragraph into
  // a table, row by row in one column, through a cell's paragraphs, into and out of a
  // nested row, and to the text's ends past the first and last lines.
  void UpAndDownGoByVisualLines_data() {
    QTest::addColumn<QString>("from");  // the caret at the start of this text, or at its end with a "|" after it
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("to");  // likewise; "^" and "$" are the text's ends
    QTest::newRow("paragraph into the header row") << "title" << 1 << "lemma";
    QTest::newRow("header row to the first row") << "lemma" << 1 << "w0";
    QTest::newRow("a row in the first column") << "w0" << 1 << "w1";
    QTest::newRow("a cell's next paragraph") << "one" << 1 << "two";
    QTest::newRow("a cell's last paragraph to the next row") << "two" << 1 << "x";
    QTest::newRow("up to a cell's last paragraph") << "x" << -1 << "two";
    QTest::newRow("up through a cell's paragraphs") << "two" << -1 << "one";
    QTest::newRow("up into the header row") << "one" << -1 << "ipm";
    QTest::newRow("up out of the table, at the column's x") << "ipm" << -1 << "title|";
    QTest::newRow("into a cell above a nested row") << "w1" << 1 << "a";
    QTest::newRow("into the nested row") << "a" << 1 << "n1";
    QTest::newRow("out of the nested row below it") << "n1" << 1 << "b";
    QTest::newRow("up into the nested row") << "b" << -1 << "n1";
    QTest::newRow("up out of the nested row") << "n1" << -1 << "a";
    QTest::newRow("a cell beside a nested row, up") << "c" << -1 << "x";
    QTest::newRow("a row to one that ends in a nested row") << "b" << 1 << "p";
    QTest::newRow("out of the table below") << "r" << 1 << "end|";
    QTest::newRow("up into a nested row that ends a cell") << "end" << -1 << "q1";
    QTest::newRow("past the last line") << "end" << 1 << "$";
    QTest::newRow("past the first line") << "title|" << -1 << "^";
  }
  void UpAndDownGoByVisualLines() {
    QFETCH(QString, from);
    QFETCH(int, direction);
    QFETCH(QString, to);
    TLaidOut laid(RowsCellsAndNested(), 400);
    const QString& text = laid.Text();
    auto at = [&](const QString& where) -> std::uint32_t {
      if (where == u"^") return 0;
      if (where == u"$") return static_cast<std::uint32_t>(text.size());
      const bool atEnd = where.endsWith(u'|');
      const QString word = atEnd ? where.chopped(1) : where;
      // Whole words: "n1" is not the "n" of "one".
      const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(word));
      const qsizetype found = text.indexOf(whole);
      if (found < 0) qFatal("no %s in the fixture", qPrintable(word));
      return static_cast<std::uint32_t>(found + (atEnd ? word.size() : 0));
    };
    const TCaretMotion motion = laid.Motion();
    const std::uint32_t start = at(from);
    QCOMPARE(motion.LineUpDown(start, motion.CaretX(start), direction), at(to));
  }

  // Down through a wrapped paragraph: each line in turn, near the column it began in,
  // and Up from each back to where it came from; then the next paragraph.
  void AWrappedParagraphKeepsTheColumn() {
    const QString line = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu");
    const auto size = static_cast<std::uint32_t>(line.size());
    TLaidOut laid(Fixtures::Paragraphs({line, QStringLiteral("next")}), 120);
    const TCaretMotion motion = laid.Motion();
    const qreal x = motion.CaretX(3);
    std::uint32_t pos = 3;
    int lines = 1;
    for (std::uint32_t below = motion.LineUpDown(pos, x, 1); below < size;
         pos = below, below = motion.LineUpDown(pos, x, 1), ++lines) {
      QCOMPARE(motion.Move(TCaretMove::LineStart, below), motion.Move(TCaretMove::LineEnd, pos) + 1);
      QVERIFY2(std::abs(motion.CaretX(below) - x) < 12, qPrintable(QString::number(below)));
      QCOMPARE(motion.LineUpDown(below, x, -1), pos);
    }
    QVERIFY2(lines >= 4, qPrintable(QString::number(lines)));
    QCOMPARE(motion.Move(TCaretMove::LineStart, motion.LineUpDown(pos, x, 1)), size + 2);
  }

  void WordsAndParagraphsAreTakenWhole_data() {
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("paragraph");
    QTest::newRow("a number with its decimal comma") << "2,25"
                                                     << "-12,25"
                                                     << "-12,25 and more";
    QTest::newRow("at the comma itself") << ",25"
                                         << "-12,25"
                                         << "-12,25 and more";
    QTest::newRow("a hyphen between words is no sign") << "-b"
                                                       << "-"
                                                       << "a-b";
    QTest::newRow("the second paragraph of a cell") << "two"
                                                    << "two"
                                                    << "two";
  }
  void WordsAndParagraphsAreTakenWhole() {
    QFETCH(QString, at);
    QFETCH(QString, word);
    QFETCH(QString, paragraph);
    TDocumentBuilder doc;
    Fixtures::AppendTable(doc, {{"-12,25 and more", "a-b"}});
    doc.AppendText(u"one", 0);
    doc.EndParagraph(0);
    doc.EnterRow();
    doc.AppendText(u"cell", 0);
    doc.EndParagraph(0);
    doc.AppendText(u"two", 0);
    doc.EndCell(0);
    doc.EndRow(doc.InternRowFormat(Fixtures::GridRow(1, 2000)));
    TLaidOut laid(doc.Finish(), 400);
    QVERIFY2(laid.Text().contains(at), qPrintable(laid.Text()));
    const auto pos = static_cast<std::uint32_t>(laid.Text().indexOf(at));
    const auto [wordFrom, wordTo] = laid.Motion().WordAt(pos);
    QCOMPARE(laid.Text().mid(wordFrom, wordTo - wordFrom), word);
    const auto [from, to] = laid.Motion().ParagraphAt(pos);
    QCOMPARE(laid.Text().mid(from, to - from), paragraph);
  }
};

TOM3_TEST_MAIN(CaretMotionTest)
#include "CaretMotionTest.moc"
