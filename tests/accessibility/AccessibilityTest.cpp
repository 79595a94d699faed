// What a screen reader hears of the view's tables: rows, columns, header cells and
// the cell under the caret, through Qt's accessibility interfaces.
#include "accessibility/TViewAccessibility.h"
#include "richtext/TDocumentFixtures.h"
#include "richtext/TRichView.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

namespace {

// "intro", a table of a header row "lemma" | "ipm" | "LL" and rows "w<i>" | "<i>,5",
// "outro", then a second table of one row "x" | "y" | "z".
TRichDocument TwoTables(int rows) {
  // Takes the number of body rows; the header row and the second table come on top of it. Cells
  // and rows are closed explicitly: each text is followed by EndCell, and EndRow then gives the
  // row its format.
  TDocumentBuilder doc;
  doc.AppendText(u"intro", 0);
  doc.EndParagraph(0);
  // The header has three cells and each body row two, so the first table is ragged: it has three
  // columns, yet cellAt(800, 2) finds nothing.
  TRowFormat head = Fixtures::GridRow(3, 1500);
  head.Header = true;
  // Rows name their format by the number returned here, so the Header flag has to be set before
  // this call.
  const std::uint32_t headFormat = doc.InternRowFormat(head);
  for (const char16_t* cell : {u"lemma", u"ipm", u"LL"}) {
    doc.AppendText(QStringView(cell), 0);
    doc.EndCell(0);
  }
  doc.EndRow(headFormat);
  // One format serves the whole body, so it is interned once, before the loop.
  const std::uint32_t bodyFormat = doc.InternRowFormat(Fixtures::GridRow(2, 1500));
  for (int i = 0; i < rows; ++i) {
    doc.AppendText(QStringLiteral("w%1").arg(i), 0);
    doc.EndCell(0);
    doc.AppendText(QStringLiteral("%1,5").arg(i), 0);
    doc.EndCell(0);
    doc.EndRow(bodyFormat);
  }
  // Ends the first table and also serves as the title of the second, which stands right below it.
  doc.AppendText(u"outro", 0);
  doc.EndParagraph(0);
  Fixtures::AppendTable(doc, {{"x", "y", "z"}});
  return doc.Finish();
}

// "plain ", a bold 14-point Arial "heavy", a run italic, underlined and red, the
// paragraph right-aligned; then a table of one merged row: a cell "wide" over two
// columns, "tall" over the row below it, "z".
TRichDocument Looks() {
  TDocumentBuilder doc;
  // The font goes in first, because the character format refers to it by the index AddFont
  // returns.
  TFontInfo arialFont;
  arialFont.Name = QStringLiteral("Arial");
  const std::uint16_t arial = doc.AddFont(arialFont);
  TCharFormat bold;
  bold.Font = arial;
  // Counted in half-points: 28 is the 14pt that RunsTellTheirLooks expects to read back.
  bold.SizeHalfPoints = 28;
  bold.Bold = true;
  TCharFormat marked;
  marked.Italic = true;
  marked.Underline = TUnderline::Single;
  // Red sits in the high byte, so this reads back as rgb(255,0,0).
  marked.Color = 0xFF0000;
  TParaFormat right;
  right.Align = TAlign::Right;
  doc.AppendText(u"plain ", 0);
  doc.AppendText(u"heavy", doc.InternCharFormat(bold));
  doc.AppendText(u" marked", doc.InternCharFormat(marked));
  // The alignment comes with the paragraph's end and holds for all three runs above, whatever
  // their own formats.
  doc.EndParagraph(doc.InternParaFormat(right));
  TRowFormat merged = Fixtures::GridRow(4, 1000);
  // A merge across is told within one row: First on the cell that stays, Continue on the one it
  // swallows.
  merged.Cells[0].HorzMerge = TMerge::First;
  merged.Cells[1].HorzMerge = TMerge::Continue;
  // A merge down is told over two rows: First here, Continue at the same index in the row below.
  merged.Cells[2].VertMerge = TMerge::First;
  TRowFormat below = Fixtures::GridRow(4, 1000);
  below.Cells[2].VertMerge = TMerge::Continue;
  // A swallowed cell still has its place in the row, as empty text with its own EndCell. Leaving
  // it out would shift "tall" from index 2 to 1, away from its merge flag.
  for (const char16_t* cell : {u"wide", u"", u"tall", u"z"}) {
    doc.AppendText(QStringView(cell), 0);
    doc.EndCell(0);
  }
  doc.EndRow(doc.InternRowFormat(merged));
  for (const char16_t* cell : {u"a", u"b", u"", u"c"}) {
    doc.AppendText(QStringView(cell), 0);
    doc.EndCell(0);
  }
  doc.EndRow(doc.InternRowFormat(below));
  return doc.Finish();
}

// The "name:value" pairs of an attribute list.
QMap<QString, QString> Pairs(const QString& attributes) {
  // Splits each part at its first colon, so a value may hold more of them. Empty parts are
  // dropped, a part without a colon maps to itself, and of two equal names the later wins.
  QMap<QString, QString> pairs;
  for (const QString& pair : attributes.split(u';', Qt::SkipEmptyParts)) {
    const qsizetype colon = pair.indexOf(u':');
    pairs.insert(pair.left(colon), pair.mid(colon + 1));
  }
  return pairs;
}

// The view's direct children that are tables, in child order. The pointers are borrowed, and a new
// document makes them stale, so ask again after each SetDocument.
QList<QAccessibleInterface*> Tables(QAccessibleInterface* view) {
  QList<QAccessibleInterface*> tables;
  for (int i = 0; i < view->childCount(); ++i)
    if (QAccessibleInterface* child = view->child(i); child && child->role() == QAccessible::Table) tables << child;
  return tables;
}

// Global because Qt's update handler is a plain function pointer and can carry no state of its
// own.
QList<QPair<QAccessible::Event, QString>> gEvents;
void Record(QAccessibleEvent* event) {
  QAccessibleInterface* target = event->accessibleInterface();
  // The name is copied while the event is being delivered, so the list holds no pointer to an
  // interface that may be gone later. An event without an interface is kept with an empty name.
  gEvents.append({event->type(), target ? target->text(QAccessible::Name) : QString()});
}

}  // namespace

