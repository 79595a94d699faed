#include "richtext/TBlockLayout.h"

#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// RTF's default tab stop, used where a paragraph sets none.
constexpr std::int32_t kDefaultTabTwips = 720;
// A cell narrower than this (a broken or hostile \cellx) is widened so its text
// still wraps somewhere instead of producing one line per character forever.
constexpr qreal kMinCellWidth = 8;
// A paragraph squeezed by its indents keeps at least this much room per line.
constexpr qreal kMinLineWidth = 8;
// Space kept between a cell's border and its text when the file gives no gap.
constexpr qreal kMinCellInset = 2;
// Space above and below a cell's text.
constexpr qreal kCellPadding = 1;
// A cell without a \cellx gets this width.
constexpr std::int32_t kDefaultCellTwips = 1440;
// A cell shows at most this many characters of one paragraph; the rest stays in
// the text (search and copy see it) but a hostile cell cannot make one layout of
// a whole file.
constexpr std::uint32_t kMaxCellParagraphChars = 65536;
// Cells of a row past this many are not laid out (their text stays in the text):
// real tables stop at 63 columns, while a hostile row of a million empty cells
// would otherwise cost a layout each.
constexpr std::size_t kMaxRowCells = 256;
// Paragraphs of one cell past this many are not laid out either.
constexpr int kMaxCellParagraphs = 256;

const TCellFormat& DefaultCellFormat() {
  static const TCellFormat kFormat;
  return kFormat;
}

Qt::Alignment QtAlign(TAlign align) {
  switch (align) {
    case TAlign::Center: return Qt::AlignHCenter;
    case TAlign::Right: return Qt::AlignRight;
    default: return Qt::AlignLeft;  // justified text is drawn flush left
  }
}

QTextOption::TabType QtTab(TTabKind kind) {
  switch (kind) {
    case TTabKind::Center: return QTextOption::CenterTab;
    case TTabKind::Right: return QTextOption::RightTab;
    case TTabKind::Decimal: return QTextOption::DelimiterTab;
    default: return QTextOption::LeftTab;
  }
}

}  // namespace

TBlockLayout::TBlockLayout(const TRichDocument& document, const TBlock& b, const TBlock* above, TFormatCache& formats,
                           qreal width)
    : FPixelsPerTwip(formats.Px(1)) {
  FStart = b.Start;
  FEnd = b.Start + b.Length;
  const bool isRow = b.Row >= 0 && static_cast<std::size_t>(b.Row) < document.Rows().size();
  if (isRow) {
    LayOutRow(document, b, above, formats, width);
  } else {
    FHeight = LayOutParagraph(document, formats, b.Start, b.Length, b.ParaFormat, 0, 0, width, -1);
  }
}

