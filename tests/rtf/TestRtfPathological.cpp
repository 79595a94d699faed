// Hostile and damaged input: each case must end, in work and memory linear in
// its size, with a document (or the plain-text fall-back) and never a crash.
// Sizes are chosen so that quadratic work would show as a timeout.

#include "RtfTestUtil.h"

#include <QFile>
#include <QTest>

namespace {

// Reserving the full size first means the appends never regrow the buffer, even for a million
// pieces.
QByteArray Repeat(const QByteArray& piece, int times) {
  QByteArray out;
  out.reserve(piece.size() * times);
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Every capital N in the pattern becomes the pass number, so a pattern can't use that letter for
// anything else: "\\fsN a" gives \fs0 a, \fs1 a and so on. replace() edits in place, hence the
// fresh copy on each pass.
QByteArray Numbered(const char* pattern, int times) {
  QByteArray out;
  for (int i = 0; i < times; ++i) out += QByteArray(pattern).replace("N", QByteArray::number(i));
  return out;
}

}  // namespace

// Qt Test pairs each slot ending in _data with the slot of the same name and runs that one once
// per row; the other slots run once.
class TestRtfPathological : public QObject {
  Q_OBJECT

private slots:
  void EndsWithText_data();
  void EndsWithText();
  void ManyDistinctFormatsStayLinear_data();
  void ManyDistinctFormatsStayLinear();
  void TablesAreCapped();
  void FormatTablesAreCapped();
  void TruncatedFileShowsItsContent();
  void EveryPrefixOfAFileReads();
};

// Each input and the text it must give (the plain-text fall-back shows the bytes).
void TestRtfPathological::EndsWithText_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("start");
  // Length of the whole text, since start checks only its beginning. A value must have exactly its
  // column's type, hence the qsizetype(...) around each count.
  QTest::addColumn<qsizetype>("size");
  const int million = 1000000;
  QTest::newRow("a million nested groups") << "{\\rtf1 " + QByteArray(million, '{') + "x" << "x" << qsizetype(1);
  // An empty start leaves the size as the only check.
  QTest::newRow("a huge run of braces") << "{\\rtf1 " + QByteArray(20 * million, '{') << "" << qsizetype(0);
  QTest::newRow("nested groups just under the limit")
      << "{\\rtf1 " + QByteArray(4000, '{') + "x" + QByteArray(4000, '}') + "}" << "x" << qsizetype(1);
  // The first closing brace ends the document's own group, so the b after the run is no longer
  // part of the text.
  QTest::newRow("a million closing braces") << "{\\rtf1 a" + QByteArray(million, '}') + "b}" << "a" << qsizetype(1);
  // The byte count runs far past the input, so the skip must stop at the end and xyz is taken as
  // data. The explicit QByteArray matters: Qt Test stores a bare literal as a QString, which
  // doesn't fit this column.
  QTest::newRow("bin2000000000") << QByteArray("{\\rtf1 a\\bin2000000000 xyz}") << "a" << qsizetype(1);
  // The picture cut short keeps its place as one object character.
  QTest::newRow("bin in a truncated picture") << QByteArray("{\\rtf1 a{\\pict\\bin2000000000 {{{") << "a\uFFFC" << qsizetype(2);
  QTest::newRow("bin in a skipped group") << QByteArray("{\\rtf1 a{\\*\\x\\bin2000000000 {{{") << "a" << qsizetype(1);
  QTest::newRow("a million pictures") << Rtf(Repeat("{\\pict\\pngblip 00}", million)) << "\uFFFC\uFFFC" << qsizetype(million);
  // The question mark is each escape's fallback and must not show, so a million escapes give a
  // million characters.
  QTest::newRow("endless u escapes") << Rtf(Repeat("\\u1071?", million)) << QString::fromUtf8("ЯЯЯ") << qsizetype(million);
  // Each escape's fallback is the next escape, so every other one shows.
  QTest::newRow("u escapes as each other's fallback") << Rtf(Repeat("\\u-1", million)) << QString::fromUtf16(u"\uFFFF")
                                                      << qsizetype(million / 2);
  // The fallback to skip is longer than the input, but it ends with its group: the x run is
  // dropped, while the y after the brace still shows.
  QTest::newRow("uc2000000000") << Rtf("{\\uc2000000000\\u1071 " + QByteArray(million, 'x') + "}y") << QString::fromUtf8("Яy")
                                << qsizetype(2);
  QTest::newRow("a huge control word") << Rtf("\\" + QByteArray(10 * million, 'a') + " b") << "b" << qsizetype(1);
  QTest::newRow("a huge parameter") << Rtf("\\fs" + QByteArray(10 * million, '9') + " b") << "b" << qsizetype(1);
  // Rtf() declares code page 1251, where byte E0 is the Cyrillic letter expected here.
  QTest::newRow("a million hex escapes") << Rtf(Repeat("\\'e0", million)) << QString::fromUtf8("ааа") << qsizetype(million);
  // Each \par gives CR LF, two characters, and the x adds one: 2,000,001. The space only ends the
  // last control word and is not text.
  QTest::newRow("a million paragraphs") << Rtf(Repeat("\\par", million) + " x") << "\r\n\r\n" << qsizetype(2 * million + 1);
  QTest::newRow("a million stars") << Rtf(Repeat("\\*", million) + "x") << "x" << qsizetype(1);
  QTest::newRow("unbalanced skipped group at end") << Rtf("a{\\*\\x " + QByteArray(million, '{')) << "a" << qsizetype(1);
  QTest::newRow("a million empty groups") << Rtf(Repeat("{}", million) + "x") << "x" << qsizetype(1);
  // A real chapter with one damaged stretch of 5,000 '{': the rest still reads.
  QTest::newRow("5,000 nested groups in a chapter")
      << Rtf("\\pard\\intbl a\\cell b\\cell\\row " + QByteArray(5000, '{') + "\\b c" + QByteArray(5000, '}') + "\\par d")
      << "a\tb\r\nc\r\nd" << qsizetype(9);
  // Tabs stand between cells and not after the last, so a million cells give 999,999 characters.
  QTest::newRow("a million cells") << Rtf(Repeat("\\cell", million) + "\\row") << "\t\t\t" << qsizetype(million - 1);
}

