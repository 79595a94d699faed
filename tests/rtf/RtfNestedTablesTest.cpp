// Tables nested in a cell (\itap, \nestcell, \nestrow, \nesttableprops): kept as
// rows of their own inside the cell's text, which reads as it did when they were
// read flat (cells apart by a tab, rows by a paragraph break).
#include "support/DocumentInvariants.h"
#include "support/RtfSnippets.h"

#include <QTest>

namespace {

// A nested row's definition: its cells' right edges in twips.
QByteArray Props(const QByteArray& cells) {
  // \nestrow ends the row inside the group. The \nonesttables part is for readers that do not know
  // nested tables; if its \par were read here, the expected texts would show one more break for
  // each row.
  return "{\\*\\nesttableprops\\trowd" + cells + "\\nestrow}{\\nonesttables\\par}";
}

const QByteArray kTwo = Props("\\cellx1500\\cellx3000");

// The nested rows as "depth@start+length[cell start+length ...]", one after another.
QString Describe(const TRichDocument& doc) {
  QStringList rows;
  for (const TNestedRow& row : doc.NestedRows()) {
    QStringList cells;
    // The cells of all nested rows lie in one array, and a row names its own by the first index
    // and a count.
    for (std::uint32_t c = row.FirstCell; c < row.FirstCell + row.CellCount; ++c)
      cells << QStringLiteral("%1+%2").arg(doc.NestedCells()[c].Start).arg(doc.NestedCells()[c].Length);
    rows << QStringLiteral("%1@%2+%3[%4]").arg(row.Depth).arg(row.Start).arg(row.Length).arg(cells.join(u' '));
  }
  return rows.join(u' ');
}

// Nested ever deeper: each level's first cell holds the next level's row.
QByteArray Deep(int depth) {
  // For a depth of 3 this opens \itap2 and \itap3, writes x, then ends the cell and row of depth 3
  // before those of depth 2. Only the innermost cell has text of its own.
  QByteArray body = "\\trowd\\cellx9000\\intbl";
  for (int d = 2; d <= depth; ++d) body += "\\itap" + QByteArray::number(d) + " ";
  body += "x";
  // Runs from the inside out, and names the depth again each time so that \nestcell ends a cell of
  // that level.
  for (int d = depth; d >= 2; --d) body += "\\itap" + QByteArray::number(d) + "\\nestcell" + Props("\\cellx4000");
  return Rtf(body + "\\intbl\\itap1\\cell\\row");
}

}  // namespace

// Each test parses a document and compares the nested rows with its text, since rows and cells are
// kept as positions in that text. DocumentInvariants::Broken returns a description of the first
// rule found broken, or an empty string, so it also serves where the exact result is not known
// beforehand, as for documents cut short.
class RtfNestedTablesTest : public QObject {
  Q_OBJECT

private slots:
  void NestedRowsAreKeptInTheirCell_data();
  void NestedRowsAreKeptInTheirCell();
  void ANestedRowHasItsOwnDefinition();
  void DepthIsBounded();
  // Qt Test finds a test's data by the _data ending, so this passes on the same documents. The
  // truncation test reads only the rtf column, because the other two describe the whole document.
  void TruncatedAtEveryByteKeepsTheRules_data() { NestedRowsAreKeptInTheirCell_data(); }
  void TruncatedAtEveryByteKeepsTheRules();
};

