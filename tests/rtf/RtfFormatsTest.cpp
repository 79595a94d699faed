// Character, paragraph and table formats the reader records beside the text.

#include "support/RtfSnippets.h"

#include <QTest>

namespace {

// Hex without leading zeros: 0x0000ff prints as "ff", 0x800080 as "800080".
QString Color(TColorRef c) { return c == kAutoColor ? QStringLiteral("auto") : QString::number(c, 16); }

// A format as one line, so a table row states the whole expectation.
QString Describe(const TRichDocument& doc, const TCharFormat& f) {
  // Indexed by the enum's numeric value, as are the other name arrays in these overloads. The
  // order must follow the enum, and a new enumerator needs an entry here or the lookup runs past
  // the end.
  static const char* const underlines[] = {"", " ul", " uldb", " uld", " uldash", " ulwave", " ulth", " ulw"};
  QString s = f.Font == kNoFont ? QStringLiteral("font=-") : "font=" + doc.Fonts().at(f.Font).Name;
  // From here on a property is added when it differs from its default. A bare "font=Arial"
  // therefore also asserts that nothing else was set, and expected strings must list properties in
  // the order of these lines.
  if (f.SizeHalfPoints != 24) s += " fs=" + QString::number(f.SizeHalfPoints);  // 24: RTF's 12 points
  if (f.Bold) s += " b";
  if (f.Italic) s += " i";
  if (f.Strike) s += " strike";
  s += underlines[static_cast<int>(f.Underline)];
  if (f.Script != TScript::Normal) s += f.Script == TScript::Super ? " super" : " sub";
  if (f.Caps) s += " caps";
  if (f.SmallCaps) s += " scaps";
  if (f.DoubleStrike) s += " striked";
  if (f.Effects & kEmboss) s += " embo";
  if (f.Effects & kEngrave) s += " impr";
  if (f.Effects & kOutline) s += " outl";
  if (f.Effects & kShadow) s += " shad";
  // The sign picks the word and the number is printed without it: an offset of -4 reads "dn=4".
  if (f.Offset) s += (f.Offset > 0 ? " up=" : " dn=") + QString::number(std::abs(f.Offset));
  if (f.Expand) s += " expand=" + QString::number(f.Expand);
  if (f.ScaleX != 100) s += " scalex=" + QString::number(f.ScaleX);
  if (f.UnderlineColor != kAutoColor) s += " ulc=" + Color(f.UnderlineColor);
  if (f.Color != kAutoColor) s += " cf=" + Color(f.Color);
  if (f.Background != kAutoColor) s += " bg=" + Color(f.Background);
  return s;
}

QString Describe(const TBorder& b) {
  static const char* const styles[] = {"none",          "single",  "thick",      "double", "dotted",    "dashed",
                                       "hairline",      "dashdot", "dashdotdot", "triple", "thickthin", "thinthick",
                                       "thinthickthin", "wavy",    "emboss",     "engrave"};
  QString s = styles[static_cast<int>(b.Style)];
  if (b.Width) s += "/" + QString::number(b.Width);
  if (b.Color != kAutoColor) s += "/" + Color(b.Color);
  if (b.Space) s += "/sp" + QString::number(b.Space);
  return s;
}

QString Describe(const TPadding& p) {
  QString s;
  // Printed as left, top, right, bottom, unlike borders, which go top, left, bottom, right. An
  // unset side is "-", which keeps it apart from a real padding of 0.
  const std::int16_t sides[] = {p.Left, p.Top, p.Right, p.Bottom};
  for (int i = 0; i < 4; ++i)
    s += (i ? "," : "") + (sides[i] == kNoPadding ? QStringLiteral("-") : QString::number(sides[i]));
  return s == QLatin1String("-,-,-,-") ? QString() : " pad=" + s;
}

QString Describe(const TParaFormat& f) {
  static const char* const aligns[] = {"left", "center", "right", "justify"};
  static const char* const kinds[] = {"", "c", "r", "d"};
  // The alignment is printed even when it is the default, so a paragraph without any settings
  // reads "left" and not an empty string.
  QString s = aligns[static_cast<int>(f.Align)];
  if (f.LeftIndent) s += " li=" + QString::number(f.LeftIndent);
  if (f.RightIndent) s += " ri=" + QString::number(f.RightIndent);
  if (f.FirstIndent) s += " fi=" + QString::number(f.FirstIndent);
  if (f.SpaceBefore) s += " sb=" + QString::number(f.SpaceBefore);
  if (f.SpaceAfter) s += " sa=" + QString::number(f.SpaceAfter);
  // The leader follows the kind with no gap: a right tab at 3000 with dots is "tab=3000r.", a left
  // tab at 2000 with the equal-sign leader is "tab=2000==".
  static const char* const leaders[] = {"", ".", "m", "-", "_", "=th", "=="};
  for (const TTabStop& t : f.Tabs)
    s += " tab=" + QString::number(t.Position) + kinds[static_cast<int>(t.Kind)] + leaders[static_cast<int>(t.Leader)];
  if (f.DefaultTab) s += " deftab=" + QString::number(f.DefaultTab);
  // The "x" marks a multiple, so the same number as a plain distance and as a multiple does not
  // compare equal.
  if (f.LineSpacing) s += " sl=" + QString::number(f.LineSpacing) + (f.LineMultiple ? "x" : "");
  if (f.ContextualSpace) s += " contextual";
  // One side with a border is enough to print all four, so the position inside the brackets tells
  // the side: "[none none dotted none]" is a bottom border.
  if (f.Top.Style != TBorderStyle::None || f.Left.Style != TBorderStyle::None || f.Bottom.Style != TBorderStyle::None ||
      f.Right.Style != TBorderStyle::None)
    s += " [" + Describe(f.Top) + " " + Describe(f.Left) + " " + Describe(f.Bottom) + " " + Describe(f.Right) + "]";
  if (f.Shading != kAutoColor) s += " shade=" + Color(f.Shading);
  return s;
}

QString Describe(const TCellFormat& c) {
  static const char* const merges[] = {"", "first", "cont"};
  static const char* const valigns[] = {"", " vcenter", " vbottom"};
  QString s = QString::number(c.RightEdge);
  if (c.Top.Style != TBorderStyle::None || c.Left.Style != TBorderStyle::None || c.Bottom.Style != TBorderStyle::None ||
      c.Right.Style != TBorderStyle::None) {
    s += " [" + Describe(c.Top) + " " + Describe(c.Left) + " " + Describe(c.Bottom) + " " + Describe(c.Right) + "]";
  }
  if (c.Shading != kAutoColor) s += " shade=" + Color(c.Shading);
  // The literal has to be a QString, since two char pointers cannot be added.
  if (c.HorzMerge != TMerge::None) s += QStringLiteral(" h=") + merges[static_cast<int>(c.HorzMerge)];
  if (c.VertMerge != TMerge::None) s += QStringLiteral(" v=") + merges[static_cast<int>(c.VertMerge)];
  s += valigns[static_cast<int>(c.VertAlign)];
  static const char* const flows[] = {"", " tbrl", " btlr"};
  s += flows[static_cast<int>(c.Flow)];
  s += Describe(c.Padding);
  return s;
}

QString Describe(const TRowFormat& r) {
  static const char* const aligns[] = {"left", "center", "right", "justify"};
  // Left, gap and alignment are printed for every row, zeros included; height and padding appear
  // when set, and each cell follows after " | ".
  QString s = QStringLiteral("left=%1 gap=%2 %3").arg(r.Left).arg(r.Gap).arg(aligns[static_cast<int>(r.Align)]);
  if (r.Height) s += " rh=" + QString::number(r.Height);
  s += Describe(r.Padding);
  for (const TCellFormat& c : r.Cells) s += " | " + Describe(c);
  return s;
}

// Paragraph styles as Word writes them, with a character style that must be skipped.
const QByteArray kStyles = "{\\stylesheet{\\ql \\fs24 \\snext0 Normal;}"
                           "{\\s1\\qc\\sb240\\b\\f1\\fs28 \\sbasedon0 heading 1;}"
                           "{\\s2\\li720\\tx1000 Body;}{\\s3\\intbl Table Text;}"
                           "{\\*\\cs10 \\additive\\i Default Paragraph Font;}}";

}  // namespace

