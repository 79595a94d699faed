/*
 * Covers how an error becomes a message box, in two stages. The first checks ErrorDisplayText()
 * alone, which decides whether a message gains a full stop. The second throws from a button's
 * click handler and uses a TBoxWatcher to see the resulting box, then clicks again to show that
 * the event loop and the form survived.
 */
#include "controls/TApplication.h"
#include "controls/TButton.h"
#include "controls/TForm.h"
#include "form/ApplicationTitle.h"
#include "support/TBoxWatcher.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QtTest>

#include <stdexcept>

class ErrorDisplayTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void FullStopRule_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // The last character decides: a stop is added only if its code is greater than that of the
    // full stop, U+002E. A slash is U+002F and digits and letters lie higher, so "path/" becomes
    // "path/.". A closing parenthesis is U+0029 and a comma U+002C, so they stay as they are, as
    // does a message that already ends in a stop.
    QTest::newRow("empty stays empty") << ""
                                       << "";
    QTest::newRow("a letter gains a stop") << "Нет файла"
                                           << "Нет файла.";
    QTest::newRow("a latin letter gains a stop") << "No such file or directory"
                                                 << "No such file or directory.";
    QTest::newRow("a full stop stays single") << "Готово."
                                              << "Готово.";
    QTest::newRow("a closing parenthesis sorts before the stop") << "List index out of bounds (0)"
                                                                 << "List index out of bounds (0)";
    QTest::newRow("a digit sorts after the stop") << "code 5"
                                                  << "code 5.";
    QTest::newRow("a slash sorts after the stop") << "path/"
                                                  << "path/.";
    QTest::newRow("a comma sorts before it") << "a,"
                                             << "a,";
    QTest::newRow("an exclamation mark sorts before it") << "Не найдено!"
                                                         << "Не найдено!";
    QTest::newRow("a space sorts before it") << "word "
                                             << "word ";
    QTest::newRow("a quote sorts before it") << "file \"x\""
                                             << "file \"x\"";
  }

  void FullStopRule() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorDisplayText(message), shown);
  }

  // A handler that throws shows one box; the loop and the window go on, and the
  // steps after the throw never run.
  void HandlerErrorsReachTheDisplay_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // The message is thrown without its final stop. It ends in the letter y, so the display rule
    // adds one.
    QTest::newRow("our exception") << 0 << "Cannot open file \"/x/da.rtf\". No such file or directory.";
    // The text of a foreign exception is dropped: "not shown" must not turn up in the box, which
    // appears all the same with no text.
    QTest::newRow("a foreign exception becomes an empty message") << 1 << "";
    QTest::newRow("a thrown integer becomes an empty message") << 2 << "";
  }

  void HandlerErrorsReachTheDisplay() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    TForm form;
    form.SetCaption(QString());  // the box keeps the title whatever the window shows
    TButton button(&form);
    int stepsAfterThrow = 0;
    button.SetOnClick([&](TObject*) {
      if (kind == 0) throw EFOpenError(QStringLiteral("Cannot open file \"/x/da.rtf\". No such file or directory"));
      if (kind == 1) throw std::runtime_error("not shown");
      // An integer has no exception base class, so a handler for std::exception alone would not
      // catch it.
      throw 42;
      ++stepsAfterThrow;
    });
    form.ShowInitially();
    // Has to exist before the click, since the box comes up while the click is being handled and
    // the count is read straight afterwards.
    TBoxWatcher boxes;
    QTest::mouseClick(button.Widget(), Qt::LeftButton);
    QCOMPARE(boxes.Seen().size(), 1);
    const TSeenBox& seen = boxes.Seen().first();
    QCOMPARE(seen.Title, ApplicationTitle());
    QCOMPARE(seen.Text, text);
    QCOMPARE(seen.Icon, QMessageBox::Critical);
    QCOMPARE(seen.Buttons.size(), 1);
    QVERIFY(seen.Modal);
    QCOMPARE(stepsAfterThrow, 0);
    QVERIFY(form.Widget()->isVisible());

    // The window still answers: a second click shows the box again.
    QTest::mouseClick(button.Widget(), Qt::LeftButton);
    QCOMPARE(boxes.Seen().size(), 2);
    QCOMPARE(boxes.Seen().last().Title, ApplicationTitle());
  }
};

TOM3_TEST_MAIN(ErrorDisplayTest)

#include "ErrorDisplayTest.moc"
