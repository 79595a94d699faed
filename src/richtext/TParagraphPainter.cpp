#include "richtext/TParagraphPainter.h"

#include "richtext/TPictureCache.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The glyphs of one line, and where its letters begin, for positions from its start
// to its end. A line whose glyphs are its letters one for one, as in most text, gives
// them all at once; a line of ligatures, tabs or surrogates asks the layout letter by
// letter.
class TLineGlyphs {
public:
  TLineGlyphs(const QTextLine& line, const QString& text) : FLine(line), FStart(line.textStart()) {
    const int length = line.textLength();
    // Spaces that end a wrapped line have no glyphs.
    int letters = length;
    while (letters > 0 && text[FStart + letters - 1] == u' ') --letters;
    FRuns = line.glyphRuns();
    qsizetype glyphs = 0;
    for (const QGlyphRun& run : FRuns) {
      FRunStarts.push_back(static_cast<int>(glyphs));
      glyphs += run.glyphIndexes().size();
      if (run.flags() & QGlyphRun::RightToLeft) glyphs = -1;
      if (glyphs < 0) break;
    }
    if (glyphs != letters && glyphs != length) return;
    FEdges.reserve(static_cast<std::size_t>(length) + 1);
    for (const QGlyphRun& run : FRuns) {
      FIndexes.push_back(run.glyphIndexes());
      FPositions.push_back(run.positions());
      for (const QPointF& p : FPositions.back()) FEdges.push_back(p.x());
    }
    FGlyphs = static_cast<int>(glyphs);
    for (int i = FGlyphs; i <= length; ++i) FEdges.push_back(line.cursorToX(FStart + i));
  }
  qreal X(int pos) const {
    const std::size_t i = static_cast<std::size_t>(pos - FStart);
    return i < FEdges.size() ? FEdges[i] : FLine.cursorToX(pos);
  }
  // Draws the glyphs of the letters [from, to) with pen, and their underline and
  // strike-out, in underline where that is valid, as the layout draws them.
  void Draw(QPainter& painter, QPointF at, int from, int to, const QPen& pen, QColor underline) const {
    if (from >= to) return;
    painter.setPen(pen);
    const QColor lineColor = underline.isValid() ? underline : pen.color();
    if (FEdges.empty()) {
      for (QGlyphRun& run : FLine.glyphRuns(from, to - from)) DrawRun(painter, at, run, from, to, pen, lineColor);
      return;
    }
    // The glyphs of the letters, one for one, in the runs that hold them.
    const int first = from - FStart, last = std::min(to - FStart, FGlyphs);
    for (std::size_t r = 0; r < FRunStarts.size(); ++r) {
      const int runStart = FRunStarts[r];
      const int runEnd = runStart + static_cast<int>(FIndexes[r].size());
      const int a = std::max(first, runStart), b = std::min(last, runEnd);
      if (a >= b) continue;
      // The part is a run of its own, made once, that points into the line's run.
      if (FParts.size() <= r) FParts.resize(FRunStarts.size());
      if (FParts[r].isEmpty()) FParts[r] = FRuns[static_cast<qsizetype>(r)];
      FParts[r].setRawData(FIndexes[r].constData() + (a - runStart), FPositions[r].constData() + (a - runStart), b - a);
      DrawRun(painter, at, FParts[r], from, to, pen, lineColor);
    }
  }

private:
  void DrawRun(QPainter& painter, QPointF at, QGlyphRun& run, int from, int to, const QPen& pen,
               QColor lineColor) const {
    // Lines go from the letters' own edges: the painter would start them at the line's.
    const bool under = run.underline(), strike = run.strikeOut();
    run.setUnderline(false);
    run.setStrikeOut(false);
    painter.drawGlyphRun(at, run);
    run.setUnderline(under);
    run.setStrikeOut(strike);
    if ((!under && !strike) || run.positions().isEmpty()) return;
    const QRawFont font = run.rawFont();
    const qreal baseline = at.y() + FLine.y() + FLine.ascent();
    const qreal x0 = std::floor(at.x() + X(from)), x1 = std::floor(at.x() + X(to));
    QPen linePen(lineColor, font.lineThickness());
    linePen.setCapStyle(Qt::FlatCap);
    painter.setPen(linePen);
    if (under) {
      qreal offset = std::ceil(font.underlinePosition()) + 0.5;
      if (font.underlinePosition() <= font.descent()) offset = std::min(offset, font.descent() - 0.5);
      painter.drawLine(QLineF(x0, baseline + offset, x1, baseline + offset));
    }
    if (strike) painter.drawLine(QLineF(x0, baseline - font.ascent() / 3, x1, baseline - font.ascent() / 3));
    painter.setPen(pen);
  }

