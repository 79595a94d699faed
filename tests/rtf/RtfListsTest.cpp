// Labels of list paragraphs: those the writer left out are made from the list
// table (\ls, \ilvl) or the paragraph's \pn group, numbered by list and level;
// those the writer gave (\listtext, \pntext) are shown as written.

#include "support/RtfSnippets.h"

#include <QTest>

namespace {

// A list table of our own: list 10 has three numbered levels ("1.", "1.a",
// "iii)"), list 20 a Symbol bullet, list 30 upper letters from 5 in bold
// followed by a space. \ls1 and \ls2 share list 10, \ls3 restarts it at 7.
const QByteArray kTables =
    "{\\*\\listtable"
    "{\\list\\listtemplateid1"
    "{\\listlevel\\levelnfc0\\levelstartat1\\levelfollow0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-"
    "360\\li720}"
    "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'03\\'00.\\'01;}{\\levelnumbers\\'01\\'03;}\\fi-360\\li1440}"
    "{\\listlevel\\levelnfc2\\levelstartat3{\\leveltext\\'02\\'02);}{\\levelnumbers\\'01;}\\fi-360\\li2160}"
    "\\listid10}"
    "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\f2\\fi-360\\li720}\\listid20}"
    "{\\list{\\listlevel\\levelnfc3\\levelstartat5\\levelfollow1{\\leveltext\\'02\\'00);}{\\levelnumbers\\'01;}\\b}"
    "\\listid30}"
    "{\\list{\\listlevel\\levelnfc1\\levelstartat4{\\leveltext\\'01\\'00;}{\\levelnumbers\\'01;}}"
    "{\\listlevel\\levelnfc0\\levelfollow2{\\leveltext\\'03\\'00-\\'01;}{\\levelnumbers\\'01\\'03;}\\levellegal1}"
    "\\listid40}"
    "}"
    "{\\*\\listoverridetable"
    "{\\listoverride\\listid10\\listoverridecount0\\ls1}"
    "{\\listoverride\\listid10\\listoverridecount0\\ls2}"
    "{\\listoverride\\listid10\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat7}\\ls3}"
    "{\\listoverride\\listid20\\ls4}{\\listoverride\\listid30\\ls5}{\\listoverride\\listid40\\ls6}"
    "}";

// Wraps a body in a document with three fonts and the tables above. \deff0 makes Times New Roman
// the default, and \f2 is the Symbol font that list 20's level names. A test that expects Arial or
// Times New Roman can therefore tell which of text, level or document the font came from.
QByteArray ListRtf(const QByteArray& body) {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}{\\f2\\ftech\\fcharset2 "
         "Symbol;}}" +
         kTables + body + "}";
}

// Builds one paragraph that starts from \pard, so nothing of the previous paragraph's properties
// reaches it. The space ends the last control word: without it "\i" and "b" would read as the one
// word \ib. After a closing brace a space would be text and would show in the result, so none is
// added there. The line feed ends \par and is not text.
QByteArray Para(const QByteArray& props, const QByteArray& text) {
  return "\\pard" + props + (props.endsWith('}') ? "" : " ") + text + "\\par\n";
}

}  // namespace

// The tests come at labels from three sides: Labels and Hostile compare the text a reader sees,
// LabelFormat and LabelFromTheParagraphMark look up the character format at a text position, and
// LabelExtent and LevelIndent read the paragraph format. Slots ending in _data supply the entries
// for the slot named without that ending.
class RtfListsTest : public QObject {
  Q_OBJECT
private slots:
  void Labels_data();
  void Labels();
  void LabelFormat();
  void LevelIndent();
  void LabelFromTheParagraphMark();
  void LabelExtent_data();
  void LabelExtent();
  void Hostile_data();
  void Hostile();
};

