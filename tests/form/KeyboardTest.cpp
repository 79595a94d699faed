#include "ContentsClicks.h"
#include "support/TBoxWatcher.h"
#include "support/TFormFixture.h"
#include "support/TVolumeFixture.h"
#include "support/TestMain.h"

#include "richtext/TRichView.h"

#include <QApplication>
#include <QLineEdit>

// The window from the keyboard alone: opening a chapter with Enter, where the focus
// goes on each screen, Tab among the controls that can be seen, F3 and Ctrl+F.
class TKeyboardTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void EnterOpensAsAClickDoes_data();
  void EnterOpensAsAClickDoes();
  void ArrowsAndEnterOpenTheFirstChapter();
  void FocusFollowsTheScreens_data();
  void FocusFollowsTheScreens();
  void QuickReturnThenClickOpensAgain();
  void TabGoesOnlyToControlsThatShow_data();
  void TabGoesOnlyToControlsThatShow();
  void F3RepeatsTheSearchFromTheNextLine_data();
  void F3RepeatsTheSearchFromTheNextLine();
  void F3WithoutSearchOrWhereNoneIsOffered();
  void CtrlFGoesToTheSearchBox_data();
  void CtrlFGoesToTheSearchBox();

private:
  void OpenChapterWithText(const QString& text);

  std::unique_ptr<TVolumeFixture> FVolume;
  std::unique_ptr<TFormFixture> FForm;
};

namespace {

QWidget* Focused() { return QApplication::focusWidget(); }

// The control that has the focus whenever the window is active: where it goes back to
// once a message box closes.
QWidget* WindowFocus() { return Form1->Widget()->focusWidget(); }

// A key pressed in the window; after a message box the window manager gives the
// window back its focus, which the offscreen platform leaves to the test.
void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
  if (QApplication::activeWindow() != Form1->Widget()) QApplication::setActiveWindow(Form1->Widget());
  QWidget* target = Focused() ? Focused() : Form1->Widget();
  QTest::keyClick(target, Qt::Key(key), modifiers);
}

bool OnChapterScreen() { return Form1->Caption().isEmpty() && Form1->RichEdit1->Visible(); }

// A chapter file of plain paragraphs, one a line of text.
QByteArray ParagraphsRtf(const QString& text) {
  QByteArray rtf = "{\\rtf1\\ansi ";
  rtf += text.toLatin1().replace("\r\n", "\\par ");
  return rtf + "}";
}

}  // namespace

void TKeyboardTest::init() {
  FVolume = std::make_unique<TVolumeFixture>();
  QVERIFY(FVolume->Valid());
  FVolume->WriteVolume();
  FForm = std::make_unique<TFormFixture>();
  QVERIFY(FForm->Exposed());
  QTRY_VERIFY(Form1->Button1->Focused());
}

void TKeyboardTest::cleanup() {
  FForm.reset();
  FVolume.reset();
}

void TKeyboardTest::OpenChapterWithText(const QString& text) {
  FVolume->Write(QStringLiteral("CHAPTERS/tableI.rtf"), ParagraphsRtf(text));
  ClickButton(Form1->Button1);
  ClickLine(0);
  QCOMPARE(Form1->RichEdit1->Text(), text);
}

void TKeyboardTest::EnterOpensAsAClickDoes_data() {
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("key");
  QTest::newRow("a chapter, Enter") << 20 << int(Qt::Key_Return);
  QTest::newRow("a chapter, keypad Enter") << 3 << int(Qt::Key_Enter);
  QTest::newRow("a chapter without search") << 11 << int(Qt::Key_Return);
  QTest::newRow("the root line") << -1 << int(Qt::Key_Return);
  QTest::newRow("the empty root line") << int(kChapterCount) << int(Qt::Key_Enter);
}

