// The document's own rules, which the view relies on: blocks tile the text
// with one CR LF between them, and cutting at the view's text limit keeps that.

#include "RtfTestUtil.h"

#include <QTest>

namespace {

// Empty when the tables describe the text consistently, else what is wrong.
QString Inconsistency(const TRichDocument& doc) {
  const QString& text = doc.Text();
  const auto size = static_cast<std::uint32_t>(text.size());
  const auto& blocks = doc.Blocks();
  // Even an empty document has one block and one run, both starting at 0.
  if (blocks.empty() || blocks.front().Start != 0) return QStringLiteral("first block");
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const TBlock& b = blocks[i];
    if (b.Start + b.Length > size) return QStringLiteral("block %1 past the text").arg(i);
    // The size is made signed so that a negative Row passes; compared as unsigned it would look
    // huge.
    if (b.Row >= static_cast<std::int32_t>(doc.Rows().size())) return QStringLiteral("block %1 row").arg(i);
    if (i + 1 < blocks.size()) {
      // For a\r\nb block 0 has Start 0 and Length 1, so block 1 must start at 0 + 1 + 2 = 3, with
      // exactly CR LF between.
      if (blocks[i + 1].Start != b.Start + b.Length + 2 || text.mid(b.Start + b.Length, 2) != QStringLiteral("\r\n"))
        return QStringLiteral("no CR LF after block %1").arg(i);
    } else if (b.Start + b.Length != size) {
      return QStringLiteral("last block ends at %1 of %2").arg(b.Start + b.Length).arg(size);
    }
  }
  const auto& runs = doc.Runs();
  if (runs.empty() || runs.front().Start != 0) return QStringLiteral("first run");
  for (std::size_t i = 1; i < runs.size(); ++i) {
    // Equal starts are allowed; only a step back is an error.
    if (runs[i].Start < runs[i - 1].Start) return QStringLiteral("runs out of order");
  }
  for (const TRow& row : doc.Rows()) {
    if (row.FirstCell + row.CellCount > doc.Cells().size()) return QStringLiteral("row cells");
  }
  for (const TCell& cell : doc.Cells()) {
    if (cell.Start + cell.Length > size) return QStringLiteral("cell past the text");
  }
  return QString();
}

}  // namespace

class TestRichDocument : public QObject {
  Q_OBJECT

private slots:
  void BuiltDocumentsAreConsistent_data();
  void BuiltDocumentsAreConsistent();
  void TruncateAtEveryPosition();
  void FinishGivesTheLastParagraphItsFormat();
};

void TestRichDocument::BuiltDocumentsAreConsistent_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::newRow("paragraphs") << Rtf("a\\par b\\par\\par c");
  QTest::newRow("rows") << Rtf("p\\par\\intbl a\\cell b\\par c\\cell\\row\\intbl d\\cell\\row q");
  QTest::newRow("open row at end") << Rtf("\\intbl a\\cell b");
  QTest::newRow("empty") << QByteArray("{\\rtf1}");
  // No RTF header and mixed line ends: whatever paragraphs they become, the blocks must still be
  // parted by CR LF.
  QTest::newRow("plain text") << QByteArray("a\r\nb\n\nc\r");
}

void TestRichDocument::BuiltDocumentsAreConsistent() {
  QFETCH(QByteArray, rtf);
  // Comparing with an empty string makes a failure print the rule that broke.
  QCOMPARE(Inconsistency(ParseRichText(rtf)), QString());
}

void TestRichDocument::TruncateAtEveryPosition() {
  const QByteArray rtf = Rtf("Intro\\par\\intbl A\\cell B\\par b\\cell\\row\\intbl C\\cell\\row{\\b End} x\\par\\par");
  const TRichDocument whole = ParseRichText(rtf);
  // Goes one past the length, so a limit beyond the text is tried too. The document is parsed anew
  // for each cut because Truncate changes it.
  for (qsizetype cut = 0; cut <= whole.Text().size() + 1; ++cut) {
    TRichDocument doc = ParseRichText(rtf);
    doc.Truncate(static_cast<std::uint32_t>(cut));
    const QString problem = Inconsistency(doc);
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(problem)));
    QVERIFY(whole.Text().startsWith(doc.Text()));
    // A cut may fall between CR and LF. Half a separator cannot stay, so one character more may
    // go: in a\r\nb, a cut at 2 may leave just a.
    QVERIFY(doc.Text().size() >= std::min(cut, whole.Text().size()) - 1);
  }
}

void TestRichDocument::FinishGivesTheLastParagraphItsFormat() {
  TRichDocument doc;
  TParaFormat centered;
  centered.Align = TAlign::Center;
  const std::uint32_t format = doc.InternParaFormat(centered);
  doc.AppendText(u"a", 0);
  doc.EndParagraph(0);
  doc.AppendText(u"b", 0);
  // The second paragraph has no EndParagraph, so Finish must close it with this format and add no
  // CR LF after b.
  doc.Finish(format, 0);
  QCOMPARE(doc.Text(), QStringLiteral("a\r\nb"));
  QCOMPARE(doc.Blocks().back().ParaFormat, format);
  // Interning an equal format again must give the same number, not a second entry.
  QCOMPARE(doc.InternParaFormat(centered), format);
}

QTEST_APPLESS_MAIN(TestRichDocument)
#include "TestRichDocument.moc"