// The size is compared first, so a wrong length is reported as two numbers; the message for a
// wrong beginning shows 20 characters at most, as the text may hold a million.
void TestRtfPathological::EndsWithText() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, start);
  QFETCH(qsizetype, size);
  const QString text = TextOf(rtf);
  QCOMPARE(text.size(), size);
  QVERIFY2(start.isEmpty() || text.startsWith(start), qPrintable(text.left(20)));
}

void TestRtfPathological::ManyDistinctFormatsStayLinear_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<std::size_t>("formats");
  // More than a format table holds, so the paragraph and row cases also run on after their table
  // is full.
  const int n = 200000;
  // Sizes are 16-bit, so that many distinct sizes at most.
  QTest::newRow("character formats") << Rtf(Numbered("\\fsN a", 60000)) << std::size_t(60000);
  QTest::newRow("paragraph formats") << Rtf(Numbered("\\liN a\\par", n)) << std::size_t(n);
  QTest::newRow("row formats") << Rtf(Numbered("\\trowd\\cellxN\\intbl a\\cell\\row", n)) << std::size_t(n);
}

void TestRtfPathological::ManyDistinctFormatsStayLinear() {
  QFETCH(QByteArray, rtf);
  QFETCH(std::size_t, formats);
  const TRichDocument doc = ParseRichText(rtf);
  // Each row drives one of the three tables, so the largest is the one under test.
  const std::size_t stored = std::max({doc.CharFormats().size(), doc.ParaFormats().size(), doc.RowFormats().size()});
  QVERIFY(stored >= std::min(formats, TRichDocument::kMaxFormats));
  // The two extra leave room for formats the pattern doesn't write itself, such as the default
  // one.
  QVERIFY(stored <= std::min(formats + 2, TRichDocument::kMaxFormats));
}

