// Where the caret goes by the text and by the lines it is laid out in, with no
// widget: characters never split a CR LF or a surrogate pair, words and numbers as
// the reader takes them, a visual line's ends, a cell's paragraph.
#include "TDocumentFixtures.h"
#include "richtext/TCaretMotion.h"
#include "richtext/TLayoutCache.h"
#include "richtext/TPictureCache.h"
#include "support/TestMain.h"

#include <QTest>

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
