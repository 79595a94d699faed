#include "ContentsClicks.h"
#include "support/TFormFixture.h"
#include "support/TVolumeFixture.h"
#include "support/TestMain.h"

#include <QAccessible>

// What a screen reader is told of the window on each screen: names and roles.
class TScreenReaderTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void EachScreenIsNamed();

private:
  std::unique_ptr<TVolumeFixture> FVolume;
  std::unique_ptr<TFormFixture> FForm;
};

namespace {

QString Name(TControl* control) {
  return QAccessible::queryAccessibleInterface(control->Widget())->text(QAccessible::Name);
}

QString WindowName() { return QAccessible::queryAccessibleInterface(Form1->Widget())->text(QAccessible::Name); }

}  // namespace

void TScreenReaderTest::init() {
  FVolume = std::make_unique<TVolumeFixture>();
  QVERIFY(FVolume->Valid());
  FVolume->WriteVolume();
  FForm = std::make_unique<TFormFixture>();
  QVERIFY(FForm->Exposed());
}

void TScreenReaderTest::cleanup() {
  FForm.reset();
  FVolume.reset();
}

void TScreenReaderTest::EachScreenIsNamed() {
  QCOMPARE(QAccessible::queryAccessibleInterface(Form1->Widget())->role(), QAccessible::Window);
  QCOMPARE(WindowName(), QStringLiteral("Том 3"));
  QCOMPARE(Name(Form1->Button1), QStringLiteral("ПЕРЕЙТИ К ОГЛАВЛЕНИЮ"));
  ClickButton(Form1->Button1);
  QCOMPARE(WindowName(), QStringLiteral("ОГЛАВЛЕНИЕ"));
  QCOMPARE(Name(Form1->TreeView1), QStringLiteral("Оглавление"));
  ClickLine(20);
  QCOMPARE(WindowName(), QString());
  // The view by the chapter's first line, the controls over it by what they show or do.
  QCOMPARE(Name(Form1->RichEdit1), TVolumeFixture::Marker(20));
  QCOMPARE(Name(Form1->Edit2), QStringLiteral("Поиск по началу строки"));
  QCOMPARE(Name(Form1->Button2), QStringLiteral("Вернуться в оглавление"));
  QCOMPARE(Name(Form1->Button4), QStringLiteral("ИСКАТЬ"));
  ClickButton(Form1->Button2);
  QCOMPARE(Name(Form1->RichEdit1), QString());
  // The tree tells the opened title as its focused line.
  QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(Form1->TreeView1->Widget())->focusChild();
  QVERIFY(focused);
  QCOMPARE(focused->text(QAccessible::Name), ChapterCatalogue()[20].Title);
}

TOM3_TEST_MAIN(TScreenReaderTest)
#include "ScreenReaderTest.moc"
