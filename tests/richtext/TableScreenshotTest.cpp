// Renders a formatted table in a real window and checks what reached the screen:
// shading, borders, colours and the background. Run it under a real X server to
// look at the picture; it writes richtable.png into the working folder.

#include "controls/Colors.h"
#include "document/TDocumentBuilder.h"
#include "richtext/TRichView.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

namespace {

constexpr TColorRef kShade = 0xC0C0C0;
constexpr TColorRef kRed = 0xC00000;
constexpr TColorRef kYellow = 0xFFFF00;
constexpr int kCellTwips = 1800;  // 120 pixels at 96 per inch

TBorder Line(TBorderStyle style = TBorderStyle::Single) { return TBorder{style, 15, kAutoColor}; }

TRowFormat Row(TColorRef shading, TBorderStyle bottom = TBorderStyle::Single) {
  TRowFormat row;
  row.Gap = 60;
  for (int c = 0; c < 3; ++c) {
    TCellFormat cell;
    cell.RightEdge = kCellTwips * (c + 1);
    cell.Top = cell.Left = cell.Right = Line();
    cell.Bottom = Line(bottom);
    cell.Shading = shading;
    row.Cells.push_back(cell);
  }
  return row;
}

// A centred title, a shaded bold header with a double rule under it, then rows
// with italic, red, underlined, highlighted and raised text, and a cell that wraps.
TRichDocument FormattedTable() {
  TDocumentBuilder doc;
  TCharFormat title;
  title.Bold = true;
  title.SizeHalfPoints = 28;
  TParaFormat centred;
  centred.Align = TAlign::Center;
  centred.SpaceAfter = 120;
  doc.AppendText(u"Частотный словарь", doc.InternCharFormat(title));
  doc.EndParagraph(doc.InternParaFormat(centred));

  TCharFormat bold;
  bold.Bold = true;
  const std::uint32_t header = doc.InternRowFormat(Row(kShade, TBorderStyle::Double));
  const std::uint32_t body = doc.InternRowFormat(Row(kAutoColor));
  for (const char16_t* text : {u"Словоформа", u"Ранг", u"Частота"}) {
    doc.AppendText(text, doc.InternCharFormat(bold));
    doc.EndCell(0);
  }
  doc.EndRow(header);

  TCharFormat italic, red, underline, marked, super;
  italic.Italic = true;
  red.Color = kRed;
  underline.Underline = TUnderline::Single;
  marked.Background = kYellow;
  super.Script = TScript::Super;
  doc.AppendText(u"не", doc.InternCharFormat(italic));
  doc.EndCell(0);
  doc.AppendText(u"1", doc.InternCharFormat(red));
  doc.EndCell(0);
  doc.AppendText(u"7331", doc.InternCharFormat(underline));
  doc.EndCell(0);
  doc.EndRow(body);
  doc.AppendText(u"и", 0);
  doc.EndCell(0);
  doc.AppendText(u"2", doc.InternCharFormat(marked));
  doc.EndCell(0);
  doc.AppendText(u"6322", 0);
  doc.AppendText(u"×10", 0);
  doc.AppendText(u"3", doc.InternCharFormat(super));
  doc.EndCell(0);
  doc.EndRow(body);
  doc.AppendText(u"слово в длинной ячейке переносится по словам", 0);
  doc.EndCell(0);
  doc.AppendText(u"3", 0);
  doc.EndCell(0);
  doc.AppendText(u"5699", 0);
  doc.EndCell(0);
  doc.EndRow(body);
  doc.AppendText(u"Всего 3 строки.", 0);
  return doc.Finish();
}

int CountNear(const QImage& image, const QRect& area, QColor color, int tolerance = 40) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      count +=
          std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) + std::abs(c.blue() - color.blue()) <
          tolerance;
    }
  return count;
}

}  // namespace

class TableScreenshotTest : public QObject {
  Q_OBJECT

private slots:
  void AFormattedTableReachesTheScreen() {
    TRichView view;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    view.setFont(font);
    view.setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    view.setLineWidth(2);
    view.SetBackgroundColor(clMoneyGreen);
    view.setGeometry(40, 40, 480, 260);
    view.SetDocument(FormattedTable());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.clearFocus();
    QApplication::processEvents();

    QImage shot;
    QTRY_VERIFY((shot = view.screen()->grabWindow(view.winId()).toImage()).width() >= view.width());
    shot = shot.convertToFormat(QImage::Format_RGB32);
    QVERIFY(shot.save(QStringLiteral("richtable.png")));

    const QPoint origin = view.viewport()->mapTo(&view, QPoint(0, 0));
    const QString& text = view.Text();
    auto cellRect = [&](const QString& cellText, int column) {
      const QRectF caret = *view.PositionRect(static_cast<std::uint32_t>(text.indexOf(cellText)));
      const int left = 2 + column * 120;
      return QRect(origin.x() + left, origin.y() + static_cast<int>(caret.top()), 120,
                   static_cast<int>(caret.height()));
    };

    // Background beside the table, and below the text.
    QCOMPARE(shot.pixelColor(origin + QPoint(440, 60)), clMoneyGreen);
    // The header is shaded between its words and its borders.
    const QRect headerRank = cellRect(QStringLiteral("Ранг"), 1);
    QCOMPARE(shot.pixelColor(headerRank.right() - 10, headerRank.center().y()), QColor(0xC0, 0xC0, 0xC0));
    // A body cell is not shaded.
    const QRect bodyRank = cellRect(QStringLiteral("1\t"), 1);
    QCOMPARE(shot.pixelColor(bodyRank.right() - 10, bodyRank.center().y()), clMoneyGreen);
    // Each cell edge is a dark vertical line through the row, one pixel wide.
    for (int column = 0; column <= 3; ++column) {
      const int x = bodyRank.left() - 120 + column * 120 - (column == 0 ? 0 : 1);
      QVERIFY2(shot.pixelColor(x, bodyRank.center().y()).lightness() < 60, qPrintable(QString::number(column)));
      QVERIFY(shot.pixelColor(x + 2, bodyRank.center().y()).lightness() > 150);
    }
    // The red digit and the yellow highlight are drawn in their colours.
    QVERIFY(CountNear(shot, bodyRank, QColor(0xC0, 0, 0)) > 5);
    QVERIFY(CountNear(shot, cellRect(QStringLiteral("2\t"), 1), QColor(0xFF, 0xFF, 0)) > 30);
    // The long cell wraps: its row is taller than a row of one line.
    const QRectF longCell = *view.PositionRect(static_cast<std::uint32_t>(text.indexOf(u"слово")));
    const QRectF nextLine = *view.PositionRect(static_cast<std::uint32_t>(text.indexOf(u"Всего")));
    QVERIFY(nextLine.top() - longCell.top() > 2.5 * longCell.height());
  }
};

TOM3_TEST_MAIN(TableScreenshotTest)
#include "TableScreenshotTest.moc"
