// Table rows as a reader sees them: padding, row heights, every border kind, the
// paragraphs of a cell each in its own format, and merged cells.

#include "TRenderProbe.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

TBorder Line(TBorderStyle style = TBorderStyle::Single, std::uint16_t width = 15) { return TBorder{style, width, kAutoColor, 0}; }

TCellFormat Cell(int right, TBorderStyle style = TBorderStyle::Single, std::uint16_t width = 15) {
  TCellFormat cell;
  cell.RightEdge = right;
  cell.Top = cell.Left = cell.Bottom = cell.Right = Line(style, width);
  return cell;
}

// One row of the given cells and texts, then a paragraph.
TRichDocument OneRow(const TRowFormat& row, const QStringList& texts, std::uint32_t paraFormat = 0) {
  TRichDocument doc;
  for (const QString& text : texts) {
    doc.AppendText(text, 0);
    doc.EndCell(paraFormat);
  }
  doc.EndRow(doc.InternRowFormat(row));
  doc.AppendText(u"below", 0);
  doc.Finish();
  return doc;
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

}  // namespace

class TestTableRender : public QObject {
  Q_OBJECT

private slots:
  void PaddingPlacesTheText_data() {
    QTest::addColumn<int>("rowPad");   // twips, -1 none
    QTest::addColumn<int>("cellPad");  // twips, -1 none
    QTest::addColumn<int>("inset");    // px from the cell's left edge to the text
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
    const int rowBottom = static_cast<int>(view->PositionRect(static_cast<std::uint32_t>(view->Text().indexOf(u"below")))->top());
    // Across the bottom edge, in a column away from the text and the side borders.
    const int middle = static_cast<int>(text.center().y());
    std::vector<std::pair<int, int>> across;
    for (int x = 100; x < 112 && across.size() < static_cast<std::size_t>(strokes); ++x)
      across = Bands(shot, QPoint(x, middle), QPoint(0, 1), rowBottom - middle);
    QCOMPARE(static_cast<int>(across.size()), strokes);
    // Along the bottom edge the line is drawn (broken for the dashed kinds).
    const int y = middle + across.back().first;
    int inked = 0;
    for (int x = 20; x < 180; ++x) inked += Render::IsInk(shot.pixel(x, y)) || Render::IsInk(shot.pixel(x, y - 1)) || Render::IsInk(shot.pixel(x, y + 1));
    QVERIFY2(inked >= 40, qPrintable(QString::number(inked)));
    if (static_cast<TBorderStyle>(style) == TBorderStyle::ThickThin) {
      // The thick stroke outside (below), the thin one inside.
      QVERIFY(across.back().second - across.back().first > across.front().second - across.front().first);
    }
  }

  void EachParagraphOfACellKeepsItsAlignment() {
    TRichDocument doc;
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
    doc.Finish();
    auto view = Render::Show(std::move(doc));
    // "3" ends at the cell's right edge less the gap, "left" starts at its left.
    QVERIFY2(view->PositionRect(1)->left() >= 2 + 192 - 4 - 2, qPrintable(QString::number(view->PositionRect(1)->left())));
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
    TRichDocument doc;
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
    doc.Finish();
    auto view = Render::Show(std::move(doc));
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
};

TOM3_TEST_MAIN(TestTableRender)
#include "tst_table_render.moc"
