#pragma once

// Shared by the window's behaviour tests: a fresh main window per test, message
// boxes answered as a person would, a chapter volume in a temporary working
// directory, and real mouse clicks on the contents lines.

#include "content/ChapterCatalogue.h"
#include "controls/TApplication.h"
#include "form/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <new>

// Makes the window as the application does: Form1 points at it before its
// constructor runs. Shows it and waits until it is on screen.
class TFormFixture {
public:
  TFormFixture() {
    FMemory = ::operator new(sizeof(TForm1));
    Form1 = static_cast<TForm1*>(FMemory);
    new (FMemory) TForm1();
    Form1->ShowInitially();
    QApplication::setActiveWindow(Form1->Widget());
  }
  ~TFormFixture() {
    Form1->~TForm1();
    ::operator delete(FMemory);
    Form1 = nullptr;
  }
  TFormFixture(const TFormFixture&) = delete;
  TFormFixture& operator=(const TFormFixture&) = delete;

  bool Exposed() const { return QTest::qWaitForWindowExposed(Form1->Widget()); }

private:
  void* FMemory;
};

struct TSeenBox {
  QString Title;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QStringList Buttons;
  bool Modal = false;
};

// While it lives, every modal box that opens is noted and closed with its first
// button, from the box's own event loop; onBox runs while the box is open.
class TBoxWatcher {
public:
  explicit TBoxWatcher(std::function<void()> onBox = {}) : FOnBox(std::move(onBox)) {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { CloseActiveBox(); });
    FTimer.start();
  }
  const QList<TSeenBox>& Seen() const { return FSeen; }

private:
  void CloseActiveBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    TSeenBox seen;
    seen.Title = box->windowTitle();
    seen.Text = box->text();
    seen.Icon = box->icon();
    for (QAbstractButton* button : box->buttons()) seen.Buttons << button->text();
    seen.Modal = box->isModal();
    FSeen << seen;
    if (FOnBox) FOnBox();
    box->buttons().first()->click();
  }

  std::function<void()> FOnBox;
  QTimer FTimer;
  QList<TSeenBox> FSeen;
};

// A working directory holding a small volume: CHAPTERS/da.rtf and one file per
// chapter whose text names the chapter, so a test can tell which file is shown.
class TVolumeFixture {
public:
  TVolumeFixture() : FOldCurrent(QDir::currentPath()) { QDir::setCurrent(FRoot.path()); }
  ~TVolumeFixture() { QDir::setCurrent(FOldCurrent); }
  TVolumeFixture(const TVolumeFixture&) = delete;
  TVolumeFixture& operator=(const TVolumeFixture&) = delete;

  bool Valid() const { return FRoot.isValid() && QDir::currentPath() == QDir(FRoot.path()).canonicalPath(); }
  QString Path(const QString& relative) const { return QDir(FRoot.path()).canonicalPath() + '/' + relative; }

  static QString Marker(int chapter) { return QStringLiteral("chapter-%1-text").arg(chapter + 1); }

  // Writes the priming file and every chapter file under folder.
  void WriteVolume(const QString& folder = QStringLiteral("CHAPTERS")) {
    Write(folder + QStringLiteral("/da.rtf"), "{\\rtf1\\ansi priming file\\par}");
    for (int i = 0; i < kChapterCount; ++i) WriteChapter(i, folder);
  }
  void WriteChapter(int chapter, const QString& folder = QStringLiteral("CHAPTERS")) {
    const QString name = ChapterCatalogue()[static_cast<size_t>(chapter)].FileName.section('\\', 1);
    Write(folder + '/' + name, "{\\rtf1\\ansi " + Marker(chapter).toLatin1() + "\\par second line\\par}");
  }
  void Write(const QString& relative, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(Path(relative)).path());
    QFile file(Path(relative));
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  }
  void Remove(const QString& relative) { QFile::remove(Path(relative)); }

private:
  QTemporaryDir FRoot;
  QString FOldCurrent;
};

inline QTreeWidget* TreeWidget() { return static_cast<QTreeWidget*>(Form1->TreeView1->Widget()); }

// The contents line: -1 the root line, 0..24 a chapter, kChapterCount the empty root line.
inline QTreeWidgetItem* ContentsItem(int line) {
  if (line < 0) return TreeWidget()->topLevelItem(0);
  if (line >= kChapterCount) return TreeWidget()->topLevelItem(1);
  return TreeWidget()->topLevelItem(0)->child(line);
}

// A left click with the mouse, as a person makes it, on a contents line.
inline void ClickLine(int line) {
  QTreeWidgetItem* item = ContentsItem(line);
  TreeWidget()->scrollToItem(item);
  const QRect rect = TreeWidget()->visualItemRect(item);
  const QPoint at(rect.left() + 10, rect.center().y());
  QTest::mouseClick(TreeWidget()->viewport(), Qt::LeftButton, {}, at);
}

// A left click on the part of the tree below its last line.
inline void ClickEmptySpace() {
  QWidget* viewport = TreeWidget()->viewport();
  const QPoint at(viewport->width() / 2, viewport->height() - 3);
  if (TreeWidget()->itemAt(at)) QTest::qFail("no empty space below the lines", __FILE__, __LINE__);
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
}

inline void ClickButton(TControl* button) { QTest::mouseClick(button->Widget(), Qt::LeftButton); }

// Runs the tests of one object inside the application object, as the program does.
#define TOM3_FORM_TEST_MAIN(TestClass)                      \
  int main(int argc, char** argv) {                         \
    TApplication application(argc, argv);                   \
    Application->Initialize();                              \
    Application->SetTitle(QStringLiteral("Тавролин"));      \
    TestClass test;                                         \
    return QTest::qExec(&test, argc, argv);                 \
  }
