// A row definition that repeats the last one is taken, not read again: the
// document must be exactly what reading it gives, whatever surrounds it.

#include "document/TDocumentDigest.h"
#include "rtf/TRtfReader.h"
#include "support/RtfSnippets.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Reads the same RTF twice, once with row definitions reused and once with each read in full, and
// requires the two documents to have equal digests. DigestOf does one such read and gives 0 when
// the reader refuses the bytes, so a refusal must also come out the same both ways. WordRows
// builds the regular table that some named cases use as it is and that MutatedTablesReadTheSame
// damages at random; the other named cases are written by hand around one edge of a definition. No
// expected document is written down: the full read is the reference.
std::uint64_t DigestOf(const QByteArray& rtf, bool reuse) {
  TRichDocument doc;
  TRtfReadOptions options;
  options.ReuseRowDefinitions = reuse;
  const bool read = ReadRtf(rtf, doc, options);
  return read ? TDocumentDigest::Of(doc) : 0;
}

// Rows as Word writes them: each defined before its cells and again before \row.
QByteArray WordRows(int count) {
  QByteArray out;
  for (int i = 0; i < count; ++i) {
    const QByteArray n = QByteArray::number(i);
    // Within a row the two copies are the same bytes; from row to row only the numbers after \irow
    // and \irowband differ.
    const QByteArray def =
        "\\trowd \\irow" + n + "\\irowband" + n +
        "\\ltrrow\\trgaph108\\trleft-108\\trqc"
        "\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrdb\\brdrcf2 \\clcbpat1\\clshdng2500\\clwWidth100\\cellx1000"
        "\\clvmgf\\clvertalc\\clbrdrb\\brdrth\\cellx2000";
    out += def + "\r\n\\pard\\intbl {a" + n + "\\cell }{b\\cell }{" + def + "\\row }\r\n";
  }
  return out;
}

}  // namespace

class RtfRowRepeatTest : public QObject {
  Q_OBJECT

private slots:
  void SameAsReading_data();
  void SameAsReading();
  void MutatedTablesReadTheSame();
};

void RtfRowRepeatTest::SameAsReading_data() {
  QTest::addColumn<QByteArray>("rtf");
  const QByteArray cells = "\\pard\\intbl A\\cell B\\cell\\row ";
  QTest::newRow("Word's rows") << Rtf(WordRows(6));
  // Twelve rows cross from 9 to 10, where both numbers gain a digit and the definition grows by
  // two bytes.
  QTest::newRow("row numbers of different lengths") << Rtf(WordRows(12));
  QTest::newRow("negative and missing row numbers")
      << Rtf("\\trowd\\irow-5\\cellx100\r\n" + cells + "\\trowd\\irow\\cellx100\r\n" + cells +
             "\\trowd\\irow7 \\cellx100\r\n" + cells);
  // The first definition is a byte-for-byte prefix of the second: stopping at \cellx100 would
  // leave a 0 behind and put the cell's edge at 100 instead of 1000.
  QTest::newRow("a longer last parameter")
      << Rtf("\\trowd\\cellx100\\pard\\intbl A\\cell\\row \\trowd\\cellx1000\\pard\\intbl A\\cell\\row ");
  QTest::newRow("a longer word after it")
      << Rtf("\\trowd\\cellx100\\pard\\intbl A\\cell\\row \\trowd\\cellx100\\pardx\\intbl A\\cell\\row ");
  QTest::newRow("text right after the definition")
      << Rtf("\\trowd\\cellx100 A\\cell\\row \\trowd\\cellx100 A\\cell\\row ");
  QTest::newRow("digits right after the definition")
      << Rtf("\\trowd\\cellx100\r\n" + cells + "\\trowd\\cellx1005\\cell\\row ");
  QTest::newRow("one more cell in the next row")
      << Rtf("\\trowd\\cellx100\r\n" + cells + "\\trowd\\cellx100\\cellx200\r\n" + cells);
  QTest::newRow("a format word inside the definition")
      << Rtf("\\trowd\\b\\cellx100\r\n" + cells + "\\trowd\\b\\cellx100\r\n" + cells + " after");
  QTest::newRow("a group inside the definition")
      << Rtf("\\trowd{\\*\\x}\\cellx100\r\n" + cells + "\\trowd{\\*\\x}\\cellx100\r\n" + cells);
  // Equal bytes need not mean equal colours: a colour table is read between the two rows that use
  // index 5.
  QTest::newRow("colours defined between the rows")
      << Rtf("\\trowd\\clcbpat5\\brdrcf5\\cellx100\r\n" + cells +
             "{\\colortbl;\\red1\\green2\\blue3;\\red4\\green5\\blue6;\\red7\\green8\\blue9;}"
             "\\trowd\\clcbpat5\\brdrcf5\\cellx100\r\n" +
             cells);
  QTest::newRow("a fallback byte pending at trowd")
      << Rtf("\\trowd\\cellx100\r\n" + cells + "\\uc1\\u1071\\trowd\\cellx100\r\n" + cells);
  QTest::newRow("star before trowd") << Rtf("\\trowd\\cellx100\r\n" + cells + "{\\*\\trowd\\cellx100\r\n}" + cells);
  QTest::newRow("definition in nested table properties")
      << Rtf("\\trowd\\cellx100\r\n" + cells + "{\\*\\nesttableprops\\trowd\\cellx100\r\n\\nestrow}" + cells);
  QTest::newRow("the file ends inside the definition") << Rtf(WordRows(2)) + "\\trowd \\irow2\\irowband2\\ltrrow";
  // Built without Rtf so that the last digit is the last byte: the repeat has to be matched with
  // nothing after it.
  QTest::newRow("the file ends right after the definition")
      << QByteArray("{\\rtf1 \\trowd\\cellx100\r\n" + cells + "\\trowd\\cellx100");
  // From \trowd on both definitions are the same, but the paragraph border named just before is
  // the top one first and the bottom one second, so \brdrs can meet a different selected border.
  QTest::newRow("a paragraph border named before the definition")
      << Rtf("\\pard\\brdrt\\trowd\\brdrs\\clbrdrt\\brdrdb\\cellx100\r\n\\intbl A\\cell\\row "
             "\\pard\\brdrb\\trowd\\brdrs\\clbrdrt\\brdrdb\\cellx100\r\n\\intbl A\\cell\\row \\brdrth after");
  QTest::newRow("a border word after the cell borders")
      << Rtf("\\trowd\\clbrdrt\\cellx100\\brdrs\r\n" + cells + "\\brdrdb\\trowd\\clbrdrt\\cellx100\\brdrs\r\n" + cells);
  QTest::newRow("binary data inside the definition")
      << Rtf("\\trowd\\bin2 ab\\cellx100\r\n" + cells + "\\trowd\\bin2 ab\\cellx100\r\n" + cells);
}