void RtfNestedTablesTest::NestedRowsAreKeptInTheirCell_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("rows");
  const QByteArray row = "\\trowd\\cellx5000\\cellx9000";
  const QByteArray nest = "\\pard\\intbl\\itap2 ";
  // "outer" takes 0 to 4 and its break 5 and 6, so the row begins at 7. n1 is 7+2, a tab stands at
  // 9, n2 is 10+2, and the row's length is 2 + 1 + 2 = 5.
  QTest::newRow("between paragraphs of a cell") << Rtf(row + "\\intbl outer\\par" + nest + "n1\\nestcell n2\\nestcell" +
                                                       kTwo + "\\pard\\intbl after\\cell b\\cell\\row")
                                                << "outer\r\nn1\tn2\r\nafter\tb"
                                                << "2@7+5[7+2 10+2]";
  // The break between the rows, at 3 and 4, belongs to neither of them, so the second starts at 5.
  // The break at the end leads to the outer cell's own last paragraph, which is empty.
  QTest::newRow("two rows, one table") << Rtf(row + nest + "a\\nestcell b\\nestcell" + kTwo + nest +
                                              "c\\nestcell d\\nestcell" + kTwo + "\\pard\\intbl\\cell\\row")
                                       << "a\tb\r\nc\td\r\n"
                                       << "2@0+3[0+1 2+1] 2@5+3[5+1 7+1]";
  QTest::newRow("the cell's last item: its end paragraph follows")
      << Rtf(row + "\\intbl x\\cell" + nest + "a\\nestcell" + Props("\\cellx1500") + "\\pard\\intbl\\cell\\row")
      << "x\ta\r\n"
      << "2@2+1[2+1]";
  // A paragraph break inside a nested cell counts towards its length: a, the two break characters
  // and b make 4, and c follows the tab at 5.
  QTest::newRow("paragraphs in a nested cell")
      << Rtf(row + nest + "a\\par b\\nestcell c\\nestcell" + kTwo + "\\pard\\intbl\\cell\\row") << "a\r\nb\tc\r\n"
      << "2@0+6[0+4 5+1]";
  // Empty cells have a length of 0 but still a place of their own, one tab apart, so all three are
  // kept.
  QTest::newRow("empty nested cells") << Rtf(row + nest + "\\nestcell\\nestcell x\\nestcell" +
                                             Props("\\cellx1\\cellx2\\cellx3") + "\\pard\\intbl\\cell\\row")
                                      << "\t\tx\r\n"
                                      << "2@0+3[0+0 1+0 2+1]";
  // An outer row comes before the row inside it, although the inner one ends first in the input.
  // The depth-2 cell 0+3 holds the inner row's a and the break after it.
  QTest::newRow("nested three deep") << Rtf(row + "\\pard\\intbl\\itap3 a\\nestcell" + Props("\\cellx1000") +
                                            "\\pard\\intbl\\itap2\\nestcell b\\nestcell" + kTwo +
                                            "\\pard\\intbl\\cell\\row")
                                     << "a\r\n\tb\r\n"
                                     << "2@0+5[0+3 4+1] 3@0+1[0+1]";
  // No \par stands between "outer" and \itap2. The break is added so that the nested row starts a
  // paragraph, at 7.
  QTest::newRow("begun inside a paragraph: a break comes first")
      << Rtf(row + "\\intbl outer\\itap2 a\\nestcell" + Props("\\cellx1000") + "\\pard\\intbl\\cell\\row")
      << "outer\r\na\r\n"
      << "2@7+1[7+1]";
  // A bare \nestrow, without the group that defines the row, still ends it. It also closes the
  // cell of b, which has no \nestcell.
  QTest::newRow("a row end outside the definition")
      << Rtf(row + nest + "a\\nestcell b\\nestrow\\pard\\intbl c\\cell\\row") << "a\tb\r\nc"
      << "2@0+3[0+1 2+1]";
  // \cell belongs to the outer table and closes the nested row that is still open. Here the outer
  // cell ends together with that row, so no break comes between b and the tab before z.
  QTest::newRow("a cell end before the nested row's end")
      << Rtf(row + nest + "a\\nestcell b\\cell\\pard\\intbl z\\cell\\row") << "a\tb\tz"
      << "2@0+3[0+1 2+1]";
  // Going back to a plain \pard\intbl ends the nested row as well: b is the outer cell's text, on
  // a line of its own.
  QTest::newRow("a paragraph of the outer cell before the nested row's end")
      << Rtf(row + nest + "a\\nestcell\\pard\\intbl b\\cell\\row") << "a\r\nb"
      << "2@0+1[0+1]";
  // Some writers put the row's last cells in the group: they show, as after it.
  QTest::newRow("text in its definition's group, before and after the row's end")
      << Rtf(row + nest + "a\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000 inside\\nestrow shown}\\nestcell" +
             Props("\\cellx1000") + "\\pard\\intbl\\cell\\row")
      << "a\tinside\r\nshown\r\n"
      << "2@0+8[0+1 2+6] 2@10+5[10+5]";
  // Without \itap no nested rows are recorded, yet \nestcell still gives a tab and \nestrow a
  // break, so the words stay apart.
  QTest::newRow("no depth given: read flat")
      << Rtf(row + "\\intbl a\\nestcell b\\nestcell{\\*\\nesttableprops\\trowd\\cellx1\\nestrow}c\\cell\\row")
      << "a\tb\r\nc"
      << "";
  // The end of the input closes both the open cell and its row, so b is kept as the second cell.
  QTest::newRow("a row at the document's end") << Rtf(row + nest + "a\\nestcell b") << "a\tb"
                                               << "2@0+3[0+1 2+1]";
}