// In the expected texts a label is part of the text, followed by whatever its level puts after it,
// usually a tab. Paragraphs are joined by "\r\n", and the last \par adds none, so two items read
// "1.\ta\r\n2.\tb".
void RtfListsTest::Labels_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("text");
  QTest::newRow("decimal") << ListRtf(Para("\\ls1", "a") + Para("\\ls1", "b")) << "1.\ta\r\n2.\tb";
  QTest::newRow("bullet in Symbol") << ListRtf(Para("\\ls4", "a")) << QStringLiteral("\u2022\ta");
  // The level starts at 5, and the fifth letter is E. \levelfollow1 puts a space where the other
  // lists have a tab.
  QTest::newRow("letters from 5, then a space") << ListRtf(Para("\\ls5", "a") + Para("\\ls5", "b")) << "E) a\r\nF) b";
  // Level 0 starts at 4 and shows IV by itself, but inside level 1's label \levellegal1 turns it
  // into a plain 4. Level 1 gives no \levelstartat and so counts from 0, hence 4-0 and 4-1, and
  // \levelfollow2 sets the text directly against the label.
  QTest::newRow("roman, legal numbers, nothing after")
      << ListRtf(Para("\\ls6", "a") + Para("\\ls6\\ilvl1", "b") + Para("\\ls6\\ilvl1", "c")) << "IV\ta\r\n4-0b\r\n4-1c";
  // An item at a higher level sends the levels below it back to their start. After "2." the second
  // level is at a again, and the third is back at iii, since its start is 3, not 1.
  QTest::newRow("nested levels restart below")
      << ListRtf(Para("\\ls1", "a") + Para("\\ls1\\ilvl1", "b") + Para("\\ls1\\ilvl2", "c") +
                 Para("\\ls1\\ilvl2", "d") + Para("\\ls1", "e") + Para("\\ls1\\ilvl1", "f") + Para("\\ls1\\ilvl2", "g"))
      << "1.\ta\r\n1.a\tb\r\niii)\tc\r\niv)\td\r\n2.\te\r\n2.a\tf\r\niii)\tg";
  // The count belongs to the list, not to the \ls number or to neighbouring paragraphs. \ls1 and
  // \ls2 both name list 10, so b takes 2 and the last item 3, while the plain paragraph and the
  // bullet of list 20 leave that count alone.
  QTest::newRow("count runs through other paragraphs and overrides of the list")
      << ListRtf(Para("\\ls1", "a") + Para("", "plain") + Para("\\ls2", "b") + Para("\\ls4", "dot") +
                 Para("\\ls1", "c"))
      << QStringLiteral("1.\ta\r\nplain\r\n2.\tb\r\n\u2022\tdot\r\n3.\tc");
  // \ls3 names list 10 too, but its start override gives it a count of its own: it runs 7, 8 while
  // \ls1 goes on from 1 to 2.
  QTest::newRow("override restart counts apart")
      << ListRtf(Para("\\ls1", "a") + Para("\\ls3", "b") + Para("\\ls3", "c") + Para("\\ls1", "d"))
      << "1.\ta\r\n7.\tb\r\n8.\tc\r\n2.\td";
  // The written "9." is shown but does not set the count. It stands for the second item, so the
  // next made label is "3.", not "10.".
  QTest::newRow("listtext written: shown as written and counted")
      << ListRtf(Para("\\ls1", "a") + "{\\listtext\\pard\\plain 9.\\tab}" + Para("\\ls1", "b") + Para("\\ls1", "c"))
      << "1.\ta\r\n9.\tb\r\n3.\tc";
  // \par ends a paragraph but keeps its properties, \ls included, until a \pard resets them, so b
  // is a list item too.
  QTest::newRow("paragraph properties carry on without pard")
      << ListRtf("\\pard\\ls1 a\\par b\\par") << "1.\ta\r\n2.\tb";
  // \line gives the same "\r\n" in the text as a paragraph end, yet it starts no new item: b has
  // no label, and c is number 2.
  QTest::newRow("a line break stays in the item")
      << ListRtf(Para("\\ls1", "a\\line b") + Para("\\ls1", "c")) << "1.\ta\r\nb\r\n2.\tc";
  QTest::newRow("empty item keeps its number") << ListRtf(Para("\\ls1", "") + Para("\\ls1", "b")) << "1.\t\r\n2.\tb";
  // The tables have no \ls99, and list 20 has a single level, so \ilvl3 names none. Both
  // paragraphs then lack the tab as well as the label.
  QTest::newRow("unknown override and level: no label")
      << ListRtf(Para("\\ls99", "a") + Para("\\ls4\\ilvl3", "b") + Para("\\ls1", "c")) << "a\r\nb\r\n1.\tc";
  // \cell ends a paragraph as \par does, so each cell's paragraph is an item. The tab before "2."
  // parts the cells; the other two belong to the labels.
  QTest::newRow("in a table cell")
      << ListRtf("\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\ls1 a\\cell\\pard\\intbl\\ls1 b\\cell\\row")
      << "1.\ta\t2.\tb";

  // A \pn group carries the numbering in the paragraph itself, without a list table: here decimals
  // from 1 with a full stop after them (\pntxta).
  const QByteArray pnDec = "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}";
  // The second paragraph repeats \pnstart1 but is not set back to 1: a group of the same style
  // goes on counting, even past a plain paragraph.
  QTest::newRow("pn decimal runs on") << Rtf(Para(pnDec, "a") + Para("", "plain") + Para(pnDec, "b"))
                                      << "1.\ta\r\nplain\r\n2.\tb";
  // Each change of style begins at the new group's own \pnstart: 4 in roman gives IV, 1 in letters
  // gives a. \pntxtb goes before the number and \pntxta after it, which makes "(a)".
  QTest::newRow("pn another style starts anew")
      << Rtf(Para(pnDec, "a") + Para("{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart4{\\pntxta )}}", "b") +
             Para("{\\*\\pn\\pnlvlbody\\pnlcltr\\pnstart1{\\pntxtb (}{\\pntxta )}}", "c"))
      << "1.\ta\r\nIV)\tb\r\n(a)\tc";
  QTest::newRow("pn bullet in Symbol") << Rtf("{\\fonttbl{\\f3\\ftech\\fcharset2 Symbol;}}" +
                                              Para("{\\*\\pn\\pnlvlblt\\pnf3\\pnindent360{\\pntxtb \\'b7}}", "a"))
                                       << QStringLiteral("\u2022\ta");
  // The byte 0xA7 is a section sign in a Western text font but a small square in Wingdings, so the
  // character expected depends on the font that \pnf names.
  QTest::newRow("pn bullets of Word's other fonts")
      << Rtf("{\\fonttbl{\\f3\\fnil\\fcharset2 Wingdings;}}" + Para("{\\*\\pn\\pnlvlblt\\pnf3{\\pntxtb \\'a7}}", "a") +
             Para("{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb \\u-3913 ?}}", "b"))
      << QStringLiteral("\u25AA\ta\r\n\u2022\tb");
  // The second \pnlvl1 paragraph makes level 2 start again at a. \pnprev then puts the level above
  // in front, its full stop included: "2." and "a)" give "2.a)".
  QTest::newRow("pn outline levels restart below")
      << Rtf(Para("{\\*\\pn\\pnlvl1\\pndec{\\pntxta .}}", "a") + Para("{\\*\\pn\\pnlvl2\\pnlcltr{\\pntxta )}}", "b") +
             Para("{\\*\\pn\\pnlvl1\\pndec{\\pntxta .}}", "c") +
             Para("{\\*\\pn\\pnlvl2\\pnlcltr\\pnprev{\\pntxta )}}", "d"))
      << "1.\ta\r\na)\tb\r\n2.\tc\r\n2.a)\td";
  // Neither group has a \pntxta, so nothing stands between the number and the tab. The two styles
  // differ, so the second starts at its own 21 instead of going on to 3.
  QTest::newRow("pn ordinal and cardinal words")
      << Rtf(Para("{\\*\\pn\\pnlvlbody\\pnord\\pnstart2}", "a") + Para("{\\*\\pn\\pnlvlbody\\pncard\\pnstart21}", "b"))
      << "2nd\ta\r\nTwenty-one\tb";
  // \pnlvlcont marks a paragraph that continues an item, so it gets neither a number nor the tab
  // after one.
  QTest::newRow("pn continue shows none") << Rtf(Para(pnDec, "a") + Para("{\\*\\pn\\pnlvlcont}", "b")) << "1.\ta\r\nb";
  // As with \listtext, the written "7." takes the place of item 1, and the made label after it is
  // "2.".
  QTest::newRow("pntext written: one label")
      << Rtf("{\\pntext 7.\\tab}" + Para(pnDec, "a") + Para(pnDec, "b")) << "7.\ta\r\n2.\tb";
  // The second paragraph shows which source was used: this \pn group has no \pntxta, so a label
  // made from it would be a bare "2", while list 10's level text gives "2.".
  QTest::newRow("Word writes both: the list table wins")
      << ListRtf("{\\listtext\\pard\\plain 1.\\tab}\\pard{\\*\\pn\\pnlvlbody\\ilvl0\\ls1\\pnrnot0\\pndec}\\ls1 a\\par" +
                 Para("{\\*\\pn\\pnlvlbody\\ilvl0\\ls1\\pnrnot0\\pndec}\\ls1", "b"))
      << "1.\ta\r\n2.\tb";
}