void TKeyboardTest::EnterOpensAsAClickDoes() {
  QFETCH(int, line);
  QFETCH(int, key);
  TBoxWatcher boxes;
  Key(Qt::Key_Space);
  QTRY_VERIFY(Form1->TreeView1->Focused());
  TreeWidget()->setCurrentItem(ContentsItem(line));
  Key(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
  QVERIFY(boxes.Seen().isEmpty());
  QVERIFY(Form1->Button2->Visible());
  if (line >= 0 && line < kChapterCount) {
    QVERIFY(OnChapterScreen());
    QVERIFY(Form1->RichEdit1->Text().startsWith(TVolumeFixture::Marker(line)));
    QCOMPARE(Form1->Edit2->Visible(), line < 10 || line >= 16);
  } else {
    QCOMPARE(Form1->Caption(), QStringLiteral("ОГЛАВЛЕНИЕ"));
    QVERIFY(!Form1->RichEdit1->Visible());
    QVERIFY(Form1->TreeView1->Focused());
  }
}

void TKeyboardTest::ArrowsAndEnterOpenTheFirstChapter() {
  // Space on the start button, then the tree has the keys: the focus rests on the
  // root line, which Enter opens as a click would (nothing but the back button).
  Key(Qt::Key_Space);
  QTRY_VERIFY(Form1->TreeView1->Focused());
  Key(Qt::Key_Return);
  QVERIFY(Form1->Button2->Visible());
  QVERIFY(!OnChapterScreen());
  Key(Qt::Key_Down);
  Key(Qt::Key_Return);
  QVERIFY(OnChapterScreen());
  QVERIFY(Form1->RichEdit1->Text().startsWith(TVolumeFixture::Marker(0)));
}

void TKeyboardTest::FocusFollowsTheScreens_data() {
  QTest::addColumn<bool>("byKeys");
  QTest::addColumn<bool>("missingFile");
  QTest::newRow("mouse") << false << false;
  QTest::newRow("keys") << true << false;
  QTest::newRow("a chapter file that cannot be read") << false << true;
}

void TKeyboardTest::FocusFollowsTheScreens() {
  QFETCH(bool, byKeys);
  QFETCH(bool, missingFile);
  if (missingFile) FVolume->Remove(QStringLiteral("CHAPTERS/tableXXI.rtf"));
  TBoxWatcher boxes;
  ClickButton(Form1->Button1);
  QTRY_VERIFY(Form1->TreeView1->Focused());
  if (byKeys) {
    TreeWidget()->setCurrentItem(ContentsItem(20));
    Key(Qt::Key_Return);
  } else {
    ClickLine(20);
  }
  QCOMPARE(boxes.Seen().size(), missingFile ? 1 : 0);
  // The text has the keys, the caret at its start, its top in view.
  QCOMPARE(WindowFocus(), Form1->RichEdit1->Widget());
  QApplication::setActiveWindow(Form1->Widget());
  QTRY_VERIFY(Form1->RichEdit1->Focused());
  QCOMPARE(Form1->RichEdit1->SelStart(), 0);
  QCOMPARE(Form1->RichEdit1->SelLength(), 0);
  QCOMPARE(Form1->RichEdit1->View()->TopBlock(), std::size_t(0));
  // Away from the first line and back, the focus passing over no button on its way.
  Key(Qt::Key_End, Qt::ControlModifier);
  QList<QWidget*> focusPath;
  const QObject watch;
  QObject::connect(qApp, &QApplication::focusChanged, &watch, [&](QWidget*, QWidget* now) { focusPath << now; });
  if (byKeys) {
    Key(Qt::Key_Tab);
    QVERIFY(Form1->Button2->Focused());
    Key(Qt::Key_Space);
    QTRY_VERIFY(!Form1->RichEdit1->Visible());
  } else {
    ClickButton(Form1->Button2);
  }
  // Back in the contents, on the title that was opened.
  QTRY_VERIFY(Form1->TreeView1->Focused());
  QVERIFY(!focusPath.contains(Form1->Button4->Widget()));
  QVERIFY(!focusPath.contains(Form1->Edit2->Widget()));
  QCOMPARE(TreeWidget()->currentItem(), ContentsItem(20));
  QCOMPARE(Form1->TreeView1->SelectedText(), std::optional<QString>(ChapterCatalogue()[20].Title));
  // Down and Enter open the next chapter from there.
  Key(Qt::Key_Down);
  Key(Qt::Key_Return);
  QVERIFY(OnChapterScreen());
  QVERIFY(Form1->RichEdit1->Text().startsWith(TVolumeFixture::Marker(21)));
}

void TKeyboardTest::QuickReturnThenClickOpensAgain() {
  TBoxWatcher boxes;
  ClickButton(Form1->Button1);
  for (int round = 0; round < 3; ++round) {
    ClickLine(20);
    QVERIFY(OnChapterScreen());
    ClickButton(Form1->Button2);
    QVERIFY(!OnChapterScreen());
  }
  // Long enough for a delayed edit to have started.
  QTest::qWait(3 * QApplication::doubleClickInterval());
  auto* editor = TreeWidget()->findChild<QLineEdit*>();
  QVERIFY(!editor || !editor->isVisible());
  QCOMPARE(ContentsItem(20)->text(0), ChapterCatalogue()[20].Title);
  ClickLine(20);
  QVERIFY(OnChapterScreen());
  QVERIFY(boxes.Seen().isEmpty());
}

void TKeyboardTest::TabGoesOnlyToControlsThatShow_data() {
  QTest::addColumn<int>("chapter");
  QTest::addColumn<int>("key");
  QTest::newRow("with search, Tab") << 0 << int(Qt::Key_Tab);
  QTest::newRow("with search, Shift+Tab") << 0 << int(Qt::Key_Backtab);
  QTest::newRow("without search, Tab") << 11 << int(Qt::Key_Tab);
  QTest::newRow("without search, Shift+Tab") << 11 << int(Qt::Key_Backtab);
}

void TKeyboardTest::TabGoesOnlyToControlsThatShow() {
  QFETCH(int, chapter);
  QFETCH(int, key);
  ClickButton(Form1->Button1);
  ClickLine(chapter);
  QTRY_VERIFY(Form1->RichEdit1->Focused());
  // The designed order among the controls over the covered tree and start button.
  QList<QWidget*> order{Form1->RichEdit1->Widget(), Form1->Button2->Widget()};
  if (chapter < 10) order << Form1->Button4->Widget() << Form1->Edit2->Widget();
  QList<QWidget*> seen;
  for (int i = 0; i < 2 * order.size(); ++i) {
    Key(key);
    seen << Focused();
  }
  QList<QWidget*> expected;
  for (int i = 1; i <= 2 * order.size(); ++i) {
    const qsizetype step = key == Qt::Key_Tab ? i : -i;
    expected << order[((step % order.size()) + order.size()) % order.size()];
  }
  QCOMPARE(seen, expected);
}

void TKeyboardTest::F3RepeatsTheSearchFromTheNextLine_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("query");
  QTest::addColumn<int>("caretBefore");    // where the caret is put before the presses; -1 as the search left it
  QTest::addColumn<QList<int>>("starts");  // the selection after each press of F3, -1 for "Не найдено!"
  const QString words = QStringLiteral("word a\r\nx word\r\nword b\r\nwords");
  QTest::newRow("on and round to the top") << words << "word" << -1 << QList<int>{16, 24, 0, 16};
  QTest::newRow("from the caret's line") << words << "word" << 10 << QList<int>{16, 24};
  QTest::newRow("from the caret on the last line") << words << "word" << 26 << QList<int>{0};
  QTest::newRow("a single match found again") << QStringLiteral("alpha\r\nbeta") << "beta" << -1 << QList<int>{7, 7};
  QTest::newRow("not found, each time") << words << "xyz" << -1 << QList<int>{-1, -1};
  QTest::newRow("an empty query, line by line") << QStringLiteral("a\r\nb\r\nc") << "" << -1 << QList<int>{6, 3, 6};
}