qreal TBlockLayout::LayOutParagraph(const TRichDocument& document, TFormatCache& formats, std::uint32_t start,
                                    std::uint32_t length, std::uint32_t paraFormat, qreal left, qreal top, qreal width,
                                    int box) {
  static const TParaFormat kDefaultPara;
  const TParaFormat& para =
      paraFormat < document.ParaFormats().size() ? document.ParaFormats()[paraFormat] : kDefaultPara;
  const QString& text = document.Text();
  length = std::min<std::uint32_t>(length, static_cast<std::uint32_t>(text.size()) - std::min<std::uint32_t>(start, text.size()));

  // Most cells are one run in one plain font: such a layout takes the font itself and
  // skips the per-layout format table that ranges of formats would build.
  const std::vector<TRun>& runs = document.Runs();
  const std::uint32_t end = start + length;
  const std::size_t firstRun = runs.empty() ? 0 : document.RunAt(start);
  const bool oneRun = !runs.empty() && (firstRun + 1 >= runs.size() || runs[firstRun + 1].Start >= end);
  const bool plain = oneRun && formats.FontOnly(runs[firstRun].Format);
  auto layout = std::make_unique<QTextLayout>(
      // The layout reads the document's own characters: the cache is always emptied
      // before the document it was made from goes away.
      QString::fromRawData(text.constData() + start, length), plain ? formats.CharFormat(runs[firstRun].Format).font() : formats.WindowFont());
  layout->setCacheEnabled(true);
  QTextOption option(QtAlign(para.Align));
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTextDirection(Qt::LeftToRight);
  option.setTabStopDistance(std::max(1.0, formats.Px(kDefaultTabTwips)));
  if (!para.Tabs.empty()) {
    QList<QTextOption::Tab> tabs;
    for (const TTabStop& stop : para.Tabs)
      tabs.append(QTextOption::Tab(formats.Px(ClampTwips(stop.Position)), QtTab(stop.Kind),
                                   stop.Kind == TTabKind::Decimal ? QChar(u'.') : QChar()));
    option.setTabs(tabs);
  }
  layout->setTextOption(option);

  if (length > 0 && !runs.empty() && !plain) {
    QList<QTextLayout::FormatRange> ranges;
    for (std::size_t r = firstRun; r < runs.size() && runs[r].Start < end; ++r) {
      const std::uint32_t from = std::max(runs[r].Start, start);
      const std::uint32_t to = r + 1 < runs.size() ? std::min(runs[r + 1].Start, end) : end;
      if (to <= from) continue;
      ranges.append({static_cast<int>(from - start), static_cast<int>(to - from), formats.CharFormat(runs[r].Format)});
    }
    layout->setFormats(ranges);
  }

  const qreal leftIndent = formats.Px(ClampTwips(para.LeftIndent));
  const qreal firstIndent = formats.Px(ClampTwips(para.FirstIndent));
  const qreal avail = width - leftIndent - formats.Px(ClampTwips(para.RightIndent));
  qreal y = std::max(0.0, formats.Px(ClampTwips(para.SpaceBefore)));
  layout->beginLayout();
  for (bool first = true;; first = false) {
    QTextLine line = layout->createLine();
    if (!line.isValid()) break;
    const qreal indent = first ? firstIndent : 0;
    const qreal x = std::max(0.0, leftIndent + indent);
    line.setLineWidth(std::max(kMinLineWidth, std::min(avail - indent, width - x)));
    line.setPosition(QPointF(x, y));
    y += line.height();
  }
  layout->endLayout();
  layout->setPosition(QPointF(left, top));
  y += std::max(0.0, formats.Px(ClampTwips(para.SpaceAfter)));

  FPieces.push_back(TPiece{std::move(layout), start, length, box});
  return y;
}

