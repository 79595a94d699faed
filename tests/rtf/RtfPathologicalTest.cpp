// Hostile and damaged input: each case must end, in work and memory linear in
// its size, with a document (or the plain-text fall-back) and never a crash.
// Sizes are chosen so that quadratic work would show as a timeout.

#include "document/TDocumentLimits.h"
#include "rtf/TRtfLimits.h"
#include "rtf/TRtfReader.h"
#include "support/DocumentInvariants.h"
#include "support/RtfSnippets.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

QByteArray Repeat(const QByteArray& piece, int times) {
  QByteArray out;
  out.reserve(piece.size() * times);
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

QByteArray Numbered(const char* pattern, int times) {
  QByteArray out;
  for (int i = 0; i < times; ++i) out += QByteArray(pattern).replace("N", QByteArray::number(i));
  return out;
}

// The text before the notes and the notes' own: the notes follow the body, so
// a cut file's body is a prefix of the whole file's body, and its notes of its notes.
std::pair<QString, QString> BodyAndNotes(const TRichDocument& doc) {
  const std::uint32_t notes = doc.NotesStart();
  if (notes == TRichDocument::kNoNotes) return {doc.Text(), QString()};
  return {doc.Text().left(std::max<qsizetype>(0, qsizetype(notes) - 2)), doc.Text().mid(notes)};
}

}  // namespace

class RtfPathologicalTest : public QObject {
  Q_OBJECT

private slots:
  void EndsWithText_data();
  void EndsWithText();
  void ManyDistinctFormatsStayLinear_data();
  void ManyDistinctFormatsStayLinear();
  void TablesAreCapped();
  void FormatTablesAreCapped();
  void FieldsNamingFontsStayLinear();
  void ManyListsCountApart();
  void TablesAreCounted_data();
  void TablesAreCounted();
  void DamagedStretchInAChapterKeepsItsText_data();
  void DamagedStretchInAChapterKeepsItsText();
  void TruncatedFileShowsItsContent();
  void EveryCutGivesAPrefix_data();
  void EveryCutGivesAPrefix();
};