void RtfNestedTablesTest::NestedRowsAreKeptInTheirCell() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, text);
  QFETCH(QString, rows);
  const TRichDocument doc = ParseRichText(rtf);
  QCOMPARE(doc.Text(), text);
  QCOMPARE(Describe(doc), rows);
  QCOMPARE(DocumentInvariants::Broken(doc), QString());
}

void RtfNestedTablesTest::ANestedRowHasItsOwnDefinition() {
  // The nested \trowd arrives between the outer row's \trowd and its \row. The two must be held
  // separately, or the nested edges 1500 and 3000 would replace the outer 5000 and 9000.
  const TRichDocument doc =
      ParseRichText(Rtf("\\trowd\\trgaph50\\cellx5000\\cellx9000\\pard\\intbl\\itap2 a\\nestcell b\\nestcell"
                        "{\\*\\nesttableprops\\trowd\\trleft-"
                        "30\\clbrdrb\\brdrs\\brdrw30\\brdrcf1\\clcbpat2\\cellx1500\\cellx3000\\nestrow}"
                        "\\pard\\intbl\\cell c\\cell\\row"));
  QCOMPARE(doc.NestedRows().size(), std::size_t(1));
  const TRowFormat& nested = doc.RowFormatAt(doc.NestedRows()[0].RowFormat);
  QCOMPARE(nested.Left, -30);
  QCOMPARE(nested.Cells.size(), std::size_t(2));
  QCOMPARE(nested.Cells[0].RightEdge, 1500);
  QCOMPARE(nested.Cells[1].RightEdge, 3000);
  QCOMPARE(nested.Cells[0].Bottom.Style, TBorderStyle::Single);
  QCOMPARE(nested.Cells[0].Bottom.Color, TColorRef(0xFF0000));
  QCOMPARE(nested.Cells[0].Shading, TColorRef(0x0000FF));
  // The outer row keeps the definition read before its cells.
  const TRowFormat& outer = doc.RowFormatAt(doc.Rows()[0].RowFormat);
  QCOMPARE(outer.Gap, 50);
  QCOMPARE(outer.Cells.size(), std::size_t(2));
  QCOMPARE(outer.Cells[1].RightEdge, 9000);
}

// Nesting past the bound is read flat into the deepest cell kept; its text stays.
void RtfNestedTablesTest::DepthIsBounded() {
  constexpr int kBound = static_cast<int>(TRichDocument::kMaxNestDepth);
  // The bound itself, one level past it, a few past it, and a depth far beyond it.
  for (const int depth : {kBound, kBound + 1, kBound + 5, 2000}) {
    const TRichDocument doc = ParseRichText(Deep(depth));
    QCOMPARE(DocumentInvariants::Broken(doc), QString());
    std::uint32_t deepest = 0;
    for (const TNestedRow& row : doc.NestedRows()) deepest = std::max(deepest, row.Depth);
    // The outer table counts as depth 1 and is not among the nested rows. Depths 2 to the bound
    // give one row each, hence one row fewer than the bound.
    QCOMPARE(deepest, std::uint32_t(kBound));
    QCOMPARE(doc.NestedRows().size(), std::size_t(kBound - 1));
    // Each level past the bound reads as a paragraph break in the deepest cell kept.
    const TNestedRow& deepestRow = doc.NestedRows().back();
    const TCell& cell = doc.NestedCells()[deepestRow.FirstCell];
    QCOMPARE(doc.Text().mid(cell.Start, cell.Length),
             u'x' + QStringLiteral("\r\n").repeated(std::max(0, depth - kBound)));
    // Every nested level leaves exactly one break, whether it was kept as a row or read flat. One
    // level past the bound, one break lies in the deepest cell and the others follow the kept
    // rows.
    QCOMPARE(doc.Text().count(QStringLiteral("\r\n")), depth - 1);
  }
}

void RtfNestedTablesTest::TruncatedAtEveryByteKeepsTheRules() {
  QFETCH(QByteArray, rtf);
  // Starts with empty input and stops one byte short of the whole document. The cuts fall inside
  // control words, hex escapes and open groups, and each prefix is parsed from the beginning.
  for (qsizetype cut = 0; cut < rtf.size(); ++cut) {
    const TRichDocument doc = ParseRichText(rtf.left(cut));
    const QString problem = DocumentInvariants::Broken(doc);
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("cut at byte %1: %2").arg(cut).arg(problem)));
  }
}

QTEST_APPLESS_MAIN(RtfNestedTablesTest)
#include "RtfNestedTablesTest.moc"