// Qt Test runs a slot once for each row of its _data partner. Every row parses its own snippet, so
// rows share no document and can be added or reordered freely.
class RtfFormatsTest : public QObject {
  Q_OBJECT

private slots:
  void CharFormat_data();
  void CharFormat();
  void ParaFormat_data();
  void ParaFormat();
  void RowFormat_data();
  void RowFormat();
  void Pictures_data();
  void Pictures();
  void FontTable();
  void EqualFormatsAreShared();
  void TableStructure();
  void RowExtentsSkipTabsTypedInCells();
};

// The format of the character X in the snippet's text.
void RtfFormatsTest::CharFormat_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("format");
  // The expectations rely on what Rtf puts around a snippet: Arial as the default font, Times as
  // font 1, and colours 1 and 2 that print as ff0000 and ff.
  QTest::newRow("default font") << Rtf("X") << "font=Arial";
  // Written out in full because Rtf would supply a font table.
  QTest::newRow("no font table") << QByteArray("{\\rtf1 X}") << "font=-";
  QTest::newRow("bold") << Rtf("{\\b X}") << "font=Arial b";
  QTest::newRow("bold off") << Rtf("\\b\\b0 X") << "font=Arial";
  // The lookup takes the first capital X in the text, so filler text in a snippet must not contain
  // one.
  QTest::newRow("group restores") << Rtf("{\\b\\i a}X") << "font=Arial";
  QTest::newRow("italic strike") << Rtf("\\i\\strike X") << "font=Arial i strike";
  // Double strike sets the plain strike flag as well, hence both words.
  QTest::newRow("striked") << Rtf("\\striked1 X") << "font=Arial strike striked";
  QTest::newRow("underline") << Rtf("\\ul X") << "font=Arial ul";
  QTest::newRow("underline off") << Rtf("\\ul\\ul0 X") << "font=Arial";
  QTest::newRow("ulnone") << Rtf("\\uldb\\ulnone X") << "font=Arial";
  QTest::newRow("double") << Rtf("\\uldb X") << "font=Arial uldb";
  QTest::newRow("dotted") << Rtf("\\uld X") << "font=Arial uld";
  QTest::newRow("dash kinds") << Rtf("\\uldashdd X") << "font=Arial uldash";
  QTest::newRow("wave") << Rtf("\\ulwave X") << "font=Arial ulwave";
  QTest::newRow("thick") << Rtf("\\ulth X") << "font=Arial ulth";
  QTest::newRow("words") << Rtf("\\ulw X") << "font=Arial ulw";
  QTest::newRow("super") << Rtf("\\super X") << "font=Arial super";
  QTest::newRow("sub") << Rtf("\\sub X") << "font=Arial sub";
  QTest::newRow("up") << Rtf("\\up6 X") << "font=Arial up=6";
  QTest::newRow("dn") << Rtf("\\dn4 X") << "font=Arial dn=4";
  QTest::newRow("up0") << Rtf("\\up6\\up0 X") << "font=Arial";
  QTest::newRow("caps") << Rtf("\\caps X") << "font=Arial caps";
  QTest::newRow("small caps off") << Rtf("\\scaps\\scaps0\\caps X") << "font=Arial caps";
  // The two effects exclude each other and the later one wins, while outline and shadow in the
  // next row add up.
  QTest::newRow("emboss then engrave") << Rtf("\\embo\\impr X") << "font=Arial impr";
  QTest::newRow("outline and shadow") << Rtf("\\outl\\shad X") << "font=Arial outl shad";
  QTest::newRow("double strike") << Rtf("\\striked1 X") << "font=Arial strike striked";
  QTest::newRow("underline colour") << Rtf("\\ul\\ulc1 X") << "font=Arial ul ulc=ff0000";
  // Expansion is stored in twips: 4 quarter points are 1 point, which is 20 twips. The next row's
  // word is in twips already and passes unchanged.
  QTest::newRow("expanded in quarter points") << Rtf("\\expnd4 X") << "font=Arial expand=20";
  QTest::newRow("expanded in twips") << Rtf("\\expndtw-10 X") << "font=Arial expand=-10";
  QTest::newRow("width scaled") << Rtf("\\charscalex150 X") << "font=Arial scalex=150";
  QTest::newRow("plain resets display") << Rtf("\\caps\\embo\\up4\\charscalex50\\plain X") << "font=Arial";
  QTest::newRow("nosupersub") << Rtf("\\super\\nosupersub X") << "font=Arial";
  QTest::newRow("size") << Rtf("\\fs28 X") << "font=Arial fs=28";
  // Zero is stored as given and not replaced by the default size; the default 24 would print
  // nothing.
  QTest::newRow("size 0") << Rtf("\\fs0 X") << "font=Arial fs=0";
  QTest::newRow("plain gives 12 points") << Rtf("\\fs40\\plain X") << "font=Arial";
  QTest::newRow("colour") << Rtf("\\cf1 X") << "font=Arial cf=ff0000";
  QTest::newRow("colour 0 is auto") << Rtf("\\cf1\\cf0 X") << "font=Arial";
  // An index past the colour table falls back to the automatic colour, which prints nothing.
  QTest::newRow("colour out of table") << Rtf("\\cf77 X") << "font=Arial";
  // This word and the two after it all end up in the one Background field.
  QTest::newRow("highlight") << Rtf("\\highlight2 X") << "font=Arial bg=ff";
  QTest::newRow("cb") << Rtf("\\cb1 X") << "font=Arial bg=ff0000";
  QTest::newRow("chcbpat") << Rtf("\\chcbpat2 X") << "font=Arial bg=ff";
  QTest::newRow("font") << Rtf("\\f1 X") << "font=Times";
  // A font number absent from the table leaves no font at all; it does not fall back to the
  // default font.
  QTest::newRow("unknown font") << Rtf("\\f9 X") << "font=-";
  QTest::newRow("plain resets") << Rtf("\\f1\\b\\i\\fs40\\cf1\\plain X") << "font=Arial";
  // Style 1 carries character formats too: its \f1, \fs28 and \b reach the text, while its \qc and
  // \sb240 are checked in the paragraph table.
  QTest::newRow("paragraph style") << Rtf(kStyles + "\\pard\\plain\\s1 X") << "font=Times fs=28 b";
  QTest::newRow("style then own format") << Rtf(kStyles + "\\pard\\plain\\s1\\b0\\i X") << "font=Times fs=28 i";
  QTest::newRow("unknown style") << Rtf(kStyles + "\\pard\\plain\\s9 X") << "font=Arial";
  // The closing brace must finish the style entry just as a semicolon would, or \s3 would find
  // nothing.
  QTest::newRow("entry without semicolon") << Rtf("{\\stylesheet{\\s3\\ul Unclosed}}\\s3 X") << "font=Arial ul";
  // The sheet sets bold and italic inside its groups; none of it may leak into the text that
  // follows.
  QTest::newRow("style sheet shows nothing") << Rtf(kStyles + "X") << "font=Arial";
  QTest::newRow("everything") << Rtf("\\f1\\fs20\\b\\i\\strike\\uldb\\super\\cf2\\highlight1 X")
                              << "font=Times fs=20 b i strike uldb super cf=ff bg=ff0000";
}