// Each input and the text it must give (the plain-text fall-back shows the bytes).
void RtfPathologicalTest::EndsWithText_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("start");
  QTest::addColumn<qsizetype>("size");
  const int million = 1000000;
  QTest::newRow("a million nested groups") << "{\\rtf1 " + QByteArray(million, '{') + "x"
                                           << "x" << qsizetype(1);
  QTest::newRow("a huge run of braces") << "{\\rtf1 " + QByteArray(20 * million, '{') << "" << qsizetype(0);
  QTest::newRow("nested groups just under the limit")
      << "{\\rtf1 " + QByteArray(4000, '{') + "x" + QByteArray(4000, '}') + "}"
      << "x" << qsizetype(1);
  QTest::newRow("a million closing braces") << "{\\rtf1 a" + QByteArray(million, '}') + "b}"
                                            << "a" << qsizetype(1);
  QTest::newRow("bin2000000000") << QByteArray("{\\rtf1 a\\bin2000000000 xyz}") << "a" << qsizetype(1);
  // The picture cut short keeps its place as one object character.
  QTest::newRow("bin in a truncated picture")
      << QByteArray("{\\rtf1 a{\\pict\\bin2000000000 {{{") << "a\uFFFC" << qsizetype(2);
  QTest::newRow("bin-5") << QByteArray("{\\rtf1 a\\bin-5 xyz}") << "axyz" << qsizetype(4);
  QTest::newRow("a million negative bins") << Rtf(Repeat("\\bin-2147483648 x", million)) << "xxx" << qsizetype(million);
  QTest::newRow("bin99999999999 saturates") << QByteArray("{\\rtf1 a\\bin99999999999 xyz}") << "a" << qsizetype(1);
  QTest::newRow("bin in a skipped group") << QByteArray("{\\rtf1 a{\\*\\x\\bin2000000000 {{{") << "a" << qsizetype(1);
  QTest::newRow("a million pictures") << Rtf(Repeat("{\\pict\\pngblip 00}", million)) << "\uFFFC\uFFFC"
                                      << qsizetype(million);
  QTest::newRow("endless u escapes") << Rtf(Repeat("\\u1071?", million)) << QString::fromUtf8("ЯЯЯ")
                                     << qsizetype(million);
  // Each escape's fallback is the next escape, so every other one shows.
  QTest::newRow("u escapes as each other's fallback")
      << Rtf(Repeat("\\u-1", million)) << QString::fromUtf16(u"\uFFFF") << qsizetype(million / 2);
  QTest::newRow("uc2000000000") << Rtf("{\\uc2000000000\\u1071 " + QByteArray(million, 'x') + "}y")
                                << QString::fromUtf8("Яy") << qsizetype(2);
  QTest::newRow("a huge control word") << Rtf("\\" + QByteArray(10 * million, 'a') + " b") << "b" << qsizetype(1);
  QTest::newRow("a huge parameter") << Rtf("\\fs" + QByteArray(10 * million, '9') + " b") << "b" << qsizetype(1);
  QTest::newRow("a million hex escapes") << Rtf(Repeat("\\'e0", million)) << QString::fromUtf8("ааа")
                                         << qsizetype(million);
  QTest::newRow("a 20 MB paragraph") << Rtf(Repeat("w123 ", 4 * million)) << "w123 w123" << qsizetype(20 * million);
  QTest::newRow("a million paragraphs") << Rtf(Repeat("\\par", million) + " x") << "\r\n\r\n"
                                        << qsizetype(2 * million + 1);
  // Each footnote mark looks ahead for its note, once for a run of them.
  QTest::newRow("a million note marks") << Rtf(Repeat("\\chftn", million)) << "111" << qsizetype(million);
  QTest::newRow("marks before a note far on") << Rtf("\\aftnnrlc" + Repeat("\\chftn", 80) + "{\\footnote" +
                                                     QByteArray(10 * million, ' ') + "\\ftnalt x}\\chftn{\\footnote y}")
                                              << "iii" << qsizetype(81 + 2 + 10 * million + 2 + 1);
  QTest::newRow("a million stars") << Rtf(Repeat("\\*", million) + "x") << "x" << qsizetype(1);
  QTest::newRow("unbalanced skipped group at end")
      << Rtf("a{\\*\\x " + QByteArray(million, '{')) << "a" << qsizetype(1);
  QTest::newRow("a million empty groups") << Rtf(Repeat("{}", million) + "x") << "x" << qsizetype(1);
  // A real chapter with one damaged stretch of 5,000 '{': the rest still reads.
  QTest::newRow("5,000 nested groups in a chapter")
      << Rtf("\\pard\\intbl a\\cell b\\cell\\row " + QByteArray(5000, '{') + "\\b c" + QByteArray(5000, '}') +
             "\\par d")
      << "a\tb\r\nc\r\nd" << qsizetype(9);
  QTest::newRow("a million cells") << Rtf(Repeat("\\cell", million) + "\\row") << "\t\t\t" << qsizetype(million - 1);
}

void RtfPathologicalTest::EndsWithText() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, start);
  QFETCH(qsizetype, size);
  const QString text = TextOf(rtf);
  QCOMPARE(text.size(), size);
  QVERIFY2(start.isEmpty() || text.startsWith(start), qPrintable(text.left(20)));
}

void RtfPathologicalTest::ManyDistinctFormatsStayLinear_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<std::size_t>("formats");
  const int n = 200000;
  // Sizes are 16-bit, so that many distinct sizes at most.
  QTest::newRow("character formats") << Rtf(Numbered("\\fsN a", 60000)) << std::size_t(60000);
  QTest::newRow("a font each letter") << QByteArray("{\\rtf1{\\fonttbl" + Numbered("{\\fN\\froman Face N;}", 65000) +
                                                    "}" + Numbered("\\fN a", 65000) + "}")
                                      << std::size_t(65000);
  QByteArray colours = "{\\rtf1{\\colortbl;";
  for (int i = 0; i < 65000; ++i)
    colours += "\\red" + QByteArray::number(i & 255) + "\\green" + QByteArray::number(i >> 8) + "\\blue0;";
  QTest::newRow("a colour each letter") << colours + "}" + Numbered("\\cfN a", 65000) + "}" << std::size_t(65000);
  QTest::newRow("paragraph formats") << Rtf(Numbered("\\liN a\\par", n)) << std::size_t(n);
  QTest::newRow("row formats") << Rtf(Numbered("\\trowd\\cellxN\\intbl a\\cell\\row", n)) << std::size_t(n);
}

