/*
 * Operates a TTreeView as a user would, through mouse and key events sent to the QTreeWidget
 * inside it. Before each test or data row init() builds a form with a button and a tree of two
 * root lines, the first with three children, and installs a click handler. That handler counts
 * clicks in FClicks and stores the text selected at that moment in FSelectedAtClick, and most
 * tests judge the control by these two. The point helpers compute positions from the current
 * layout, so they have to be called after any change to the tree.
 */
#include "controls/TTreeView.h"
#include "controls/TApplication.h"
#include "controls/TButton.h"
#include "controls/TForm.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <optional>

// The contents tree as the reader handles it: clicks, keys, expand buttons, editing.
class TTreeViewTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void ClickFiresOncePerLeftClick_data();
  void ClickFiresOncePerLeftClick();
  void ClickSeesTheSelectionThePressMade();
  void KeyboardMovesDoNotClick();
  void SelectedTextIsNothingWithoutSelection();
  void LinesStayInTheOrderAdded();
  void SelectionIsHiddenWithoutFocus();
  void CutOffLineShowsItsTextAsToolTip();
  void LineTextCanBeEditedInPlace();
  void ClickOnTheSelectedLineNeverEdits_data();
  void ClickOnTheSelectedLineNeverEdits();
  void EnterClicksTheLineWithTheFocus_data();
  void EnterClicksTheLineWithTheFocus();
  void FocusReturnsToTheSelectedLine();

private:
  // An unchecked cast: these tests depend on the control's widget being a QTreeWidget.
  QTreeWidget* Tree() const { return static_cast<QTreeWidget*>(FTree->Widget()); }
  QWidget* Viewport() const { return Tree()->viewport(); }
  QPoint LinePoint(int root, int child = -1) const;
  QPoint ExpandButtonPoint(int root) const;
  QPoint EmptySpacePoint() const;

  std::unique_ptr<TForm> FForm;
  // A second control for the focus to go to when a test takes it away from the tree.
  TButton* FOther = nullptr;
  TTreeView* FTree = nullptr;
  int FClicks = 0;
  // Empty until the first click, and also when a click found no selection. An empty string inside
  // it means that the line without text was selected.
  std::optional<QString> FSelectedAtClick;
};

namespace {

// 300 characters, far too wide for the tree's 400 pixels, so this line is cut off.
const QString kLongLine = QStringLiteral("Long ").repeated(60);

}  // namespace

void TTreeViewTest::init() {
  FForm = std::make_unique<TForm>();
  FForm->SetClientSize(400, 300);
  FOther = new TButton(FForm.get());
  FOther->SetBounds(0, 0, 10, 10);
  FTree = new TTreeView(FForm.get());
  FTree->SetBounds(0, 20, 400, 280);
  TTreeNode* root = FTree->AddLine(nullptr, QStringLiteral("Root"));
  FTree->AddLine(root, QStringLiteral("First"));
  FTree->AddLine(root, QStringLiteral("Second"));
  FTree->AddLine(root, kLongLine);
  FTree->AddLine(nullptr, QString());
  // The children must be visible, because LinePoint() reads their rectangles from the layout.
  FTree->FullExpand();
  FClicks = 0;
  FSelectedAtClick.reset();
  FTree->SetOnClick([this](TObject*) {
    ++FClicks;
    // Read inside the handler, which shows whether the selection had already changed when the
    // click was reported.
    FSelectedAtClick = FTree->SelectedText();
  });
  FForm->Widget()->show();
  // The tests send events to positions on screen, so the window has to be laid out and exposed
  // first.
  QVERIFY(QTest::qWaitForWindowExposed(FForm->Widget()));
}

void TTreeViewTest::cleanup() {
  // The controls are owned by the form's widgets; the wrappers go with the test.
  delete FTree;
  delete FOther;
  FForm.reset();
}

// A point inside the text of a line, 12 pixels from its left edge. Without a child index it is the
// root line itself.
QPoint TTreeViewTest::LinePoint(int root, int child) const {
  QTreeWidgetItem* item = Tree()->topLevelItem(root);
  if (child >= 0) item = item->child(child);
  const QRect rect = Tree()->visualItemRect(item);
  return QPoint(rect.left() + 12, rect.center().y());
}

