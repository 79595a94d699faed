// The document's own rules, which the view relies on (support/DocumentInvariants.h):
// documents the reader builds keep them, and so does a cut at any position.

#include "document/TDocumentBuilder.h"
#include "support/DocumentInvariants.h"
#include "support/RtfSnippets.h"

#include <QTest>

// Feeds documents to DocumentInvariants::Broken, which names a broken rule or gives an empty
// string. One table of RTF and plain-text inputs serves two tests: one checks each parsed document
// whole, the other checks it again after a cut at each position. The remaining tests drive
// TDocumentBuilder by hand and look at what Finish returns. Each test builds its own documents, so
// they share no state and may run in any order.
class RichDocumentTest : public QObject {
  Q_OBJECT

private slots:
  void BuiltDocumentsKeepTheRules_data();
  void BuiltDocumentsKeepTheRules();
  void TruncateAtEveryPositionKeepsTheRules_data() { BuiltDocumentsKeepTheRules_data(); }
  void TruncateAtEveryPositionKeepsTheRules();
  void BreaksGivenAsTextBecomeSpaces();
  void FinishGivesTheLastParagraphItsFormat();
  void FinishHandsTheDocumentOverAndStartsAnew();
};

void RichDocumentTest::BuiltDocumentsKeepTheRules_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::newRow("paragraphs") << Rtf("a\\par b\\par\\par c");
  QTest::newRow("rows") << Rtf("p\\par\\intbl a\\cell b\\par c\\cell\\row\\intbl d\\cell\\row q");
  QTest::newRow("paragraphs in cells") << Rtf(
      "Intro\\par\\intbl A\\cell B\\par b\\cell\\row\\intbl C\\par\\cell\\row{\\b End} x\\par\\par");
  // The row ends before any \cell has come, so it has nothing in it.
  QTest::newRow("row without cells") << Rtf("a\\par\\intbl\\row b");
  // The input stops inside the second cell: neither \cell nor \row closes "b".
  QTest::newRow("open row at end") << Rtf("\\intbl a\\cell b");
  QTest::newRow("breaks as characters") << Rtf("a\\'0d\\'0ab\\u13 ?c\\par\\intbl d\\u10 ?e\\cell\\row");
  // Three levels deep: the first outer cell holds a level 2 row of two cells, then a level 2 row
  // whose only cell holds a level 3 row.
  QTest::newRow("nested rows") << Rtf(
      "\\trowd\\cellx5000\\cellx9000\\intbl o\\par\\pard\\intbl\\itap2 a\\par b\\nestcell c\\nestcell"
      "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}\\pard\\intbl\\itap3 d\\nestcell"
      "{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}\\itap2\\nestcell{\\*\\nesttableprops\\trowd"
      "\\cellx1000\\nestrow}\\pard\\intbl e\\cell f\\cell\\row g");
  QTest::newRow("empty") << QByteArray("{\\rtf1}");
  QTest::newRow("plain text") << QByteArray("a\r\nb\n\nc\r");
}

void RichDocumentTest::BuiltDocumentsKeepTheRules() {
  QFETCH(QByteArray, rtf);
  QCOMPARE(DocumentInvariants::Broken(ParseRichText(rtf)), QString());
}

void RichDocumentTest::TruncateAtEveryPositionKeepsTheRules() {
  QFETCH(QByteArray, rtf);
  const TRichDocument whole = ParseRichText(rtf);
  // Runs one past the end, so that a cut at the full length and one beyond it are tried too.
  for (qsizetype cut = 0; cut <= whole.Text().size() + 1; ++cut) {
    // Truncate changes the document in place, so each cut needs a fresh parse.
    TRichDocument doc = ParseRichText(rtf);
    doc.Truncate(static_cast<std::uint32_t>(cut));
    const QString problem = DocumentInvariants::Broken(doc);
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(problem)));
    QVERIFY(whole.Text().startsWith(doc.Text()));
    // One character of slack: in "a\r\nb" a cut at 2 falls between CR and LF, and a result of "a"
    // passes.
    QVERIFY(doc.Text().size() >= std::min(cut, whole.Text().size()) - 1);
  }
}

// A CR or LF that comes as a character is not a paragraph break the tables
// know of; left in the text it would read as one.
void RichDocumentTest::BreaksGivenAsTextBecomeSpaces() {
  TDocumentBuilder builder;
  builder.AppendText(u"a\rb\nc", 0);
  builder.AppendChar(u'\r', 0);
  builder.AppendText(u"d", 0);
  const TRichDocument doc = builder.Finish();
  QCOMPARE(doc.Text(), QStringLiteral("a b c d"));
  // A single block shows that none of the three breaks started a paragraph.
  QCOMPARE(doc.Blocks().size(), std::size_t(1));
}

void RichDocumentTest::FinishGivesTheLastParagraphItsFormat() {
  TDocumentBuilder builder;
  TParaFormat centered;
  centered.Align = TAlign::Center;
  const std::uint32_t format = builder.InternParaFormat(centered);
  builder.AppendText(u"a", 0);
  builder.EndParagraph(0);
  builder.AppendText(u"b", 0);
  // "b" was never closed by EndParagraph, so its format has to come in through Finish.
  const TRichDocument doc = builder.Finish(format, 0);
  QCOMPARE(doc.Text(), QStringLiteral("a\r\nb"));
  QCOMPARE(doc.Blocks().back().ParaFormat, format);
  QCOMPARE(doc.ParaFormats()[format], centered);
}

// A finished document is the builder's no longer: building on changes it not,
// and the builder starts from an empty document, formats and all.
void RichDocumentTest::FinishHandsTheDocumentOverAndStartsAnew() {
  TDocumentBuilder builder;
  TCharFormat bold;
  bold.Bold = true;
  builder.AppendText(u"a", builder.InternCharFormat(bold));
  // The row is entered but never ended; Finish must still hand it over with the first document.
  builder.EnterRow();
  const TRichDocument first = builder.Finish();
  builder.AppendText(u"b", 0);
  const TRichDocument second = builder.Finish();
  QCOMPARE(first.Text(), QStringLiteral("a"));
  QCOMPARE(first.Rows().size(), std::size_t(1));
  QCOMPARE(second.Text(), QStringLiteral("b"));
  QVERIFY(second.Rows().empty());
  QCOMPARE(second.CharFormats().size(), std::size_t(1));
  // Bold gets index 1 again, right after the one format a new document starts with. Formats kept
  // from the first document would have shown in the count above.
  QCOMPARE(builder.InternCharFormat(bold), 1u);
  QCOMPARE(DocumentInvariants::Broken(second), QString());
}

QTEST_APPLESS_MAIN(RichDocumentTest)
#include "RichDocumentTest.moc"
