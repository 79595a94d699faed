#pragma once

#include <QObject>

class QWidget;

// Keeps the controls placed over a form's client-aligned views readable at any
// client width and scale. Each placed control is shown at the left edge the window
// gave it, or moved left just as far as it must be to lie whole inside the client
// area and left of the vertical scroll bar of the view beneath it. A text view
// beneath shown controls keeps its text below the band they cover.
class TOverlayLayout : public QObject {
public:
  explicit TOverlayLayout(QWidget* surface);

  // Lays the controls out anew; the form calls it after sizing its client-aligned
  // controls, everything else that moves them is watched.
  void Fit();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FitOnce();
  void Watch(QObject* object);

  QWidget* FSurface;
  bool FFitting = false;
  bool FFitAgain = false;
};