void RtfListsTest::Labels() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, text);
  QCOMPARE(TextOf(rtf), text);
}

// The label takes its level's format over the text's; the text keeps its own.
void RtfListsTest::LabelFormat() {
  // The text reads as four items: a bullet and a, "E) b", "1." and c, "2." and d. Position 2 is
  // therefore a, and in the others the letter comes three characters after the label's start.
  // \plain in the third paragraph ends the \i of the second, which \pard would leave on because it
  // resets paragraph properties only.
  const TRichDocument doc = ParseRichText(ListRtf(Para("\\ls4\\f1\\fs20", "a") + Para("\\ls5\\i", "b") +
                                                  Para("\\plain{\\*\\pn\\pnlvlbody\\pnb{\\pntxta .}}", "c") +
                                                  Para("{\\*\\pn\\pnlvlbody\\pncf0\\pni{\\pntxta .}}", "d")));
  // Goes from a text position to the run that covers it, and from there to the character format
  // the run names by index.
  auto formatAt = [&](qsizetype at) -> const TCharFormat& {
    return doc.CharFormats().at(doc.Runs().at(doc.RunAt(static_cast<std::uint32_t>(at))).Format);
  };
  const qsizetype second = doc.Text().indexOf(u"E) b");
  // The Symbol bullet is the character it stands for, in the document's own font.
  QCOMPARE(doc.Text().at(0), QChar(0x2022));
  // Neither the level's \f2 nor the paragraph's \f1 applies to the bullet. Once it is stored as
  // U+2022 it no longer needs the Symbol font and gets the \deff0 one.
  QCOMPARE(doc.Fonts().at(formatAt(0).Font).Name, QStringLiteral("Times New Roman"));
  // The level sets no size, so the paragraph's \fs20 still holds for the label: a level replaces
  // only what it states itself.
  QCOMPARE(formatAt(0).SizeHalfPoints, std::uint16_t(20));
  QCOMPARE(doc.Fonts().at(formatAt(2).Font).Name, QStringLiteral("Arial"));
  // List 30's level adds \b to the paragraph's \i. The label has both, while the letter after it
  // is italic only.
  QVERIFY(formatAt(second).Bold && formatAt(second).Italic);
  QVERIFY(!formatAt(second + 3).Bold && formatAt(second + 3).Italic);
  // Each \\pn group's label has its own format, though the groups look alike.
  const qsizetype third = doc.Text().indexOf(u"1.\tc"), fourth = doc.Text().indexOf(u"2.\td");
  // \pnb and \pni format the label alone. The last two groups share style and text, so the count
  // runs on to "2.", but the bold of the first must not be carried into the second label.
  QVERIFY(formatAt(third).Bold && !formatAt(third).Italic && !formatAt(third + 3).Bold);
  QVERIFY(!formatAt(fourth).Bold && formatAt(fourth).Italic && !formatAt(fourth + 3).Italic);
}

