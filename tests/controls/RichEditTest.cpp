/*
 * Drives a TRichEdit on a real form: selection by character counts, loading files, the text limit,
 * the accessible name, the context menu and focus. Most tests call Edit() first, which builds the
 * form and the control and shows them, then feed the control a fixture document or a file made by
 * WriteFile(). The form and the control live in members that cleanup() empties after each test
 * function or data row, the control before its form. Positions are offsets into Text(), where a
 * paragraph break takes two characters.
 */
#include "controls/Colors.h"
#include "controls/Exception.h"
#include "controls/TForm.h"
#include "controls/TRichEdit.h"
#include "richtext/TDocumentFixtures.h"
#include "richtext/TRichView.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class RichEditTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm> FForm;
  // Declared after FForm, so that it is also destroyed first if cleanup() has not run.
  std::unique_ptr<TRichEdit> FEdit;
  // Shared by the whole run. A name used twice, such as big.txt, is simply overwritten.
  QTemporaryDir FDir;

  TRichEdit& Edit() {
    FForm = std::make_unique<TForm>();
    FForm->SetClientSize(600, 400);
    // The font is set before the control is created; TheControlStartsAsTheWindowWantsIt() then
    // expects 13 pixels in the view.
    FForm->SetFont(DesignFont());
    FEdit = std::make_unique<TRichEdit>(FForm.get());
    FEdit->SetBounds(0, 0, 600, 400);
    FForm->Widget()->show();
    QApplication::processEvents();
    return *FEdit;
  }

  // Stops the run with qFatal() because QVERIFY returns without a value and cannot be used in a
  // function that returns one. The file is closed on return, so the bytes are on disk before the
  // caller loads them.
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = FDir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      qFatal("cannot write %s", qPrintable(path));
    return path;
  }

  // What the context menu offered, and what it did with the command chosen by keys.
  struct TMenuSeen {
    // The three lists run in parallel: the same position in each describes the same menu entry.
    QStringList Texts;
    QList<bool> Enabled;
    QList<QKeySequence> Keys;
  };
  // Opens the context menu and reports its entries. An index in choose runs that entry; -1, or the
  // index of a disabled entry, just closes the menu.
  TMenuSeen ContextMenu(TRichEdit& edit, int choose) {
    TMenuSeen seen;
    // Queued before the event is sent, because sendEvent() does not return while the menu is open
    // and the menu's own event loop has to run this. The lambda holds references to locals, so it
    // must run before this function returns.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // Without a popup the lists stay empty, and the caller's comparison fails.
      if (!menu) return;
      for (QAction* action : menu->actions()) {
        seen.Texts << action->text();
        seen.Enabled << action->isEnabled();
        seen.Keys << action->shortcut();
      }
      if (choose >= 0 && choose < menu->actions().size() && menu->actions()[choose]->isEnabled()) {
        menu->setActiveAction(menu->actions()[choose]);
        QTest::keyClick(menu, Qt::Key_Return);
      } else {
        menu->close();
      }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                            edit.View()->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(edit.View()->viewport(), &event);
    return seen;
  }