void RtfFormatsTest::CharFormat() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, format);
  const TRichDocument doc = ParseRichText(rtf);
  const qsizetype at = doc.Text().indexOf(u'X');
  QVERIFY(at >= 0);
  // Two steps of indices: the position gives a run, and the run's Format gives an entry in the
  // shared list of character formats.
  const TCharFormat& actual = doc.CharFormats().at(doc.Runs().at(doc.RunAt(static_cast<std::uint32_t>(at))).Format);
  QCOMPARE(Describe(doc, actual), format);
}

// The format of the paragraph that holds X.
void RtfFormatsTest::ParaFormat_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("format");
  QTest::newRow("default") << Rtf("X\\par") << "left";
  QTest::newRow("center") << Rtf("\\qc X\\par") << "center";
  QTest::newRow("right") << Rtf("\\qr X\\par") << "right";
  QTest::newRow("justify") << Rtf("\\qj X\\par") << "justify";
  QTest::newRow("distributed as justify") << Rtf("\\qd X\\par") << "justify";
  // The negative first indent hangs: the first line starts at 720 - 360 = 360 twips, the others at
  // 720.
  QTest::newRow("indents") << Rtf("\\li720\\ri360\\fi-360 X\\par") << "left li=720 ri=360 fi=-360";
  QTest::newRow("lin rin") << Rtf("\\lin100\\rin50 X\\par") << "left li=100 ri=50";
  QTest::newRow("spacing") << Rtf("\\sb120\\sa240 X\\par") << "left sb=120 sa=240";
  // A kind word applies to the next \tx and is then spent, so 1000 after the right tab at 3000 is
  // a plain left one. Stops come out sorted by position, not in file order.
  QTest::newRow("tabs sorted with kinds") << Rtf("\\tqr\\tx3000\\tx1000\\tqc\\tx2000\\tqdec\\tx4000 X\\par")
                                          << "left tab=1000 tab=2000c tab=3000r tab=4000d";
  QTest::newRow("pard resets") << Rtf("\\qc\\li5 a\\par\\pard X\\par") << "left";
  QTest::newRow("format carries to next paragraph") << Rtf("\\qc a\\par X\\par") << "center";
  QTest::newRow("line keeps the format") << Rtf("\\qr a\\line X\\par") << "right";
  QTest::newRow("last paragraph without par") << Rtf("a\\par\\qc X") << "center";
  // The paragraph takes the format in force at its end mark, so a word placed after the text still
  // counts.
  QTest::newRow("format at the paragraph mark") << Rtf("X\\qr\\par") << "right";
  // The closing brace restores the alignment from before the group, although a \par inside has
  // already ended a centred paragraph.
  QTest::newRow("group restores paragraph format") << Rtf("{\\qc a\\par}X\\par") << "left";
  QTest::newRow("plain keeps paragraph format") << Rtf("\\qc\\plain X\\par") << "center";
  QTest::newRow("paragraph style") << Rtf(kStyles + "\\pard\\plain\\s1 X\\par") << "center sb=240";
  QTest::newRow("style then own format") << Rtf(kStyles + "\\pard\\s2\\qr X\\par") << "right li=720 tab=1000";
  // A style must not wipe what was set before it: \qr and \sa100 stay, and the style adds its
  // indent and tab.
  QTest::newRow("own format before the style")
      << Rtf(kStyles + "\\pard\\qr\\sa100\\s2 X\\par") << "right li=720 sa=100 tab=1000";
  // Here the two conflict: the paragraph's \qr beats the style's \qc, and the style still supplies
  // \sb240.
  QTest::newRow("own format before the style, over it")
      << Rtf(kStyles + "\\pard\\qr\\li10\\s1 X\\par") << "right li=10 sb=240";
  QTest::newRow("style does not put text in a table") << Rtf(kStyles + "\\pard\\s3 X\\par") << "left";
  QTest::newRow("style sheet does not change the text") << Rtf("\\qr " + kStyles + "X\\par") << "right";
  QTest::newRow("line spacing") << Rtf("\\sl-360\\slmult0 X\\par") << "left sl=-360";
  // With \slmult1 the value counts in 240ths of a line, so 480 is double spacing.
  QTest::newRow("line spacing multiple") << Rtf("\\sl480\\slmult1 X\\par") << "left sl=480x";
  QTest::newRow("contextual space") << Rtf("\\contextualspace X\\par") << "left contextual";
  // \deftab belongs to the document, so \pard does not reset it.
  QTest::newRow("default tab in every paragraph") << Rtf("\\deftab567 a\\par\\pard X\\par") << "left deftab=567";
  // Leader words are spent by the next \tx, like kind words, and both can meet on one stop:
  // \tldot\tqr\tx3000 gives "3000r.", while the stop at 1000 has neither.
  QTest::newRow("tab leaders")
      << Rtf("\\tldot\\tqr\\tx3000\\tx1000\\tleq\\tx2000\\tlhyph\\tx4000\\tlth\\tx5000\\tlul\\tx6000 X\\par")
      << "left tab=1000 tab=2000== tab=3000r. tab=4000- tab=5000=th tab=6000_";
  // \box selects all four sides at once, so the style, width and spacing after it reach each of
  // them.
  QTest::newRow("box with spacing") << Rtf("\\box\\brdrs\\brdrw15\\brsp80 X\\par")
                                    << "left [single/15/sp80 single/15/sp80 single/15/sp80 single/15/sp80]";
  // A side word selects the target of the border words that follow it, until the next side word.
  // The colour stays with the top and the width with the bottom.
  QTest::newRow("sides of their own") << Rtf("\\brdrt\\brdrdb\\brdrcf1\\brdrb\\brdrth\\brdrw30 X\\par")
                                      << "left [double/ff0000 none thick/30 none]";
  // Cell and paragraph borders share the same style words, so \brdrb has to move the target back
  // from the cell. Otherwise the dotted line would go to the cell and the paragraph would show
  // none.
  QTest::newRow("paragraph border after a cell border")
      << Rtf("\\trowd\\clbrdrt\\brdrs\\cellx1\\pard\\brdrb\\brdrdot X\\par") << "left [none none dotted none]";
  QTest::newRow("shading") << Rtf("\\cbpat2 X\\par") << "left shade=ff";
  // Shading is in hundredths of a percent: 5000 mixes ff0000 and 0000ff half and half, and 127.5
  // rounds up to 80 hex in both channels.
  QTest::newRow("shading mixes") << Rtf("\\cfpat1\\cbpat2\\shading5000 X\\par") << "left shade=800080";
  QTest::newRow("pard drops borders and shading") << Rtf("\\box\\brdrs\\cbpat1 a\\par\\pard X\\par") << "left";
}