void TBlockLayout::LayOutRow(const TRichDocument& document, const TBlock& block, const TBlock* above,
                             TFormatCache& formats, qreal width) {
  const TRow& row = document.Rows()[static_cast<std::size_t>(block.Row)];
  static const TRowFormat kDefaultRow;
  const TRowFormat& rowFormat =
      row.RowFormat < document.RowFormats().size() ? document.RowFormats()[row.RowFormat] : kDefaultRow;
  const std::vector<TCell>& cells = document.Cells();
  const std::size_t first = std::min<std::size_t>(row.FirstCell, cells.size());
  const std::size_t count = std::min({static_cast<std::size_t>(row.CellCount), cells.size() - first, kMaxRowCells});
  if (count == 0) {
    FHeight = LayOutParagraph(document, formats, block.Start, block.Length, block.ParaFormat, 0, 0, width, -1);
    return;
  }

  // The row above, if it has a bottom border, already drew this row's top edge.
  if (above) {
    if (above->Row >= 0 && static_cast<std::size_t>(above->Row) < document.Rows().size()) {
      const std::uint32_t aboveFormat = document.Rows()[static_cast<std::size_t>(above->Row)].RowFormat;
      if (aboveFormat < document.RowFormats().size()) {
        const std::vector<TCellFormat>& aboveCells = document.RowFormats()[aboveFormat].Cells;
        FDrawTop = std::none_of(aboveCells.begin(), aboveCells.end(),
                                [](const TCellFormat& c) { return c.Bottom.Style != TBorderStyle::None; });
      }
    }
  }

  // Edges first: the row may be shifted (a negative \trleft, centring) before any text is placed.
  qreal left = std::round(formats.Px(ClampTwips(rowFormat.Left)));
  const qreal shift = left < 0 ? -left : 0;
  left += shift;
  std::vector<int> boxOfCell(count);
  qreal prevRight = left;
  for (std::size_t i = 0; i < count; ++i) {
    const TCellFormat& format = i < rowFormat.Cells.size() ? rowFormat.Cells[i] : DefaultCellFormat();
    qreal right = i < rowFormat.Cells.size() ? std::round(formats.Px(ClampTwips(format.RightEdge)) + shift)
                                             : prevRight + std::round(formats.Px(kDefaultCellTwips));
    right = std::max(right, prevRight + kMinCellWidth);
    if (format.HorzMerge == TMerge::Continue && !FBoxes.empty()) {
      FBoxes.back().Rect.setRight(right);
    } else {
      FBoxes.push_back(TCellBox{QRectF(prevRight, 0, right - prevRight, 0), &format, 0, 0});
    }
    boxOfCell[i] = static_cast<int>(FBoxes.size() - 1);
    prevRight = right;
  }
  qreal align = 0;
  if (rowFormat.Align == TAlign::Center) align = std::max(0.0, std::round((width - prevRight) / 2));
  if (rowFormat.Align == TAlign::Right) align = std::max(0.0, std::round(width - prevRight));
  for (TCellBox& box : FBoxes) box.Rect.translate(align, 0);

  const qreal gap = std::max(kMinCellInset, formats.Px(ClampTwips(rowFormat.Gap)));
  std::vector<qreal> contentHeight(FBoxes.size(), 0);
  const QString& text = document.Text();
  for (std::size_t i = 0; i < count; ++i) {
    const TCell& cell = cells[first + i];
    const int boxIndex = boxOfCell[i];
    TCellBox& box = FBoxes[static_cast<std::size_t>(boxIndex)];
    if (box.PieceCount == 0) box.FirstPiece = static_cast<int>(FPieces.size());
    const qreal inset = std::min(gap, box.Rect.width() / 4);
    const qreal textWidth = box.Rect.width() - 2 * inset;
    // A cell holds one paragraph per CR LF inside its extent.
    const std::uint32_t cellEnd = std::min<std::uint32_t>(cell.Start + cell.Length, static_cast<std::uint32_t>(text.size()));
    std::uint32_t from = std::min(cell.Start, cellEnd);
    while (true) {
      std::uint32_t to = from;
      while (to < cellEnd && !(text[to] == u'\r' && to + 1 < cellEnd && text[to + 1] == u'\n')) ++to;
      contentHeight[static_cast<std::size_t>(boxIndex)] +=
          LayOutParagraph(document, formats, from, std::min(to - from, kMaxCellParagraphChars), cell.ParaFormat, box.Rect.left() + inset,
                          kCellPadding + contentHeight[static_cast<std::size_t>(boxIndex)], textWidth, boxIndex);
      ++box.PieceCount;
      if (to >= cellEnd || box.PieceCount >= kMaxCellParagraphs) break;
      from = to + 2;
    }
  }

  qreal tallest = 0;
  for (qreal h : contentHeight) tallest = std::max(tallest, h);
  FHeight = std::ceil(tallest + 2 * kCellPadding);
  for (std::size_t b = 0; b < FBoxes.size(); ++b) {
    TCellBox& box = FBoxes[b];
    box.Rect.setHeight(FHeight);
    const qreal spare = FHeight - 2 * kCellPadding - contentHeight[b];
    const qreal down = box.Format->VertAlign == TVertAlign::Center   ? std::round(spare / 2)
                       : box.Format->VertAlign == TVertAlign::Bottom ? spare
                                                                       : 0;
    if (down <= 0) continue;
    for (int p = box.FirstPiece; p < box.FirstPiece + box.PieceCount; ++p) {
      QTextLayout& layout = *FPieces[static_cast<std::size_t>(p)].Layout;
      layout.setPosition(layout.position() + QPointF(0, down));
    }
  }
}