void RtfRowRepeatTest::SameAsReading() {
  QFETCH(QByteArray, rtf);
  QCOMPARE(DigestOf(rtf, true), DigestOf(rtf, false));
}

// Random damage to rows of the shape real tables have: every variant must
// still read the same with and without the shortcut.
void RtfRowRepeatTest::MutatedTablesReadTheSame() {
  const QByteArray base = Rtf(WordRows(8));
  const QByteArray pieces[] = {"\\trowd ",
                               "\\irow3",
                               "\\irowband",
                               "\\cellx1000",
                               "\\cellx",
                               "\\pard",
                               "\\intbl ",
                               "\\row ",
                               "\\cell ",
                               "{",
                               "}",
                               "\\",
                               "\r\n",
                               " ",
                               "9",
                               "-",
                               "x",
                               "\\brdrcf2",
                               "{\\colortbl;\\red9\\green9\\blue9;}",
                               "\\u1071 ",
                               "\\*",
                               "\\b ",
                               "\\brdrt",
                               "\\box",
                               "\\clbrdrl",
                               "\\brdrs",
                               "\\brdrw30",
                               "\\trbrdrb"};
  // A fixed seed gives the same variants on every run, so a failing round can be repeated;
  // changing the pieces or the order of the draws changes the variants that follow.
  QRandomGenerator random(17);
  for (int round = 0; round < 3000; ++round) {
    QByteArray rtf = base;
    const int edits = 1 + static_cast<int>(random.bounded(6));
    for (int e = 0; e < edits; ++e) {
      // bounded leaves out its upper limit, so at is a valid index as long as bytes remain. Six
      // edits remove at most 72 bytes, far fewer than eight rows hold.
      const qsizetype at = static_cast<qsizetype>(random.bounded(static_cast<quint32>(rtf.size())));
      switch (random.bounded(3)) {
      case 0: rtf.insert(at, pieces[random.bounded(static_cast<quint32>(std::size(pieces)))]); break;
      case 1: rtf.remove(at, 1 + static_cast<qsizetype>(random.bounded(12))); break;
      default: rtf[at] = static_cast<char>(random.bounded(256)); break;
      }
    }
    QVERIFY2(DigestOf(rtf, true) == DigestOf(rtf, false), rtf.constData());
  }
}

QTEST_APPLESS_MAIN(RtfRowRepeatTest)
#include "RtfRowRepeatTest.moc"