QPoint TTreeViewTest::ExpandButtonPoint(int root) const {
  const QRect rect = Tree()->visualItemRect(Tree()->topLevelItem(root));
  // The expand button sits in the indentation to the left of the text, so half an indentation back
  // from the line's edge hits its middle.
  return QPoint(rect.left() - Tree()->indentation() / 2, rect.center().y());
}

// Five pixels above the bottom edge, below the five short lines of the expanded tree.
QPoint TTreeViewTest::EmptySpacePoint() const { return QPoint(20, Viewport()->height() - 5); }

void TTreeViewTest::ClickFiresOncePerLeftClick_data() {
  QTest::addColumn<QString>("where");
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("clicks");
  QTest::newRow("on a line") << "line"
                             << "click" << 1;
  QTest::newRow("on empty space") << "empty"
                                  << "click" << 0;
  QTest::newRow("on an expand button") << "button"
                                       << "click" << 1;
  QTest::newRow("double click on a line") << "line"
                                          << "double" << 1;
  QTest::newRow("double click on empty space") << "empty"
                                               << "double" << 0;
  // The place of the press decides: started on empty space there is no click, even if the button
  // comes up on a line. The next row is the reverse and does count.
  QTest::newRow("pressed on empty space, released on a line") << "empty"
                                                              << "onto line" << 0;
  QTest::newRow("pressed on a line, released on empty space") << "line"
                                                              << "onto empty" << 1;
  QTest::newRow("right button") << "line"
                                << "right" << 0;
  // The release has to fall inside the tree. Here it comes 30 pixels beyond the right edge, and
  // the click is dropped.
  QTest::newRow("released outside the tree") << "line"
                                             << "leave" << 0;
  QTest::newRow("press only") << "line"
                              << "press" << 0;
}

void TTreeViewTest::ClickFiresOncePerLeftClick() {
  QFETCH(QString, where);
  QFETCH(QString, how);
  QFETCH(int, clicks);
  const QPoint at = where == QLatin1String("line")    ? LinePoint(0, 1)
                    : where == QLatin1String("empty") ? EmptySpacePoint()
                                                      : ExpandButtonPoint(0);
  // Guards the helper: if the lines ever filled the tree, the cases on empty space would test a
  // line instead.
  QVERIFY(!Tree()->itemAt(EmptySpacePoint()));
  const bool expandedBefore = Tree()->topLevelItem(0)->isExpanded();
  if (how == QLatin1String("right")) {
    QTest::mousePress(Viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(Viewport(), Qt::RightButton, {}, at);
  } else if (how == QLatin1String("leave")) {
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(Viewport()->width() + 30, at.y()));
  } else if (how == QLatin1String("press")) {
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, at);
  } else if (how.startsWith(QLatin1String("onto"))) {
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {},
                        how == QLatin1String("onto line") ? LinePoint(0, 1) : EmptySpacePoint());
  } else {
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, at);
    if (how == QLatin1String("double")) {
      // What the window system delivers for a double click.
      QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, at);
      QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, at);
    }
  }
  QCOMPARE(FClicks, clicks);
  // The click on the button must be reported without taking away its own work of opening or
  // closing the line.
  if (where == QLatin1String("button")) QCOMPARE(Tree()->topLevelItem(0)->isExpanded(), !expandedBefore);
}

void TTreeViewTest::ClickSeesTheSelectionThePressMade() {
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, LinePoint(0, 0));
  QCOMPARE(FSelectedAtClick, std::optional<QString>(QStringLiteral("First")));
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, LinePoint(0, 1));
  QCOMPARE(FSelectedAtClick, std::optional<QString>(QStringLiteral("Second")));
  // Empty space is no click; it and the expand button leave the selection where it was.
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, EmptySpacePoint());
  QCOMPARE(FClicks, 2);
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, ExpandButtonPoint(0));
  QCOMPARE(FSelectedAtClick, std::optional<QString>(QStringLiteral("Second")));
  QCOMPARE(FClicks, 3);
  // The empty root line is a line like any other.
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, LinePoint(1));
  QCOMPARE(FSelectedAtClick, std::optional<QString>(QString()));
}

