// Tables nested in a cell, as a reader sees them: their own rules, widths and
// shading inside the outer cell, counted from its text's left edge, the text of
// the cell above and below them, and the caret and clicks inside them.

#include "TDocumentFixtures.h"
#include "TRenderProbe.h"
#include "file/TChapterLoader.h"
#include "richtext/TBlockLayout.h"
#include "richtext/TPictureCache.h"
#include "richtext/TRowLayout.h"
#include "support/DocumentInvariants.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

const QColor kRed(255, 0, 0);
const QColor kShade(200, 230, 255);

// A cell's four sides in one border kind: black, or red (\brdrcf1).
QByteArray Sides(const QByteArray& border) {
  QByteArray out;
  for (const char* side : {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"}) out += side + border;
  return out;
}
const QByteArray kBlack = Sides("\\brdrs\\brdrw15");
const QByteArray kRedLine = Sides("\\brdrs\\brdrw30\\brdrcf1");

// An outer row of two cells 300 and 200 px wide, its text 10 px in from its edges;
// the first cell holds "outer", a nested table of nestedCells, then "after".
QByteArray OuterRow(const QByteArray& nestedCells, const QByteArray& nestedDefinition) {
  return "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;\\red200\\green230\\blue255;}"
         "\\trowd\\trgaph150" +
         kBlack + "\\cellx4500" + kBlack +
         "\\cellx7500"
         "\\pard\\intbl outer\\par\\pard\\intbl\\itap2 " +
         nestedCells + "{\\*\\nesttableprops\\trowd\\trgaph75" + nestedDefinition +
         "\\nestrow}{\\nonesttables\\par}"
         "\\pard\\intbl after\\cell second\\cell\\row\\pard below}";
}

// Two nested cells, 100 px each, in red with the first shaded.
const QByteArray kTwoCells = kRedLine + "\\clcbpat2\\cellx1500" + kRedLine + "\\cellx3000";

std::unique_ptr<TRichView> ShowRtf(const QByteArray& rtf) { return Render::Show(ParseRichText(rtf), QSize(560, 320)); }

// Runs of pixels near color along a row or column, as [first, last] in image coordinates.
std::vector<std::pair<int, int>> Runs(const QImage& image, QPoint from, QPoint step, int count, QColor color) {
  std::vector<std::pair<int, int>> runs;
  for (int i = 0; i < count; ++i) {
    const QPoint p = from + step * i;
    if (!image.rect().contains(p) || !Render::IsNear(image.pixel(p), color, 90)) continue;
    const int at = step.x() != 0 ? p.x() : p.y();
    if (!runs.empty() && runs.back().second == at - 1) runs.back().second = at;
    else runs.push_back({at, at});
  }
  return runs;
}

QRectF RectOf(TRichView& view, QStringView text) {
  return *view.PositionRect(static_cast<std::uint32_t>(view.Text().indexOf(text)));
}

}  // namespace

class NestedRenderTest : public QObject {
  Q_OBJECT

private slots:
  // The nested table's rules stand where its \cellx put them, from the outer cell's
  // text edge (2 px of margin and 10 px of \trgaph), two pixels wide, in red.
  void InnerRulesStandInsideTheOuterCell() {
    auto view = ShowRtf(OuterRow("n1\\nestcell n2\\nestcell", kTwoCells));
    const QImage shot = Render::Grab(*view);
    if (qEnvironmentVariableIsSet("TOM3_SHOTS")) shot.save(QStringLiteral("nested-table.png"));
    const QRectF n1 = RectOf(*view, u"n1");
    const int middle = static_cast<int>(n1.center().y());
    const auto columns = Runs(shot, QPoint(0, middle), QPoint(1, 0), 560, kRed);
    const std::vector<std::pair<int, int>> expected{{12, 13}, {110, 111}, {210, 211}};
    QCOMPARE(columns, expected);
    // Across the nested row: a red rule above and below its text, none of it over the outer text.
    const auto rules = Runs(shot, QPoint(60, 0), QPoint(0, 1), 200, kRed);
    QCOMPARE(rules.size(), std::size_t(2));
    QVERIFY(RectOf(*view, u"outer").bottom() <= rules[0].first);
    QVERIFY(rules[0].second < n1.center().y() && n1.center().y() < rules[1].first);
    QVERIFY(rules[1].second < RectOf(*view, u"after").top());
    // The outer cell's black rules still frame it, around the nested table.
    const auto black = Runs(shot, QPoint(0, middle), QPoint(1, 0), 560, Qt::black);
    QCOMPARE(black.front().first, 2);
    QCOMPARE(black.back().second, 501);
    // The shaded nested cell is filled inside its rules, the other is not.
    QVERIFY(Render::IsNear(shot.pixel(60, rules[0].second + 2), kShade));
    QVERIFY(Render::IsNear(shot.pixel(160, rules[0].second + 2), Qt::white));
  }

  // Two rows of one nested table share the rule between them, as an outer table's rows do.
  void RowsOfANestedTableShareTheirEdge() {
    const QByteArray row = "{\\*\\nesttableprops\\trowd" + kRedLine + "\\cellx1500\\nestrow}{\\nonesttables\\par}";
    auto view =
        ShowRtf("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\trowd\\cellx4500\\pard\\intbl\\itap2 a\\nestcell" +
                row + "\\pard\\intbl\\itap2 b\\nestcell" + row + "\\pard\\intbl\\cell\\row}");
    const QImage shot = Render::Grab(*view);
    const auto rules = Runs(shot, QPoint(40, 0), QPoint(0, 1), 200, kRed);
    QCOMPARE(rules.size(), std::size_t(3));
    QCOMPARE(rules[1].second - rules[1].first, 1);
    QVERIFY(RectOf(*view, u"a").center().y() < rules[1].first && rules[1].second < RectOf(*view, u"b").center().y());
  }

  // A table nested in a nested cell stands inside that cell, and the depth bound's
  // deepest table still draws its rules.
  void TablesNestInNestedCells_data() {
    QTest::addColumn<int>("depth");
    QTest::newRow("three deep") << 3;
    QTest::newRow("at the bound") << static_cast<int>(TRichDocument::kMaxNestDepth);
  }
  void TablesNestInNestedCells() {
    QFETCH(int, depth);
    QByteArray body = "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\trowd\\trgaph150\\cellx7500\\pard\\intbl";
    for (int d = 2; d <= depth; ++d) body += "\\itap" + QByteArray::number(d) + " ";
    body += "x";
    // Each level 30 px narrower than the one around it, so its rules stand apart.
    for (int d = depth; d >= 2; --d)
      body += "\\itap" + QByteArray::number(d) + "\\nestcell{\\*\\nesttableprops\\trowd\\trgaph150" + kRedLine +
              "\\cellx" + QByteArray::number(6000 - 450 * d) + "\\nestrow}";
    auto view = ShowRtf(body + "\\pard\\intbl\\cell\\row}");
    const QImage shot = Render::Grab(*view);
    const int middle = static_cast<int>(RectOf(*view, u"x").center().y());
    const auto columns = Runs(shot, QPoint(0, middle), QPoint(1, 0), 560, kRed);
    // A left and a right rule per level; each level starts 10 px in from the one around it.
    QCOMPARE(columns.size(), std::size_t(2 * (depth - 1)));
    for (int level = 0; level < depth - 1; ++level) {
      QCOMPARE(columns[level].first, 2 + 10 * (level + 1));
      const int right = columns[level].first + (6000 - 450 * (level + 2)) / 15 - 1;
      QCOMPARE(columns[columns.size() - 1 - level].second, right);
    }
    QVERIFY(RectOf(*view, u"x").left() > columns[depth - 2].second);
  }

  // A cell whose text is centred in its row takes its nested table along: the rules
  // stay around their text, and the space above the table is what is left below "after".
  void ACentredCellTakesItsNestedTableAlong() {
    const QByteArray rtf = "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\trowd\\clvertalc\\cellx4500\\cellx7500"
                           "\\pard\\intbl\\itap2 n1\\nestcell{\\*\\nesttableprops\\trowd" +
                           kRedLine +
                           "\\cellx1500\\nestrow}"
                           "\\pard\\intbl after\\cell 1\\par 2\\par 3\\par 4\\par 5\\par 6\\cell\\row}";
    auto view = ShowRtf(rtf);
    const QImage shot = Render::Grab(*view);
    const auto rules = Runs(shot, QPoint(40, 0), QPoint(0, 1), 200, kRed);
    QCOMPARE(rules.size(), std::size_t(2));
    const QRectF n1 = RectOf(*view, u"n1");
    QVERIFY(rules[0].second < n1.center().y() && n1.center().y() < rules[1].first);
    const qreal above = rules[0].first;
    const qreal below = RectOf(*view, u"6").bottom() - RectOf(*view, u"after").bottom();
    QVERIFY2(above > 20 && std::abs(above - below) <= 3,
             qPrintable(QStringLiteral("%1 above, %2 below").arg(above).arg(below)));
  }

  // One block of tables nested to the depth bound: millions of layouts, unless the
  // layout stops at its bound.
  void AHostileNestingIsLaidOutWithinItsBound() {
    const TRichDocument doc = Fixtures::NestedTables(200, 200);
    QCOMPARE(DocumentInvariants::Broken(doc), QString());
    TFormatCache formats;
    formats.Reset(&doc, QFont(QStringLiteral("DejaVu Sans")), 96, 1);
    TPictureCache pictures;
    pictures.Reset(&doc);
    const TBlockLayout layout(TLayoutContext{&doc, &formats, &pictures, 500},
                              TLayoutRequest(TViewBlock::Of(doc.Blocks().front())));
    QVERIFY2(layout.ParagraphCount() <= TRowLayout::kMaxNestedWork,
             qPrintable(QString::number(layout.ParagraphCount())));
    QVERIFY(layout.ParagraphCount() > 1000);
  }

  // A click in a nested cell puts the caret in that cell's text; its caret stands inside it.
  void ClicksAndTheCaretFindNestedCells() {
    auto view = ShowRtf(OuterRow("n1\\nestcell n2\\nestcell", kTwoCells));
    const QImage shot = Render::Grab(*view);
    const QRectF n2 = RectOf(*view, u"n2");
    const int middle = static_cast<int>(n2.center().y());
    const auto columns = Runs(shot, QPoint(0, middle), QPoint(1, 0), 560, kRed);
    QVERIFY(columns.size() == 3 && n2.left() > columns[1].second && n2.right() < columns[2].first);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(columns[2].first - 4, middle));
    QCOMPARE(view->Caret(), static_cast<std::uint32_t>(view->Text().indexOf(u"n2") + 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(columns[0].second + 3, middle));
    QCOMPARE(view->Caret(), static_cast<std::uint32_t>(view->Text().indexOf(u"n1")));
  }
};

TOM3_TEST_MAIN(NestedRenderTest)
#include "NestedRenderTest.moc"