void RtfFormatsTest::ParaFormat() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, format);
  const TRichDocument doc = ParseRichText(rtf);
  const qsizetype at = doc.Text().indexOf(u'X');
  QVERIFY(at >= 0);
  // The format index sits on the block that holds the position.
  const TBlock& block = doc.Blocks().at(doc.BlockAt(static_cast<std::uint32_t>(at)));
  QCOMPARE(Describe(doc.ParaFormats().at(block.ParaFormat)), format);
}

// The format of the first row.
void RtfFormatsTest::RowFormat_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("format");
  // Each \cellx gives a right edge measured from the same origin as \trleft, not a width, so the
  // first cell runs from -108 to 1000.
  QTest::newRow("edges") << Rtf("\\trowd\\trgaph108\\trleft-108\\cellx1000\\cellx2500\\intbl a\\cell b\\cell\\row")
                         << "left=-108 gap=108 left | 1000 | 2500";
  QTest::newRow("row alignment") << Rtf("\\trowd\\trqc\\cellx1\\intbl a\\cell\\row") << "left=0 gap=0 center | 1";
  QTest::newRow("borders")
      << Rtf("\\trowd\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrdb\\clbrdrb\\brdrth\\brdrw30\\brdrcf1\\clbrdrr\\brdrdot"
             "\\cellx1\\intbl a\\cell\\row")
      << "left=0 gap=0 left | 1 [single/10 double thick/30/ff0000 dotted]";
  QTest::newRow("border kinds") << Rtf("\\trowd\\clbrdrt\\brdrdash\\clbrdrb\\brdrhair\\cellx1\\intbl a\\cell\\row")
                                << "left=0 gap=0 left | 1 [dashed none hairline none]";
  // Related RTF words fold into fewer kinds: double wavy becomes wavy, inset becomes engrave and
  // outset becomes emboss.
  QTest::newRow("more border kinds")
      << Rtf("\\trowd\\clbrdrt\\brdrtnthtnmg\\clbrdrl\\brdrwavydb\\clbrdrb\\brdrinset\\clbrdrr\\brdroutset"
             "\\cellx1\\intbl a\\cell\\row")
      << "left=0 gap=0 left | 1 [thinthickthin wavy engrave emboss]";
  QTest::newRow("thick-thin kinds")
      << Rtf("\\trowd\\clbrdrt\\brdrtnthsg\\clbrdrl\\brdrthtnlg\\clbrdrb\\brdrdashdotstr\\clbrdrr\\brdrtriple"
             "\\cellx1\\intbl a\\cell\\row")
      << "left=0 gap=0 left | 1 [thinthick thickthin dashdot triple]";
  // Unit 3 means twips. The top padding has no unit word and still counts, while the bottom was
  // never given and stays "-".
  QTest::newRow("row height and padding in twips")
      << Rtf("\\trowd\\trrh-400\\trpaddl108\\trpaddr60\\trpaddfl3\\trpaddfr3\\trpaddt99\\cellx1\\intbl a\\cell\\row")
      << "left=0 gap=0 left rh=-400 pad=108,99,60,- | 1";
  // Cell properties collect until \cellx closes the cell and then start afresh, so the second cell
  // has no text flow. For cells \clpadt fills the left slot and \clpadl the top one, crosswise to
  // their names, while \clpadb remains the bottom; the row's \trpaddl above is not swapped.
  QTest::newRow("cell padding and text flow") << Rtf("\\trowd\\clpadt50\\clpadft3\\clpadb70\\clpadfb3\\cltxbtlr\\cellx1"
                                                     "\\clpadl9\\cellx2\\intbl a\\cell b\\cell\\row")
                                              << "left=0 gap=0 left | 1 btlr pad=50,-,-,70 | 2 pad=-,9,-,-";
  // Unit 0 voids the value, so the 30 must not show up as padding.
  QTest::newRow("padding of unit 0 is none")
      << Rtf("\\trowd\\clpadr30\\clpadfr0\\cellx1\\intbl a\\cell\\row") << "left=0 gap=0 left | 1";
  QTest::newRow("row borders are not cell borders")
      << Rtf("\\trowd\\trbrdrt\\brdrs\\clbrdrt\\brdrnone\\cellx1\\intbl a\\cell\\row") << "left=0 gap=0 left | 1";
  QTest::newRow("background") << Rtf("\\trowd\\clcbpat2\\cellx1\\intbl a\\cell\\row")
                              << "left=0 gap=0 left | 1 shade=ff";
  QTest::newRow("shading mixes pattern into background")
      << Rtf("\\trowd\\clcfpat1\\clcbpat2\\clshdng5000\\cellx1\\intbl a\\cell\\row")
      << "left=0 gap=0 left | 1 shade=800080";
  // Without colours the pattern is black on white: 25 percent black leaves 255 * 0.75 = 191, which
  // is bf.
  QTest::newRow("shading of black on white")
      << Rtf("\\trowd\\clshdng2500\\cellx1\\intbl a\\cell\\row") << "left=0 gap=0 left | 1 shade=bfbfbf";
  // Merged cells still have a \cell of their own, so the row holds four cells in the text and four
  // in the format.
  QTest::newRow("merges and alignment")
      << Rtf("\\trowd\\clmgf\\cellx1\\clmrg\\cellx2\\clvmgf\\clvertalc\\cellx3\\clvmrg\\clvertalb\\cellx4"
             "\\intbl a\\cell\\cell b\\cell\\cell\\row")
      << "left=0 gap=0 left | 1 h=first | 2 h=cont | 3 v=first vcenter | 4 v=cont vbottom";
  // The row takes the definition in force at \row, so an edge of 7 given after the cells replaces
  // the earlier 5.
  QTest::newRow("definition after the cells")
      << Rtf("\\trowd\\cellx5\\intbl a\\cell{\\trowd\\cellx7\\row}") << "left=0 gap=0 left | 7";
  // The inner row's \trowd and \cellx9 must leave the outer definition alone, or the outer row
  // would end at 9.
  QTest::newRow("nested definition does not leak")
      << Rtf("\\trowd\\cellx5\\intbl x\\nestcell{\\*\\nesttableprops\\trowd\\cellx9\\nestrow}\\cell\\row")
      << "left=0 gap=0 left | 5";
}