void TestRtfPathological::FormatTablesAreCapped() {
  // More distinct formats than a table holds: the rest read as the default.
  QByteArray body;
  // The \par stands inside the group so that the paragraph ends while its own indent still
  // applies; the closing brace then restores the format from before.
  for (int i = 0; i < 70000; ++i) body += "{\\li" + QByteArray::number(i) + " a\\par}";
  const TRichDocument doc = ParseRichText(Rtf(body));
  QCOMPARE(doc.ParaFormats().size(), TRichDocument::kMaxFormats);
  // Text stays complete when formats run out, and the final \par opens no empty block of its own.
  QCOMPARE(doc.Blocks().size(), std::size_t(70000));
  // The last paragraph asks for indent 69999 when the table is already full, so it gets entry 0,
  // the default. Paragraph 1000 came early enough to keep its own.
  QCOMPARE(doc.Blocks().back().ParaFormat, 0u);
  QCOMPARE(doc.ParaFormats()[doc.Blocks()[1000].ParaFormat].LeftIndent, 1000);
}

void TestRtfPathological::TablesAreCapped() {
  const int million = 1000000;
  // One row overfills three lists at once: fonts, cell edges and tab stops. The checks are upper
  // bounds, while the text must still be exactly the one cell.
  const TRichDocument doc = ParseRichText(
      Rtf("{\\fonttbl" + Numbered("{\\fN F;}", 100000) + "}" + Repeat("\\cellx1", million) + "\\tx1" +
          Numbered("\\txN", 100000) + " a\\cell\\row"));
  QCOMPARE(doc.Text(), QStringLiteral("a"));
  QVERIFY(doc.Fonts().size() <= 0xFFFE);
  QVERIFY(doc.RowFormats().at(doc.Rows().at(0).RowFormat).Cells.size() <= 256);
  QVERIFY(doc.ParaFormats().back().Tabs.size() <= 64);
}

void TestRtfPathological::TruncatedFileShowsItsContent() {
  QFile file(QStringLiteral(TOM3_FIXTURES "/rtf/libreoffice_table.rtf"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray whole = file.readAll();
  const QString full = TextOf(whole);
  // Cut in the middle of the last paragraph: all before it is shown, and the
  // cut paragraph as far as it goes.
  const qsizetype cut = whole.lastIndexOf("\\u1072") + 6;
  const QString text = TextOf(whole.left(cut));
  const qsizetype lastBreak = full.lastIndexOf(QStringLiteral("\r\n"));
  QVERIFY(text.startsWith(full.left(lastBreak + 2)));
  // Strictly longer than the text up to and including the last CR LF, so at least one character of
  // the cut paragraph must show.
  QVERIFY(text.size() > lastBreak + 2);
}

void TestRtfPathological::EveryPrefixOfAFileReads() {
  QFile file(QStringLiteral(TOM3_FIXTURES "/rtf/word97_features.rtf"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray whole = file.readAll();
  const QString full = TextOf(whole);
  qsizetype longest = 0;
  // Starts with empty input and ends with the whole file. Every prefix is parsed from its
  // beginning, so the work grows with the square of the file size and the fixture has to stay
  // small.
  for (qsizetype n = 0; n <= whole.size(); ++n) {
    const TRichDocument doc = ParseRichText(whole.left(n));
    QVERIFY(doc.Blocks().size() >= 1);
    const TBlock& last = doc.Blocks().back();
    // The last block must end exactly where the text ends, wherever the cut fell.
    QCOMPARE(static_cast<qsizetype>(last.Start + last.Length), doc.Text().size());
    longest = std::max(longest, doc.Text().size());
  }
  // Reading the whole file again after all the damaged prefixes must give the same text, so no
  // parse may leave state behind for the next.
  QCOMPARE(TextOf(whole), full);
  QVERIFY(longest >= full.size());
}

QTEST_APPLESS_MAIN(TestRtfPathological)
#include "TestRtfPathological.moc"
