#include "controls/TApplication.h"

#include "controls/ApplicationIcon.h"
#include "controls/Platform.h"
#include "controls/ShowMessage.h"
#include "controls/TForm.h"
#include "version/Version.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QMessageBox>
#include <QStringList>
#include <QTranslator>

TApplication* Application = nullptr;

QString ErrorDisplayText(const QString& message) {
  // The comparison is by code unit: "Not found" gains a full stop and so does "Why?", while
  // "Stop!" stays as it is.
  if (!message.isEmpty() && message.back() > QChar(u'.')) return message + QChar(u'.');
  return message;
}

namespace {

std::unique_ptr<QApplication> StartQt(int& argc, char** argv) {
  KeepSessionBusFromStarting();
  return std::make_unique<QApplication>(argc, argv);
}

// A plain top-level widget (the form) is a frame to screen readers, named by its
// caption; Qt would make it a pane.
QAccessibleInterface* WindowAccessibility(const QString& className, QObject* object) {
  if (className != QLatin1String("QWidget") || !object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  return widget->isWindow() ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : FQt(StartQt(argc, argv)) { Application = this; }

TApplication::~TApplication() {
  // Newest form first, and all of them before FQt, which is destroyed after this body: Qt widgets
  // must not outlive QApplication.
  for (auto it = FForms.rbegin(); it != FForms.rend(); ++it) it->Destroy(it->Form);
  FForms.clear();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  QCoreApplication::setApplicationVersion(QStringLiteral(TOM3_VERSION));
  QApplication::setWindowIcon(ApplicationIcon());
  for (const QString& path : SystemFontFiles()) {
    if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
  }
  // Qt's own texts in the program's language, whatever the system's; without the
  // file they stay in English.
  auto qtTexts = std::make_unique<QTranslator>();
  if (qtTexts->load(QStringLiteral("qtbase_ru"), QtTranslationsFolder())) {
    QCoreApplication::installTranslator(qtTexts.get());
    FQtTexts = std::move(qtTexts);
  }
  QAccessible::installFactory(WindowAccessibility);
}

void TApplication::AdoptForm(TForm* form, void (*destroy)(TForm*)) {
  FForms.push_back(TOwnedForm{form, destroy});
  if (!FMainForm) FMainForm = form;
}

void TApplication::Run() {
  if (!FMainForm) return;
  FMainForm->ShowInitially();
  FQt->exec();
}

void TApplication::ShowException(const Exception& error) {
  ShowMessageBox(QMessageBox::Critical, FTitle, ErrorDisplayText(error.Message));
}

void TApplication::ShowCurrentException() noexcept {
  try {
    try {
      // Rethrows the exception being handled, so call this only from within a catch block, as
      // Guard does; elsewhere it would terminate the program.
      throw;
    } catch (const Exception& error) {
      ShowException(error);
    } catch (...) {
      ShowException(Exception());
    }
  } catch (...) {
    // The error display itself failed (out of memory): nothing left to show it with.
  }
}