void TTreeViewTest::KeyboardMovesDoNotClick() {
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, LinePoint(0, 0));
  QCOMPARE(FClicks, 1);
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Right}) {
    QTest::keyClick(Tree(), key);
  }
  QTest::keyClick(Tree(), Qt::Key_Down);
  // Still the one click of the mouse above: moving the selection with keys is not reported.
  QCOMPARE(FClicks, 1);
  QVERIFY(FTree->SelectedText().has_value());
}

void TTreeViewTest::SelectedTextIsNothingWithoutSelection() {
  QVERIFY(!FTree->SelectedText().has_value());
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, EmptySpacePoint());
  QVERIFY(!FTree->SelectedText().has_value());
  // Enter in a tree without a current line clicks on no line.
  Tree()->setCurrentItem(nullptr);
  FTree->SetFocus();
  QTRY_VERIFY(Tree()->hasFocus());
  // Cleared a second time because Qt can make a line current when an empty-handed tree receives
  // the focus, and Enter would then act on that line.
  Tree()->setCurrentItem(nullptr);
  QTest::keyClick(Tree(), Qt::Key_Return);
  // Enter is still reported as one click, but with nothing selected.
  QCOMPARE(FClicks, 1);
  QVERIFY(!FSelectedAtClick.has_value());
}

void TTreeViewTest::LinesStayInTheOrderAdded() {
  QCOMPARE(Tree()->topLevelItemCount(), 2);
  QTreeWidgetItem* root = Tree()->topLevelItem(0);
  QCOMPARE(root->childCount(), 3);
  QCOMPARE(root->child(0)->text(0), QStringLiteral("First"));
  QCOMPARE(root->child(1)->text(0), QStringLiteral("Second"));
  QCOMPARE(Tree()->topLevelItem(1)->text(0), QString());
  QVERIFY(FTree->RootLine(1));
  // An index past the last root line gives null.
  QVERIFY(!FTree->RootLine(2));
  QVERIFY(!Tree()->isSortingEnabled());
}

void TTreeViewTest::SelectionIsHiddenWithoutFocus() {
  QApplication::setActiveWindow(FForm->Widget());
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, LinePoint(0, 0));
  FTree->SetFocus();
  QTRY_VERIFY(Tree()->hasFocus());
  const QRect row = Tree()->visualItemRect(Tree()->topLevelItem(0)->child(0));
  // Taken from the palette, so the test follows whatever colours the style uses.
  const QColor highlight = Tree()->palette().color(QPalette::Active, QPalette::Highlight);
  auto highlighted = [&] {
    const QImage image = Viewport()->grab(row).toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      // Each comparison adds 0 or 1, so the sum is the number of pixels drawn in exactly the
      // highlight colour.
      for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == highlight;
    }
    return count;
  };
  QVERIFY(highlighted() > 0);
  FOther->SetFocus();
  QTRY_VERIFY(!Tree()->hasFocus());
  QCOMPARE(highlighted(), 0);
  // Only the drawing goes away; the selection itself is kept.
  QCOMPARE(FTree->SelectedText(), std::optional<QString>(QStringLiteral("First")));
}