void TBlockLayout::Draw(QPainter& painter, QPointF origin, const TSelectionPaint& selection, const QRectF& clip) const {
  for (const TCellBox& box : FBoxes) {
    if (!TFormatCache::IsAuto(box.Format->Shading))
      painter.fillRect(box.Rect.translated(origin), TFormatCache::Color(box.Format->Shading));
  }
  // A selection across cells shows each cell it touches whole, as a band across the row.
  std::vector<bool> wholeBox;
  if (selection.WholeCells && selection.Start < selection.End) {
    wholeBox.resize(FBoxes.size());
    for (std::size_t i = 0; i < FBoxes.size(); ++i) {
      const TCellBox& box = FBoxes[i];
      if (box.PieceCount == 0) continue;
      const std::uint32_t start = FPieces[static_cast<std::size_t>(box.FirstPiece)].Start;
      const TPiece& last = FPieces[static_cast<std::size_t>(box.FirstPiece + box.PieceCount - 1)];
      const std::uint32_t end = last.Start + last.Length;
      wholeBox[i] = start == end ? selection.Start <= start && start < selection.End
                                 : start < selection.End && end > selection.Start;
      if (wholeBox[i]) painter.fillRect(box.Rect.translated(origin), selection.Background);
    }
  }
  QTextCharFormat selected;
  selected.setBackground(selection.Background);
  selected.setForeground(selection.Foreground);
  for (const TPiece& piece : FPieces) {
    QList<QTextLayout::FormatRange> ranges;
    const std::uint32_t pieceEnd = piece.Start + piece.Length;
    const bool inCells = !wholeBox.empty() && piece.Box >= 0;
    const std::uint32_t a = inCells ? piece.Start : std::max(selection.Start, piece.Start);
    const std::uint32_t b = inCells ? pieceEnd : std::min(selection.End, pieceEnd);
    if (a < b && (!inCells || wholeBox[static_cast<std::size_t>(piece.Box)]))
      ranges.append({static_cast<int>(a - piece.Start), static_cast<int>(b - a), selected});
    piece.Layout->draw(&painter, origin, ranges, clip);
    // A selected paragraph end shows as a narrow mark, so selected empty lines are visible.
    if (!inCells && selection.Start <= pieceEnd && selection.End > pieceEnd && piece.Layout->lineCount() > 0) {
      const QTextLine last = piece.Layout->lineAt(piece.Layout->lineCount() - 1);
      const QPointF at = origin + piece.Layout->position() + QPointF(last.x() + last.naturalTextWidth(), last.y());
      painter.fillRect(QRectF(at, QSizeF(std::max(3.0, last.height() / 4), last.height())), selection.Background);
    }
  }
  for (std::size_t b = 0; b < FBoxes.size(); ++b) {
    const bool left = b == 0 || FBoxes[b - 1].Format->Right.Style == TBorderStyle::None;
    DrawBorders(painter, origin, FBoxes[b], left, FDrawTop);
  }
}

void TBlockLayout::DrawBorders(QPainter& painter, QPointF origin, const TCellBox& box, bool left, bool top) const {
  // Lines lie inside the cell on its right and bottom edges; the left and top ones are
  // left to the neighbour that already drew that edge, so shared edges stay one line.
  const QRectF r = box.Rect.translated(origin);
  // An automatic border takes the text colour the painter came with, even after a
  // dotted side of another colour has changed the pen.
  const QPen saved = painter.pen();
  auto side = [&](const TBorder& border, QPointF from, QPointF to) {
    if (border.Style == TBorderStyle::None) return;
    qreal w = std::max(1.0, std::round(border.Width * FPixelsPerTwip));
    if (border.Style == TBorderStyle::Thick) w = std::max(2.0, w * 2);
    const QColor color = TFormatCache::IsAuto(border.Color) ? saved.color() : TFormatCache::Color(border.Color);
    if (border.Style == TBorderStyle::Dotted || border.Style == TBorderStyle::Dashed) {
      QPen pen(color);
      pen.setWidthF(w);
      pen.setCapStyle(Qt::FlatCap);
      pen.setStyle(border.Style == TBorderStyle::Dotted ? Qt::DotLine : Qt::DashLine);
      painter.setPen(pen);
      painter.drawLine(from, to);
      return;
    }
    // Solid lines are filled rectangles: far cheaper than stroking a pen.
    const bool vertical = from.x() == to.x();
    const qreal along = vertical ? to.y() - from.y() : to.x() - from.x();
    auto fill = [&](QPointF at) {
      painter.fillRect(vertical ? QRectF(at.x() - std::floor((w - 1) / 2), at.y(), w, along)
                                : QRectF(at.x(), at.y() - std::floor((w - 1) / 2), along, w),
                       color);
    };
    fill(from);
    if (border.Style == TBorderStyle::Double) fill(from - (vertical ? QPointF(w + 1, 0) : QPointF(0, w + 1)));
  };
  const qreal x0 = r.left(), x1 = r.right() - 1, y0 = r.top(), y1 = r.bottom() - 1;
  const TCellFormat& f = *box.Format;
  if (top && f.VertMerge != TMerge::Continue) side(f.Top, QPointF(x0, y0), QPointF(x1 + 1, y0));
  if (left) side(f.Left, QPointF(x0, y0), QPointF(x0, y1 + 1));
  side(f.Right, QPointF(x1, y0), QPointF(x1, y1 + 1));
  if (f.VertMerge != TMerge::First) side(f.Bottom, QPointF(x0, y1), QPointF(x1 + 1, y1));
  painter.setPen(saved);
}