void TKeyboardTest::F3RepeatsTheSearchFromTheNextLine() {
  QFETCH(QString, text);
  QFETCH(QString, query);
  QFETCH(int, caretBefore);
  QFETCH(QList<int>, starts);
  OpenChapterWithText(text);
  TBoxWatcher boxes;
  QTest::keyClicks(Form1->Edit2->Widget(), query);
  ClickButton(Form1->Button4);
  const qsizetype boxesAfterSearch = boxes.Seen().size();
  if (caretBefore >= 0) Form1->RichEdit1->SetSelStart(caretBefore);
  QApplication::setActiveWindow(Form1->Widget());
  Form1->RichEdit1->SetFocus();
  QTRY_VERIFY(Form1->RichEdit1->Focused());
  qsizetype notFound = 0;
  for (const int start : starts) {
    const int before = Form1->RichEdit1->SelStart();
    Key(Qt::Key_F3);
    if (start < 0) {
      ++notFound;
      QCOMPARE(Form1->RichEdit1->SelStart(), before);
    } else {
      QCOMPARE(Form1->RichEdit1->SelStart(), start);
      QCOMPARE(Form1->RichEdit1->SelLength(), int(query.size()));
    }
  }
  QCOMPARE(boxes.Seen().size() - boxesAfterSearch, notFound);
  for (const TSeenBox& box : boxes.Seen()) QCOMPARE(box.Text, QStringLiteral("Не найдено!"));
  QCOMPARE(WindowFocus(), Form1->RichEdit1->Widget());
}