void RtfFormatsTest::RowFormat() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, format);
  const TRichDocument doc = ParseRichText(rtf);
  // Stops the slot before front() is called on an empty list.
  QVERIFY(!doc.Rows().empty());
  QCOMPARE(Describe(doc.RowFormats().at(doc.Rows().front().RowFormat)), format);
}

// The pictures of the snippet: kind, size shown in twips, and their bytes.
void RtfFormatsTest::Pictures_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("pictures");
  // The goal size in twips wins over \picw and \pich. Hex digits may be of either case and broken
  // by blanks.
  QTest::newRow("png at its goal size") << Rtf("a{\\pict\\pngblip\\picw4\\pich2\\picwgoal600\\pichgoal300 0a0B ff}b")
                                        << "png 600x300 0a0bff";
  // The scales are percentages of the goal: 600 * 50 / 100 = 300 and 300 * 200 / 100 = 600.
  QTest::newRow("scaled") << Rtf("{\\pict\\jpegblip\\picwgoal600\\pichgoal300\\picscalex50\\picscaley200 00}")
                          << "jpeg 300x600 00";
  // Pixel counts are not turned into twips; 0x0 records that the file gave no size to show.
  QTest::newRow("bitmap without a goal keeps its pixels") << Rtf("{\\pict\\pngblip\\picw4\\pich2 00}") << "png 0x0 00";
  // A metafile's \picw is in hundredths of a millimetre: 2540 is 25.4 mm, one inch or 1440 twips,
  // and 1270 is half of that.
  QTest::newRow("metafile in hundredths of a millimetre")
      << Rtf("{\\pict\\wmetafile8\\picw2540\\pich1270 00}") << "wmf 1440x720 00";
  QTest::newRow("emf") << Rtf("{\\pict\\emfblip\\picwgoal100\\pichgoal100 01}") << "emf 100x100 01";
  // \bin3 takes the next three bytes raw, here two braces and a backslash. The brace after them
  // closes the group, so parsing these bytes as RTF would lose the structure.
  QTest::newRow("binary data") << Rtf("{\\pict\\pngblip\\bin3 {}\\}") << "png 0x0 7b7d5c";
  QTest::newRow("shppict is shown, nonshppict not")
      << Rtf("{\\*\\shppict{\\pict\\pngblip 01}}{\\nonshppict{\\pict\\wmetafile8 02}}") << "png 0x0 01";
  // The 9 and the 77 are hex digits too, and must not join the picture's data.
  QTest::newRow("properties inside are skipped")
      << Rtf("{\\pict{\\*\\picprop{\\sp{\\sn a}{\\sv 9}}}\\pngblip{\\*\\blipuid 77}0102}") << "png 0x0 0102";
  // The x is skipped, 0 and 1 pair up into one byte, and the single 2 left at the end is dropped.
  QTest::newRow("odd digit and junk") << Rtf("{\\pict\\pngblip 0 1x2}") << "png 0x0 01";
  // Not wrapped in Rtf, which would add text after the cut; the bytes read so far are kept though
  // no group is closed.
  QTest::newRow("truncated file") << QByteArray("{\\rtf1 a{\\pict\\pngblip 0102") << "png 0x0 0102";
  QTest::newRow("hidden") << Rtf("{\\v{\\pict\\pngblip 01}}") << "";
  // The goal times the scale is near 10^12, more than 32 bits hold, so the width has to be limited
  // without overflowing. The height is left as it was.
  QTest::newRow("huge goal is clamped") << Rtf("{\\pict\\pngblip\\picwgoal99999999\\pichgoal10\\picscalex10000 01}")
                                        << "png 126720x10 01";
}