// A made label is in the paragraph mark's format, not that of a first run in a
// group of its own: a superscript first character leaves the label full size.
void RtfListsTest::LabelFromTheParagraphMark() {
  // Each paragraph's first character sits in a group of its own, so its format ends at the closing
  // brace and the paragraph mark is back to plain \fs24.
  const TRichDocument doc =
      ParseRichText(ListRtf(Para("\\ls1\\fs24{\\super\\fs16 1}", "a") + Para("\\ls1\\fs24{\\b 2}", "b")));
  auto formatAt = [&](qsizetype at) -> const TCharFormat& {
    return doc.CharFormats().at(doc.Runs().at(doc.RunAt(static_cast<std::uint32_t>(at))).Format);
  };
  QCOMPARE(doc.Text(), QStringLiteral("1.\t1a\r\n2.\t2b"));
  // Positions 0 and 1 are the label and 2 its tab; position 3 is the superscript 1 that belongs to
  // the text.
  QCOMPARE(formatAt(0).Script, TScript::Normal);
  QCOMPARE(formatAt(0).SizeHalfPoints, std::uint16_t(24));
  QCOMPARE(formatAt(3).Script, TScript::Super);
  const qsizetype second = doc.Text().indexOf(u"2.");
  QVERIFY(!formatAt(second).Bold && formatAt(second + 3).Bold);
}

