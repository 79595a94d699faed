/*
 * Checks the window before and right after Button1 is used; no chapter files are written, since no
 * test here opens a chapter. init() makes a new window for each test, which then looks at the
 * filled tree, the start screen or the contents screen. VerifyContentsScreen() holds the
 * conditions that the mouse and the keyboard way to the contents share. The title test guards what
 * the opening of chapters relies on: the text of a tree line has to equal its catalogue title.
 */
#include "ContentsClicks.h"
#include "content/ContentsTree.h"
#include "support/TBoxWatcher.h"
#include "support/TFormFixture.h"
#include "support/TestMain.h"

#include <QScrollBar>

// The start screen and the move to the contents.
class TContentsScreenTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void TreeHoldsTheContents();
  void TreeLinesEqualTheirTitles();
  void StartScreenShowsOnlyTheButton();
  void Button1OpensTheContents();
  void Button1IsOutOfReachAfterwards();
  void FocusedButton1AnswersKeys_data();
  void FocusedButton1AnswersKeys();

private:
  std::unique_ptr<TFormFixture> FForm;
};

namespace {

// Holds just after Button1 and before any click in the tree, because such a click shows Button2
// and can select a line.
void VerifyContentsScreen() {
  QCOMPARE(Form1->Caption(), QStringLiteral("ОГЛАВЛЕНИЕ"));
  QVERIFY(Form1->TreeView1->Visible());
  // The tree fills the whole surface, which is how it comes to cover Button1.
  QCOMPARE(Form1->TreeView1->Widget()->geometry(), Form1->Surface()->rect());
  QVERIFY(!Form1->Button1->Enabled());
  QVERIFY(!Form1->RichEdit1->Visible());
  QVERIFY(!Form1->Button2->Visible());
  QVERIFY(!Form1->Button4->Visible());
  QVERIFY(!Form1->Edit2->Visible());
  QVERIFY(Form1->RichEdit1->Text().isEmpty());
  // Fully expanded, scrolled to the top, nothing selected.
  QVERIFY(ContentsItem(-1)->isExpanded());
  QCOMPARE(TreeWidget()->verticalScrollBar()->value(), 0);
  QCOMPARE(TreeWidget()->itemAt(QPoint(20, 2)), ContentsItem(-1));
  QVERIFY(TreeWidget()->selectedItems().isEmpty());
  QVERIFY(!Form1->TreeView1->SelectedText().has_value());
  // Every chapter line and then the empty root line are in view below the root line.
  const QRect viewport = TreeWidget()->viewport()->rect();
  // The upper bound is included on purpose: kChapterCount itself stands for the empty root line
  // after the chapters.
  for (int line = 0; line <= kChapterCount; ++line) {
    QVERIFY(viewport.contains(TreeWidget()->visualItemRect(ContentsItem(line))));
  }
}

}  // namespace

void TContentsScreenTest::init() {
  FForm = std::make_unique<TFormFixture>();
  QVERIFY(FForm->Exposed());
}

void TContentsScreenTest::cleanup() { FForm.reset(); }

void TContentsScreenTest::TreeHoldsTheContents() {
  const std::vector<TContentsLine>& contents = ContentsTree();
  // The counts are compared before the loops, so a surplus line is noticed and a missing one ends
  // the test before its null item is used.
  QCOMPARE(TreeWidget()->topLevelItemCount(), int(contents.size()));
  for (size_t root = 0; root < contents.size(); ++root) {
    QTreeWidgetItem* item = TreeWidget()->topLevelItem(int(root));
    QCOMPARE(item->text(0), contents[root].Text);
    QCOMPARE(item->childCount(), int(contents[root].Children.size()));
    for (size_t child = 0; child < contents[root].Children.size(); ++child) {
      QCOMPARE(item->child(int(child))->text(0).toUtf8(), contents[root].Children[child].Text.toUtf8());
      QCOMPARE(item->child(int(child))->childCount(), 0);
    }
    QVERIFY(item->icon(0).isNull());
  }
  // Fixed texts besides the table: if ContentsTree() itself changed, the tree would still agree
  // with it and the loops would pass.
  QCOMPARE(TreeWidget()->topLevelItem(0)->text(0), QStringLiteral("Большие таблицы"));
  QCOMPARE(TreeWidget()->topLevelItem(1)->text(0), QString());
}

