#pragma once

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <functional>

inline constexpr const char* kAlignClientProperty = "tom3AlignClient";
// The left edge the window gave a control, which the form may show further left.
inline constexpr const char* kPlacedLeftProperty = "tom3PlacedLeft";

class TObject {
public:
  virtual ~TObject() = default;
};

// An event handler of the window: it is told which control sent the event.
using TNotifyEvent = std::function<void(TObject* sender)>;

// A control placed at absolute pixel positions on its form. It owns nothing but
// its widget, which the form's widget tree owns in turn. Left is where the window
// placed it; the form shows it further left where it would not lie whole in the
// client area or would cover a scroll bar (TForm).
class TControl : public TObject {
public:
  explicit TControl(QWidget* widget) : FWidget(widget) {}

  int Left() const;
  int Top() const { return FWidget->y(); }
  int Width() const { return FWidget->width(); }
  int Height() const { return FWidget->height(); }
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  void SetBounds(int left, int top, int width, int height);

  // Whether the control itself is meant to be shown, regardless of its parent.
  bool Visible() const { return !FWidget->isHidden(); }
  void SetVisible(bool visible) { FWidget->setVisible(visible); }
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return FWidget->isEnabled(); }
  void SetEnabled(bool enabled) { FWidget->setEnabled(enabled); }
  bool Focused() const { return FWidget->hasFocus(); }
  void SetFocus() { FWidget->setFocus(Qt::OtherFocusReason); }

  QFont Font() const { return FWidget->font(); }
  void SetFont(const QFont& font) { FWidget->setFont(font); }
  void SetFontColor(const QColor& color);

  // What screen readers call the control.
  void SetAccessibleName(const QString& name) { FWidget->setAccessibleName(name); }

  // A control aligned to the client area follows its form's size.
  void SetAlignClient(bool alignClient);

  QWidget* Widget() const { return FWidget; }

private:
  QPointer<QWidget> FWidget;
};

// The window font of the design data: Tahoma with a character height of 13 pixels.
QFont DesignFont(bool bold = false, bool italic = false);
