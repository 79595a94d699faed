#include "controls/TOverlayLayout.h"

#include "controls/TControl.h"
#include "richtext/TRichView.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QDynamicPropertyChangeEvent>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

// Space left between the lowest control over a text view and the view's text.
constexpr int kBandGap = 4;
// Fitting moves controls and resizes views, which report back here; what a pass
// changes settles in the next (a view's band decides its scroll bar, the bar the
// controls' edges, and nothing goes back), so a few passes always suffice.
constexpr int kMaxPasses = 4;

bool AlignedToClient(const QWidget* widget) { return widget->property(kAlignClientProperty).toBool(); }

bool Placed(const QWidget* widget) { return widget->property(kPlacedLeftProperty).isValid(); }

// The left edge of the view's vertical scroll bar on the surface, while it is shown.
std::optional<int> ScrollBarLeft(const QAbstractScrollArea* area, const QWidget* surface) {
  const QScrollBar* bar = area->verticalScrollBar();
  if (!bar || !bar->isVisibleTo(area)) return std::nullopt;
  return bar->mapTo(surface, QPoint(0, 0)).x();
}

}  // namespace

TOverlayLayout::TOverlayLayout(QWidget* surface) : QObject(surface), FSurface(surface) {
  surface->installEventFilter(this);
}

void TOverlayLayout::Watch(QObject* object) {
  // Installing a filter again does not call it twice.
  object->installEventFilter(this);
}

bool TOverlayLayout::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
  case QEvent::ChildAdded:
    if (watched == FSurface) {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType()) Watch(child);
    }
    break;
  case QEvent::DynamicPropertyChange: {
    const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
    // A view's scroll bar moves the controls over it, so it is watched as well.
    if (name == kAlignClientProperty) {
      if (auto* area = qobject_cast<QAbstractScrollArea*>(watched)) {
        Watch(area->verticalScrollBar());
        Watch(area->verticalScrollBar()->parentWidget());
      }
    }
    if (name == kAlignClientProperty || name == kPlacedLeftProperty) Fit();
    break;
  }
  case QEvent::Show:
  case QEvent::Hide:
  case QEvent::Move:
  case QEvent::Resize:
    // The surface's own size is handled by the form, after it has sized its views.
    if (watched != FSurface) Fit();
    break;
  default: break;
  }
  return false;
}

void TOverlayLayout::Fit() {
  if (FFitting) {
    FFitAgain = true;
    return;
  }
  FFitting = true;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    FFitAgain = false;
    FitOnce();
    if (!FFitAgain) break;
  }
  FFitting = false;
}

void TOverlayLayout::FitOnce() {
  // Children in stacking order, bottom first: a control lies over the views before it.
  QList<QWidget*> stack;
  for (QObject* child : FSurface->children()) {
    if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow()) stack.append(static_cast<QWidget*>(child));
  }
  const QAbstractScrollArea* beneath = nullptr;
  for (QWidget* widget : stack) {
    if (AlignedToClient(widget)) {
      if (auto* area = qobject_cast<QAbstractScrollArea*>(widget); area && !widget->isHidden()) beneath = area;
      continue;
    }
    if (!Placed(widget)) continue;
    int right = FSurface->width();
    if (beneath) right = std::min(right, ScrollBarLeft(beneath, FSurface).value_or(right));
    const int placed = widget->property(kPlacedLeftProperty).toInt();
    const int left = std::max(0, std::min(placed, right - widget->width()));
    if (widget->x() != left) widget->move(left, widget->y());
  }
  for (qsizetype i = 0; i < stack.size(); ++i) {
    auto* view = qobject_cast<TRichView*>(stack[i]);
    if (!view || !AlignedToClient(view)) continue;
    int bandBottom = 0;
    for (qsizetype j = i + 1; j < stack.size(); ++j) {
      const QWidget* control = stack[j];
      if (Placed(control) && !control->isHidden() && control->geometry().intersects(view->geometry()))
        bandBottom = std::max(bandBottom, control->geometry().bottom() + 1 + kBandGap);
    }
    const int margin = std::max(0, bandBottom - view->y() - view->frameWidth());
    // Setting the margin it has already lays nothing out again.
    view->SetTopMargin(margin);
  }
}
