#pragma once

#include "richtext/TRichView.h"

#include <QApplication>
#include <QImage>
#include <QStringList>

#include <memory>
#include <vector>

// Shows a document in a view on the offscreen screen and measures what was painted:
// ink (dark pixels), bands of a colour, rows and columns that hold them.
namespace Render {

inline std::unique_ptr<TRichView> Show(TRichDocument doc, QSize size = QSize(420, 320)) {
  auto view = std::make_unique<TRichView>();
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  view->setFont(font);
  view->setFrameStyle(QFrame::NoFrame);
  view->SetBackgroundColor(Qt::white);
  view->resize(size);
  view->SetDocument(std::move(doc));
  view->show();
  QApplication::processEvents();
  return view;
}

// What the view shows once its pictures are decoded (they decode beside the window,
// and a first paint shows their frames).
inline QImage Grab(TRichView& view) {
  QImage shot;
  for (int round = 0; round < 8; ++round) {
    TPictureCache::SettleDecodes();
    const std::uint64_t asked = TPictureCache::RequestCount();
    shot = view.viewport()->grab().toImage();
    if (TPictureCache::RequestCount() == asked) break;
  }
  return shot.convertToFormat(QImage::Format_RGB32);
}

// What the view shows at once, pictures not decoded yet as their frames.
inline QImage GrabNow(TRichView& view) {
  return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline bool IsInk(QRgb c) { return qGray(c) < 128; }

inline bool IsNear(QRgb c, QColor color, int tolerance = 30) {
  return std::abs(qRed(c) - color.red()) + std::abs(qGreen(c) - color.green()) + std::abs(qBlue(c) - color.blue()) <
         tolerance;
}

template <typename Pred>
int Count(const QImage& image, const QRect& area, Pred pred) {
  int n = 0;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += pred(image.pixel(x, y));
  return n;
}

// Rows of area that hold ink, as runs [first, last].
inline std::vector<std::pair<int, int>> InkRows(const QImage& image, const QRect& area) {
  std::vector<std::pair<int, int>> bands;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    const bool ink = Count(image, QRect(r.left(), y, r.width(), 1), IsInk) > 0;
    if (ink && (bands.empty() || bands.back().second != y - 1)) bands.push_back({y, y});
    else if (ink) bands.back().second = y;
  }
  return bands;
}

// The leftmost and rightmost columns with ink in area, or {-1, -1}.
inline std::pair<int, int> InkColumns(const QImage& image, const QRect& area) {
  std::pair<int, int> span{-1, -1};
  const QRect r = area.intersected(image.rect());
  for (int x = r.left(); x <= r.right(); ++x) {
    if (Count(image, QRect(x, r.top(), 1, r.height()), IsInk) == 0) continue;
    if (span.first < 0) span.first = x;
    span.second = x;
  }
  return span;
}

// Where hit(i) holds for i in [from, to), as runs [first, last].
template <typename Hit>
std::vector<std::pair<int, int>> Runs(int from, int to, Hit hit) {
  std::vector<std::pair<int, int>> runs;
  for (int i = from; i < to; ++i) {
    if (!hit(i)) continue;
    if (runs.empty() || runs.back().second != i - 1) runs.push_back({i, i});
    else runs.back().second = i;
  }
  return runs;
}

// Runs as "a-b c-d", for a failing check's message.
inline QString RunsText(const std::vector<std::pair<int, int>>& runs) {
  QStringList out;
  for (const auto& [a, b] : runs) out << QStringLiteral("%1-%2").arg(a).arg(b);
  return out.join(u' ');
}

}  // namespace Render
