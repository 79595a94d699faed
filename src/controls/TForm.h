#pragma once

#include "controls/TControl.h"

#include <QColor>
#include <QString>
#include <QWidget>

enum class TWindowState {
  Normal,     // as sized and placed
  Maximized,  // fills the desktop's work area
};

class TFormWidget;

// A top-level window with a single fixed border, a system menu and a Minimize
// button, always fitted to the desktop's work area and never moved by the reader.
// The controls placed over its client-aligned views stay in view (TOverlayLayout).
class TForm : public TObject {
public:
  TForm();
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  QString Caption() const;
  void SetCaption(const QString& caption);
  int Width() const;
  int Height() const;
  void SetWidth(int width);
  void SetHeight(int height);
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientSize(int width, int height);
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState state);
  void SetColor(const QColor& color);
  void SetFont(const QFont& font);

  // The widget that controls are placed on.
  QWidget* Surface() const;
  QWidget* Widget() const;

  // Shows the form for the first time, in its window state.
  void ShowInitially();

private:
  TFormWidget* FWidget;
  TWindowState FWindowState = TWindowState::Normal;
};
