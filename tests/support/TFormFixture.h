#pragma once

#include "form/Unit1.h"

#include <QApplication>
#include <QTest>

#include <new>

// A fresh main window, made as the application makes it: Form1 points at it
// before its constructor runs. Shows it and makes it the active window.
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
