/*
 * Exercises three effects of the application setup: translated Qt texts, the accessible role and
 * name of a form, and the session bus address left in the environment. The first two build real
 * widgets and ask Qt what it reports for them. The third rewrites two environment variables of the
 * test process, calls KeepSessionBusFromStarting(), and puts the variables back before it judges
 * the result.
 */
#include "controls/Platform.h"
#include "controls/TApplication.h"
#include "controls/TForm.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

// What the application object sets up for the whole run: Qt's own texts in Russian,
// the window as screen readers see it, and no message bus started behind the reader.
class ApplicationTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void QtsOwnTextsAreRussian() {
    QLineEdit edit;
    // Qt hands the ownership of this menu to the caller, so the unique_ptr has to delete it.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    // Without the mnemonic and the shortcut shown after a tab.
    for (const QAction* action : menu->actions()) texts << action->text().section(u'\t', 0, 0).remove(u'&');
    QVERIFY2(texts.contains(QStringLiteral("Копировать")), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("Выделить всё")), qPrintable(texts.join(u'|')));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Отмена"));
  }

  void TheFormIsAFrameNamedByItsCaption() {
    TForm form;
    form.SetCaption(QStringLiteral("ОГЛАВЛЕНИЕ"));
    auto* pane = new QWidget(form.Surface());
    // Fetched once and read again after the caption changes, so the name must follow the caption
    // and not be a copy from the first query. Qt owns the interface; it is not deleted here.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.Widget());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("ОГЛАВЛЕНИЕ"));
    form.SetCaption(QString());
    QCOMPARE(window->text(QAccessible::Name), QString());
    // A plain widget inside it stays what Qt makes it.
    QVERIFY(QAccessible::queryAccessibleInterface(pane)->role() != QAccessible::Window);
  }

  void NoSessionBusIsLaunched_data() {
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("userBus");  // a socket at $XDG_RUNTIME_DIR/bus
    QTest::addColumn<bool>("runtimeDir");
    QTest::addColumn<QByteArray>("after");
    // An empty address means the variable is unset before the call. Only when there is neither an
    // address nor a socket in the runtime folder does the call have to write "disabled:".
    QTest::newRow("a session's address stays")
        << QByteArray("unix:path=/run/bus") << false << true << QByteArray("unix:path=/run/bus");
    QTest::newRow("the user's bus is found by the library") << QByteArray() << true << true << QByteArray();
    QTest::newRow("no bus anywhere") << QByteArray() << false << true << QByteArray("disabled:");
    QTest::newRow("no runtime folder") << QByteArray() << false << false << QByteArray("disabled:");
  }

  void NoSessionBusIsLaunched() {
    QFETCH(QByteArray, address);
    QFETCH(bool, userBus);
    QFETCH(bool, runtimeDir);
    QFETCH(QByteArray, after);
    const QByteArray oldAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
    int server = -1;
    if (userBus) {
      server = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un where{};
      where.sun_family = AF_UNIX;
      const QByteArray path = QFile::encodeName(runtime.filePath(QStringLiteral("bus")));
      std::strncpy(where.sun_path, path.constData(), sizeof(where.sun_path) - 1);
      // Binding is enough to create the socket file. Nothing listens on it, so the case rests on
      // the file being there and not on a connection.
      QVERIFY(::bind(server, reinterpret_cast<sockaddr*>(&where), sizeof(where)) == 0);
    }
    address.isEmpty() ? qunsetenv("DBUS_SESSION_BUS_ADDRESS") : qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    runtimeDir ? qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())) : qunsetenv("XDG_RUNTIME_DIR");
    KeepSessionBusFromStarting();
    const QByteArray result = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the changed environment to later tests. Testing isNull() and not isEmpty() keeps a variable
    // that was set but empty apart from one that was not set.
    oldAddress.isNull() ? qunsetenv("DBUS_SESSION_BUS_ADDRESS") : qputenv("DBUS_SESSION_BUS_ADDRESS", oldAddress);
    oldRuntime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", oldRuntime);
    if (server >= 0) ::close(server);
    QCOMPARE(result, after);
  }
};

TOM3_TEST_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