void TKeyboardTest::F3WithoutSearchOrWhereNoneIsOffered() {
  TBoxWatcher boxes;
  ClickButton(Form1->Button1);
  // In the contents F3 does nothing.
  Key(Qt::Key_F3);
  QVERIFY(Form1->TreeView1->Focused());
  // Before any search, it goes to the search box.
  ClickLine(0);
  QTRY_VERIFY(Form1->RichEdit1->Focused());
  Key(Qt::Key_F3);
  QVERIFY(Form1->Edit2->Focused());
  QTest::keyClicks(Form1->Edit2->Widget(), QStringLiteral("second"));
  ClickButton(Form1->Button4);
  QCOMPARE(Form1->RichEdit1->SelStart(), int(TVolumeFixture::Marker(0).size()) + 2);
  // A chapter without search is not searched by the last query.
  ClickButton(Form1->Button2);
  ClickLine(11);
  QTRY_VERIFY(Form1->RichEdit1->Focused());
  Key(Qt::Key_F3);
  QCOMPARE(Form1->RichEdit1->SelStart(), 0);
  QCOMPARE(Form1->RichEdit1->SelLength(), 0);
  QVERIFY(Form1->RichEdit1->Focused());
  // Another chapter with search is, from its start.
  ClickButton(Form1->Button2);
  ClickLine(1);
  QTRY_VERIFY(Form1->RichEdit1->Focused());
  Key(Qt::Key_F3);
  QCOMPARE(Form1->RichEdit1->SelStart(), int(TVolumeFixture::Marker(1).size()) + 2);
  QCOMPARE(Form1->RichEdit1->SelLength(), 6);
  QVERIFY(boxes.Seen().isEmpty());
}

void TKeyboardTest::CtrlFGoesToTheSearchBox_data() {
  QTest::addColumn<int>("chapter");
  QTest::newRow("a chapter with search") << 20;
  QTest::newRow("a chapter without search") << 12;
}

void TKeyboardTest::CtrlFGoesToTheSearchBox() {
  QFETCH(int, chapter);
  ClickButton(Form1->Button1);
  Key(Qt::Key_F, Qt::ControlModifier);
  QVERIFY(Form1->TreeView1->Focused());
  ClickLine(chapter);
  QTRY_VERIFY(Form1->RichEdit1->Focused());
  Key(Qt::Key_F, Qt::ControlModifier);
  QCOMPARE(Form1->Edit2->Focused(), Form1->Edit2->Visible());
  QCOMPARE(Form1->RichEdit1->Focused(), !Form1->Edit2->Visible());
}

TOM3_TEST_MAIN(TKeyboardTest)
#include "KeyboardTest.moc"