void RtfPathologicalTest::ManyDistinctFormatsStayLinear() {
  QFETCH(QByteArray, rtf);
  QFETCH(std::size_t, formats);
  const TRichDocument doc = ParseRichText(rtf);
  const std::size_t stored = std::max({doc.CharFormats().size(), doc.ParaFormats().size(), doc.RowFormats().size()});
  QVERIFY(stored >= std::min(formats, TRichDocument::kMaxFormats));
  QVERIFY(stored <= std::min(formats + 2, TRichDocument::kMaxFormats));
}

void RtfPathologicalTest::FormatTablesAreCapped() {
  // More distinct formats than a table holds: the rest read as the default.
  QByteArray body;
  for (int i = 0; i < 70000; ++i) body += "{\\li" + QByteArray::number(i) + " a\\par}";
  const TRichDocument doc = ParseRichText(Rtf(body));
  QCOMPARE(doc.ParaFormats().size(), TRichDocument::kMaxFormats);
  QCOMPARE(doc.Blocks().size(), std::size_t(70000));
  QCOMPARE(doc.Blocks().back().ParaFormat, 0u);
  QCOMPARE(doc.ParaFormats()[doc.Blocks()[1000].ParaFormat].LeftIndent, 1000);
}

void RtfPathologicalTest::TablesAreCapped() {
  const int million = 1000000;
  const TRichDocument doc =
      ParseRichText(Rtf("{\\fonttbl" + Numbered("{\\fN F;}", 100000) + "}" + Repeat("\\cellx1", million) + "\\tx1" +
                        Numbered("\\txN", 100000) + " a\\cell\\row"));
  QCOMPARE(doc.Text(), QStringLiteral("a"));
  QVERIFY(doc.Fonts().size() <= 0xFFFE);
  QVERIFY(doc.RowFormats().at(doc.Rows().at(0).RowFormat).Cells.size() <= 256);
  QVERIFY(doc.ParaFormats().back().Tabs.size() <= 64);
}

// A symbol field names its font: each name is looked up among the fonts so far
// (and added), so a file of many fields and fonts must not cost fields times fonts.
void RtfPathologicalTest::FieldsNamingFontsStayLinear() {
  const int fields = 200000;
  const TRichDocument doc =
      ParseRichText(Rtf(Numbered("{\\field{\\*\\fldinst SYMBOL 65 \\\\f \"Face N\"}{\\fldrslt}}", fields) +
                        "{\\field{\\*\\fldinst SYMBOL 66 \\\\f \"FACE 5\"}{\\fldrslt}}"));
  QCOMPARE(doc.Text(), QString(fields, u'A') + u'B');
  QCOMPARE(doc.Fonts().size(), std::size_t(kMaxFonts));
  const auto fontAt = [&](std::uint32_t pos) { return doc.CharFormats()[doc.Runs()[doc.RunAt(pos)].Format].Font; };
  // The header's two fonts come first.
  for (const std::uint32_t i : {0u, 1000u, 60000u})
    QCOMPARE(doc.Fonts()[fontAt(i)].Name, QStringLiteral("Face %1").arg(i));
  QCOMPARE(fontAt(fields), fontAt(5));
  // Past the font table's limit a field keeps the font of its text, the default one.
  QCOMPARE(fontAt(fields - 1), std::uint16_t(0));
}

// Thousands of lists, their paragraphs mixed: each list counts its own, and a
// paragraph finds its list without a scan of them all.
void RtfPathologicalTest::ManyListsCountApart() {
  const int lists = 4096;
  const int paragraphs = 20000;
  const QByteArray table =
      "{\\*\\listtable" +
      Numbered("{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
               "\\listidN}",
               lists) +
      "}{\\*\\listoverridetable" + Numbered("{\\listoverride\\listidN\\listoverridecount0\\lsN}", lists) + "}";
  const TRichDocument doc = ParseRichText(Rtf(table + Repeat("\\pard\\ls4095 a\\par\\pard\\ls1 b\\par", paragraphs)));
  QString text;
  for (int i = 1; i <= paragraphs; ++i) text += QStringLiteral("%1.\ta\r\n%1.\tb\r\n").arg(i);
  text.chop(2);
  QCOMPARE(doc.Text(), text);
}

