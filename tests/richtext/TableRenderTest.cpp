// Table rows as a reader sees them: padding, row heights, every border kind, the
// paragraphs of a cell each in its own format, and merged cells.

#include "TRenderProbe.h"
#include "document/TDocumentBuilder.h"
#include "support/TestMain.h"

#include <QScrollBar>
#include <QTest>

namespace {

TBorder Line(TBorderStyle style = TBorderStyle::Single, std::uint16_t width = 15) {
  return TBorder{style, width, kAutoColor, 0};
}

TCellFormat Cell(int right, TBorderStyle style = TBorderStyle::Single, std::uint16_t width = 15) {
  TCellFormat cell;
  cell.RightEdge = right;
  cell.Top = cell.Left = cell.Bottom = cell.Right = Line(style, width);
  return cell;
}

// One row of the given cells and texts, then a paragraph.
TRichDocument OneRow(const TRowFormat& row, const QStringList& texts, std::uint32_t paraFormat = 0) {
  TDocumentBuilder doc;
  for (const QString& text : texts) {
    doc.AppendText(text, 0);
    doc.EndCell(paraFormat);
  }
  doc.EndRow(doc.InternRowFormat(row));
  doc.AppendText(u"below", 0);
  return doc.Finish();
}

// Runs of ink along one column or row, as [first, last] pairs.
std::vector<std::pair<int, int>> Bands(const QImage& image, QPoint from, QPoint step, int count) {
  std::vector<std::pair<int, int>> bands;
  for (int i = 0; i < count; ++i) {
    const QPoint p = from + step * i;
    if (!image.rect().contains(p) || !Render::IsInk(image.pixel(p))) continue;
    if (!bands.empty() && bands.back().second == i - 1) bands.back().second = i;
    else bands.push_back({i, i});
  }
  return bands;
}

// Rows of two cells, the first merged down over all of them (its text in the first row,
// hidden text in the second), shaded; the second cell of each row plain.
TRichDocument MergedDown(int rows, TVertAlign align, const QString& first, const QString& hidden = QString()) {
  TDocumentBuilder doc;
  doc.AppendText(u"above", 0);
  doc.EndParagraph(0);
  for (int r = 0; r < rows; ++r) {
    TRowFormat row;
    row.Cells = {Cell(1440), Cell(2880)};
    row.Cells[0].VertMerge = r == 0 ? TMerge::First : TMerge::Continue;
    row.Cells[0].VertAlign = align;
    row.Cells[0].Shading = 0xFFFF00;
    doc.AppendText(r == 0 ? first : r == 1 ? hidden : QString(), 0);
    doc.EndCell(0);
    doc.AppendText(QStringLiteral("r%1").arg(r + 1), 0);
    doc.EndCell(0);
    doc.EndRow(doc.InternRowFormat(row));
  }
  doc.AppendText(u"below", 0);
  return doc.Finish();
}

// A box's outer edges found along a column of its left border: [top, bottom].
std::pair<int, int> BorderRun(const QImage& image, int x, int from) {
  const auto runs = Bands(image, QPoint(x, from), QPoint(0, 1), image.height() - from);
  return runs.empty() ? std::pair{-1, -1} : std::pair{from + runs.front().first, from + runs.front().second};
}

bool IsYellow(QRgb c) { return Render::IsNear(c, QColor(255, 255, 0)); }

}  // namespace

class TableRenderTest : public QObject {
  Q_OBJECT

private slots:
  void PaddingPlacesTheText_data() {
    QTest::addColumn<int>("rowPad");             // twips, -1 none
    QTest::addColumn<int>("cellPad");            // twips, -1 none
    QTest::addColumn<int>("inset");              // px from the cell's left edge to the text
    QTest::newRow("gap only") << -1 << -1 << 4;  // \trgaph60
    QTest::newRow("row padding") << 300 << -1 << 20;
    QTest::newRow("cell padding over the row's") << 300 << 150 << 10;
  }
  void PaddingPlacesTheText() {
    QFETCH(int, rowPad);
    QFETCH(int, cellPad);
    QFETCH(int, inset);
    TRowFormat row;
    row.Gap = 60;
    if (rowPad >= 0) row.Padding.Left = row.Padding.Top = static_cast<std::int16_t>(rowPad);
    row.Cells = {Cell(2880)};
    if (cellPad >= 0) row.Cells[0].Padding.Left = static_cast<std::int16_t>(cellPad);
    auto view = Render::Show(OneRow(row, {QStringLiteral("Text")}));
    const QRectF caret = *view->PositionRect(0);
    QCOMPARE(caret.left(), 2.0 + inset);
    if (rowPad >= 0) QCOMPARE(caret.top(), 20.0);
  }