const TBlockLayout::TPiece& TBlockLayout::PieceAt(std::uint32_t pos) const {
  auto it = std::upper_bound(FPieces.begin(), FPieces.end(), pos,
                             [](std::uint32_t p, const TPiece& piece) { return p < piece.Start; });
  return it == FPieces.begin() ? FPieces.front() : *(it - 1);
}

std::uint32_t TBlockLayout::HitPiece(const TPiece& piece, QPointF point) const {
  const QTextLayout& layout = *piece.Layout;
  if (layout.lineCount() == 0) return piece.Start;
  const QPointF local = point - layout.position();
  QTextLine line = layout.lineAt(layout.lineCount() - 1);
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine candidate = layout.lineAt(i);
    if (local.y() < candidate.y() + candidate.height()) {
      line = candidate;
      break;
    }
  }
  const int cursor = line.xToCursor(local.x(), QTextLine::CursorBetweenCharacters);
  return piece.Start + static_cast<std::uint32_t>(std::clamp(cursor, 0, static_cast<int>(piece.Length)));
}

std::uint32_t TBlockLayout::HitTest(QPointF point) const {
  if (FPieces.empty()) return FStart;
  if (FBoxes.empty()) return HitPiece(FPieces.front(), point);
  const TCellBox* box = &FBoxes.front();
  for (const TCellBox& candidate : FBoxes) {
    if (point.x() >= candidate.Rect.left()) box = &candidate;
  }
  if (box->PieceCount == 0) return FStart;
  const TPiece* piece = &FPieces[static_cast<std::size_t>(box->FirstPiece)];
  for (int p = box->FirstPiece; p < box->FirstPiece + box->PieceCount; ++p) {
    const TPiece& candidate = FPieces[static_cast<std::size_t>(p)];
    if (point.y() >= candidate.Layout->position().y()) piece = &candidate;
  }
  return HitPiece(*piece, point);
}

QRectF TBlockLayout::CaretRect(std::uint32_t pos) const {
  if (FPieces.empty()) return QRectF(0, 0, 1, FHeight);
  const TPiece& piece = PieceAt(pos);
  const QTextLayout& layout = *piece.Layout;
  const int local = static_cast<int>(std::min(pos - std::min(pos, piece.Start), piece.Length));
  QTextLine line = layout.lineForTextPosition(local);
  if (!line.isValid() && layout.lineCount() > 0) line = layout.lineAt(layout.lineCount() - 1);
  if (!line.isValid()) return QRectF(layout.position(), QSizeF(1, FHeight));
  return QRectF(layout.position() + QPointF(line.cursorToX(local), line.y()), QSizeF(1, line.height()));
}

std::pair<std::uint32_t, std::uint32_t> TBlockLayout::LineBounds(std::uint32_t pos) const {
  if (FPieces.empty()) return {FStart, FStart};
  const TPiece& piece = PieceAt(pos);
  const int local = static_cast<int>(std::min(pos - std::min(pos, piece.Start), piece.Length));
  const QTextLine line = piece.Layout->lineForTextPosition(local);
  if (!line.isValid()) return {piece.Start, piece.Start + piece.Length};
  std::uint32_t end = piece.Start + static_cast<std::uint32_t>(line.textStart() + line.textLength());
  // A wrapped line ends before the space it broke at, where the caret shows it.
  const QString& text = piece.Layout->text();
  if (end < piece.Start + piece.Length && end > piece.Start && text[end - piece.Start - 1].isSpace()) --end;
  return {piece.Start + static_cast<std::uint32_t>(line.textStart()), end};
}

std::vector<qreal> TBlockLayout::LineTops() const {
  std::vector<qreal> tops{0};
  if (!FBoxes.empty() || FPieces.empty()) return tops;
  const QTextLayout& layout = *FPieces.front().Layout;
  for (int i = 1; i < layout.lineCount(); ++i) tops.push_back(layout.position().y() + layout.lineAt(i).y());
  return tops;
}