private slots:
  void cleanup() {
    FEdit.reset();
    FForm.reset();
  }

  void SelStartAndSelLengthCountTheText_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<QString>("selected");
    // The sample text has 27 characters: "beta" takes 6 to 9, the break 10 and 11, the row
    // "ab\tcd\tef" 12 to 19, another break 20 and 21, and "omega" 22 to 26. So start 24 with
    // length 100 leaves the 3 characters "ega", and start 40 moves back to 27, the end.
    QTest::newRow("a word") << 6 << 4 << 6 << "beta";
    QTest::newRow("a paragraph break counts two") << 10 << 2 << 10 << "\r\n";
    QTest::newRow("across a paragraph break into a cell") << 8 << 6 << 8 << "ta\r\nab";
    QTest::newRow("a cell tab counts one") << 13 << 3 << 13 << "b\tc";
    QTest::newRow("a whole row") << 12 << 8 << 12 << "ab\tcd\tef";
    QTest::newRow("the last line") << 22 << 5 << 22 << "omega";
    QTest::newRow("a length past the end is cut") << 24 << 100 << 24 << "ega";
    QTest::newRow("a start past the end is the end") << 40 << 3 << 27 << "";
    QTest::newRow("nothing selected") << 15 << 0 << 15 << "";
  }
  void SelStartAndSelLengthCountTheText() {
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, selStart);
    QFETCH(QString, selected);
    TRichEdit& edit = Edit();
    edit.View()->SetDocument(Fixtures::Sample());
    edit.SetSelStart(start);
    // Setting the start alone collapses the selection, so the start has to be set before the
    // length.
    QCOMPARE(edit.SelLength(), 0);
    edit.SetSelLength(length);
    QCOMPARE(edit.SelStart(), selStart);
    QCOMPARE(edit.SelLength(), selected.size());
    QCOMPARE(edit.Text().mid(edit.SelStart(), edit.SelLength()), selected);
    QCOMPARE(edit.View()->SelectedText(), selected);
  }

  void SettingSelLengthScrollsTheMatchIntoView() {
    TRichEdit& edit = Edit();
    edit.View()->SetDocument(Fixtures::BigTable(50000));
    edit.SetHideSelection(false);
    const QString query = QStringLiteral("word43210");
    // The line feed in the search pins the match to the start of a line, and adding 1 steps over
    // it. A failed search gives -1 + 1 = 0, which the next check catches.
    const int p = static_cast<int>(edit.Text().indexOf(u'\n' + query)) + 1;
    QVERIFY(p > 0);
    edit.SetSelStart(p);
    edit.SetSelLength(static_cast<int>(query.size()));
    QCOMPARE(edit.Text().mid(edit.SelStart(), edit.SelLength()), query);
    TRichView& view = *edit.View();
    const std::optional<QRectF> from = view.PositionRect(view.SelectionStart());
    const std::optional<QRectF> to = view.PositionRect(view.SelectionEnd());
    QVERIFY(from && to);
    // Both ends of the match have to lie inside the viewport; one visible edge is not enough.
    QVERIFY(QRectF(view.viewport()->rect()).contains(from->united(*to)));
  }

  void LoadFromFileGivesTextWithCrLfBreaks() {
    TRichEdit& edit = Edit();
    edit.LoadFromFile(WriteFile("plain.txt", "first\nsecond\r\nthird"));
    // A lone line feed and a CR LF pair both come out as CR LF.
    QCOMPARE(edit.Text(), QStringLiteral("first\r\nsecond\r\nthird"));
    QCOMPARE(edit.SelStart(), 0);
    edit.Clear();
    QCOMPARE(edit.Text(), QString());
  }

  void AMissingFileRaisesEFOpenErrorAndKeepsTheText() {
    TRichEdit& edit = Edit();
    edit.LoadFromFile(WriteFile("kept.txt", "kept"));
    const QString missing = FDir.filePath("CHAPTERS/none.rtf");
    // Caught by hand, as the message must also be checked for the path.
    try {
      edit.LoadFromFile(missing);
      QFAIL("no exception");
    } catch (const EFOpenError& error) {
      QVERIFY2(error.Message.contains(missing), qPrintable(error.Message));
    }
    // The earlier text survives, so a load must not clear the control before the file has been
    // opened.
    QCOMPARE(edit.Text(), QStringLiteral("kept"));
  }

  void TheTextLimitIsLiftedByTheFirstLoad() {
    TRichEdit& edit = Edit();
    const QByteArray big(40000, 'x');
    QCOMPARE(edit.TextLimit(), TRichEdit::kDefaultTextLimit);
    edit.LoadFromFile(WriteFile("big.txt", big));
    // The first load is still cut at the default limit, and only afterwards is the limit raised.
    // The same 40000 characters therefore fit on the second load, and Clear() does not bring the
    // old limit back.
    QCOMPARE(edit.Text().size(), TRichEdit::kDefaultTextLimit);
    QCOMPARE(edit.TextLimit(), TRichEdit::kLoadedTextLimit);
    edit.Clear();
    QCOMPARE(edit.TextLimit(), TRichEdit::kLoadedTextLimit);
    edit.LoadFromFile(WriteFile("big.txt", big));
    QCOMPARE(edit.Text().size(), big.size());
  }

  void AFailedLoadDoesNotLiftTheLimit() {
    TRichEdit& edit = Edit();
    QVERIFY_THROWS_EXCEPTION(EFOpenError, edit.LoadFromFile(FDir.filePath("missing.rtf")));
    QCOMPARE(edit.TextLimit(), TRichEdit::kDefaultTextLimit);
    // The wait cursor of the load is gone again, even though it failed.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  }

  void TheTitleLineNamesTheView_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("the first paragraph") << "Title\r\nrest"
                                         << "Title";
    QTest::newRow("after empty and blank paragraphs") << "\r\n \r\n\t\r\n  Title here \r\nrest"
                                                      << "Title here";
    QTest::newRow("a row's cells read as words") << "Word\tipm\tLL\r\nrest"
                                                 << "Word ipm LL";
    QTest::newRow("a text of one line") << "Only"
                                        << "Only";
    QTest::newRow("nothing but spaces") << " \r\n\t\r\n"
                                        << "";
    QTest::newRow("empty") << ""
                           << "";
    // A title is cut at 200 characters.
    QTest::newRow("a long title is cut") << QString(300, u'x') << QString(200, u'x');
    // 40000 empty paragraphs are 80000 characters. The search for a title gives up before that, so
    // a huge blank text costs little and has no name.
    QTest::newRow("a title past a long run of empty paragraphs")
        << QStringLiteral("\r\n").repeated(40000) + QStringLiteral("late") << "";
  }
  void TheTitleLineNamesTheView() {
    QFETCH(QString, text);
    QFETCH(QString, name);
    QCOMPARE(TRichEdit::TitleLine(text), name);
  }

  void ALoadNamesTheViewAndClearingUnnamesIt() {
    TRichEdit& edit = Edit();
    // Queried before the load and read again after it and after Clear(), so the interface has to
    // report the current name each time.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(edit.View());
    QVERIFY(view);
    edit.LoadFromFile(WriteFile("named.rtf", "{\\rtf1\\ansi \\par \\par {\\b Frequency list}\\par body\\par}"));
    QCOMPARE(view->text(QAccessible::Name), QStringLiteral("Frequency list"));
    edit.Clear();
    QCOMPARE(view->text(QAccessible::Name), QString());
  }

  void TheContextMenuCopiesAndSelectsAll() {
    TRichEdit& edit = Edit();
    edit.View()->SetDocument(Fixtures::Sample());
    QGuiApplication::clipboard()->clear();
    // Nothing selected: nothing to copy.
    TMenuSeen seen = ContextMenu(edit, -1);
    QCOMPARE(seen.Texts, (QStringList{QStringLiteral("Копировать"), QStringLiteral("Выделить всё")}));
    QCOMPARE(seen.Enabled, (QList<bool>{false, true}));
    QCOMPARE(seen.Keys, (QList<QKeySequence>{QKeySequence(QKeySequence::Copy), QKeySequence(QKeySequence::SelectAll)}));
    edit.SetSelStart(6);
    edit.SetSelLength(4);
    seen = ContextMenu(edit, 0);
    QCOMPARE(seen.Enabled, (QList<bool>{true, true}));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("beta"));
    ContextMenu(edit, 1);
    QCOMPARE(edit.SelStart(), 0);
    QCOMPARE(edit.SelLength(), int(edit.Text().size()));
    // An empty view has nothing to select.
    edit.Clear();
    QCOMPARE(ContextMenu(edit, -1).Enabled, (QList<bool>{false, false}));
  }

  void ControlsBeneathTheShownViewTakeNoFocus() {
    FForm = std::make_unique<TForm>();
    FForm->SetClientSize(600, 400);
    // The order of creation sets the stacking: this edit comes before the view and lies under it,
    // while the one named above comes later and lies over it. The third starts at x = 500, outside
    // the view's 400 pixels.
    auto* beneath = new QLineEdit(FForm->Surface());
    beneath->setGeometry(10, 10, 100, 20);
    auto* beside = new QLineEdit(FForm->Surface());
    beside->setGeometry(500, 10, 90, 20);
    FEdit = std::make_unique<TRichEdit>(FForm.get());
    FEdit->SetBounds(0, 0, 400, 400);
    FEdit->Hide();
    auto* above = new QLineEdit(FForm->Surface());
    above->setGeometry(20, 40, 100, 20);
    FForm->Widget()->show();
    QApplication::setActiveWindow(FForm->Widget());
    beneath->setFocus();
    QTRY_VERIFY(beneath->hasFocus());
    FEdit->Show();
    // The covered edit gives up the focus to the view, and Tab passes it by.
    QVERIFY(FEdit->Focused());
    QCOMPARE(beneath->focusPolicy(), Qt::NoFocus);
    QCOMPARE(beside->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(above->focusPolicy(), Qt::StrongFocus);
    QList<QWidget*> seen;
    // Four presses are more than the three other controls on the form, which gives the covered
    // edit a chance to turn up if it were still in the tab order.
    for (int i = 0; i < 4; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      seen << QApplication::focusWidget();
    }
    QVERIFY(!seen.contains(beneath));
    FEdit->Hide();
    // Hiding the view must give back the policy the edit had before, or it would stay out of reach
    // of the keyboard.
    QCOMPARE(beneath->focusPolicy(), Qt::StrongFocus);
    beneath->setFocus();
    QTRY_VERIFY(beneath->hasFocus());
  }

  void TheControlStartsAsTheWindowWantsIt() {
    TRichEdit& edit = Edit();
    QVERIFY(edit.HideSelection());
    QVERIFY(edit.Text().isEmpty());
    QCOMPARE(edit.View()->font().pixelSize(), 13);
    QCOMPARE(edit.View()->palette().color(QPalette::Base), clMoneyGreen);
    QCOMPARE(edit.View()->frameShadow(), QFrame::Sunken);
  }
};

TOM3_TEST_MAIN(RichEditTest)
#include "RichEditTest.moc"