void TTreeViewTest::CutOffLineShowsItsTextAsToolTip() {
  auto toolTipAt = [&](QPoint at) {
    // Sent directly, which saves waiting for the hover delay.
    QHelpEvent event(QEvent::ToolTip, at, Viewport()->mapToGlobal(at));
    QApplication::sendEvent(Viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  QCOMPARE(toolTipAt(LinePoint(0, 2)), kLongLine);
  // Retried because Qt takes a tool tip down with a delay, and the one of the long line may still
  // be showing.
  QTRY_VERIFY(toolTipAt(LinePoint(0, 0)).isEmpty());
}

void TTreeViewTest::LineTextCanBeEditedInPlace() {
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, LinePoint(0, 0));
  QTest::keyClick(Tree(), Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QVERIFY(editor);
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("Edited"));
  QTest::keyClick(editor, Qt::Key_Return);
  // The delegate commits on its next turn of the event loop.
  QTRY_COMPARE(FTree->SelectedText(), std::optional<QString>(QStringLiteral("Edited")));
  // The one click is the mouse click at the start; neither F2 nor Enter in the editor is counted.
  QCOMPARE(FClicks, 1);
}

void TTreeViewTest::ClickOnTheSelectedLineNeverEdits_data() {
  QTest::addColumn<bool>("covered");
  QTest::newRow("tree in view") << false;
  QTest::newRow("covered by the click") << true;
}

void TTreeViewTest::ClickOnTheSelectedLineNeverEdits() {
  QFETCH(bool, covered);
  // Created after the tree, so it lies over it once shown.
  QWidget cover(FForm->Surface());
  cover.setGeometry(FForm->Surface()->rect());
  cover.hide();
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, LinePoint(0, 1));
  // As a chapter view opened by the handler covers the tree, and goes again.
  if (covered)
    FTree->SetOnClick([&](TObject*) {
      ++FClicks;
      cover.show();
    });
  // A second click long after the first, and one soon after it: neither edits.
  QTest::qWait(2 * QApplication::doubleClickInterval());
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, LinePoint(0, 1));
  cover.hide();
  // The delay puts this click just past the double click interval, so it counts as a click of its
  // own.
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, LinePoint(0, 1), QApplication::doubleClickInterval() + 50);
  // Qt opens an editor for a click on a selected line only after a delay, so a check made at once
  // would pass too early.
  QTest::qWait(3 * QApplication::doubleClickInterval());
  auto* editor = Tree()->findChild<QLineEdit*>();
  QVERIFY(!editor || !editor->isVisible());
  // All three clicks are reported, including the two on a line that was already selected.
  QCOMPARE(FClicks, 3);
}

void TTreeViewTest::EnterClicksTheLineWithTheFocus_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("selectFirst");  // else the first child is only the current line
  QTest::addColumn<bool>("autoRepeat");
  QTest::addColumn<int>("clicks");
  const int keypad = Qt::KeypadModifier;
  QTest::newRow("Enter on the selected line") << int(Qt::Key_Return) << 0 << true << false << 1;
  QTest::newRow("keypad Enter on the selected line") << int(Qt::Key_Enter) << keypad << true << false << 1;
  // Enter selects the current line before it clicks, so the handler sees "First" here as well.
  QTest::newRow("Enter on a current line not selected") << int(Qt::Key_Return) << 0 << false << false << 1;
  // Repeats from a held key are ignored; otherwise one long press would click again and again.
  QTest::newRow("Enter held down") << int(Qt::Key_Return) << 0 << true << true << 0;
  QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true << false << 0;
  QTest::newRow("Space") << int(Qt::Key_Space) << 0 << true << false << 0;
}

void TTreeViewTest::EnterClicksTheLineWithTheFocus() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(bool, selectFirst);
  QFETCH(bool, autoRepeat);
  QFETCH(int, clicks);
  QApplication::setActiveWindow(FForm->Widget());
  FTree->SetFocus();
  QTRY_VERIFY(Tree()->hasFocus());
  QTreeWidgetItem* first = Tree()->topLevelItem(0)->child(0);
  if (selectFirst) {
    Tree()->setCurrentItem(first);
  } else {
    Tree()->clearSelection();
    // NoUpdate moves the current line without selecting it.
    Tree()->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
  }
  // Built by hand because QTest's key functions offer no way to mark a press as a repeat.
  QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), autoRepeat);
  QApplication::sendEvent(Tree(), &press);
  QCOMPARE(FClicks, clicks);
  if (clicks) QCOMPARE(FSelectedAtClick, std::optional<QString>(QStringLiteral("First")));
}

void TTreeViewTest::FocusReturnsToTheSelectedLine() {
  QApplication::setActiveWindow(FForm->Widget());
  QTest::mouseClick(Viewport(), Qt::LeftButton, {}, LinePoint(0, 1));
  // Drives the two apart: the empty root line becomes current while "Second" stays selected.
  Tree()->setCurrentItem(Tree()->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
  FOther->SetFocus();
  QTRY_VERIFY(!Tree()->hasFocus());
  FTree->FocusSelectedLine();
  QTRY_VERIFY(Tree()->hasFocus());
  // The current line must return to the selected one, so that the arrow keys and Enter go on from
  // the line the reader sees marked.
  QCOMPARE(Tree()->currentItem(), Tree()->topLevelItem(0)->child(1));
  QCOMPARE(FTree->SelectedText(), std::optional<QString>(QStringLiteral("Second")));
}

TOM3_TEST_MAIN(TTreeViewTest)

#include "TTreeViewTest.moc"
