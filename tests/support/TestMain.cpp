#include "support/TestMain.h"

#include "controls/TApplication.h"
#include "form/ApplicationTitle.h"
#include "support/TBoxWatcher.h"

#include <QApplication>

int RunWindowTests(int argc, char** argv, const std::function<std::unique_ptr<QObject>()>& makeTest) {
  TApplication application(argc, argv);
  // As Qt Test's own main for widget tests: sizes in points come out the same on any screen.
  QApplication::setAttribute(Qt::AA_Use96Dpi, true);
  Application->Initialize();
  Application->SetTitle(ApplicationTitle());
  TBoxWatcher::WatchEveryBox();
  const std::unique_ptr<QObject> test = makeTest();
  return QTest::qExec(test.get(), argc, argv);
}
