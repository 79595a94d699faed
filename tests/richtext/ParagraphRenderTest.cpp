// What a reader sees of paragraph formats: justified edges, line pitch, borders and
// shading, tab leaders and hanging indents, measured on the painted pixels.

#include "TRenderProbe.h"
#include "document/TDocumentBuilder.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

// Builds small documents in memory, paints each in a real view and checks the picture's pixels,
// together with the character rectangles the view reports. A format is interned in a
// TDocumentBuilder, the finished document goes to Render::Show, and the probe functions reduce the
// grabbed image to bands of inked rows, spans of inked columns or pixel counts. Where the expected
// value depends on the font, a second, plainer document is measured the same way and the two are
// compared. Formats hold twips and the checks are in pixels: at 96 dpi, 15 twips make one pixel,
// so an indent of 300 is 20 px.
constexpr TColorRef kShade = 0xC8E0FF;

// Word-wrapped lines of words of several lengths, so a ragged edge shows.
const QString kProse = QStringLiteral(
    "Lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt ut labore et "
    "dolore magna aliqua Ut enim ad minim veniam quis nostrud exercitation ullamco laboris nisi ut aliquip ex "
    "ea commodo consequat");

// The text takes character format 0, and the paragraph format is handed over when the paragraph
// ends, not before its text.
TRichDocument OneParagraph(const TParaFormat& para, const QString& text = kProse) {
  TDocumentBuilder doc;
  doc.AppendText(text, 0);
  doc.EndParagraph(doc.InternParaFormat(para));
  return doc.Finish();
}

