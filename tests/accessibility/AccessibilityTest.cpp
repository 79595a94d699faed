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
  TDocumentBuilder doc;
  doc.AppendText(u"intro", 0);
  doc.EndParagraph(0);
  TRowFormat head = Fixtures::GridRow(3, 1500);
  head.Header = true;
  const std::uint32_t headFormat = doc.InternRowFormat(head);
  for (const char16_t* cell : {u"lemma", u"ipm", u"LL"}) {
    doc.AppendText(QStringView(cell), 0);
    doc.EndCell(0);
  }
  doc.EndRow(headFormat);
  const std::uint32_t bodyFormat = doc.InternRowFormat(Fixtures::GridRow(2, 1500));
  for (int i = 0; i < rows; ++i) {
    doc.AppendText(QStringLiteral("w%1").arg(i), 0);
    doc.EndCell(0);
    doc.AppendText(QStringLiteral("%1,5").arg(i), 0);
    doc.EndCell(0);
    doc.EndRow(bodyFormat);
  }
  doc.AppendText(u"outro", 0);
  doc.EndParagraph(0);
  Fixtures::AppendTable(doc, {{"x", "y", "z"}});
  return doc.Finish();
}

QList<QAccessibleInterface*> Tables(QAccessibleInterface* view) {
  QList<QAccessibleInterface*> tables;
  for (int i = 0; i < view->childCount(); ++i)
    if (QAccessibleInterface* child = view->child(i); child && child->role() == QAccessible::Table) tables << child;
  return tables;
}

QList<QPair<QAccessible::Event, QString>> gEvents;
void Record(QAccessibleEvent* event) {
  QAccessibleInterface* target = event->accessibleInterface();
  gEvents.append({event->type(), target ? target->text(QAccessible::Name) : QString()});
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TRichView> FView;

  TRichView& Show(TRichDocument doc) {
    FView = std::make_unique<TRichView>();
    InstallViewAccessibility(*FView);
    FView->resize(400, 300);
    FView->SetDocument(std::move(doc));
    FView->show();
    QApplication::processEvents();
    return *FView;
  }

  std::uint32_t Find(const QString& what) { return static_cast<std::uint32_t>(FView->Text().indexOf(what)); }

private slots:
  void cleanup() { FView.reset(); }

  void TablesAreHeardAsTables() {
    TRichView& view = Show(TwoTables(1000));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    const QList<QAccessibleInterface*> tables = Tables(accessible);
    QCOMPARE(tables.size(), 2);
    QAccessibleTableInterface* table = tables[0]->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 1001);
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(tables[0]->parent(), accessible);
    QCOMPARE(accessible->indexOfChild(tables[1]), accessible->childCount() - 1);
    QCOMPARE(tables[1]->tableInterface()->rowCount(), 1);

    // Cells deep in the table say what they hold, where they are, and their column's header.
    QAccessibleInterface* cell = table->cellAt(800, 1);
    QVERIFY(cell && cell->role() == QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("799,5"));
    QAccessibleTableCellInterface* place = cell->tableCellInterface();
    QVERIFY(place);
    QCOMPARE(place->rowIndex(), 800);
    QCOMPARE(place->columnIndex(), 1);
    QCOMPARE(place->table(), tables[0]);
    QCOMPARE(cell->parent(), tables[0]);
    QCOMPARE(tables[0]->indexOfChild(cell), 800 * 3 + 1);
    QCOMPARE(tables[0]->child(800 * 3 + 1), cell);
    const QList<QAccessibleInterface*> headers = place->columnHeaderCells();
    QCOMPARE(headers.size(), 1);
    QCOMPARE(headers[0]->text(QAccessible::Name), QStringLiteral("ipm"));
    QCOMPARE(table->columnDescription(2), QStringLiteral("LL"));
    // A row shorter than the widest has no cell past its own.
    QVERIFY(!table->cellAt(800, 2));
    QVERIFY(!table->cellAt(1001, 0));
  }

  void TheCellUnderTheCaretIsTheFocusedOne() {
    TRichView& view = Show(TwoTables(50));
    view.setFocus();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    QAccessibleTableInterface* table = Tables(accessible)[0]->tableInterface();
    QVERIFY(!accessible->focusChild() || accessible->focusChild()->role() != QAccessible::Cell);  // in "intro"
    QCOMPARE(table->selectedCellCount(), 0);
    const std::uint32_t at = Find(QStringLiteral("17,5")) + 1;
    view.Select(at, at);
    QAccessibleInterface* focused = accessible->focusChild();
    QVERIFY(focused);
    QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("17,5"));
    QCOMPARE(focused->tableCellInterface()->rowIndex(), 18);
    QVERIFY(focused->tableCellInterface()->isSelected());
    QCOMPARE(table->selectedCells(), QList<QAccessibleInterface*>{focused});
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(accessible->focusChild()->text(QAccessible::Name), QStringLiteral("18,5"));
    // Selecting across cells selects each cell it touches.
    view.Select(Find(QStringLiteral("w3\t")), Find(QStringLiteral("w4\t")) + 1);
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
    gEvents.clear();
    view.Select(Find(QStringLiteral("w2")), Find(QStringLiteral("w2")));
    view.Select(Find(QStringLiteral("w2")) + 1, Find(QStringLiteral("w2")) + 1);  // the same cell: nothing new
    view.Select(Find(QStringLiteral("2,5")), Find(QStringLiteral("2,5")));
    view.Select(0, 0);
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
    const QAccessible::Id id = QAccessible::uniqueId(cell);
    view.SetDocument(Fixtures::Paragraphs({"no tables here"}));
    QCOMPARE(Tables(accessible).size(), 0);
    QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
    view.SetDocument(TwoTables(2));
    QCOMPARE(Tables(accessible)[0]->tableInterface()->cellAt(2, 0)->text(QAccessible::Name), QStringLiteral("w1"));
  }
};

TOM3_TEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
