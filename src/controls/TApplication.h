#pragma once

#include "controls/Exception.h"
#include "controls/TControl.h"

#include <QString>

#include <memory>
#include <new>
#include <vector>

class QApplication;
class QTranslator;
class TForm;

// The application object: owns the Qt application, the forms, the title and the
// error display. One exists for the whole run; Application points at it.
class TApplication {
public:
  TApplication(int& argc, char** argv);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  void Initialize();
  QString Title() const { return FTitle; }
  void SetTitle(const QString& title) { FTitle = title; }

  // Stores the new form into reference before the form's own constructor runs,
  // so that construction code may already address the form through it.
  template <class TFormClass>
  void CreateForm(TFormClass*& reference);

  // Shows the main form as its window state says and runs the event loop until
  // the main form closes.
  void Run();

  // The error display: a modal box with the message, the title as caption and the
  // error icon.
  void ShowException(const Exception& error);

  // Runs one event handler. Whatever escapes it is shown by ShowException, and the
  // event loop goes on; the handler's remaining steps are skipped.
  template <class THandler>
  void Guard(THandler&& handler) noexcept;
  // Runs a control's event handler, if it has one, through Guard.
  void Dispatch(const TNotifyEvent& handler, TObject* sender) noexcept {
    if (handler) Guard([&] { handler(sender); });
  }

  TForm* MainForm() const { return FMainForm; }

private:
  void ShowCurrentException() noexcept;
  void AdoptForm(TForm* form, void (*destroy)(TForm*));

  std::unique_ptr<QApplication> FQt;
  std::unique_ptr<QTranslator> FQtTexts;  // Qt's own texts in Russian
  QString FTitle;
  struct TOwnedForm {
    TForm* Form;
    void (*Destroy)(TForm*);
  };
  std::vector<TOwnedForm> FForms;
  TForm* FMainForm = nullptr;
};

extern TApplication* Application;

// The message text as the error display shows it: a full stop is added when the
// message is not empty and its last character sorts after ".".
QString ErrorDisplayText(const QString& message);

template <class TFormClass>
void TApplication::CreateForm(TFormClass*& reference) {
  void* memory = ::operator new(sizeof(TFormClass));
  reference = static_cast<TFormClass*>(memory);
  try {
    new (memory) TFormClass();
  } catch (...) {
    reference = nullptr;
    ::operator delete(memory);
    throw;
  }
  AdoptForm(reference, [](TForm* form) {
    auto* typed = static_cast<TFormClass*>(form);
    typed->~TFormClass();
    ::operator delete(static_cast<void*>(typed));
  });
}

template <class THandler>
void TApplication::Guard(THandler&& handler) noexcept {
  try {
    handler();
  } catch (...) {
    ShowCurrentException();
  }
}