// The width of 15 twips is one pixel at 96 dpi. The space between line and text is in twips too,
// so 60 keeps them 4 px apart.
TBorder Line(TBorderStyle style = TBorderStyle::Single, std::uint16_t space = 0) {
  return TBorder{style, 15, kAutoColor, space};
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot named with _data fills the table for the
// slot it is named after, which then runs once per row. Each run builds its own documents and
// views, so no test depends on another. The checking macros leave the function with a plain return
// when they fail, which is why the measuring lambdas below return values and leave the checks to
// the slot.
class ParagraphRenderTest : public QObject {
  Q_OBJECT

private slots:
  void JustifiedLinesMeetTheRightEdge_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("flush");
    QTest::newRow("justified") << int(TAlign::Justify) << true;
    // The control row: the same prose set left must end unevenly, or the justified row would prove
    // nothing.
    QTest::newRow("left") << int(TAlign::Left) << false;
  }
  void JustifiedLinesMeetTheRightEdge() {
    QFETCH(int, align);
    QFETCH(bool, flush);
    TParaFormat para;
    para.Align = static_cast<TAlign>(align);
    auto view = Render::Show(OneParagraph(para), QSize(300, 300));
    const QImage shot = Render::Grab(*view);
    const auto lines = Render::InkRows(shot, shot.rect());
    // Guards the iterators below: with no lines, end() - 1 would be invalid, and with very few
    // there would be little to compare.
    QVERIFY(lines.size() >= 4);
    std::vector<int> rights;
    for (const auto& [top, bottom] : lines)
      rights.push_back(Render::InkColumns(shot, QRect(0, top, 300, bottom - top + 1)).second);
    // The range stops before the final line, which justification does not stretch.
    const auto [lo, hi] = std::minmax_element(rights.begin(), rights.end() - 1);
    // Every line but the last ends at the same column; the last stays short.
    QCOMPARE(*hi - *lo <= 2, flush);
    // Holds for both alignments: the prose has to end more than 20 px short of the longest line,
    // so a stretched last line fails here.
    QVERIFY(rights.back() < *hi - 20);
  }

  // The sign of the spacing selects the rule: negative is an exact pitch, positive a minimum, zero
  // the font's own. So -450 gives 30 px, and 60, a minimum of 4 px, changes nothing. With the
  // multiple flag the value counts in 240ths of a line, so 480 is double. A negative pitch column
  // stands for that many times the font's own pitch.
  void LineSpacingSetsThePitch_data() {
    QTest::addColumn<int>("spacing");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<int>("pitch");  // 0: the font's own
    QTest::newRow("single") << 0 << false << 0;
    QTest::newRow("exactly 30 px") << -450 << false << 30;
    QTest::newRow("exactly less than the font") << -210 << false << 14;
    QTest::newRow("at least 40 px") << 600 << false << 40;
    QTest::newRow("at least less than the font") << 60 << false << 0;
    QTest::newRow("double") << 480 << true << -2;  // twice the font's own
  }
  void LineSpacingSetsThePitch() {
    QFETCH(int, spacing);
    QFETCH(bool, multiple);
    QFETCH(int, pitch);
    TParaFormat para;
    para.LineSpacing = spacing;
    para.LineMultiple = multiple;
    // Capitals only, so every line's ink has the same top.
    const QString text = QStringLiteral("HHHH HHHH HHHH HHHH HHHH HHHH HHHH HHHH HHHH HHHH HHHH HHHH HHHH HHHH");
    // The font's own pitch is measured here and not written down, so the test does not depend on
    // which font is installed.
    auto single = Render::Show(OneParagraph(TParaFormat{}, text), QSize(160, 400));
    // Right of the caret, which would join the first line's ink.
    const auto singleLines = Render::InkRows(Render::Grab(*single), QRect(6, 0, 150, 400));
    auto view = Render::Show(OneParagraph(para, text), QSize(160, 400));
    const auto lines = Render::InkRows(Render::Grab(*view), QRect(6, 0, 150, 400));
    QVERIFY(lines.size() >= 3 && singleLines.size() >= 3);
    const int own = singleLines[1].first - singleLines[0].first;
    // With an own pitch of 18, for example, a column of -2 expects 36, 0 expects 18 and 30 expects
    // 30.
    const int expected = pitch == 0 ? own : pitch < 0 ? -pitch * own : pitch;
    // Distances between tops leave out whatever space stands above the first line.
    for (std::size_t i = 1; i < 3; ++i) QCOMPARE(lines[i].first - lines[i - 1].first, expected);
  }

  void BordersAndShadingFrameTheParagraphs() {
    // A boxed paragraph, then two shaded ones with the same borders sharing one frame.
    TDocumentBuilder doc;
    TParaFormat boxed;
    boxed.LeftIndent = boxed.RightIndent = 300;
    boxed.Top = boxed.Bottom = boxed.Left = boxed.Right = Line(TBorderStyle::Single, 60);
    doc.AppendText(u"boxed", 0);
    doc.EndParagraph(doc.InternParaFormat(boxed));
    TParaFormat plain;
    // Sets this borderless paragraph 20 px below the box, which also keeps the box and the shaded
    // frame from being neighbours.
    plain.SpaceBefore = 300;
    doc.AppendText(u"between", 0);
    doc.EndParagraph(doc.InternParaFormat(plain));
    TParaFormat shaded = boxed;
    // Red is the high byte: the pixel checks below look for the same colour as QColor(0xC8, 0xE0,
    // 0xFF).
    shaded.Shading = kShade;
    // Opens a 10 px gap between the two shaded paragraphs, the stretch where a broken band would
    // show.
    shaded.SpaceAfter = 150;
    // The side lines copied from the box are removed, so the scan down one column meets horizontal
    // rules alone.
    shaded.Left = shaded.Right = TBorder{};
    doc.AppendText(u"first shaded", 0);
    doc.EndParagraph(doc.InternParaFormat(shaded));
    doc.AppendText(u"second shaded", 0);
    doc.EndParagraph(doc.InternParaFormat(shaded));
    // The last paragraph is left open; Finish is called without an EndParagraph for it.
    doc.AppendText(u"after", 0);
    auto view = Render::Show(doc.Finish());
    const QImage shot = Render::Grab(*view);
    shot.save(QStringLiteral("paragraph-frames.png"));

    // Gives 22 and 398: the view is 420 px wide with 2 px of margin on each side, and the indents
    // take 20 px more.
    const int left = 2 + 20, right = 2 + 420 - 4 - 20;  // the indents, in the view's margin
    const std::optional<QRectF> boxedText = view->PositionRect(0);
    QVERIFY(boxedText);
    // The box: a line on each side, 4 px (60 twips) off the text and outside the indents.
    const int mid = static_cast<int>(boxedText->center().y());
    // On the row through the middle of the text the outermost ink is the box's side lines. The
    // left one should be near 22 - 4 - 1 = 17 and the right one near 398 + 4 = 402, each with a
    // pixel or so of tolerance for rounding.
    const auto sides = Render::InkColumns(shot, QRect(0, mid, 420, 1));
    QVERIFY2(sides.first >= left - 6 && sides.first <= left - 4, qPrintable(QString::number(sides.first)));
    QVERIFY2(sides.second >= right + 4 && sides.second <= right + 6, qPrintable(QString::number(sides.second)));
    const int over =
        Render::Count(shot, QRect(left, 0, right - left, static_cast<int>(boxedText->top())), Render::IsInk);
    // A line across the whole width between the indents gives at least 376 ink pixels, one for
    // each column, so a missing or broken top line falls short.
    QVERIFY2(over >= right - left, qPrintable(QString::number(over)));

    // The shading is one band through both shaded paragraphs, the space between them
    // included, with one rule above it and one below, none between.
    const QString& text = view->Text();
    const QRectF first = *view->PositionRect(static_cast<std::uint32_t>(text.indexOf(u"first")));
    const QRectF second = *view->PositionRect(static_cast<std::uint32_t>(text.indexOf(u"second")));
    // Close to the right indent, at 393, the short texts do not reach, so the column shows shading
    // and rules without letters.
    const int column = right - 5;
    int shadedRows = 0, rules = 0;
    // The 8 px added at each end take in the 4 px of border space and the 1 px rule beyond it.
    for (int y = static_cast<int>(first.top()) - 8; y < static_cast<int>(second.bottom()) + 8; ++y) {
      shadedRows += Render::IsNear(shot.pixel(column, y), QColor(0xC8, 0xE0, 0xFF));
      // Counts an ink pixel when the one above it is not ink, so a rule several rows thick still
      // counts once.
      rules += Render::IsInk(shot.pixel(column, y)) && !Render::IsInk(shot.pixel(column, y - 1));
    }
    QCOMPARE(rules, 2);
    // Checks each row from the first text to the second, gap included, and reports the row that
    // fails.
    for (int y = static_cast<int>(first.top()); y < static_cast<int>(second.bottom()); ++y)
      QVERIFY2(Render::IsNear(shot.pixel(column, y), QColor(0xC8, 0xE0, 0xFF)), qPrintable(QString::number(y)));
    QVERIFY(shadedRows >= static_cast<int>(second.bottom() - first.top()));
    // Outside the indents nothing is shaded.
    QVERIFY(!Render::IsNear(shot.pixel(left - 8, static_cast<int>(first.center().y())), QColor(0xC8, 0xE0, 0xFF)));
  }

  void ContextualSpacingDropsSpaceBetweenOneStyle() {
    // Measures from the top of the second line to the top of the third. The line height is in both
    // results, so subtracting them leaves the paragraph spacing alone.
    auto heightOf = [](bool contextual) {
      TDocumentBuilder doc;
      TParaFormat para;
      para.SpaceBefore = para.SpaceAfter = 300;
      para.ContextualSpace = contextual;
      // All three paragraphs carry the same style number, the condition under which the contextual
      // flag drops their spacing.
      para.Style = 3;
      const std::uint32_t format = doc.InternParaFormat(para);
      for (const char16_t* line : {u"one", u"two", u"three"}) {
        doc.AppendText(line, 0);
        doc.EndParagraph(format);
      }
      auto view = Render::Show(doc.Finish());
      return view->PositionRect(static_cast<std::uint32_t>(view->Text().indexOf(u"three")))->top() -
             view->PositionRect(static_cast<std::uint32_t>(view->Text().indexOf(u"two")))->top();
    };
    // 20 px after and 20 px before fall away between paragraphs of one style.
    QCOMPARE(heightOf(false) - heightOf(true), 40.0);
  }

  // The minimum grows with the weight of the leader, which tells a thick line or a double one from
  // a thin underline without fixing exact pixels.
  void TabLeadersFillTheTabSpan_data() {
    QTest::addColumn<int>("leader");
    QTest::addColumn<int>("least");  // ink pixels the leader adds at least
    QTest::newRow("none") << int(TTabLeader::None) << 0;
    QTest::newRow("dots") << int(TTabLeader::Dots) << 30;
    QTest::newRow("hyphens") << int(TTabLeader::Hyphens) << 60;
    QTest::newRow("underline") << int(TTabLeader::Underline) << 200;
    QTest::newRow("thick") << int(TTabLeader::Thick) << 400;
    QTest::newRow("equals") << int(TTabLeader::Equals) << 400;
  }
  void TabLeadersFillTheTabSpan() {
    QFETCH(int, leader);
    QFETCH(int, least);
    TParaFormat para;
    // 4320 twips are 288 px. A right tab ends the text after it at the stop, so the tab's width is
    // whatever "Chapter" and "17" leave over.
    para.Tabs.push_back(TTabStop{4320, TTabKind::Right, static_cast<TTabLeader>(leader)});
    auto view = Render::Show(OneParagraph(para, QStringLiteral("Chapter\t17")));
    const QImage shot = Render::Grab(*view);
    // "Chapter" fills positions 0 to 6, so 7 is the tab and 8 the first digit.
    const QRectF tab = *view->PositionRect(7);
    const QRectF digits = *view->PositionRect(8);
    // Two pixels are cut from each end so that the edges of the letters beside the tab are not
    // counted as leader.
    const QRect span(static_cast<int>(tab.left()) + 2, 0, static_cast<int>(digits.left() - tab.left()) - 4, 40);
    // The right tab brings "17" to the stop at 288 px.
    QVERIFY2(std::abs(Render::InkColumns(shot, QRect(0, 0, 420, 40)).second - (2 + 288)) <= 2,
             qPrintable(QString::number(Render::InkColumns(shot, QRect(0, 0, 420, 40)).second)));
    const int ink = Render::Count(shot, span, Render::IsInk);
    // The upper bound, eight full rows of ink, rejects a tab painted as a solid block.
    if (least == 0) QCOMPARE(ink, 0);
    else QVERIFY2(ink >= least && ink < span.width() * 8, qPrintable(QString::number(ink)));
  }

  void DisplayAttributesAreDrawn_data() {
    QTest::addColumn<QString>("attribute");
    QTest::newRow("caps") << "caps";
    QTest::newRow("small caps") << "scaps";
    QTest::newRow("emboss in white") << "embo";
    QTest::newRow("engrave in white") << "impr";
    QTest::newRow("outline") << "outl";
    QTest::newRow("raised") << "up";
    QTest::newRow("lowered") << "dn";
    QTest::newRow("expanded") << "expand";
    QTest::newRow("widened") << "scalex";
  }
  void DisplayAttributesAreDrawn() {
    QFETCH(QString, attribute);
    // Returns the columns the ink spans, its lowest row, the number of pixels darker than grey
    // 200, and the text the view holds.
    auto inkOf = [](const TCharFormat& format) {
      TDocumentBuilder doc;
      doc.AppendText(u"Hamburgefonstiv", doc.InternCharFormat(format));
      auto view = Render::Show(doc.Finish());
      // Without focus the caret is not drawn, and the events are processed before the grab so that
      // its ink is gone from the shot.
      view->clearFocus();
      QApplication::processEvents();
      const QImage shot = Render::Grab(*view);
      const QRect area(0, 0, 420, 40);
      const auto rows = Render::InkRows(shot, area);
      return std::tuple{Render::InkColumns(shot, area), rows.empty() ? -1 : rows.back().second,
                        Render::Count(shot, area, [](QRgb c) { return qGray(c) < 200; }), view->Text()};
    };
    TCharFormat plain, format;
    const auto [plainSpan, plainBottom, plainInk, plainText] = inkOf(plain);
    if (attribute == "caps") format.Caps = true;
    if (attribute == "scaps") format.SmallCaps = true;
    if (attribute == "embo" || attribute == "impr") {
      // White letters do not count as ink themselves, so whatever is counted comes from the edges
      // the effect draws.
      format.Color = 0xFFFFFF;
      format.Effects = attribute == "embo" ? kEmboss : kEngrave;
    }
    if (attribute == "outl") format.Effects = kOutline;
    // Offsets are in half-points, positive upwards: 8 is 4 points, about 5.3 px at 96 dpi.
    if (attribute == "up") format.Offset = 8;
    if (attribute == "dn") format.Offset = -8;
    if (attribute == "expand") format.Expand = 30;
    if (attribute == "scalex") format.ScaleX = 150;
    const auto [span, bottom, ink, text] = inkOf(format);
    // The text is kept as written whatever is drawn.
    QCOMPARE(text, QStringLiteral("Hamburgefonstiv"));
    // Both widths are last column minus first, one less than the pixels covered, which does not
    // matter when they are compared with each other.
    const int plainWidth = plainSpan.second - plainSpan.first, width = span.second - span.first;
    if (attribute == "caps" || attribute == "expand" || attribute == "scalex")
      QVERIFY2(width > plainWidth * 1.15, qPrintable(QStringLiteral("%1 %2").arg(width).arg(plainWidth)));
    if (attribute == "scaps") {
      // Smaller capitals than \caps draws, yet not the lower-case letters.
      TCharFormat caps;
      caps.Caps = true;
      const auto [capsSpan, capsBottom, capsInk, capsText] = inkOf(caps);
      QVERIFY(width < (capsSpan.second - capsSpan.first) * 0.9);
      // The g in the plain word reaches below the baseline and capitals do not, so the lowest ink
      // must rise.
      QVERIFY(ink != plainInk && bottom < plainBottom);
    }
    if (attribute == "embo" || attribute == "impr") QVERIFY2(ink > plainInk / 3, qPrintable(QString::number(ink)));
    // The hollow letters must keep the plain width, give or take 3 px, and still leave a third of
    // the plain ink.
    if (attribute == "outl") QVERIFY(ink > plainInk / 3 && std::abs(width - plainWidth) <= 3);
    // Raised or lowered by 4 points, about 5 pixels, at the same size (the ink's bottom).
    if (attribute == "up")
      QVERIFY2(plainBottom - bottom >= 4 && plainBottom - bottom <= 7,
               qPrintable(QStringLiteral("%1 %2").arg(bottom).arg(plainBottom)));
    // Rows count downwards, so the subtraction is turned round from the raised case.
    if (attribute == "dn")
      QVERIFY2(bottom - plainBottom >= 4 && bottom - plainBottom <= 7,
               qPrintable(QStringLiteral("%1 %2").arg(bottom).arg(plainBottom)));
    // An unchanged width shows that the letters were moved and not also made smaller.
    if (attribute == "up" || attribute == "dn") QVERIFY(std::abs(width - plainWidth) <= 1);
  }

  // Lines drawn across a run of spaces, where no letter's ink stands: how many,
  // how thick against the single underline, and on which side of the middle.
  void RunLinesAreDrawnAsTheirKind_data() {
    QTest::addColumn<int>("underline");
    QTest::addColumn<int>("strike");  // 0 none, 1 single, 2 double
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("thick");
    QTest::newRow("single underline") << int(TUnderline::Single) << 0 << 1 << false;
    QTest::newRow("double underline") << int(TUnderline::Double) << 0 << 2 << false;
    QTest::newRow("thick underline") << int(TUnderline::Thick) << 0 << 1 << true;
    QTest::newRow("strike") << int(TUnderline::None) << 1 << 1 << false;
    QTest::newRow("double strike") << int(TUnderline::None) << 2 << 2 << false;
  }
  void RunLinesAreDrawnAsTheirKind() {
    QFETCH(int, underline);
    QFETCH(int, strike);
    QFETCH(int, lines);
    QFETCH(bool, thick);
    struct TLines {
      std::vector<std::pair<int, int>> Bands;
      QRectF Text;
    };
    // Positions 3 and 11 both lie in the run of spaces. A strip 5 px wide halfway between them
    // crosses the lines and no letter, and it goes 10 px below the text's rectangle to catch low
    // underlines.
    auto linesOf = [](const TCharFormat& format) {
      TDocumentBuilder doc;
      doc.AppendText(u"m            m", doc.InternCharFormat(format));
      auto view = Render::Show(doc.Finish());
      view->clearFocus();
      QApplication::processEvents();
      const QImage shot = Render::Grab(*view);
      const QRectF text = *view->PositionRect(0);
      const int x = static_cast<int>((view->PositionRect(3)->left() + view->PositionRect(11)->left()) / 2);
      return TLines{
          Render::InkRows(shot, QRect(x - 2, static_cast<int>(text.top()), 5, static_cast<int>(text.height()) + 10)),
          text};
    };
    TCharFormat format, single;
    // 48 half-points are 24 points, large enough for thick and single lines to differ by whole
    // pixels.
    format.SizeHalfPoints = single.SizeHalfPoints = 48;
    single.Underline = TUnderline::Single;
    format.Underline = static_cast<TUnderline>(underline);
    // A double strike sets both flags, and the row expects two lines, so the single strike must
    // not be drawn as a third.
    format.Strike = strike > 0;
    format.DoubleStrike = strike == 2;
    const TLines drawn = linesOf(format);
    const TLines reference = linesOf(single);
    QCOMPARE(static_cast<int>(drawn.Bands.size()), lines);
    // The reference band is read by index next, so its presence is checked first.
    QCOMPARE(static_cast<int>(reference.Bands.size()), 1);
    // The first and last rows of a band both belong to it, hence the added one.
    const int singleWidth = reference.Bands[0].second - reference.Bands[0].first + 1;
    const int underTop = reference.Bands[0].first;
    for (const auto& [top, bottom] : drawn.Bands) {
      const int width = bottom - top + 1;
      // The office suite's thick line is about twice its single one; a double line's
      // two are thin ones.
      if (thick) QVERIFY2(width >= 2 * singleWidth, qPrintable(QStringLiteral("%1 %2").arg(width).arg(singleWidth)));
      else QVERIFY2(width <= 2, qPrintable(QString::number(width)));
      // Underlines start where the single one does; strikes stand well above it, in the letters.
      if (strike > 0)
        QVERIFY2(bottom < underTop - 4 && top > drawn.Text.top(),
                 qPrintable(QStringLiteral("%1 %2").arg(bottom).arg(underTop)));
      else QVERIFY2(top >= underTop - 1, qPrintable(QStringLiteral("%1 %2").arg(top).arg(underTop)));
    }
    // Bands ending at row 30 and starting at row 32 differ by 2, with row 31 clear.
    if (lines == 2) QVERIFY(drawn.Bands[1].first - drawn.Bands[0].second >= 2);  // a clear row between them
  }

  // A shadow is the letters again in light grey, down and right of them.
  void ShadowLiesDownAndRight() {
    // Returns how far the faintest visible pixels reach beyond the dark ink, to the right and
    // downwards, and how many pixels are near the shadow's grey. This relies on Render::IsInk
    // passing over that grey: if it counted as ink, both distances would shrink to nothing.
    auto inkOf = [](std::uint8_t effects) {
      TCharFormat format;
      format.SizeHalfPoints = 144;
      format.Effects = effects;
      TDocumentBuilder doc;
      doc.AppendText(u"HIT", doc.InternCharFormat(format));
      auto view = Render::Show(doc.Finish());
      view->clearFocus();
      QApplication::processEvents();
      const QImage shot = Render::Grab(*view);
      const QRect area(0, 0, 420, 160);
      const auto dark = Render::InkRows(shot, area);
      // A looser limit than the shadow's 0xC0, so its soft edges are included.
      auto grey = [](QRgb c) { return qGray(c) < 235; };
      int right = -1, bottom = -1, greys = 0;
      for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 420; ++x) {
          if (!grey(shot.pixel(x, y))) continue;
          right = std::max(right, x);
          bottom = std::max(bottom, y);
          greys += Render::IsNear(shot.pixel(x, y), QColor(0xC0, 0xC0, 0xC0), 20);
        }
      const auto columns = Render::InkColumns(shot, area);
      return std::tuple{right - columns.second, bottom - dark.back().second, greys};
    };
    // The unshadowed word is the control: smoothing at the letters' edges may reach one pixel past
    // the ink, and it leaves some greys of its own.
    const auto [plainRight, plainDown, plainGreys] = inkOf(0);
    const auto [right, down, greys] = inkOf(kShadow);
    QVERIFY2(plainRight <= 1 && plainDown <= 1, qPrintable(QStringLiteral("%1 %2").arg(plainRight).arg(plainDown)));
    // 1/24 of the letters' height, as the office suite offsets it: 4 to 5 pixels at 72 points.
    QVERIFY2(right >= 3 && right <= 6 && down >= 3 && down <= 6,
             qPrintable(QStringLiteral("%1 %2").arg(right).arg(down)));
    // The margin of 200 pixels is on top of the greys that plain smoothing produces.
    QVERIFY2(greys > plainGreys + 200, qPrintable(QStringLiteral("%1 %2").arg(greys).arg(plainGreys)));
  }

  // \brdrth is drawn as wide as a single line of its \brdrw, as the office suite draws it.
  void ThickBorderIsAsWideAsTheSingleLine() {
    auto widthOf = [](TBorderStyle style) {
      TParaFormat para;
      para.Bottom = TBorder{style, 40, kAutoColor, 0};
      auto view = Render::Show(OneParagraph(para, QStringLiteral("x")));
      const QImage shot = Render::Grab(*view);
      // Column 200 is far to the right of the single letter, so the first band met is the border.
      // No band gives 0, which fails the comparison and avoids reading an empty list.
      const auto bands = Render::InkRows(shot, QRect(200, 0, 1, 100));
      return bands.empty() ? 0 : bands.front().second - bands.front().first + 1;
    };
    const int single = widthOf(TBorderStyle::Single);
    // 40 / 15 is 2.67, drawn as 3. Fixing the number here also stops two missing borders from
    // passing as equally wide.
    QCOMPARE(single, 3);  // 40 twips at 96 dpi
    QCOMPARE(widthOf(TBorderStyle::Thick), single);
  }

  // A default tab of 0 means half an inch, 48 px. With a hanging indent the left indent acts as a
  // stop: in the last row the label starts at (1080 - 720) / 15 = 24 px and the text must land at
  // 1080 / 15 = 72, not at the default stop of 48.
  void TabsFollowTheDefaultTabAndTheHangingIndent_data() {
    QTest::addColumn<int>("leftIndent");
    QTest::addColumn<int>("firstIndent");
    QTest::addColumn<int>("defaultTab");
    QTest::addColumn<int>("textAt");  // px from the text area's left edge
    QTest::newRow("default half inch") << 0 << 0 << 0 << 48;
    QTest::newRow("\\deftab 1 inch") << 0 << 0 << 1440 << 96;
    QTest::newRow("hanging list label") << 720 << -360 << 0 << 48;
    QTest::newRow("hanging past the default stop") << 1080 << -720 << 0 << 72;
  }
  void TabsFollowTheDefaultTabAndTheHangingIndent() {
    QFETCH(int, leftIndent);
    QFETCH(int, firstIndent);
    QFETCH(int, defaultTab);
    QFETCH(int, textAt);
    TParaFormat para;
    para.LeftIndent = leftIndent;
    para.FirstIndent = firstIndent;
    para.DefaultTab = defaultTab;
    auto view = Render::Show(OneParagraph(para, QStringLiteral("1.\tItem")));
    // Position 3 is the first letter after "1." and the tab; the 2.0 is the view's margin.
    QCOMPARE(view->PositionRect(3)->left(), 2.0 + textAt);
  }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included after it.
TOM3_TEST_MAIN(ParagraphRenderTest)
#include "ParagraphRenderTest.moc"