void TContentsScreenTest::TreeLinesEqualTheirTitles() {
  // What the tree gives back for a selected line is what the lookup compares; it
  // must equal its title exactly under any locale this test runs in.
  for (int i = 0; i < kChapterCount; ++i) {
    // Selects the line without a mouse click, so SelectedText() can be read for one line after
    // another without chapter files.
    TreeWidget()->setCurrentItem(ContentsItem(i));
    const std::optional<QString> text = Form1->TreeView1->SelectedText();
    QVERIFY(text.has_value());
    // The number shown on failure counts from one: index 0 is reported as 1.
    QVERIFY2(*text == ChapterCatalogue()[size_t(i)].Title, qPrintable(QString::number(i + 1)));
  }
}

void TContentsScreenTest::StartScreenShowsOnlyTheButton() {
  QCOMPARE(Form1->Caption(), QStringLiteral("Том 3"));
  QVERIFY(Form1->Label2->Visible());
  QVERIFY(Form1->Button1->Visible());
  QVERIFY(Form1->Button1->Enabled());
  // The casts give the list elements one common type, without which the loop could not deduce its
  // initializer list.
  for (TControl* hidden : {static_cast<TControl*>(Form1->TreeView1), static_cast<TControl*>(Form1->RichEdit1),
                           static_cast<TControl*>(Form1->Button2), static_cast<TControl*>(Form1->Button4),
                           static_cast<TControl*>(Form1->Edit2)}) {
    QVERIFY(!hidden->Visible());
  }
}

void TContentsScreenTest::Button1OpensTheContents() {
  TBoxWatcher boxes;
  ClickButton(Form1->Button1);
  VerifyContentsScreen();
  QVERIFY(boxes.Seen().isEmpty());
}

void TContentsScreenTest::Button1IsOutOfReachAfterwards() {
  ClickButton(Form1->Button1);
  Form1->TreeView1->SetFocus();
  // Focus may arrive through the event loop, so the test waits for it; otherwise the first Tab
  // could go to another widget.
  QTRY_VERIFY(Form1->TreeView1->Focused());
  // Twelve presses move the focus on from the tree step by step. Button1 is disabled by now, so
  // the Tab order has to pass it by.
  for (int i = 0; i < 12; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != Form1->Button1->Widget());
  }
  // A click on its place lands on the tree, above it.
  const QPoint center = Form1->Button1->Widget()->geometry().center();
  // childAt() returns the viewport inside the tree widget, hence the comparison with its parent.
  QCOMPARE(Form1->Surface()->childAt(center)->parentWidget(), Form1->TreeView1->Widget());
}

void TContentsScreenTest::FocusedButton1AnswersKeys_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("Enter") << int(Qt::Key_Return);
  QTest::newRow("Space") << int(Qt::Key_Space);
}

void TContentsScreenTest::FocusedButton1AnswersKeys() {
  QFETCH(int, key);
  // No click or SetFocus() comes before this: the start screen has to give Button1 the focus by
  // itself.
  QTRY_VERIFY(Form1->Button1->Focused());
  QTest::keyClick(Form1->Button1->Widget(), Qt::Key(key));
  // A key press clicks through the button's short press animation.
  QTRY_COMPARE(Form1->Caption(), QStringLiteral("ОГЛАВЛЕНИЕ"));
  VerifyContentsScreen();
}

TOM3_TEST_MAIN(TContentsScreenTest)
#include "ContentsScreenTest.moc"