// Rows and cells as many as the file has, their text whole, and the per-row
// formats capped: what a hostile table may cost is bounded by its bytes.
void RtfPathologicalTest::TablesAreCounted_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<std::size_t>("rows");
  QTest::addColumn<std::size_t>("cells");
  QTest::addColumn<qsizetype>("size");
  const int n = 100000;
  QTest::newRow("100,000 cells in a row")
      << Rtf("\\trowd" + Numbered("\\cellxN", n) + Numbered("\\intbl N\\cell", n) + "\\row") << std::size_t(1)
      << std::size_t(n) << qsizetype(488890 + n - 1);
  QTest::newRow("a million one-cell rows")
      << Rtf(Repeat("\\trowd\\cellx3000\\intbl ab\\cell\\row\n", 1000000)) << std::size_t(1000000)
      << std::size_t(1000000) << qsizetype(4 * 1000000 - 2);
  // Cut inside a row that never ends: its cells are all there.
  QTest::newRow("a row without its end") << "{\\rtf1\\trowd\\cellx1000" + Repeat("\\intbl ab\\cell ", n)
                                         << std::size_t(1) << std::size_t(n) << qsizetype(3 * n - 1);
}

void RtfPathologicalTest::TablesAreCounted() {
  QFETCH(QByteArray, rtf);
  QFETCH(std::size_t, rows);
  QFETCH(std::size_t, cells);
  QFETCH(qsizetype, size);
  const TRichDocument doc = ParseRichText(rtf);
  QCOMPARE(doc.Rows().size(), rows);
  QCOMPARE(doc.Cells().size(), cells);
  QCOMPARE(doc.Blocks().size(), rows);
  QCOMPARE(doc.Text().size(), size);
  for (const TRowFormat& format : doc.RowFormats()) QVERIFY(format.Cells.size() <= kMaxRowFormatCells);
  QCOMPARE(DocumentInvariants::Broken(doc), QString());
}

// A real chapter with a damaged stretch between two rows reads as it did
// undamaged: groups past the depth limit are read flat, never given up on.
void RtfPathologicalTest::DamagedStretchInAChapterKeepsItsText_data() {
  QTest::addColumn<QByteArray>("stretch");
  QTest::newRow("5,000 '{' never closed") << QByteArray(5000, '{');
  QTest::newRow("5,000 groups closed") << QByteArray(5000, '{') + QByteArray(5000, '}');
  QTest::newRow("100,000 '{' never closed") << QByteArray(100000, '{');
  QTest::newRow("5,000 groups with formats") << Repeat("{\\b\\fs99\\f1 ", 5000) + Repeat("}", 5000);
  QTest::newRow("5,000 groups, a destination in each") << Repeat("{\\*\\x y}{", 5000);
}