// The label's extent and its level's alignment are in the paragraph's format,
// for the view to place the label about the first line's start.
void RtfListsTest::LabelExtent_data() {
  // List 1 numbers in lower roman from 7, aligned right by \leveljc2. List 2 is decimal without a
  // start, centred by the newer word \leveljcn1.
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<int>("length");  // of the first paragraph's label
  QTest::addColumn<int>("align");
  const QByteArray tables =
      "{\\*\\listtable"
      "{\\list{\\listlevel\\levelnfc2\\leveljc2\\levelstartat7{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}"
      "\\fi-360\\li720}\\listid1}"
      "{\\list{\\listlevel\\levelnfc0\\leveljcn1\\levelfollow1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
      "\\listid2}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}";
  // The alignments travel through an int column, and LabelExtent casts the parsed value the same
  // way before it compares.
  const int left = int(TAlign::Left), centre = int(TAlign::Center), right = int(TAlign::Right);
  // The length covers the label without what follows it: "vii." is 4, and the tab is not counted.
  // List 2 has no start and so makes "0.", which is 2. A written "viii." gives 5, which shows that
  // the written text is measured, not the "vii." that would have been made.
  QTest::newRow("made, right") << Rtf(tables + "\\pard\\ls1 a\\par") << 4 << right;
  QTest::newRow("made, centred, a space after it") << Rtf(tables + "\\pard\\ls2 a\\par") << 2 << centre;
  // Word writes the label before the paragraph's \\pard and \\ls.
  QTest::newRow("written before pard") << Rtf(tables + "{\\listtext\\pard\\plain viii.\\tab}\\pard\\ls1 a\\par") << 5
                                       << right;
  QTest::newRow("written after the first letter: one label")
      << Rtf(tables + "\\pard\\ls1 a{\\listtext vii.\\tab}b\\par") << 4 << right;
  QTest::newRow("in a cell") << Rtf(tables + "\\trowd\\cellx2000\\pard\\intbl\\ls1 a\\cell\\row") << 4 << right;
  QTest::newRow("not a list") << Rtf(tables + "\\pard a\\par b") << 0 << left;
}

void RtfListsTest::LabelExtent() {
  QFETCH(QByteArray, rtf);
  QFETCH(int, length);
  QFETCH(int, align);
  const TRichDocument doc = ParseRichText(rtf);
  // Text in a table has its paragraph format on the cell, other text on the block; a Row of zero
  // or more tells the two apart. Cell 0 is the right one because the table opens its document.
  const std::uint32_t format =
      doc.Blocks().at(0).Row >= 0 ? doc.Cells().at(0).ParaFormat : doc.Blocks().at(0).ParaFormat;
  QCOMPARE(int(doc.ParaFormatAt(format).LabelLength), length);
  QCOMPARE(int(doc.ParaFormatAt(format).LabelAlign), align);
  // The next paragraph has a label of its own, or none.
  if (doc.Blocks().size() > 1 && length == 0)
    QCOMPARE(int(doc.ParaFormatAt(doc.Blocks().at(1).ParaFormat).LabelLength), 0);
}

// A list paragraph without indents of its own hangs as its level does.
void RtfListsTest::LevelIndent() {
  // The first paragraph names no indents and takes both from level 1 of list 10, \li1440 and
  // \fi-360.
  const TRichDocument doc = ParseRichText(ListRtf(Para("\\ls1\\ilvl1", "a") + Para("\\ls1\\li100", "b")));
  QCOMPARE(doc.ParaFormatAt(doc.Blocks().at(0).ParaFormat).LeftIndent, 1440);
  QCOMPARE(doc.ParaFormatAt(doc.Blocks().at(0).ParaFormat).FirstIndent, -360);
  // One indent of its own, \li100, sets the level's pair aside as a whole: the first line's indent
  // is 0, not the level's -360.
  QCOMPARE(doc.ParaFormatAt(doc.Blocks().at(1).ParaFormat).LeftIndent, 100);
  QCOMPARE(doc.ParaFormatAt(doc.Blocks().at(1).ParaFormat).FirstIndent, 0);
}