  void RowHeightIsAtLeastOrExactly_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pixels");  // from the top border to the bottom one; 0 as the text needs
    QTest::newRow("as the text needs") << 0 << 1 << 0;
    QTest::newRow("at least 60 px") << 900 << 1 << 60;
    QTest::newRow("at least, text taller") << 150 << 2 << 0;
    QTest::newRow("exactly 12 px, text cut") << -180 << 3 << 12;
  }
  void RowHeightIsAtLeastOrExactly() {
    QFETCH(int, height);
    QFETCH(int, lines);
    QFETCH(int, pixels);
    TRowFormat row;
    row.Height = height;
    row.Cells = {Cell(1440)};
    QStringList text{QStringLiteral("one two three four five six").left(lines == 1 ? 3 : 27)};
    auto view = Render::Show(OneRow(row, text));
    const QImage shot = Render::Grab(*view);
    // The left border's column: its ink runs from the row's top to its bottom.
    const auto bands = Bands(shot, QPoint(2, 0), QPoint(0, 1), 200);
    QVERIFY(!bands.empty());
    const int measured = bands.front().second - bands.front().first + 1;
    if (pixels > 0) QCOMPARE(measured, pixels);
    else QVERIFY2(measured >= lines * 15, qPrintable(QString::number(measured)));
    // Nothing of a cut text shows below the row.
    const QRectF below = *view->PositionRect(static_cast<std::uint32_t>(view->Text().indexOf(u"below")));
    QCOMPARE(Render::Count(shot, QRect(10, measured, 80, static_cast<int>(below.top()) - measured), Render::IsInk), 0);
  }

  void EveryBorderKindIsDrawn_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("strokes");  // across the bottom edge
    QTest::newRow("single") << int(TBorderStyle::Single) << 15 << 1;
    QTest::newRow("hairline") << int(TBorderStyle::Hairline) << 60 << 1;
    QTest::newRow("thick") << int(TBorderStyle::Thick) << 15 << 1;
    QTest::newRow("double") << int(TBorderStyle::Double) << 15 << 2;
    QTest::newRow("triple") << int(TBorderStyle::Triple) << 15 << 3;
    QTest::newRow("thick-thin") << int(TBorderStyle::ThickThin) << 45 << 2;
    QTest::newRow("thin-thick") << int(TBorderStyle::ThinThick) << 45 << 2;
    QTest::newRow("thin-thick-thin") << int(TBorderStyle::ThinThickThin) << 45 << 3;
    QTest::newRow("dotted") << int(TBorderStyle::Dotted) << 15 << 1;
    QTest::newRow("dashed") << int(TBorderStyle::Dashed) << 15 << 1;
    QTest::newRow("dash-dot") << int(TBorderStyle::DashDot) << 15 << 1;
    QTest::newRow("dash-dot-dot") << int(TBorderStyle::DashDotDot) << 15 << 1;
    QTest::newRow("wavy") << int(TBorderStyle::Wavy) << 15 << 1;
    QTest::newRow("emboss") << int(TBorderStyle::Emboss) << 15 << 1;
    QTest::newRow("engrave") << int(TBorderStyle::Engrave) << 15 << 1;
  }
  void EveryBorderKindIsDrawn() {
    QFETCH(int, style);
    QFETCH(int, width);
    QFETCH(int, strokes);
    TRowFormat row;
    row.Cells = {Cell(2880, static_cast<TBorderStyle>(style), static_cast<std::uint16_t>(width))};
    auto view = Render::Show(OneRow(row, {QStringLiteral("x")}));
    QImage shot = Render::Grab(*view);
    // Raised and sunk lines are grey: count them as ink too.
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) shot.setPixel(x, y, qGray(shot.pixel(x, y)) < 230 ? 0 : 0xFFFFFF);
    const QRectF text = *view->PositionRect(0);
    const int rowBottom =
        static_cast<int>(view->PositionRect(static_cast<std::uint32_t>(view->Text().indexOf(u"below")))->top());
    // Across the bottom edge, in a column away from the text and the side borders.
    const int middle = static_cast<int>(text.center().y());
    std::vector<std::pair<int, int>> across;
    for (int x = 100; x < 112 && across.size() < static_cast<std::size_t>(strokes); ++x)
      across = Bands(shot, QPoint(x, middle), QPoint(0, 1), rowBottom - middle);
    QCOMPARE(static_cast<int>(across.size()), strokes);
    // Along the bottom edge the line is drawn (broken for the dashed kinds).
    const int y = middle + across.back().first;
    int inked = 0;
    for (int x = 20; x < 180; ++x)
      inked +=
          Render::IsInk(shot.pixel(x, y)) || Render::IsInk(shot.pixel(x, y - 1)) || Render::IsInk(shot.pixel(x, y + 1));
    QVERIFY2(inked >= 40, qPrintable(QString::number(inked)));
    if (static_cast<TBorderStyle>(style) == TBorderStyle::ThickThin) {
      // The thick stroke outside (below), the thin one inside.
      QVERIFY(across.back().second - across.back().first > across.front().second - across.front().first);
    }
  }

  void EachParagraphOfACellKeepsItsAlignment() {
    TDocumentBuilder doc;
    TParaFormat right;
    right.Align = TAlign::Right;
    doc.AppendText(u"3", 0);
    doc.EndParagraph(doc.InternParaFormat(right));
    doc.AppendText(u"left", 0);
    doc.EndCell(0);
    TRowFormat row;
    row.Gap = 60;
    row.Cells = {Cell(2880)};
    doc.EndRow(doc.InternRowFormat(row));
    auto view = Render::Show(doc.Finish());
    // "3" ends at the cell's right edge less the gap, "left" starts at its left.
    QVERIFY2(view->PositionRect(1)->left() >= 2 + 192 - 4 - 2,
             qPrintable(QString::number(view->PositionRect(1)->left())));
    QCOMPARE(view->PositionRect(3)->left(), 2.0 + 4);
  }

  void MergedCellsSpanAndAddNoLines() {
    // Three cells, the second and third merged into the first; the third repeats the
    // second's edge, as some writers do.
    TRowFormat row;
    row.Cells = {Cell(1440), Cell(2880), Cell(2880)};
    row.Cells[0].HorzMerge = TMerge::First;
    row.Cells[1].HorzMerge = row.Cells[2].HorzMerge = TMerge::Continue;
    TRowFormat plain;
    plain.Cells = {Cell(1440), Cell(2880)};
    TDocumentBuilder doc;
    doc.AppendText(u"merged", 0);
    doc.EndCell(0);
    doc.EndCell(0);
    doc.EndCell(0);
    doc.EndRow(doc.InternRowFormat(row));
    doc.AppendText(u"a", 0);
    doc.EndCell(0);
    doc.AppendText(u"b", 0);
    doc.EndCell(0);
    doc.EndRow(doc.InternRowFormat(plain));
    auto view = Render::Show(doc.Finish());
    const QImage shot = Render::Grab(*view);
    shot.save(QStringLiteral("merged-cells.png"));
    const QRectF merged = *view->PositionRect(0);
    const QRectF below = *view->PositionRect(static_cast<std::uint32_t>(view->Text().indexOf(u"a\t")));
    // One line tall, like the row below it.
    QCOMPARE(below.top() - merged.top(), below.height() + 2);
    // No rule at the first cell's edge in the merged row, where the row below has one.
    const int edge = 2 + 96 - 1;
    QVERIFY(!Render::IsInk(shot.pixel(edge, static_cast<int>(merged.center().y()))));
    QVERIFY(Render::IsInk(shot.pixel(edge, static_cast<int>(below.center().y()))));
    // The merged cell ends where the row below ends: the repeated edge takes no width.
    const auto mergedEdges = Render::InkColumns(shot, QRect(0, static_cast<int>(merged.center().y()), 420, 1));
    const auto belowEdges = Render::InkColumns(shot, QRect(0, static_cast<int>(below.center().y()), 420, 1));
    QCOMPARE(mergedEdges.second, belowEdges.second);
  }

  void VerticalMergeIsOneBox_data() {
    QTest::addColumn<int>("align");
    QTest::newRow("top") << int(TVertAlign::Top);
    QTest::newRow("centre") << int(TVertAlign::Center);
    QTest::newRow("bottom") << int(TVertAlign::Bottom);
  }
  void VerticalMergeIsOneBox() {
    QFETCH(int, align);
    auto view =
        Render::Show(MergedDown(4, static_cast<TVertAlign>(align), QStringLiteral("M"), QStringLiteral("hidden")));
    const QImage shot = Render::Grab(*view);
    shot.save(QStringLiteral("vmerge-%1.png").arg(align));
    const int rowTop = static_cast<int>(view->PositionRect(0)->bottom());
    const auto [top, bottom] = BorderRun(shot, 2, rowTop);
    const int r4 =
        static_cast<int>(view->PositionRect(static_cast<std::uint32_t>(view->Text().indexOf(u"r4")))->bottom());
    // One box from the first row's top to the last row's bottom.
    QVERIFY2(top <= rowTop + 1 && std::abs(bottom - r4) <= 3,
             qPrintable(QStringLiteral("%1 %2 %3").arg(top).arg(bottom).arg(r4)));
    // No rule crosses it, and its shading fills it: inside, a column beside the text is
    // yellow from edge to edge, where the plain column beside it has a rule between rows.
    QCOMPARE(Render::Count(shot, QRect(80, top + 1, 1, bottom - top - 1), IsYellow), bottom - top - 1);
    QCOMPARE(static_cast<int>(Bands(shot, QPoint(150, top), QPoint(0, 1), bottom - top + 1).size()), 4 + 1);
    // The text, and only the first cell's: one line placed in the whole box.
    const auto lines = Render::InkRows(shot, QRect(4, top + 1, 70, bottom - top - 1));
    QCOMPARE(static_cast<int>(lines.size()), 1);
    const int height = lines.front().second - lines.front().first + 1;
    QVERIFY(height < 16);
    const qreal inkMiddle = (lines.front().first + lines.front().second) / 2.0;
    switch (static_cast<TVertAlign>(align)) {
    case TVertAlign::Top:
      QVERIFY2(lines.front().first - top <= 5, qPrintable(QString::number(lines.front().first - top)));
      break;
    case TVertAlign::Center:
      QVERIFY2(std::abs(inkMiddle - (top + bottom) / 2.0) <= 2.5, qPrintable(QString::number(inkMiddle)));
      break;
    case TVertAlign::Bottom:
      QVERIFY2(bottom - lines.front().second <= 6, qPrintable(QString::number(bottom - lines.front().second)));
      break;
    }
    // A click on the text in a row below its first finds the merged cell's text.
    const QPoint at(8, static_cast<int>(inkMiddle));
    const std::uint32_t m = static_cast<std::uint32_t>(view->Text().indexOf(u"M"));
    QVERIFY(view->PositionAt(at) == m || view->PositionAt(at) == m + 1);
  }

  void VerticalMergeShowsWhenItsFirstRowIsScrolledAway() {
    // Bottom-aligned text of a box over ten rows: with the first rows above the view it still shows.
    auto view = Render::Show(MergedDown(10, TVertAlign::Bottom, QStringLiteral("M")), QSize(420, 120));
    view->verticalScrollBar()->setValue(5);
    QApplication::processEvents();
    QCOMPARE(view->TopBlock(), std::size_t{5});
    const QImage shot = Render::Grab(*view);
    const int bottom = BorderRun(shot, 2, 0).second;
    // Inside the box only the text has ink, no rule between rows, at the box's bottom.
    const auto lines = Render::InkRows(shot, QRect(4, 0, 70, bottom));
    QCOMPARE(static_cast<int>(lines.size()), 1);
    QVERIFY(lines.front().second - lines.front().first > 5 && bottom - lines.front().second <= 6);
  }

  void TallMergedTextGrowsTheLastRow() {
    const QString five = QStringLiteral("one two three four five");
    // Five lines in a box of two one-line rows: the merged cell is a narrow column of words.
    TRowFormat narrow;
    narrow.Cells = {Cell(600), Cell(2880)};
    narrow.Cells[0].VertMerge = TMerge::First;
    TRowFormat narrowNext = narrow;
    narrowNext.Cells[0].VertMerge = TMerge::Continue;
    TDocumentBuilder tall;
    tall.AppendText(five, 0);
    tall.EndCell(0);
    tall.AppendText(u"a", 0);
    tall.EndCell(0);
    tall.EndRow(tall.InternRowFormat(narrow));
    tall.EndCell(0);
    tall.AppendText(u"b", 0);
    tall.EndCell(0);
    tall.EndRow(tall.InternRowFormat(narrowNext));
    tall.AppendText(u"below", 0);
    auto shown = Render::Show(tall.Finish());
    const QImage shot = Render::Grab(*shown);
    shot.save(QStringLiteral("vmerge-tall.png"));
    const QRectF below = *shown->PositionRect(static_cast<std::uint32_t>(shown->Text().indexOf(u"below")));
    const auto [top, bottom] = BorderRun(shot, 2, 0);
    // Every line shows inside the box, and the box ends above the paragraph below it.
    const auto lines = Render::InkRows(shot, QRect(4, top + 1, 30, bottom - top - 1));
    QCOMPARE(static_cast<int>(lines.size()), 5);
    QVERIFY(bottom < below.top());
    // The first row stays one line tall beside it: the last row grew.
    const auto rules = Bands(shot, QPoint(150, top), QPoint(0, 1), bottom - top + 1);
    QCOMPARE(static_cast<int>(rules.size()), 3);
    QVERIFY2(rules[1].first <= 20, qPrintable(QString::number(rules[1].first)));
  }

  void MergedBothWaysIsOneBox() {
    TRowFormat first;
    first.Cells = {Cell(1440), Cell(2880), Cell(4320)};
    first.Cells[0].HorzMerge = TMerge::First;
    first.Cells[1].HorzMerge = TMerge::Continue;
    first.Cells[0].VertMerge = first.Cells[1].VertMerge = TMerge::First;
    first.Cells[0].Shading = first.Cells[1].Shading = 0xFFFF00;
    first.Cells[0].VertAlign = TVertAlign::Center;
    TRowFormat next = first;
    next.Cells[0].VertMerge = next.Cells[1].VertMerge = TMerge::Continue;
    TDocumentBuilder doc;
    for (const TRowFormat* row : {&first, &next}) {
      doc.AppendText(row == &first ? u"both" : u"", 0);
      doc.EndCell(0);
      doc.EndCell(0);
      doc.AppendText(row == &first ? u"x1" : u"x2", 0);
      doc.EndCell(0);
      doc.EndRow(doc.InternRowFormat(*row));
    }
    auto view = Render::Show(doc.Finish());
    const QImage shot = Render::Grab(*view);
    const auto [top, bottom] = BorderRun(shot, 2, 0);
    // Neither the column edge nor the row edge crosses the box: it is yellow inside,
    // across both columns and down both rows.
    QCOMPARE(Render::Count(shot, QRect(60, top + 1, 125, bottom - top - 1),
                           [](QRgb c) { return !IsYellow(c) && !Render::IsInk(c) && qGray(c) < 200; }),
             0);
    QCOMPARE(Render::Count(shot, QRect(97, top + 1, 1, bottom - top - 1), IsYellow), bottom - top - 1);
    QVERIFY(Render::Count(shot, QRect(120, (top + bottom) / 2, 40, 1), IsYellow) == 40);
    // Its text stands in the middle of both rows.
    const auto lines = Render::InkRows(shot, QRect(4, top + 1, 50, bottom - top - 1));
    QCOMPARE(static_cast<int>(lines.size()), 1);
    QVERIFY2(std::abs((lines.front().first + lines.front().second) / 2.0 - (top + bottom) / 2.0) <= 2.5,
             qPrintable(QStringLiteral("%1 %2 %3").arg(lines.front().first).arg(top).arg(bottom)));
    QVERIFY(bottom - top > 30);
  }

  void VerticalTextIsTurned_data() {
    QTest::addColumn<int>("flow");
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("side");  // where across the box the text stands: -1 left, 0 middle, 1 right
    const int up = int(TTextFlow::BottomToTop), down = int(TTextFlow::TopToBottom);
    QTest::newRow("up, top: its top faces left") << up << int(TVertAlign::Top) << -1;
    QTest::newRow("up, centre") << up << int(TVertAlign::Center) << 0;
    QTest::newRow("up, bottom") << up << int(TVertAlign::Bottom) << 1;
    QTest::newRow("down, top: its top faces right") << down << int(TVertAlign::Top) << 1;
    QTest::newRow("down, centre") << down << int(TVertAlign::Center) << 0;
    QTest::newRow("down, bottom") << down << int(TVertAlign::Bottom) << -1;
  }
  void VerticalTextIsTurned() {
    QFETCH(int, flow);
    QFETCH(int, align);
    QFETCH(int, side);
    TRowFormat row;
    row.Cells = {Cell(1440), Cell(2880)};
    row.Cells[0].Flow = static_cast<TTextFlow>(flow);
    row.Cells[0].VertAlign = static_cast<TVertAlign>(align);
    // Heavy letters first, a light one last: which end is the text's start shows.
    auto view = Render::Show(OneRow(row, {QStringLiteral("MMMMMM ii"), QStringLiteral("x")}));
    const QImage shot = Render::Grab(*view);
    shot.save(QStringLiteral("vtext-%1-%2.png").arg(flow).arg(align));
    const auto [top, bottom] = BorderRun(shot, 2, 0);
    const QRect inside(4, top + 2, 90, bottom - top - 3);
    const auto columns = Render::InkColumns(shot, inside);
    const auto inkRows = Render::InkRows(shot, inside);
    QVERIFY(!inkRows.empty());
    const std::pair<int, int> ink{inkRows.front().first, inkRows.back().second};
    const int inkWidth = columns.second - columns.first + 1, inkHeight = ink.second - ink.first + 1;
    // Turned: taller than wide, and the row as tall as the text needs.
    QVERIFY2(inkHeight > 4 * inkWidth, qPrintable(QStringLiteral("%1 x %2").arg(inkWidth).arg(inkHeight)));
    QVERIFY(ink.first > top && ink.second < bottom);
    // Running up, the text starts at the bottom; running down, at the top: the space is
    // the widest gap, with the long word on the start's side of it.
    std::size_t gap = 1;
    for (std::size_t i = 1; i < inkRows.size(); ++i)
      if (inkRows[i].first - inkRows[i - 1].second > inkRows[gap].first - inkRows[gap - 1].second) gap = i;
    QVERIFY(inkRows.size() >= 2);
    const int upper = inkRows[gap - 1].second - ink.first, lower = ink.second - inkRows[gap].first;
    QVERIFY2(flow == int(TTextFlow::BottomToTop) ? lower > 2 * upper : upper > 2 * lower,
             qPrintable(QStringLiteral("%1 %2").arg(upper).arg(lower)));
    // Across the box the cell's vertical alignment places it.
    const qreal across = (columns.first + columns.second) / 2.0 - (2 + 96 / 2.0);
    if (side == 0) QVERIFY2(std::abs(across) <= 2.5, qPrintable(QString::number(across)));
    else QVERIFY2(across * side > 25, qPrintable(QString::number(across)));
    // A click on the text's first letter finds it.
    const int startY = flow == int(TTextFlow::BottomToTop) ? ink.second - 3 : ink.first + 3;
    QVERIFY(view->PositionAt(QPoint((columns.first + columns.second) / 2, startY)) <= 1);
  }

  void VerticalTextKeepsItsColours() {
    // A plain paragraph, then one with letters of a colour of their own: the colour turns with them.
    TDocumentBuilder doc;
    TCharFormat red;
    red.Color = 0xE00000;
    doc.AppendText(u"plain", 0);
    doc.EnterRow();
    doc.EndParagraph(0);
    doc.AppendText(u"x ", 0);
    doc.AppendText(u"REDRED", doc.InternCharFormat(red));
    doc.EndCell(0);
    TRowFormat row;
    row.Cells = {Cell(1440)};
    row.Cells[0].Flow = TTextFlow::BottomToTop;
    doc.EndRow(doc.InternRowFormat(row));
    auto view = Render::Show(doc.Finish());
    const QImage shot = Render::Grab(*view);
    auto isRed = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100; };
    int top = shot.height(), bottom = -1, left = shot.width(), right = -1;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (isRed(shot.pixel(x, y))) {
          top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
        }
    QVERIFY2(bottom > top && bottom - top > 3 * (right - left),
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(left).arg(top).arg(right).arg(bottom)));
    // Running up, the second paragraph is the line right of the first.
    const auto text = Render::InkColumns(shot, QRect(4, 2, 88, shot.height() - 4));
    QVERIFY2(text.first >= 0 && left > text.first + 8, qPrintable(QStringLiteral("%1 %2").arg(text.first).arg(left)));
  }
};

TOM3_TEST_MAIN(TableRenderTest)
#include "TableRenderTest.moc"