// Each test builds a view with Show, asks Qt for its accessible interface as a screen reader
// would, and walks from there to tables and cells. The view is the only state the tests share
// through the class, and it lives for one test run.
class AccessibilityTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TRichView> FView;

  // Replaces the view of any earlier call. The accessibility support is installed before the
  // document is set and before anything asks for an interface. The reference returned is good
  // until the next Show or cleanup.
  TRichView& Show(TRichDocument doc) {
    FView = std::make_unique<TRichView>();
    InstallViewAccessibility(*FView);
    // Far too small for a thousand rows, so the tests also reach cells that are not on screen.
    FView->resize(400, 300);
    FView->SetDocument(std::move(doc));
    FView->show();
    // Lets the events that showing the window has queued run before a test looks at it.
    QApplication::processEvents();
    return *FView;
  }

  // The offset of the first match in the view's text. Text that is not there turns -1 into
  // 4294967295, so callers must ask only for what the document holds.
  std::uint32_t Find(const QString& what) { return static_cast<std::uint32_t>(FView->Text().indexOf(what)); }

private slots:
  // Qt Test calls this after every test function and every data row, also when a comparison has
  // failed and returned early, so no view leaks into the next run.
  void cleanup() { FView.reset(); }

  void TablesAreHeardAsTables() {
    TRichView& view = Show(TwoTables(1000));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    const QList<QAccessibleInterface*> tables = Tables(accessible);
    QCOMPARE(tables.size(), 2);
    QAccessibleTableInterface* table = tables[0]->tableInterface();
    QVERIFY(table);
    // The thousand body rows and the header row.
    QCOMPARE(table->rowCount(), 1001);
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(tables[0]->parent(), accessible);
    // The second table is the last child, so the paragraph "outro" before it does not follow it in
    // the child order.
    QCOMPARE(accessible->indexOfChild(tables[1]), accessible->childCount() - 1);
    QCOMPARE(tables[1]->tableInterface()->rowCount(), 1);

    // Cells deep in the table say what they hold, where they are, and their column's header.
    QAccessibleInterface* cell = table->cellAt(800, 1);
    QVERIFY(cell && cell->role() == QAccessible::Cell);
    // The header takes row 0, so body row i is table row i + 1: row 800 holds "w799" and "799,5".
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("799,5"));
    QAccessibleTableCellInterface* place = cell->tableCellInterface();
    QVERIFY(place);
    QCOMPARE(place->rowIndex(), 800);
    QCOMPARE(place->columnIndex(), 1);
    QCOMPARE(place->table(), tables[0]);
    QCOMPARE(cell->parent(), tables[0]);
    // Children are numbered row by row at the table's full width of three, although a body row has
    // only two cells: 800 * 3 + 1 = 2401. The next check goes the other way, from the number to
    // the same cell.
    QCOMPARE(tables[0]->indexOfChild(cell), 800 * 3 + 1);
    QCOMPARE(tables[0]->child(800 * 3 + 1), cell);
    const QList<QAccessibleInterface*> headers = place->columnHeaderCells();
    QCOMPARE(headers.size(), 1);
    QCOMPARE(headers[0]->text(QAccessible::Name), QStringLiteral("ipm"));
    QCOMPARE(table->columnDescription(2), QStringLiteral("LL"));
    // A row shorter than the widest has no cell past its own.
    QVERIFY(!table->cellAt(800, 2));
    // Rows run from 0 to 1000, so 1001 is the first one past the end.
    QVERIFY(!table->cellAt(1001, 0));
  }

  // A table is named by the paragraph above it; one with none above by its place.
  void TablesAreNamedByTheirTitles() {
    TRichView& view = Show(TwoTables(3));
    const QList<QAccessibleInterface*> tables = Tables(QAccessible::queryAccessibleInterface(&view));
    QCOMPARE(tables[0]->text(QAccessible::Name), QStringLiteral("intro"));
    QCOMPARE(tables[1]->text(QAccessible::Name), QStringLiteral("outro"));
    // Rows by columns, the header counted: three body rows and one header row make 4.
    QCOMPARE(tables[0]->text(QAccessible::Description), QStringLiteral("4 × 3"));
    TDocumentBuilder first;
    Fixtures::AppendTable(first, {{"x", "y"}});
    view.SetDocument(first.Finish());
    // The tables are fetched anew, since those in the list above belong to the document just
    // replaced. The number in the name counts from 1.
    QCOMPARE(Tables(QAccessible::queryAccessibleInterface(&view))[0]->text(QAccessible::Name),
             QStringLiteral("Таблица 1"));
  }

  // A header row's cells are column headers, and are their column's header cells
  // themselves: a table is asked for a column's header through its first row's cell.
  void HeaderRowsHeadTheirColumns() {
    TRichView& view = Show(TwoTables(3));
    QAccessibleTableInterface* table = Tables(QAccessible::queryAccessibleInterface(&view))[0]->tableInterface();
    QAccessibleInterface* head = table->cellAt(0, 1);
    QCOMPARE(head->role(), QAccessible::ColumnHeader);
    QCOMPARE(table->cellAt(2, 1)->role(), QAccessible::Cell);
    // Compares pointers, not texts: the table has to hand out the same interface for a cell each
    // time it is asked, or these two checks fail.
    QCOMPARE(head->tableCellInterface()->columnHeaderCells(), QList<QAccessibleInterface*>{head});
    QCOMPARE(table->cellAt(3, 1)->tableCellInterface()->columnHeaderCells(), QList<QAccessibleInterface*>{head});
    QVERIFY(table->cellAt(3, 0)->tableCellInterface()->rowHeaderCells().isEmpty());
  }

  // The first two columns say which cell to ask for, the last two how many rows and columns it
  // should cover.
  void MergedCellsSpan_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::newRow("merged across") << 0 << 0 << 1 << 2;
    QTest::newRow("merged down") << 0 << 2 << 2 << 1;
    QTest::newRow("a plain cell") << 0 << 3 << 1 << 1;
    // The place under "tall" can still be asked for; it is a cell of its own that spans one row
    // and one column, not part of the span above.
    QTest::newRow("a cell merged into another") << 1 << 2 << 1 << 1;
  }
  void MergedCellsSpan() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, rows);
    QFETCH(int, columns);
    TRichView& view = Show(Looks());
    QAccessibleTableInterface* table = Tables(QAccessible::queryAccessibleInterface(&view))[0]->tableInterface();
    QAccessibleTableCellInterface* cell = table->cellAt(row, column)->tableCellInterface();
    QCOMPARE(cell->rowExtent(), rows);
    QCOMPARE(cell->columnExtent(), columns);
  }

  // Each run's looks and its paragraph's alignment, over the run within its paragraph.
  void RunsTellTheirLooks_data() {
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("expected");  // pairs that must be among the attributes
    // "eav" lies inside "heavy", so the offset asked about is in the middle of the run and the
    // start has to be found backwards from it.
    QTest::newRow("bold") << "eav"
                          << "heavy"
                          << "font-family:Arial;font-size:14pt;font-weight:700;font-style:normal;text-align:right";
    QTest::newRow("italic, underlined, red")
        << "mark"
        << " marked"
        << "font-weight:400;font-style:italic;text-underline-style:solid;text-underline-type:single;"
           "color:rgb(255,0,0)";
    // This run sets no colour, so the answer comes from the view's palette, which the test makes
    // black.
    QTest::newRow("the window's font and colour") << "lain"
                                                  << "plain "
                                                  << "font-weight:400;text-underline-style:none;color:rgb(0,0,0)";
    // A cell's paragraph has its own alignment: the right alignment of the paragraph above the
    // table must not reach it.
    QTest::newRow("a cell's paragraph") << "tall"
                                        << "tall"
                                        << "text-align:left";
  }
  void RunsTellTheirLooks() {
    QFETCH(QString, at);
    QFETCH(QString, run);
    QFETCH(QString, expected);
    TRichView& view = Show(Looks());
    // Pins the text colour, so that the expected rgb(0,0,0) does not hang on the desktop's theme.
    QPalette palette = view.palette();
    palette.setColor(QPalette::Text, Qt::black);
    view.setPalette(palette);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    int start = -1, end = -1;
    const QMap<QString, QString> pairs = Pairs(text->attributes(static_cast<int>(Find(at)), &start, &end));
    // The start is the run's first character and the end is one past its last, both as offsets
    // into the whole text.
    QCOMPARE(view.Text().mid(start, end - start), run);
    const QMap<QString, QString> wanted = Pairs(expected);
    // The name is joined to both sides so that a failure shows which attribute differs; one that
    // is missing reads as "name:" with nothing after it. Attributes beyond the wanted ones are let
    // pass.
    for (auto it = wanted.begin(); it != wanted.end(); ++it)
      QCOMPARE(it.key() + u':' + pairs.value(it.key()), it.key() + u':' + it.value());
    if (!pairs.contains(QStringLiteral("font-family"))) QFAIL("no font-family");
  }

  void TheCellUnderTheCaretIsTheFocusedOne() {
    TRichView& view = Show(TwoTables(50));
    view.setFocus();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    QAccessibleTableInterface* table = Tables(accessible)[0]->tableInterface();
    QVERIFY(!accessible->focusChild() || accessible->focusChild()->role() != QAccessible::Cell);  // in "intro"
    QCOMPARE(table->selectedCellCount(), 0);
    // One character into the cell, so the caret is within its text and not at its edge.
    const std::uint32_t at = Find(QStringLiteral("17,5")) + 1;
    view.Select(at, at);
    QAccessibleInterface* focused = accessible->focusChild();
    QVERIFY(focused);
    QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("17,5"));
    QCOMPARE(focused->tableCellInterface()->rowIndex(), 18);
    // With nothing selected, the cell that holds the caret counts as the selected one.
    QVERIFY(focused->tableCellInterface()->isSelected());
    QCOMPARE(table->selectedCells(), QList<QAccessibleInterface*>{focused});
    // Down keeps the column and goes to the next row, from "17,5" to "18,5".
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(accessible->focusChild()->text(QAccessible::Name), QStringLiteral("18,5"));
    // Selecting across cells selects each cell it touches.
    view.Select(Find(QStringLiteral("w3\t")), Find(QStringLiteral("w4\t")) + 1);
    // The selection runs from the start of "w3" (row 4, column 0) to one character into "w4" (row
    // 5, column 0). It passes over "3,5" on the way and stops before "4,5".
    QVERIFY(table->cellAt(4, 1)->tableCellInterface()->isSelected());
    QVERIFY(table->cellAt(5, 0)->tableCellInterface()->isSelected());
    QVERIFY(!table->cellAt(5, 1)->tableCellInterface()->isSelected());
  }

  void MovingIntoACellIsTold() {
    TRichView& view = Show(TwoTables(5));
    // Only a platform with an accessibility bridge (a desktop with AT-SPI) passes events on.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
        !QTest::qWaitFor([] { return QAccessible::isActive(); }, 2000))
      QSKIP("no accessibility bridge is listening on this platform");
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(Record);
    // The list outlives a test run, so it is emptied before the moves that are counted.
    gEvents.clear();
    view.Select(Find(QStringLiteral("w2")), Find(QStringLiteral("w2")));
    view.Select(Find(QStringLiteral("w2")) + 1, Find(QStringLiteral("w2")) + 1);  // the same cell: nothing new
    view.Select(Find(QStringLiteral("2,5")), Find(QStringLiteral("2,5")));
    // Back in "intro", outside any table: this move must add no focus event, which is why the list
    // below ends with "2,5".
    view.Select(0, 0);
    // Put back before the comparison, since a failing QCOMPARE returns at once and would leave
    // Record installed.
    QAccessible::installUpdateHandler(previous);
    QList<QString> focused;
    for (const auto& [type, name] : gEvents)
      if (type == QAccessible::Focus) focused << name;
    QCOMPARE(focused, (QList<QString>{QStringLiteral("w2"), QStringLiteral("2,5")}));
  }

  void ANewDocumentDropsTheOldTables() {
    TRichView& view = Show(TwoTables(5));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    QAccessibleInterface* cell = Tables(accessible)[0]->tableInterface()->cellAt(3, 0);
    // The id is kept because the pointer may not be used once the document is replaced; looking
    // the id up then gives null.
    const QAccessible::Id id = QAccessible::uniqueId(cell);
    view.SetDocument(Fixtures::Paragraphs({"no tables here"}));
    // The view's own interface outlives the change of document; only the tables below it go.
    QCOMPARE(Tables(accessible).size(), 0);
    QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
    view.SetDocument(TwoTables(2));
    QCOMPARE(Tables(accessible)[0]->tableInterface()->cellAt(2, 0)->text(QAccessible::Name), QStringLiteral("w1"));
  }
};

TOM3_TEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