// Oversized and malformed list data must still give a definite first label. Only the first
// paragraph is compared; for later ones it is enough that parsing comes to an end.
void RtfListsTest::Hostile_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("start");  // what the first paragraph reads as
  // Every level's text is the placeholder \'00 and a full stop, so each level shows the number of
  // level 0, not its own. That is why a paragraph at \ilvl8 is expected to read "1.".
  QByteArray levels;
  for (int i = 0; i < 20000; ++i) levels += "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}}";
  QByteArray nine;
  for (int i = 0; i < 9; ++i) nine += "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}}";
  // These level texts hold the letter x and no placeholder, so the label is x whatever the count
  // is. List 5, the one used, has 9,994 more lists after it.
  QByteArray lists;
  for (int i = 0; i < 10000; ++i)
    lists += "{\\list{\\listlevel{\\leveltext\\'01x;}}\\listid" + QByteArray::number(i) + "}";
  QByteArray overrides;
  for (int i = 0; i < 10000; ++i) overrides += "{\\listoverride\\listid5\\ls" + QByteArray::number(i + 1) + "}";
  QByteArray manyItems;
  for (int i = 0; i < 2000; ++i) manyItems += "\\pard\\ls1\\ilvl8 a\\par";
  const QByteArray one = "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}";
  QTest::newRow("20,000 levels") << Rtf("{\\*\\listtable{\\list" + levels + "\\listid1}}" + one +
                                        "\\pard\\ls1\\ilvl8 a\\par")
                                 << "1.\ta";
  QTest::newRow("10,000 lists") << Rtf("{\\*\\listtable" + lists +
                                       "}{\\*\\listoverridetable{\\listoverride\\listid5\\ls1}}" + "\\pard\\ls1 a\\par")
                                << "x\ta";
  // The first paragraph names override 4000, well into the 10,000, so the entry fails if only the
  // early ones are kept.
  QTest::newRow("10,000 overrides") << Rtf("{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'01x;}}\\listid5}}"
                                           "{\\*\\listoverridetable" +
                                           overrides + "}\\pard\\ls4000 a\\par\\pard\\ls9000 b\\par")
                                    << "x\ta";
  // The start is the largest 32-bit int. Written out in full it would take more than two million
  // m's, one for each thousand, so the label is expected to stop at 100. The second paragraph then
  // has to count on from that largest value.
  QTest::newRow("huge start")
      << Rtf("{\\*\\listtable{\\list{\\listlevel\\levelnfc2\\levelstartat2147483647{\\leveltext\\'01\\'00;}}"
             "\\listid1}}" +
             one + "\\pard\\ls1 a\\par\\pard\\ls1 b\\par")
      << QString(100, u'm') + QStringLiteral("\ta");
  // A start below zero counts as zero, so -5 gives 0.
  QTest::newRow("negative start")
      << Rtf("{\\*\\listtable{\\list{\\listlevel\\levelstartat-5{\\leveltext\\'01\\'00;}}\\listid1}}" + one +
             "\\pard\\ls1 a\\par")
      << "0\ta";
  // \'ff announces 255 characters, but three follow before the semicolon. Of these, \'00 gives the
  // number 0, as no start is set, while \'05 and \'08 name levels deeper than the paragraph's and
  // add nothing.
  QTest::newRow("level text longer than written, placeholders past the level")
      << Rtf("{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'ff\\'00\\'05\\'08;}{\\levelnumbers\\'01\\'02\\'03\\'ff;}"
             "}\\listid1}}" +
             one + "\\pard\\ls1 a\\par")
      << "0\ta";
  // The override exists but its list does not, which leaves the paragraph without a label, as an
  // unknown \ls does.
  QTest::newRow("missing list table") << Rtf(one + "\\pard\\ls1 a\\par") << "a";
  QTest::newRow("override of itself, nested overrides")
      << Rtf("{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'01x;}}\\listid1}}"
             "{\\*\\listoverridetable{\\listoverride\\listid1{\\listoverride\\listid1\\ls1}{\\lfolevel{"
             "\\lfolevel\\listoverridestartat"
             "\\levelstartat9{\\listlevel\\levelstartat3}}}\\ls1}}\\pard\\ls1 a\\par")
      << "x\ta";
  // The list words stand outside a list table here, so they must neither make a label nor leave
  // their own text, such as the x, in the document.
  QTest::newRow("list words in the text and the style sheet")
      << Rtf("{\\stylesheet{\\s1{\\*\\pn\\pnlvlbody{\\pntxta .}}\\listlevel "
             "Style;}}{\\listlevel\\levelnfc3}{\\leveltext x;}"
             "{\\lfolevel}\\levelnumbers\\listid4\\pard\\s1 a\\par")
      << "a";
  QTest::newRow("labels at every level, many paragraphs")
      << Rtf("{\\*\\listtable{\\list" + nine + "\\listid1}}" + one + manyItems) << "1.\ta";
}

void RtfListsTest::Hostile() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, start);
  const QString text = TextOf(rtf);
  // With a single paragraph there is no '\r' and indexOf gives -1. QString::left takes a negative
  // length to mean the whole string, so the comparison still holds.
  QCOMPARE(text.left(text.indexOf(u'\r')), start);
}

QTEST_APPLESS_MAIN(RtfListsTest)
#include "RtfListsTest.moc"
