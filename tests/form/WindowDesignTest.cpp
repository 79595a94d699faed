/*
 * Builds the real Form1 on the running platform and compares it with the design: window
 * properties, the place, text and font of the controls, colours, stacking, tab order and first
 * focus. Form1 and its controls are shared: initTestCase creates and shows the form once, and the
 * later slots run on that same window in the order they are declared. Position checks read the
 * design place from the control itself and the place shown from its Qt widget, because the two
 * differ on a narrow screen.
 */
#include "controls/Colors.h"
#include "controls/TApplication.h"
#include "controls/TScreen.h"
#include "form/Unit1.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

namespace {

QWidget* W(TControl* control) { return control->Widget(); }

}  // namespace

// QTest keeps table cells as typed variants, so the pointer type must be known to the meta-type
// system, and the declaration must stand outside the namespace above.
Q_DECLARE_METATYPE(TControl*)

class WindowDesignTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // A failure here keeps the other slots from running, so they can dereference Form1 and its
  // controls without checks of their own.
  void initTestCase() {
    Application->CreateForm(Form1);
    // The constructor sized the window to the screen through Form1.
    QCOMPARE(Form1->Widget()->size(), QSize(Screen->Width(), Screen->Height()));
    // The size must be compared before this call: once shown, the window is expected to cover the
    // work area instead of the whole screen.
    Form1->ShowInitially();
    QVERIFY(QTest::qWaitForWindowExposed(Form1->Widget()));
  }

  void WindowIsAsDesigned() {
    QCOMPARE(Form1->Caption(), QStringLiteral("Том 3"));
    QCOMPARE(Form1->Widget()->palette().color(QPalette::Window), clMoneyGreen);
    QCOMPARE(Form1->WindowState(), TWindowState::Maximized);
    const Qt::WindowFlags flags = Form1->Widget()->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    const QFontInfo font(Form1->Widget()->font());
    // QFontInfo reports the font really matched, not the one asked for, so a substitute of another
    // size fails here.
    QCOMPARE(font.pixelSize(), 13);
  }

  // Shown, the window and its frame cover the work area exactly.
  void WindowFitsTheWorkArea() {
    const QRect area = Form1->Widget()->screen()->availableGeometry();
    // The frame can settle some time after the window is exposed, so this polls while events are
    // processed instead of comparing once.
    QTRY_COMPARE(Form1->Widget()->frameGeometry(), area);
  }

  void Controls_data() {
    // A cell must have exactly the column's type, so the rows cast their button, label and edit
    // pointers to TControl*.
    QTest::addColumn<TControl*>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("visible");
    // The offscreen screen is narrower than the design: the controls keep their
    // design places, and those that would run off the right edge show further left.
    QTest::newRow("Label2") << static_cast<TControl*>(Form1->Label2) << QRect(200, 300, 626, 16)
                            << QStringLiteral(
                                   "ПЕРЕЙДИТЕ ПО КНОПКЕ К ОГЛАВЛЕНИЮ И ЩЕЛКНИТЕ НА СТРОКЕ, ЧТОБЫ ОТКРЫТЬ СОДЕРЖИМОЕ")
                            << true << false << true;
    QTest::newRow("Button1") << static_cast<TControl*>(Form1->Button1) << QRect(430, 337, 170, 30)
                             << QStringLiteral("ПЕРЕЙТИ К ОГЛАВЛЕНИЮ") << false << true << true;
    QTest::newRow("Button2") << static_cast<TControl*>(Form1->Button2) << QRect(825, 8, 170, 20)
                             << QStringLiteral("Вернуться в оглавление") << true << true << false;
    QTest::newRow("Button4") << static_cast<TControl*>(Form1->Button4) << QRect(863, 62, 100, 18)
                             << QStringLiteral("ИСКАТЬ") << false << false << false;
    QTest::newRow("Edit2") << static_cast<TControl*>(Form1->Edit2) << QRect(825, 32, 170, 24) << QString() << false
                           << false << false;
  }

  void Controls() {
    QFETCH(TControl*, control);
    QWidget* widget = W(control);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, visible);
    // Placed as designed, and shown whole in the client area, moved left where it must be.
    QCOMPARE(QPoint(control->Left(), control->Top()), geometry.topLeft());
    QVERIFY(Form1->Surface()->rect().contains(widget->geometry()));
    // In a client area 800 wide, Button2 is designed at 825 with width 170, so it shows at
    // min(825, 800 - 170) = 630. The widget's own width is used because a label may be wider than
    // designed.
    QCOMPARE(widget->x(), std::min(geometry.left(), Form1->Surface()->width() - widget->width()));
    QCOMPARE(widget->height(), geometry.height());
    if (qobject_cast<QLabel*>(widget)) {
      QVERIFY(widget->width() >= geometry.width());  // a label grows to its text
      QCOMPARE(qobject_cast<QLabel*>(widget)->text(), text);
    } else {
      QCOMPARE(widget->width(), geometry.width());
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      QCOMPARE(button->text(), text);
      QVERIFY(!button->isDefault());
      QVERIFY(!button->autoDefault());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      QCOMPARE(edit->text(), text);
      // QLineEdit stops at 32767 characters by default, so this holds only if the limit was
      // raised.
      QVERIFY(edit->maxLength() > 1'000'000);
    }
    QCOMPARE(widget->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(widget->font().pixelSize(), 13);
    QCOMPARE(widget->font().bold(), bold);
    QCOMPARE(widget->font().italic(), italic);
    // isHidden tells the widget's own state; isVisible would also depend on its parents.
    QCOMPARE(!widget->isHidden(), visible);
  }

  void Colours() {
    QCOMPARE(W(Form1->Button2)->palette().color(QPalette::ButtonText), QColor(255, 0, 255));
    QCOMPARE(W(Form1->Label2)->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  }

  void TreeAndTextViewFillTheClientArea() {
    for (TControl* control : {static_cast<TControl*>(Form1->TreeView1), static_cast<TControl*>(Form1->RichEdit1)}) {
      // Both are hidden here, so their geometry has to be kept up to date without their being
      // shown.
      QCOMPARE(W(control)->geometry(), Form1->Widget()->rect());
      QVERIFY(W(control)->isHidden());
    }
  }

  // Creation order is both the stacking, bottom first, and the tab order.
  void StackingAndTabOrder() {
    const QList<QWidget*> created = {W(Form1->Label2),  W(Form1->Button1), W(Form1->TreeView1), W(Form1->RichEdit1),
                                     W(Form1->Button2), W(Form1->Button4), W(Form1->Edit2)};
    QList<QWidget*> stacked;
    // Qt reorders this list when a child is raised or lowered, so it gives the present stacking,
    // bottom first.
    for (QObject* child : Form1->Widget()->children()) {
      if (auto* widget = qobject_cast<QWidget*>(child); widget && created.contains(widget)) stacked.append(widget);
    }
    QCOMPARE(stacked, created);
    QWidget* next = W(Form1->Button1);
    // Starts at Button1, index 1, so the first successor expected is created[2], TreeView1. The
    // chain is circular and also holds widgets outside the list, which the inner loop steps over.
    for (int i = 2; i < created.size(); ++i) {
      next = next->nextInFocusChain();
      while (!created.contains(next)) next = next->nextInFocusChain();
      QCOMPARE(next, created[i]);
    }
  }

  void Button1HasTheFocusAtStart() {
    // hasFocus is true only in the active window, and activation may arrive later, hence the
    // polling below.
    Form1->Widget()->activateWindow();
    QTRY_VERIFY(W(Form1->Button1)->hasFocus());
  }
};

TOM3_TEST_MAIN(WindowDesignTest)

#include "WindowDesignTest.moc"