  const QTextLine& FLine;
  int FStart = 0;
  QList<QGlyphRun> FRuns;
  std::vector<QList<quint32>> FIndexes;  // of each run, kept while its parts point into them
  std::vector<QList<QPointF>> FPositions;
  mutable std::vector<QGlyphRun> FParts;
  std::vector<int> FRunStarts;  // the first glyph of each run, counted over the line
  int FGlyphs = 0;
  std::vector<qreal> FEdges;  // empty where the glyphs are not the letters one for one
};

// The paints of the paragraph's lines within clip: their highlights, or their glyphs
// outside the selected part, which the layout draws itself.
void DrawPaints(QPainter& painter, QPointF origin, const TLaidParagraph& paragraph, const TParagraphPaint& paint,
                bool highlights) {
  const QTextLayout& layout = *paragraph.Layout;
  const QPointF at = origin + layout.position();
  const QPen saved = painter.pen();
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    const qreal top = at.y() + line.y();
    if (top + line.height() < paint.Clip.top()) continue;
    if (top > paint.Clip.bottom()) break;
    const int lineStart = line.textStart(), lineEnd = lineStart + line.textLength();
    auto it = std::upper_bound(paragraph.Paints.begin(), paragraph.Paints.end(), static_cast<std::uint32_t>(lineStart),
                               [](std::uint32_t pos, const TPaint& p) { return pos < p.Start; });
    if (it != paragraph.Paints.begin()) --it;
    std::optional<TLineGlyphs> glyphs;
    for (; it != paragraph.Paints.end() && static_cast<int>(it->Start) < lineEnd; ++it) {
      const int from = std::max(static_cast<int>(it->Start), lineStart);
      const int to = std::min(static_cast<int>(it->Start + it->Length), lineEnd);
      if (from >= to || (highlights && !qAlpha(it->Ink.Background))) continue;
      if (!glyphs) glyphs.emplace(line, layout.text());
      if (highlights) {
        const qreal x0 = glyphs->X(from), x1 = glyphs->X(to);
        painter.fillRect(QRectF(at.x() + x0, top, x1 - x0, line.height()).toAlignedRect(), QColor(it->Ink.Background));
        continue;
      }
      const QPen pen(qAlpha(it->Ink.Foreground) ? QColor(it->Ink.Foreground) : paint.TextColor);
      const QColor underline = qAlpha(it->Ink.Underline) ? QColor(it->Ink.Underline) : QColor();
      // The selected part the layout has drawn in the selection's colours.
      glyphs->Draw(painter, at, from, std::min(to, paint.SelectedFrom), pen, underline);
      glyphs->Draw(painter, at, std::max(from, paint.SelectedTo), to, pen, underline);
    }
  }
  painter.setPen(saved);
}

void DrawLeaders(QPainter& painter, QPointF at, const TLaidParagraph& paragraph, QColor color) {
  for (const TLeader& leader : paragraph.Leaders) {
    const QLineF span = leader.Span.translated(at);
    const qreal unit = std::max(1.0, std::round(leader.Ascent / 10));
    const qreal middle = span.y1() - std::round(leader.Ascent * 0.3);
    switch (leader.Kind) {
    case TTabLeader::Dots:
    case TTabLeader::MiddleDots: {
      const qreal y = leader.Kind == TTabLeader::Dots ? span.y1() - unit : middle;
      // Full stops packed from the text on, each dot in the middle of its advance, as
      // the office suite sets them; the last one whole before the text that follows.
      const qreal step = std::max(2 * unit, leader.Step);
      for (qreal cell = span.x1(); cell + step <= span.x2(); cell += step)
        painter.fillRect(QRectF(std::round(cell + (step - unit) / 2), y, unit, unit), color);
      break;
    }
    case TTabLeader::Hyphens: {
      const qreal step = 6 * unit;
      for (qreal x = std::ceil((span.x1() + 1) / step) * step; x + 3 * unit <= span.x2() - 1; x += step)
        painter.fillRect(QRectF(x, middle, 3 * unit, unit), color);
      break;
    }
    case TTabLeader::Underline:
      painter.fillRect(QRectF(span.x1() + 1, span.y1() + unit, span.length() - 2, unit), color);
      break;
    case TTabLeader::Thick:
      painter.fillRect(QRectF(span.x1() + 1, span.y1() + unit, span.length() - 2, 2 * unit), color);
      break;
    case TTabLeader::Equals:
      painter.fillRect(QRectF(span.x1() + 1, middle - unit, span.length() - 2, unit), color);
      painter.fillRect(QRectF(span.x1() + 1, middle + unit, span.length() - 2, unit), color);
      break;
    case TTabLeader::None: break;
    }
  }
}

