#include "controls/TForm.h"

#include "controls/Platform.h"
#include "controls/TOverlayLayout.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <memory>

// The window itself: it keeps to the work area whenever it is shown or restored,
// and puts itself back when something moves it.
class TFormWidget : public QWidget {
public:
  TFormWidget() : QWidget(nullptr, Flags()), FOverlay(new TOverlayLayout(this)) {}

  static Qt::WindowFlags Flags() {
    // The fixed-size hint gives the thin border that cannot be dragged, where the
    // platform knows it.
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
  }

  // The window manager adds its frame after the window is shown, and tells of it
  // only through the frame's property.
  void WatchFrame() {
    if (!FWatch) FWatch = std::make_unique<TFrameWatch>(this, [this] { RefitIfShown(); });
  }

  bool FitToWorkArea = false;

protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    for (QObject* child : children()) {
      auto* widget = qobject_cast<QWidget*>(child);
      if (widget && widget->property(kAlignClientProperty).toBool()) widget->setGeometry(rect());
    }
    FOverlay->Fit();
    RefitIfShown();
  }

  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    RefitIfShown();
  }

  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    if (FitToWorkArea) Refit();
  }

  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) RefitIfShown();
  }

private:
  void RefitIfShown() {
    // A minimized window is left alone; the state change on its restoring brings the refit.
    if (FitToWorkArea && isVisible() && !isMinimized()) Refit();
  }

  // Frame and all, the window covers exactly the work area.
  void Refit() {
    const QScreen* target = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!target) return;
    const QRect area = target->availableGeometry();
    QMargins margins;
    if (!FrameExtents(this, &margins)) {
      const QRect frame = frameGeometry();
      const QRect client = geometry();
      // No extents are known, so take the difference of Qt's two rectangles: a frame starting at x
      // 100 around a client at 104 gives a left margin of 4.
      margins = QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                         frame.bottom() - client.bottom());
    }
    const QRect wanted = area.marginsRemoved(margins);
    // setGeometry sends move and resize events that lead back here; the comparison ends that loop
    // once the geometry fits.
    if (geometry() != wanted) setGeometry(wanted);
  }

  std::unique_ptr<TFrameWatch> FWatch;
  TOverlayLayout* FOverlay;  // a child object of this widget
};

TForm::TForm() : FWidget(new TFormWidget) { FWidget->setAttribute(Qt::WA_QuitOnClose); }

// Deleting the window deletes the widgets placed on it, after which the controls' QPointers read
// null.
TForm::~TForm() { delete FWidget; }

QString TForm::Caption() const { return FWidget->windowTitle(); }

void TForm::SetCaption(const QString& caption) {
  FWidget->setWindowTitle(caption);
  if (caption.isEmpty()) SetExactTitle(FWidget, caption);
}

int TForm::Width() const { return FWidget->width(); }
int TForm::Height() const { return FWidget->height(); }
void TForm::SetWidth(int width) { FWidget->resize(width, FWidget->height()); }
void TForm::SetHeight(int height) { FWidget->resize(FWidget->width(), height); }
int TForm::ClientWidth() const { return FWidget->width(); }
int TForm::ClientHeight() const { return FWidget->height(); }
void TForm::SetClientSize(int width, int height) { FWidget->resize(width, height); }

// Where the form fits itself to the work area, the window manager is not asked to
// maximize it: it would maximize a window whose frame forbids that, then take the
// state back and restore the window's old size, after and over the fit.
namespace {

Qt::WindowStates NativeState(TWindowState state, bool fitsItself) {
  return state == TWindowState::Maximized && !fitsItself ? Qt::WindowMaximized : Qt::WindowNoState;
}

}  // namespace

void TForm::SetWindowState(TWindowState state) {
  FWindowState = state;
  FWidget->FitToWorkArea = state == TWindowState::Maximized && !PlatformMaximizesFixedWindows();
  if (FWidget->isVisible()) FWidget->setWindowState(NativeState(state, FWidget->FitToWorkArea));
}

void TForm::SetColor(const QColor& color) {
  QPalette palette = FWidget->palette();
  palette.setColor(QPalette::Window, color);
  FWidget->setPalette(palette);
  FWidget->setAutoFillBackground(true);
}

void TForm::SetFont(const QFont& font) { FWidget->setFont(font); }

QWidget* TForm::Surface() const { return FWidget; }
QWidget* TForm::Widget() const { return FWidget; }

void TForm::ShowInitially() {
  FWidget->winId();
  RequestFixedFrame(FWidget);
  FWidget->WatchFrame();
  if (Caption().isEmpty()) SetExactTitle(FWidget, QString());
  if (NativeState(FWindowState, FWidget->FitToWorkArea) == Qt::WindowMaximized) {
    FWidget->showMaximized();
  } else {
    FWidget->show();
  }
}