void RtfFormatsTest::Pictures() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, pictures);
  const TRichDocument doc = ParseRichText(rtf);
  static const char* const kinds[] = {"png", "jpeg", "emf", "wmf", "mac", "unknown"};
  QStringList shown;
  for (const TPicture& p : doc.Pictures()) {
    // Every picture must point at its own placeholder character in the text.
    QCOMPARE(doc.Text().at(p.Position), QChar(kObjectChar));
    shown << QStringLiteral("%1 %2x%3 %4")
                 .arg(kinds[static_cast<int>(p.Kind)])
                 .arg(p.Width)
                 .arg(p.Height)
                 .arg(QString::fromLatin1(doc.PictureBytes(p).toByteArray().toHex()));
  }
  QCOMPARE(shown.join(u'|'), pictures);
  // The reverse check: a placeholder without a picture, such as one left by a hidden picture,
  // would make the counts differ.
  QCOMPARE(doc.Text().count(QChar(kObjectChar)), doc.Pictures().size());
}

void RtfFormatsTest::FontTable() {
  // Grouped and inline entries, families, a name in the font's own code page,
  // and entries a reader must not take as names.
  const TRichDocument doc = ParseRichText(
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 0202}Times New Roman{\\*\\falt Times};}"
      "\\f1\\fswiss Arial;\\f2\\fmodern\\fprq1 Courier;{\\f3\\fnil\\fcharset204 {\\*\\falt "
      "\\'c0\\'f0}\\'c0\\'f0\\'e8\\'e0\\'eb;}}"
      "\\f3 X\\f2 Y}");
  // Braced entries and those merely ended by a semicolon both count.
  QCOMPARE(doc.Fonts().size(), std::size_t(4));
  // The digits of the panose group and the alternative name must stay out of the font's name.
  QCOMPARE(doc.Fonts()[0].Name, QStringLiteral("Times New Roman"));
  QCOMPARE(doc.Fonts()[0].Family, TFontFamily::Roman);
  QCOMPARE(doc.Fonts()[0].AltName, QStringLiteral("Times"));
  QCOMPARE(doc.Fonts()[0].Pitch, TFontPitch::Variable);
  QCOMPARE(doc.Fonts()[1].Name, QStringLiteral("Arial"));
  QCOMPARE(doc.Fonts()[1].Family, TFontFamily::Swiss);
  QCOMPARE(doc.Fonts()[2].Family, TFontFamily::Modern);
  QCOMPARE(doc.Fonts()[2].Pitch, TFontPitch::Fixed);
  QCOMPARE(doc.Fonts()[1].Pitch, TFontPitch::Default);
  QCOMPARE(doc.Fonts()[1].AltName, QString());
  // Charset 204 is the Cyrillic code page 1251, where the bytes c0 f0 e8 e0 eb spell this name.
  // The alternative name comes before it in the file and is decoded the same way.
  QCOMPARE(doc.Fonts()[3].Name, QString::fromUtf8("Ариал"));
  QCOMPARE(doc.Fonts()[3].AltName, QString::fromUtf8("Ар"));
  QCOMPARE(doc.Text(), QStringLiteral("XY"));
  // Font holds an index into Fonts(), which equals the \f number here because the entries are
  // numbered from 0 without gaps.
  QCOMPARE(doc.CharFormats()[doc.Runs()[doc.RunAt(0)].Format].Font, std::uint16_t(3));
  QCOMPARE(doc.CharFormats()[doc.Runs()[doc.RunAt(1)].Format].Font, std::uint16_t(2));
}