void RtfPathologicalTest::DamagedStretchInAChapterKeepsItsText() {
  QFETCH(QByteArray, stretch);
  QFile file(QStringLiteral(TOM3_FIXTURES "/rtf/libreoffice_table.rtf"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QByteArray chapter = file.readAll();
  const QString whole = TextOf(chapter);
  const TRichDocument undamaged = ParseRichText(chapter);
  const qsizetype afterRow = chapter.indexOf("\\row") + 4;
  QVERIFY(afterRow > 4);
  const TRichDocument doc = ParseRichText(chapter.insert(afterRow, stretch));
  QCOMPARE(doc.Text(), whole);
  QCOMPARE(doc.Rows().size(), undamaged.Rows().size());
}

void RtfPathologicalTest::TruncatedFileShowsItsContent() {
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
  QVERIFY(text.size() > lastBreak + 2);
}

// A cut at every byte of each file, and so inside every construct it has: the
// document keeps its rules, all of it before its last paragraph is the file's
// full text as far as it goes, and no text that a shorter cut gave is lost.
void RtfPathologicalTest::EveryCutGivesAPrefix_data() {
  QTest::addColumn<QByteArray>("rtf");
  // One of each construct the reader knows, our own, beside the files word processors wrote.
  QTest::newRow("every construct") << QByteArray(
      "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204{\\*\\panose 0}Times{\\*\\falt T};}"
      "{\\f1\\fswiss\\fcharset0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "{\\stylesheet{\\s1\\b\\fs28 Heading;}}{\\info{\\title t}}\\uc1\\pard\\plain\\s1 \\'cf\\'f0\\'e8 {\\cf1 red}\\par"
      "\\pard\\plain a\\tab b\\line c\\~d\\-e\\_f\\{\\}\\\\\\emdash{\\v hidden}\\u1071?{\\uc2\\u1072\\'e0\\'e0}"
      "{\\upr{x}{\\*\\ud{\\u1073?}}}\\'0d{\\*\\unknown{\\b z}}\\par"
      "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}{\\field{\\*\\fldinst SYMBOL 169 \\\\f "
      "\"Symbol\"}{\\fldrslt}}"
      "note\\chftn{\\footnote\\pard\\chftn foot}end{\\pict\\pngblip\\picw2\\pich2 89504e47}"
      "{\\pict\\wmetafile8\\bin4 \\{}x}{\\shp{\\*\\shpinst{\\sp{\\sn a}{\\sv b}}{\\shptxt box}}}\\sect"
      "\\trowd\\trgaph108\\clbrdrt\\brdrs\\cellx1000\\clshdng5000\\cellx2000\\pard\\intbl one\\cell two\\par "
      "2\\cell\\row"
      "\\trowd\\cellx1000\\intbl x\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}\\cell\\row"
      "\\pard{{{{{{{{deep}}}}}}}}\\page last\\bin-5 word}");
  // The files word processors wrote, but for two that repeat another's header at twice the cost.
  const QDir dir(QStringLiteral(TOM3_FIXTURES "/rtf"));
  for (const QString& name : dir.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name)) {
    if (name.endsWith(QLatin1String("_formats.rtf"))) continue;
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A file that is not rich text reads as plain text, and a cut of it short
    // of the word that makes it not rich text reads as rich text.
    TRichDocument probe;
    if (!ReadRtf(bytes, probe)) continue;
    QTest::newRow(qPrintable(name)) << bytes;
  }
}

void RtfPathologicalTest::EveryCutGivesAPrefix() {
  QFETCH(QByteArray, rtf);
  const auto [full, fullNotes] = BodyAndNotes(ParseRichText(rtf));
  qsizetype longest = 0;  // the most of the full text that a shorter cut gave
  for (qsizetype n = 0; n <= rtf.size(); ++n) {
    const TRichDocument doc = ParseRichText(rtf.left(n));
    const QString problem = DocumentInvariants::Broken(doc);
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("cut at %1: %2").arg(n).arg(problem)));
    const auto [text, notes] = BodyAndNotes(doc);
    qsizetype sameNotes = 0;
    while (sameNotes < notes.size() && sameNotes < fullNotes.size() && notes[sameNotes] == fullNotes[sameNotes])
      ++sameNotes;
    QVERIFY2(sameNotes >= notes.lastIndexOf(QStringLiteral("\r\n")),
             qPrintable(QStringLiteral("cut at %1: notes not those of the whole file").arg(n)));
    qsizetype same = 0;
    while (same < text.size() && same < full.size() && text[same] == full[same]) ++same;
    const qsizetype lastBreak = text.lastIndexOf(QStringLiteral("\r\n"));
    const QString where =
        QStringLiteral("cut at %1, after \"%2\"")
            .arg(n)
            .arg(QString::fromLatin1(rtf.mid(std::max<qsizetype>(0, n - 20), std::min<qsizetype>(n, 20))));
    QVERIFY2(same >= lastBreak, qPrintable(where + QStringLiteral(": not the full text before its last paragraph")));
    // A cut \\pard read as \\par may end the text in a CR LF that a longer cut has not,
    // and in the label of the empty list item it begins.
    const QString lost = full.mid(same, std::max<qsizetype>(0, longest - same));
    static const QRegularExpression kLabel(QStringLiteral("^(\r\n)?[^\r\n\t]{1,16}\t$"));
    const bool endAndLabel = kLabel.match(lost).hasMatch();
    QVERIFY2(same + 2 >= longest || endAndLabel,
             qPrintable(where + QStringLiteral(": text read from a shorter cut lost")));
    longest = std::max(longest, same);
  }
  QCOMPARE(longest, full.size());
}

QTEST_APPLESS_MAIN(RtfPathologicalTest)
#include "RtfPathologicalTest.moc"