void DrawPictures(QPainter& painter, QPointF origin, const TLaidParagraph& paragraph, const TSelectionPaint& selection,
                  TPictureCache& pictures) {
  const QPointF at = origin + paragraph.Layout->position();
  for (const TPicturePlace& place : paragraph.Pictures) {
    const QRectF rect = place.Rect.translated(at);
    if (!painter.clipBoundingRect().isEmpty() && !painter.clipBoundingRect().intersects(rect)) continue;
    const TPictureCache::TShown shown = pictures.Shown(place.Picture, rect.size().toSize());
    if (!shown.Image.isNull()) {
      // Pixels of another size stand in, scaled, while those of this one are decoded.
      if (shown.Exact) painter.drawImage(rect.topLeft(), shown.Image);
      else painter.drawImage(rect, shown.Image);
    } else {
      // A picture that cannot be shown, or is not decoded yet, keeps its place as a
      // frame; the pen goes back, so the text after it keeps its colour.
      const QPen saved = painter.pen();
      painter.fillRect(rect, QColor(0xF0, 0xF0, 0xF0));
      QPen pen(QColor(0x80, 0x80, 0x80));
      pen.setWidth(1);
      painter.setPen(pen);
      painter.drawRect(rect.adjusted(0, 0, -1, -1));
      painter.drawLine(rect.topLeft(), rect.bottomRight() - QPointF(1, 1));
      painter.drawLine(rect.topRight() - QPointF(1, 0), rect.bottomLeft() - QPointF(0, 1));
      painter.setPen(saved);
    }
    if (place.Position >= selection.Start && place.Position < selection.End) {
      QColor veil = selection.Background;
      veil.setAlpha(128);
      painter.fillRect(rect, veil);
    }
  }
}

}  // namespace

void DrawParagraph(QPainter& painter, QPointF at, const TLaidParagraph& paragraph, const TParagraphPaint& paint,
                   TPictureCache& pictures) {
  const QTextLayout& layout = *paragraph.Layout;
  const QPointF position = at + layout.position();
  QList<QTextLayout::FormatRange> ranges;
  if (paint.SelectedFrom < paint.SelectedTo) {
    QTextCharFormat selected;
    selected.setBackground(paint.Selection->Background);
    selected.setForeground(paint.Selection->Foreground);
    ranges.append({paint.SelectedFrom, paint.SelectedTo - paint.SelectedFrom, selected});
  }
  if (!paragraph.Decorations.empty())
    DrawRunDecorations(painter, position, layout, paragraph.Decorations, paint.TextColor, true);
  if (paragraph.Paints.empty()) {
    layout.draw(&painter, at, ranges, paint.Clip);
  } else {
    DrawPaints(painter, at, paragraph, paint, true);
    // A layout wholly of paints shows nothing of its own where none of it is selected.
    if (!paragraph.AllPainted || !ranges.isEmpty()) layout.draw(&painter, at, ranges, paint.Clip);
    DrawPaints(painter, at, paragraph, paint, false);
  }
  if (!paragraph.Decorations.empty())
    DrawRunDecorations(painter, position, layout, paragraph.Decorations, paint.TextColor, false);
  if (!paragraph.Leaders.empty()) DrawLeaders(painter, position, paragraph, paint.TextColor);
  if (!paragraph.Pictures.empty()) DrawPictures(painter, at, paragraph, *paint.Selection, pictures);
  // A selected paragraph end shows as a narrow mark, so selected empty lines are visible.
  if (paint.MarkEnd && layout.lineCount() > 0) {
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    const QPointF mark = position + QPointF(last.x() + last.naturalTextWidth(), last.y());
    painter.fillRect(QRectF(mark, QSizeF(std::max(3.0, last.height() / 4), last.height())),
                     paint.Selection->Background);
  }
}