void RtfFormatsTest::EqualFormatsAreShared() {
  // Word repeats the same formats run after run and row after row; each
  // distinct format is stored once.
  QByteArray body;
  for (int i = 0; i < 50; ++i) {
    body += "\\trowd\\clbrdrt\\brdrs\\cellx100\\cellx200\\pard\\plain\\intbl{\\b a}\\cell{\\i b}\\cell\\row";
  }
  const TRichDocument doc = ParseRichText(Rtf(body));
  QCOMPARE(doc.Rows().size(), std::size_t(50));
  // The body needs plain, bold and italic; the limits leave room for a default entry but not for
  // growth with the 50 rows.
  QVERIFY(doc.CharFormats().size() <= 4);
  QVERIFY(doc.ParaFormats().size() <= 2);
  QVERIFY(doc.RowFormats().size() <= 2);
  QCOMPARE(doc.RowFormats()[doc.Rows()[0].RowFormat], doc.RowFormats()[doc.Rows()[49].RowFormat]);
}

void RtfFormatsTest::TableStructure() {
  const TRichDocument doc =
      ParseRichText(Rtf("Intro\\par\\trowd\\cellx1\\cellx2\\intbl A\\cell B\\par b\\cell\\row\\pard End"));
  // A cell break becomes a tab, and both a paragraph break and a row end become CR LF, so the text
  // alone does not show where the row stops.
  QCOMPARE(doc.Text(), QStringLiteral("Intro\r\nA\tB\r\nb\r\nEnd"));
  // The paragraph break inside the second cell starts no block: the whole row is one, between the
  // two paragraphs.
  QCOMPARE(doc.Blocks().size(), std::size_t(3));
  const TBlock& row = doc.Blocks()[1];
  QCOMPARE(row.Row, 0);
  // "Intro" and its CR LF take 0 to 6, so the row starts at 7. "A", tab, "B", CR LF and "b" make 6
  // characters; the row's own CR LF at 13 and 14 is not counted, and "End" starts at 15.
  QCOMPARE(row.Start, 7u);
  QCOMPARE(row.Length, 6u);
  QCOMPARE(doc.Blocks()[0].Row, -1);
  QCOMPARE(doc.Blocks()[2].Row, -1);
  QCOMPARE(doc.Blocks()[2].Start, 15u);
  QCOMPARE(doc.Rows()[0].CellCount, 2u);
  // Cells of all rows lie in one list; a row owns CellCount of them from FirstCell on.
  const TCell& first = doc.Cells()[doc.Rows()[0].FirstCell];
  const TCell& second = doc.Cells()[doc.Rows()[0].FirstCell + 1];
  QCOMPARE(doc.Text().mid(first.Start, first.Length), QStringLiteral("A"));
  QCOMPARE(doc.Text().mid(second.Start, second.Length), QStringLiteral("B\r\nb"));
}

void RtfFormatsTest::RowExtentsSkipTabsTypedInCells() {
  const TRichDocument doc = ParseRichText(Rtf("\\intbl a\\tab b\\cell c\\cell\\row"));
  // The typed tab and the cell break look the same in the text, so cells cannot be found by
  // splitting at tabs. The first covers 0 to 2, the break is at 3 and the second starts at 4.
  QCOMPARE(doc.Text(), QStringLiteral("a\tb\tc"));
  QCOMPARE(doc.Rows()[0].CellCount, 2u);
  QCOMPARE(doc.Cells()[0].Length, 3u);
  QCOMPARE(doc.Cells()[1].Start, 4u);
}

QTEST_APPLESS_MAIN(RtfFormatsTest)
#include "RtfFormatsTest.moc"
