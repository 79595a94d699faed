#include "richtext/TBlockLayout.h"

#include "document/LastAtOrBefore.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <span>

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
// A picture whose size is unknown (a metafile without \picwgoal) is framed at this size.
constexpr std::int32_t kPlaceholderTwips = 720;
// A range drawn in colours of its own is laid out in items of about this many characters.
constexpr std::uint32_t kPaintedItemChars = 256;
// The letter that holds a picture's place in its layout.
constexpr QChar kPictureStandIn = u'x';
// Tab stops given to one layout at most; a hostile tiny \deftab would otherwise give thousands.
constexpr std::size_t kMaxTabStops = 256;
// A cell without a \cellx gets this width.
constexpr std::int32_t kDefaultCellTwips = 1440;
// A cell shows at most this many characters of one paragraph; the rest stays in
// the text (search and copy see it) but a hostile cell cannot make one layout of
// a whole file.
constexpr std::uint32_t kMaxCellParagraphChars = 65536;
// Paragraphs of one cell past this many are not laid out either.
constexpr int kMaxCellParagraphs = 256;
// Vertical text in a row of no set height runs in lines up to this long (20 inches), so
// that a long cell cannot make a row of a million pixels.
constexpr std::int32_t kMaxTurnedTwips = 28800;

const TCellFormat& DefaultCellFormat() {
  static const TCellFormat kFormat;
  return kFormat;
}

// The paragraph format of a plain paragraph block, or null for a row.
const TParaFormat* PlainParaOf(const TRichDocument& document, const TBlock* block) {
  if (!block || block->Row >= 0) return nullptr;
  return &document.ParaFormatAt(block->ParaFormat);
}

Qt::Alignment QtAlign(TAlign align) {
  switch (align) {
  case TAlign::Center: return Qt::AlignHCenter;
  case TAlign::Right: return Qt::AlignRight;
  case TAlign::Justify: return Qt::AlignJustify;
  default: return Qt::AlignLeft;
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

bool HasLine(const TBorder& border) { return border.Style != TBorderStyle::None; }

bool HasFrame(const TParaFormat& para) {
  return HasLine(para.Top) || HasLine(para.Bottom) || HasLine(para.Left) || HasLine(para.Right) ||
         !IsAutoColor(para.Shading);
}

// Paragraphs one after another with the same borders and indents share one frame.
bool SameFrame(const TParaFormat& a, const TParaFormat& b) {
  return a.Top == b.Top && a.Bottom == b.Bottom && a.Left == b.Left && a.Right == b.Right && a.Shading == b.Shading &&
         a.LeftIndent == b.LeftIndent && a.RightIndent == b.RightIndent;
}

// One stroke of a border: its offset from the outer edge and its thickness, in pixels.
struct TBand {
  qreal Offset = 0;
  qreal Thickness = 0;
};

// The strokes a border kind is drawn with, from the outer edge inwards.
std::vector<TBand> BandsOf(const TBorder& border, qreal pixelsPerTwip) {
  const qreal w = std::max(1.0, std::round(border.Width * pixelsPerTwip));
  const qreal thin = std::max(1.0, std::round(w / 3));
  const qreal thick = std::max(2.0, w);
  const qreal gap = std::max(1.0, std::round(w / 3));
  switch (border.Style) {
  case TBorderStyle::None: return {};
  case TBorderStyle::Hairline: return {{0, 1}};
  // \brdrth at the width of a single line, as the office suite draws it.
  case TBorderStyle::Thick: return {{0, w}};
  case TBorderStyle::Double: return {{0, w}, {w + std::max(1.0, w), w}};
  case TBorderStyle::Triple: return {{0, w}, {w + gap, w}, {2 * (w + gap), w}};
  case TBorderStyle::ThickThin: return {{0, thick}, {thick + gap, thin}};
  case TBorderStyle::ThinThick: return {{0, thin}, {thin + gap, thick}};
  case TBorderStyle::ThinThickThin: return {{0, thin}, {thin + gap, thick}, {thin + thick + 2 * gap, thin}};
  case TBorderStyle::Wavy: return {{0, std::max(3.0, w + 2)}};
  default: return {{0, w}};
  }
}

qreal BorderThickness(const TBorder& border, qreal pixelsPerTwip) {
  const std::vector<TBand> bands = BandsOf(border, pixelsPerTwip);
  return bands.empty() ? 0 : bands.back().Offset + bands.back().Thickness;
}

// Draws one side of a border along from..to (the outer row or column of pixels),
// its strokes stacked towards inward, a unit vector along an axis.
void DrawSide(QPainter& painter, const TBorder& border, QPointF from, QPointF to, QPointF inward, qreal pixelsPerTwip,
              QColor autoColor) {
  if (!HasLine(border)) return;
  QColor color = IsAutoColor(border.Color) ? autoColor : TFormatCache::Color(border.Color);
  // Raised and sunk borders: light where the light falls (top, left), dark opposite.
  const bool litSide = inward.x() > 0 || inward.y() > 0;
  if (border.Style == TBorderStyle::Emboss || border.Style == TBorderStyle::Engrave) {
    const bool light = litSide == (border.Style == TBorderStyle::Emboss);
    const bool dark = color.lightness() < 64;
    color =
        light ? (dark ? QColor(192, 192, 192) : color.lighter(160)) : (dark ? QColor(64, 64, 64) : color.darker(200));
  }
  const bool vertical = from.x() == to.x();
  const qreal along = vertical ? to.y() - from.y() : to.x() - from.x();
  for (const TBand& band : BandsOf(border, pixelsPerTwip)) {
    // The band's top-left corner: strokes going left or up start further back.
    const qreal near = band.Offset + (inward.x() < 0 || inward.y() < 0 ? band.Thickness - 1 : 0);
    const QPointF at = from + inward * near;
    const QRectF rect =
        vertical ? QRectF(at.x(), at.y(), band.Thickness, along) : QRectF(at.x(), at.y(), along, band.Thickness);
    Qt::PenStyle dash = Qt::SolidLine;
    switch (border.Style) {
    case TBorderStyle::Dotted: dash = Qt::DotLine; break;
    case TBorderStyle::Dashed: dash = Qt::DashLine; break;
    case TBorderStyle::DashDot: dash = Qt::DashDotLine; break;
    case TBorderStyle::DashDotDot: dash = Qt::DashDotDotLine; break;
    default: break;
    }
    if (border.Style == TBorderStyle::Wavy) {
      QPainterPath wave;
      const qreal amplitude = (band.Thickness - 1) / 2;
      const QPointF mid = vertical ? QPointF(rect.center().x(), rect.top()) : QPointF(rect.left(), rect.center().y());
      wave.moveTo(mid);
      for (qreal t = 2; t <= along; t += 2) {
        const qreal d = std::sin(t * M_PI / 4) * amplitude;
        wave.lineTo(vertical ? mid + QPointF(d, t) : mid + QPointF(t, d));
      }
      QPen pen(color, 1);
      painter.setPen(pen);
      painter.drawPath(wave);
    } else if (dash != Qt::SolidLine) {
      QPen pen(color);
      pen.setWidthF(band.Thickness);
      pen.setCapStyle(Qt::FlatCap);
      pen.setStyle(dash);
      painter.setPen(pen);
      const QPointF c = vertical ? QPointF(rect.center().x(), 0) : QPointF(0, rect.center().y());
      painter.drawLine(vertical ? QPointF(c.x(), rect.top()) : QPointF(rect.left(), c.y()),
                       vertical ? QPointF(c.x(), rect.bottom()) : QPointF(rect.right(), c.y()));
    } else {
      // Solid lines are filled rectangles: far cheaper than stroking a pen.
      painter.fillRect(rect, color);
    }
  }
}

// Capitals and small capitals drawn: the layout's copy of the text takes the capital
// letters (one for one, so positions stay), small ones in a smaller font. The layout
// itself draws capitalization only for a whole layout's font.
QList<QTextLayout::FormatRange> Capitalized(QString& shown, const QList<QTextLayout::FormatRange>& ranges) {
  QList<QTextLayout::FormatRange> result;
  for (QTextLayout::FormatRange range : ranges) {
    const QFont::Capitalization caps = range.format.fontCapitalization();
    if (caps == QFont::MixedCase) {
      result.append(range);
      continue;
    }
    range.format.setFontCapitalization(QFont::MixedCase);
    QTextCharFormat small = range.format;
    const QFont font = range.format.font();
    if (font.pixelSize() > 0)
      small.setProperty(QTextFormat::FontPixelSize, std::max(1, qRound(font.pixelSize() * 0.8)));
    else small.setFontPointSize(std::max(1.0, font.pointSizeF() * 0.8));
    const int end = range.start + range.length;
    for (int i = range.start; i < end;) {
      const bool lower = shown[i].isLower();
      int j = i;
      for (; j < end && shown[j].isLower() == lower; ++j) {
        if (lower && !shown[j].isSurrogate()) shown[j] = shown[j].toUpper();
      }
      result.append({i, j - i, lower && caps == QFont::SmallCaps ? small : range.format});
      i = j;
    }
  }
  return result;
}

// Space between a cell box's edges and its text.
struct TInsets {
  qreal Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Padding: the cell's own side, else the row's, else the gap (left and right) or a pixel.
TInsets CellInsets(const TRowFormat& row, const TCellFormat& cell, qreal boxWidth, const TFormatCache& formats) {
  const qreal gap = std::max(kMinCellInset, formats.Px(TBlockLayout::ClampTwips(row.Gap)));
  auto pad = [&](std::int16_t cellPad, std::int16_t rowPad, qreal fallback) {
    if (cellPad != kNoPadding) return formats.Px(std::max<std::int16_t>(0, cellPad));
    if (rowPad != kNoPadding) return formats.Px(std::max<std::int16_t>(0, rowPad));
    return fallback;
  };
  return TInsets{std::min(pad(cell.Padding.Left, row.Padding.Left, gap), boxWidth / 4),
                 pad(cell.Padding.Top, row.Padding.Top, kCellPadding),
                 std::min(pad(cell.Padding.Right, row.Padding.Right, gap), boxWidth / 4),
                 pad(cell.Padding.Bottom, row.Padding.Bottom, kCellPadding)};
}

// No cell of the row draws a bottom edge: the row below draws the shared one as its top.
bool LeavesTopEdge(const TRowFormat& above) {
  return std::none_of(above.Cells.begin(), above.Cells.end(),
                      [](const TCellFormat& c) { return c.Bottom.Style != TBorderStyle::None; });
}

}  // namespace

TBlockLayout::TBlockLayout(const TRichDocument& document, const TBlock& b, const TBlock* above, const TBlock* below,
                           TFormatCache& formats, qreal width, bool continues, bool continued, const TRowMerges* merges)
    : FFormats(&formats),
      FPixelsPerTwip(formats.Px(1)),
      FContinues(continues) {
  FStart = b.Start;
  FEnd = b.Start + b.Length;
  const bool isRow = b.Row >= 0 && static_cast<std::size_t>(b.Row) < document.Rows().size();
  if (isRow) {
    LayOutRow(document, b, above, formats, width, merges);
  } else {
    LayOutPlainParagraph(document, b, above, below, formats, width, continued);
  }
}

void TBlockLayout::LayOutPlainParagraph(const TRichDocument& document, const TBlock& block, const TBlock* above,
                                        const TBlock* below, TFormatCache& formats, qreal width, bool continued) {
  const TParaFormat& para = document.ParaFormatAt(block.ParaFormat);
  const TParaFormat* abovePara = PlainParaOf(document, above);
  const TParaFormat* belowPara = PlainParaOf(document, below);
  qreal before = std::max(0.0, formats.Px(ClampTwips(para.SpaceBefore)));
  qreal after = std::max(0.0, formats.Px(ClampTwips(para.SpaceAfter)));
  if (para.ContextualSpace) {
    if (abovePara && abovePara->Style == para.Style) before = 0;
    if (belowPara && belowPara->Style == para.Style) after = 0;
  }
  if (FContinues) before = 0;
  if (continued) after = 0;
  // A piece a line of the one before runs over: nothing of it is drawn here.
  if (FContinues && block.Length == 0) {
    FHeight = after;
    return;
  }
  if (!HasFrame(para)) {
    const qreal height =
        LayOutParagraph(document, formats, block.Start, block.Length, block.ParaFormat, 0, before, width, -1);
    FHeight = before + height + after;
    return;
  }

  TFrame frame;
  frame.Format = &para;
  frame.Top = !FContinues && !(abovePara && SameFrame(*abovePara, para));
  frame.Bottom = !continued && !(belowPara && SameFrame(*belowPara, para));
  auto room = [&](const TBorder& border) {
    return HasLine(border)
               ? BorderThickness(border, FPixelsPerTwip) + formats.Px(std::min<std::int32_t>(border.Space, kMaxTwips))
               : 0.0;
  };
  // The borders stand outside the indents, as far as the view's edge allows; past it the text moves in.
  const qreal leftIndent = formats.Px(ClampTwips(para.LeftIndent));
  const qreal rightIndent = formats.Px(ClampTwips(para.RightIndent));
  const qreal shiftLeft = std::max(0.0, room(para.Left) - leftIndent);
  const qreal shiftRight = std::max(0.0, room(para.Right) - rightIndent);
  qreal y = before;
  const qreal frameTop = y;
  if (frame.Top) y += room(para.Top);
  y += LayOutParagraph(document, formats, block.Start, block.Length, block.ParaFormat, shiftLeft, y,
                       std::max(kMinLineWidth, width - shiftLeft - shiftRight), -1);
  if (frame.Bottom) y += room(para.Bottom);
  const qreal frameBottom = y;
  FHeight = y + after;
  const qreal left = std::max(0.0, leftIndent + shiftLeft - room(para.Left));
  const qreal right = std::min(width, width - rightIndent - shiftRight + room(para.Right));
  frame.Rect = QRectF(QPointF(left, frame.Top ? frameTop : 0),
                      QPointF(std::max(left + 1, right), frame.Bottom ? frameBottom : FHeight));
  frame.Shade = frame.Rect.adjusted(
      BorderThickness(para.Left, FPixelsPerTwip), frame.Top ? BorderThickness(para.Top, FPixelsPerTwip) : 0,
      -BorderThickness(para.Right, FPixelsPerTwip), frame.Bottom ? -BorderThickness(para.Bottom, FPixelsPerTwip) : 0);
  FFrame = frame;
}

qreal TBlockLayout::LayOutParagraph(const TRichDocument& document, TFormatCache& formats, std::uint32_t start,
                                    std::uint32_t length, std::uint32_t paraFormat, qreal left, qreal top, qreal width,
                                    int box) {
  const TParaFormat& para = document.ParaFormatAt(paraFormat);
  const QString& text = document.Text();
  length = std::min<std::uint32_t>(length, static_cast<std::uint32_t>(text.size()) -
                                               std::min<std::uint32_t>(start, text.size()));
  const std::uint32_t end = start + length;

  // The pictures of this paragraph, each with the size it is shown at.
  TPiece piece;
  const std::vector<TPicture>& pictures = document.Pictures();
  auto firstPicture = std::lower_bound(pictures.begin(), pictures.end(), start,
                                       [](const TPicture& p, std::uint32_t at) { return p.Position < at; });
  for (auto it = firstPicture; it != pictures.end() && it->Position < end; ++it) {
    const std::size_t index = static_cast<std::size_t>(it - pictures.begin());
    QSizeF size(formats.Px(ClampTwips(it->Width)), formats.Px(ClampTwips(it->Height)));
    if (size.width() <= 0 || size.height() <= 0) {
      // No size in the file: the image's own, at 96 pixels an inch.
      const QSize natural = formats.Pictures().NaturalSize(index);
      size = natural.isEmpty() ? QSizeF(formats.Px(kPlaceholderTwips), formats.Px(kPlaceholderTwips))
                               : QSizeF(formats.Px(natural.width() * 15), formats.Px(natural.height() * 15));
    }
    size = QSizeF(std::max(1.0, std::round(size.width())), std::max(1.0, std::round(size.height())));
    piece.Pictures.push_back(TPicturePlace{index, it->Position, QRectF(QPointF(), size)});
  }

  // Most cells are one run in one plain font: such a layout takes the font itself and
  // skips the per-layout format table that ranges of formats would build.
  const std::vector<TRun>& runs = document.Runs();
  const std::size_t firstRun = runs.empty() ? 0 : document.RunAt(start);
  // Runs that draw alike count as one: two names of one face, say.
  bool oneRun = !runs.empty();
  if (oneRun) {
    const int drawn = formats.Drawn(runs[firstRun].Format);
    for (std::size_t r = firstRun + 1; oneRun && r < runs.size() && runs[r].Start < end; ++r)
      oneRun = formats.Drawn(runs[r].Format) == drawn;
  }
  const bool plain = oneRun && piece.Pictures.empty() && formats.FontOnly(runs[firstRun].Format);
  // The layout reads the document's own characters: the cache is always emptied
  // before the document it was made from goes away.
  QString shown = QString::fromRawData(text.constData() + start, length);
  if (!piece.Pictures.empty()) {
    // The layout gives an object character no width of its own: a picture stands
    // in it as a letter, unseen and spaced out to the picture's width.
    shown = QString(text.constData() + start, length);
    for (const TPicturePlace& p : piece.Pictures) shown[p.Position - start] = kPictureStandIn;
  }
  auto layout = std::make_unique<QTextLayout>(shown, plain ? formats.CharFormat(runs[firstRun].Format).font()
                                                           : formats.WindowFont());
  layout->setCacheEnabled(true);
  QTextOption option(QtAlign(para.Align));
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTextDirection(Qt::LeftToRight);
  const qreal defaultTab =
      std::max(1.0, formats.Px(para.DefaultTab > 0 ? ClampTwips(para.DefaultTab) : kDefaultTabTwips));
  option.setTabStopDistance(defaultTab);
  const qreal leftIndent = formats.Px(ClampTwips(para.LeftIndent));
  const qreal firstIndent = formats.Px(ClampTwips(para.FirstIndent));
  const QStringView shownText(text.constData() + start, length);
  if (shownText.contains(u'\t')) {
    // Stops count from the paragraph's edge, while the layout counts them from where its
    // line begins: all of them, the default ones included, are given from the first line's start.
    std::vector<QTextOption::Tab> stops;
    for (const TTabStop& stop : para.Tabs)
      stops.emplace_back(formats.Px(ClampTwips(stop.Position)), QtTab(stop.Kind),
                         stop.Kind == TTabKind::Decimal ? QChar(u'.') : QChar());
    // A hanging indent is a stop of its own: the text after a list label starts there.
    if (firstIndent < 0 && leftIndent > 0 && std::none_of(stops.begin(), stops.end(), [&](const QTextOption::Tab& t) {
          return t.position > leftIndent + firstIndent && t.position < leftIndent;
        }))
      stops.emplace_back(leftIndent, QTextOption::LeftTab);
    std::sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
    const qreal lastStop = stops.empty() ? 0 : stops.back().position;
    for (qreal at = (std::floor(lastStop / defaultTab) + 1) * defaultTab; at < width && stops.size() < kMaxTabStops;
         at += defaultTab)
      stops.emplace_back(at, QTextOption::LeftTab);
    const qreal firstX = std::max(0.0, leftIndent + (FContinues ? 0 : firstIndent));
    QList<QTextOption::Tab> tabs;
    for (QTextOption::Tab stop : stops) {
      stop.position -= firstX;
      if (stop.position > 0) tabs.append(stop);
    }
    option.setTabs(tabs);
  }
  layout->setTextOption(option);

  if (length > 0 && !runs.empty() && !plain) {
    QList<QTextLayout::FormatRange> ranges;
    auto picture = piece.Pictures.begin();
    // The runs of the open range: one shape, which the layout shapes as one. Runs
    // that differ in colour alone join it; then it is laid out in its shape, unseen,
    // and the colours are its paints.
    struct TRunPart {
      std::uint32_t From = 0, To = 0, Format = 0;
      TFormatCache::TInk Ink;
    };
    std::vector<TRunPart> open;
    auto sameShape = [&](std::uint32_t a, std::uint32_t b) {
      return a == b || TFormatCache::SameShape(document.CharFormatAt(a), document.CharFormatAt(b)) ||
             formats.Shape(a) == formats.Shape(b);
    };
    auto closeRange = [&] {
      if (open.empty()) return;
      const std::uint32_t from = open.front().From, to = open.back().To;
      // Runs of one shape and one colour draw alike.
      const bool oneColour =
          std::all_of(open.begin(), open.end(), [&](const TRunPart& p) { return p.Ink == open.front().Ink; });
      if (oneColour) {
        ranges.append(
            {static_cast<int>(from - start), static_cast<int>(to - from), formats.CharFormat(open.front().Format)});
      } else {
        // Drawn unseen by the layout, save where selected, and over it in the paints' colours.
        QTextCharFormat unseen = formats.ShapeFormat(open.front().Format);
        unseen.setForeground(Qt::transparent);
        // In items of a few words: each stretch drawn in its colour costs the layout a
        // walk from its item's start, which over a whole paragraph would be quadratic.
        for (std::uint32_t a = from; a < to;) {
          std::uint32_t b = std::min(to, a + kPaintedItemChars);
          while (b < to && b < a + 4 * kPaintedItemChars && text[b - 1] != u' ') ++b;
          ranges.append({static_cast<int>(a - start), static_cast<int>(b - a), unseen});
          a = b;
        }
        for (const TRunPart& p : open) {
          const TFormatCache::TInk& ink = p.Ink;
          if (!piece.Paints.empty() && piece.Paints.back().Ink == ink &&
              piece.Paints.back().Start + piece.Paints.back().Length == p.From - start)
            piece.Paints.back().Length += p.To - p.From;
          else piece.Paints.push_back(TPaint{p.From - start, p.To - p.From, ink});
        }
      }
      open.clear();
    };
    for (std::size_t r = firstRun; r < runs.size() && runs[r].Start < end; ++r) {
      std::uint32_t from = std::max(runs[r].Start, start);
      const std::uint32_t to = r + 1 < runs.size() ? std::min(runs[r + 1].Start, end) : end;
      if (to <= from) continue;
      const std::uint32_t f = runs[r].Format;
      // A picture's object character is as wide as the picture and itself unseen.
      for (; picture != piece.Pictures.end() && picture->Position < to; ++picture) {
        if (picture->Position > from) {
          if (!open.empty() && !sameShape(open.back().Format, f)) closeRange();
          open.push_back({from, picture->Position, f, formats.Ink(f)});
        }
        closeRange();
        piece.AllPainted = ranges.size() > 0 &&
                           std::all_of(ranges.begin(), ranges.end(),
                                       [](const QTextLayout::FormatRange& range) {
                                         return range.format.foreground().color().alpha() == 0 &&
                                                range.format.foreground().style() == Qt::SolidPattern;
                                       }) &&
                           piece.Pictures.empty() && !piece.Paints.empty();
        const QTextCharFormat& format = formats.CharFormat(f);
        QTextCharFormat object = format;
        const qreal advance = QFontMetricsF(format.font()).horizontalAdvance(kPictureStandIn);
        object.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        object.setFontLetterSpacing(picture->Rect.width() - advance);
        object.setForeground(Qt::transparent);
        ranges.append({static_cast<int>(picture->Position - start), 1, object});
        from = picture->Position + 1;
      }
      if (to <= from) continue;
      if (!open.empty() && !sameShape(open.back().Format, f)) closeRange();
      open.push_back({from, to, f, formats.Ink(f)});
    }
    closeRange();
    if (std::any_of(ranges.begin(), ranges.end(), [](const QTextLayout::FormatRange& range) {
          return range.format.fontCapitalization() != QFont::MixedCase;
        })) {
      shown = QString(shown.constData(), shown.size());
      ranges = Capitalized(shown, ranges);
      layout->setText(shown);
    }
    layout->setFormats(ranges);
  }

  const qreal avail = width - leftIndent - formats.Px(ClampTwips(para.RightIndent));
  const qreal spacing = formats.Px(ClampTwips(para.LineSpacing));
  qreal y = 0;
  layout->beginLayout();
  for (bool first = true;; first = false) {
    QTextLine line = layout->createLine();
    if (!line.isValid()) break;
    const qreal indent = first && !FContinues ? firstIndent : 0;
    const qreal x = std::max(0.0, leftIndent + indent);
    // Placed before it is filled: tab stops count from the paragraph's edge, not the line's.
    line.setPosition(QPointF(x, y));
    line.setLineWidth(std::max(kMinLineWidth, std::min(avail - indent, width - x)));
    // A picture on the line stands on its baseline and makes the line as tall as it needs.
    qreal ascent = line.ascent();
    const std::uint32_t lineStart = start + static_cast<std::uint32_t>(line.textStart());
    const std::uint32_t lineEnd = lineStart + static_cast<std::uint32_t>(line.textLength());
    for (const TPicturePlace& p : piece.Pictures)
      if (p.Position >= lineStart && p.Position < lineEnd) ascent = std::max(ascent, p.Rect.height());
    // Whole pixels, as the line's own height is: the view's scrolling adds heights up.
    const qreal natural = line.height() + std::ceil(ascent - line.ascent());
    qreal pitch = natural;
    if (para.LineMultiple && para.LineSpacing > 0)
      pitch = std::round(natural * std::min(para.LineSpacing, kMaxTwips) / 240.0);
    else if (para.LineSpacing > 0) pitch = std::max(natural, std::round(spacing));
    else if (para.LineSpacing < 0) pitch = std::max(1.0, std::round(-spacing));
    // A multiple of single spacing leaves its extra below the text, as the office suites
    // do; at-least and exact pitches put the difference above it, so an exact pitch
    // smaller than the text lets the line reach into the one above.
    const qreal above = para.LineMultiple ? 0 : pitch - natural;
    line.setPosition(QPointF(x, y + above + ascent - line.ascent()));
    y += pitch;
  }
  layout->endLayout();
  layout->setPosition(QPointF(left, top));

  for (TPicturePlace& p : piece.Pictures) {
    const int local = static_cast<int>(p.Position - start);
    const QTextLine line = layout->lineForTextPosition(local);
    if (!line.isValid()) continue;
    p.Rect.moveTo(line.cursorToX(local), line.y() + line.ascent() - p.Rect.height());
  }
  if (std::any_of(para.Tabs.begin(), para.Tabs.end(), [](const TTabStop& t) { return t.Leader != TTabLeader::None; })) {
    const QString& laidOut = layout->text();
    for (int i = 0; i < laidOut.size(); ++i) {
      if (laidOut[i] != u'\t') continue;
      const QTextLine line = layout->lineForTextPosition(i);
      if (!line.isValid()) continue;
      const qreal x0 = line.cursorToX(i), x1 = line.cursorToX(i + 1);
      // The stop a tab reaches is the first one past where it begins.
      auto stop = std::find_if(para.Tabs.begin(), para.Tabs.end(),
                               [&](const TTabStop& t) { return formats.Px(ClampTwips(t.Position)) > x0 + 0.5; });
      if (stop == para.Tabs.end() || stop->Leader == TTabLeader::None || x1 - x0 < 2) continue;
      const qreal baseline = line.y() + line.ascent();
      piece.Leaders.push_back(TLeader{QLineF(x0 + 1, baseline, x1 - 1, baseline), line.ascent(), stop->Leader});
    }
  }

  if (length > 0) {
    const int laidOut = static_cast<int>(layout->text().size());
    for (std::size_t r = firstRun; r < runs.size() && runs[r].Start < end; ++r) {
      // Most runs have none: their drawn format is not looked up for nothing, letter by letter.
      const TCharFormat& source = document.CharFormatAt(runs[r].Format);
      if (!HasRunDecoration(source)) continue;
      const std::uint32_t from = std::max(runs[r].Start, start);
      const std::uint32_t to = r + 1 < runs.size() ? std::min(runs[r + 1].Start, end) : end;
      if (auto d = RunDecoration(source, formats.CharFormat(runs[r].Format), static_cast<int>(from - start),
                                 std::min(laidOut, static_cast<int>(to - start))))
        piece.Decorations.push_back(*d);
    }
  }
  piece.Layout = std::move(layout);
  piece.Start = start;
  piece.Length = length;
  piece.Box = box;
  FPieces.push_back(std::move(piece));
  return y;
}

TBlockLayout::TRowEdges TBlockLayout::RowEdges(const TRowFormat& rowFormat, std::size_t cellCount,
                                               const TFormatCache& formats) {
  TRowEdges edges;
  edges.Left = std::round(formats.Px(ClampTwips(rowFormat.Left)));
  const qreal shift = edges.Left < 0 ? -edges.Left : 0;
  edges.Left += shift;
  qreal prevRight = edges.Left;
  cellCount = std::min(cellCount, kMaxRowCells);
  for (std::size_t i = 0; i < cellCount; ++i) {
    const bool defined = i < rowFormat.Cells.size();
    qreal right = defined ? std::round(formats.Px(ClampTwips(rowFormat.Cells[i].RightEdge)) + shift)
                          : prevRight + std::round(formats.Px(kDefaultCellTwips));
    // A merged cell that repeats the edge before it takes no width.
    const bool merged = defined && rowFormat.Cells[i].HorzMerge == TMerge::Continue && i > 0;
    right = std::max(right, prevRight + (merged ? 0 : kMinCellWidth));
    edges.Rights.push_back(right);
    prevRight = right;
  }
  return edges;
}

std::size_t TBlockLayout::CellCount(const TRichDocument& document, const TRow& row) {
  const std::size_t cells = document.Cells().size();
  const std::size_t first = std::min<std::size_t>(row.FirstCell, cells);
  return std::min({static_cast<std::size_t>(row.CellCount), cells - first, kMaxRowCells});
}

std::vector<TBlockLayout::TBoxEdge> TBlockLayout::BoxEdges(const TRowFormat& rowFormat, std::size_t cellCount,
                                                           const TFormatCache& formats, qreal width) {
  const TRowEdges edges = RowEdges(rowFormat, cellCount, formats);
  std::vector<TBoxEdge> boxes;
  qreal prevRight = edges.Left;
  for (std::size_t i = 0; i < edges.Rights.size(); ++i) {
    const TCellFormat& format = i < rowFormat.Cells.size() ? rowFormat.Cells[i] : DefaultCellFormat();
    if (format.HorzMerge == TMerge::Continue && !boxes.empty()) boxes.back().Right = edges.Rights[i];
    else boxes.push_back(TBoxEdge{prevRight, edges.Rights[i], i, &format});
    prevRight = edges.Rights[i];
  }
  qreal align = 0;
  if (rowFormat.Align == TAlign::Center) align = std::max(0.0, std::round((width - prevRight) / 2));
  if (rowFormat.Align == TAlign::Right) align = std::max(0.0, std::round(width - prevRight));
  for (TBoxEdge& box : boxes) {
    box.Left += align;
    box.Right += align;
  }
  return boxes;
}

void TBlockLayout::LayOutRow(const TRichDocument& document, const TBlock& block, const TBlock* above,
                             TFormatCache& formats, qreal width, const TRowMerges* merges) {
  const TRow& row = document.Rows()[static_cast<std::size_t>(block.Row)];
  const TRowFormat& rowFormat = document.RowFormatAt(row.RowFormat);
  const std::vector<TCell>& cells = document.Cells();
  const std::size_t first = std::min<std::size_t>(row.FirstCell, cells.size());
  const std::size_t count = CellCount(document, row);
  if (count == 0) {
    FHeight = LayOutParagraph(document, formats, block.Start, block.Length, block.ParaFormat, 0, 0, width, -1);
    return;
  }

  // The row above, if it has a bottom border, already drew this row's top edge.
  if (above) {
    if (above->Row >= 0 && static_cast<std::size_t>(above->Row) < document.Rows().size()) {
      const std::uint32_t aboveFormat = document.Rows()[static_cast<std::size_t>(above->Row)].RowFormat;
      if (aboveFormat < document.RowFormats().size()) {
        FDrawTop = LeavesTopEdge(document.RowFormats()[aboveFormat]);
      }
    }
  }

  // Edges first: the row may be shifted (a negative \trleft, centring) before any text is placed.
  const std::vector<TBoxEdge> edges = BoxEdges(rowFormat, count, formats, width);
  const std::size_t rowBoxes = edges.size();
  std::vector<std::size_t> boxOfCell(count);
  for (std::size_t b = 0; b < rowBoxes; ++b) {
    TCellBox box;
    box.Rect = QRectF(edges[b].Left, 0, edges[b].Right - edges[b].Left, 0);
    box.Format = box.Own = edges[b].Format;
    FBoxes.push_back(box);
    const std::size_t end = b + 1 < rowBoxes ? edges[b + 1].FirstCell : count;
    for (std::size_t i = edges[b].FirstCell; i < end; ++i) boxOfCell[i] = b;
  }
  // Boxes merged over rows take the first row's format and reach above or below the row.
  const bool measuring = merges && merges->Height < 0;
  std::vector<qreal> copied(rowBoxes, 0);
  if (merges) {
    FSliceNeeds.assign(merges->Slices.size(), 0);
    std::vector<std::size_t> covered;
    for (std::size_t s = 0; s < merges->Slices.size(); ++s) {
      const TRowMerges::TSlice& slice = merges->Slices[s];
      for (std::size_t b = 0; b < rowBoxes; ++b) {
        TCellBox& box = FBoxes[b];
        if (box.Slice >= 0 || std::abs(box.Rect.left() - slice.Left) >= 1.5) continue;
        box.Slice = static_cast<int>(s);
        box.Format = slice.First;
        box.Rect = QRectF(box.Rect.left(), slice.Top, box.Rect.width(), slice.Height);
        box.Covered = !slice.Starts;
        if (box.Covered && !measuring && slice.Cell < cells.size()) covered.push_back(b);
        break;
      }
    }
    // A box merged from a row above shows that row's text here too, in this row's part of
    // it; those copies come first, in the order of their text.
    std::sort(covered.begin(), covered.end(), [&](std::size_t a, std::size_t b) {
      return merges->Slices[static_cast<std::size_t>(FBoxes[a].Slice)].Cell <
             merges->Slices[static_cast<std::size_t>(FBoxes[b].Slice)].Cell;
    });
    for (const std::size_t b : covered) {
      const TRowMerges::TSlice& slice = merges->Slices[static_cast<std::size_t>(FBoxes[b].Slice)];
      const TCell& cell = cells[slice.Cell];
      const QRectF rect = FBoxes[b].Rect;
      const TInsets inset = CellInsets(rowFormat, *FBoxes[b].Format, rect.width(), formats);
      const std::uint32_t cellEnd =
          std::min<std::uint32_t>(cell.Start + cell.Length, static_cast<std::uint32_t>(document.Text().size()));
      FBoxes[b].FirstPiece = static_cast<int>(FPieces.size());
      FBoxes[b].FirstInner = static_cast<int>(FBoxes.size());
      const qreal height =
          LayOutItems(document, formats, std::min(cell.Start, cellEnd), cellEnd, cell.ParaFormat,
                      rect.left() + inset.Left, slice.Top + inset.Top,
                      std::max(kMinLineWidth, rect.width() - inset.Left - inset.Right), static_cast<int>(b), 1);
      FBoxes[b].PieceCount = static_cast<int>(FPieces.size()) - FBoxes[b].FirstPiece;
      FBoxes[b].InnerEnd = static_cast<int>(FBoxes.size());
      copied[b] = inset.Top + height + inset.Bottom;
    }
  }
  FFirstOwn = FPieces.size();

  std::vector<qreal> natural = LayOutCellTexts(document, formats, rowFormat, &cells[first], count, boxOfCell, 0, 0, 1);
  natural.resize(rowBoxes);
  for (std::size_t b = 0; b < rowBoxes; ++b)
    if (FBoxes[b].Covered) natural[b] = copied[b];

  // Vertical text is laid out again in its own frame, in lines as long as the row's set
  // height allows, or unbroken where it has none: that tells how tall the row must be.
  std::vector<std::vector<const TCell*>> turnedCells;
  std::vector<qreal> laidLength, thickness;
  for (std::size_t b = 0; b < rowBoxes; ++b) {
    const TCellBox& box = FBoxes[b];
    if (box.Format->Flow == TTextFlow::Horizontal || box.PieceCount == 0 || box.FirstInner != box.InnerEnd) continue;
    if (turnedCells.empty()) {
      turnedCells.resize(rowBoxes);
      laidLength.resize(rowBoxes);
      thickness.resize(rowBoxes);
    }
    if (box.Covered) {
      turnedCells[b].push_back(&cells[merges->Slices[static_cast<std::size_t>(box.Slice)].Cell]);
    } else {
      for (std::size_t i = 0; i < count; ++i)
        if (boxOfCell[i] == b && (i == edges[b].FirstCell || cells[first + i].Length > 0))
          turnedCells[b].push_back(&cells[first + i]);
    }
    const TInsets inset = CellInsets(rowFormat, *box.Format, box.Rect.width(), formats);
    const qreal setHeight = formats.Px(std::min(std::abs(ClampTwips(rowFormat.Height)), kMaxTwips));
    laidLength[b] = rowFormat.Height != 0 && box.Slice < 0
                        ? std::max(kMinLineWidth, setHeight - inset.Top - inset.Bottom)
                        : formats.Px(kMaxTurnedTwips);
    FBoxes[b].Turned = true;
    thickness[b] = LayOutTurned(document, formats, b, turnedCells[b], laidLength[b]);
    const TCellBox& turned = FBoxes[b];
    if (!turned.Turned) continue;
    qreal longest = 0;
    for (int p = turned.FirstPiece; p < turned.FirstPiece + turned.PieceCount; ++p) {
      const QTextLayout& layout = *FPieces[static_cast<std::size_t>(p)].Layout;
      for (int l = 0; l < layout.lineCount(); ++l)
        longest = std::max(longest, layout.lineAt(l).x() + layout.lineAt(l).naturalTextWidth());
    }
    natural[b] = inset.Top + std::ceil(longest) + inset.Bottom;
  }

  qreal tallest = 0;
  for (std::size_t b = 0; b < rowBoxes; ++b)
    if (FBoxes[b].Slice < 0) tallest = std::max(tallest, natural[b]);
  FHeight = RowHeight(rowFormat, tallest, formats);
  FClipped = FHeight < tallest;
  FOwnHeight = FHeight;
  if (merges) {
    for (std::size_t b = 0; b < rowBoxes; ++b)
      if (FBoxes[b].Slice >= 0 && !FBoxes[b].Covered)
        FSliceNeeds[static_cast<std::size_t>(FBoxes[b].Slice)] = natural[b];
    // The merged boxes reach past the row: what is drawn is cut at its edges.
    if (!measuring) {
      if (rowFormat.Height >= 0) FHeight = std::max(FHeight, merges->Height);
      FClipped = FClipped || !merges->Slices.empty();
    }
  }
  FinishRowBoxes(0, rowBoxes, FHeight, natural);
  for (std::size_t b = 0; b < rowBoxes; ++b) {
    if (!FBoxes[b].Turned) continue;
    const TInsets inset = CellInsets(rowFormat, *FBoxes[b].Format, FBoxes[b].Rect.width(), formats);
    TurnText(document, formats, b, turnedCells[b], QMarginsF(inset.Left, inset.Top, inset.Right, inset.Bottom),
             laidLength[b], thickness[b]);
  }
}

qreal TBlockLayout::LayOutTurned(const TRichDocument& document, TFormatCache& formats, std::size_t b,
                                 const std::vector<const TCell*>& cells, qreal length) {
  const std::size_t pieces = FPieces.size(), boxes = FBoxes.size();
  const std::uint32_t size = static_cast<std::uint32_t>(document.Text().size());
  qreal y = 0;
  for (const TCell* cell : cells) {
    const std::uint32_t cellEnd = std::min<std::uint32_t>(cell->Start + cell->Length, size);
    y += LayOutItems(document, formats, std::min(cell->Start, cellEnd), cellEnd, cell->ParaFormat, 0, y, length,
                     static_cast<int>(b), 1);
  }
  // Into the places of the pieces laid out before; a text that does not come out as the
  // same paragraphs (a nested table in it) stays as it was, unturned.
  TCellBox& box = FBoxes[b];
  if (FBoxes.size() == boxes && FPieces.size() - pieces == static_cast<std::size_t>(box.PieceCount)) {
    for (std::size_t p = 0; p < static_cast<std::size_t>(box.PieceCount); ++p)
      FPieces[static_cast<std::size_t>(box.FirstPiece) + p] = std::move(FPieces[pieces + p]);
  } else {
    box.Turned = false;
  }
  FPieces.resize(pieces);
  FBoxes.resize(boxes);
  return y;
}

void TBlockLayout::TurnText(const TRichDocument& document, TFormatCache& formats, std::size_t b,
                            const std::vector<const TCell*>& cells, QMarginsF insets, qreal laidLength,
                            qreal thickness) {
  const QRectF inner = FBoxes[b].Rect.marginsRemoved(insets);
  const qreal length = std::max(kMinLineWidth, inner.height());
  // The lines are as long as the box is tall: laid out again where the row came out otherwise.
  if (std::abs(length - laidLength) >= 0.5) thickness = LayOutTurned(document, formats, b, cells, length);
  TCellBox& box = FBoxes[b];
  // Across the lines the cell's vertical alignment places them: the text's top faces left
  // when it runs up, right when it runs down.
  const qreal spare = inner.width() - thickness;
  const TVertAlign align = box.Format->VertAlign;
  const qreal across = align == TVertAlign::Center ? std::round(spare / 2) : align == TVertAlign::Bottom ? spare : 0;
  box.Turn = QTransform();
  if (box.Format->Flow == TTextFlow::BottomToTop) box.Turn.translate(inner.left(), inner.top() + length).rotate(-90);
  else box.Turn.translate(inner.right(), inner.top()).rotate(90);
  box.Turn.translate(0, std::max(0.0, across));
}

std::vector<qreal> TBlockLayout::LayOutCellTexts(const TRichDocument& document, TFormatCache& formats,
                                                 const TRowFormat& rowFormat, const TCell* cells, std::size_t count,
                                                 const std::vector<std::size_t>& boxOfCell, std::size_t firstBox,
                                                 qreal top, int depth) {
  const std::size_t lastBox = FBoxes.size();
  std::vector<qreal> contentHeight(lastBox - firstBox, 0);
  std::vector<TInsets> insets(lastBox - firstBox);
  for (std::size_t b = firstBox; b < lastBox; ++b)
    insets[b - firstBox] = CellInsets(rowFormat, *FBoxes[b].Format, FBoxes[b].Rect.width(), formats);
  const QString& text = document.Text();
  for (std::size_t i = 0; i < count && (depth == 1 || FNestedWork < kMaxNestedWork); ++i) {
    const TCell& cell = cells[i];
    const TCellFormat& format = i < rowFormat.Cells.size() ? rowFormat.Cells[i] : DefaultCellFormat();
    const std::size_t boxIndex = boxOfCell[i];
    // What a writer leaves in a merged-away cell is empty: it adds no line to the merged one.
    const TCellFormat* own = FBoxes[boxIndex].Own ? FBoxes[boxIndex].Own : FBoxes[boxIndex].Format;
    if (format.HorzMerge == TMerge::Continue && own != &format && cell.Length == 0) continue;
    if (FBoxes[boxIndex].Covered) {
      // A cell under a box merged from above keeps its text for the caret, but neither
      // shows it over the merged text nor grows for it.
      const QRectF rect = FBoxes[boxIndex].Rect;
      const TInsets& inset = insets[boxIndex - firstBox];
      LayOutParagraph(document, formats, cell.Start, std::min(cell.Length, kMaxCellParagraphChars), cell.ParaFormat,
                      rect.left() + inset.Left, top + inset.Top,
                      std::max(kMinLineWidth, rect.width() - inset.Left - inset.Right), static_cast<int>(boxIndex));
      FPieces.back().Hidden = true;
      continue;
    }
    if (FBoxes[boxIndex].PieceCount == 0) {
      FBoxes[boxIndex].FirstPiece = static_cast<int>(FPieces.size());
      FBoxes[boxIndex].FirstInner = static_cast<int>(FBoxes.size());
    }
    const QRectF rect = FBoxes[boxIndex].Rect;
    const TInsets& inset = insets[boxIndex - firstBox];
    qreal& height = contentHeight[boxIndex - firstBox];
    const std::uint32_t cellEnd =
        std::min<std::uint32_t>(cell.Start + cell.Length, static_cast<std::uint32_t>(text.size()));
    height += LayOutItems(document, formats, std::min(cell.Start, cellEnd), cellEnd, cell.ParaFormat,
                          rect.left() + inset.Left, top + inset.Top + height,
                          std::max(kMinLineWidth, rect.width() - inset.Left - inset.Right), static_cast<int>(boxIndex),
                          depth);
    FBoxes[boxIndex].PieceCount = static_cast<int>(FPieces.size()) - FBoxes[boxIndex].FirstPiece;
    FBoxes[boxIndex].InnerEnd = static_cast<int>(FBoxes.size());
  }
  std::vector<qreal> natural(contentHeight.size());
  for (std::size_t b = 0; b < natural.size(); ++b) natural[b] = insets[b].Top + contentHeight[b] + insets[b].Bottom;
  return natural;
}

qreal TBlockLayout::RowHeight(const TRowFormat& rowFormat, qreal tallest, const TFormatCache& formats) {
  // \trrh: a positive height is the least the row takes, a negative one exactly what it takes.
  const qreal rowHeight = std::round(formats.Px(std::min(std::abs(ClampTwips(rowFormat.Height)), kMaxTwips)));
  if (rowFormat.Height < 0) return std::max(1.0, rowHeight);
  return std::max(std::ceil(tallest), rowFormat.Height > 0 ? rowHeight : 0.0);
}

void TBlockLayout::FinishRowBoxes(std::size_t first, std::size_t last, qreal height,
                                  const std::vector<qreal>& natural) {
  for (std::size_t b = first; b < last; ++b) {
    // A box merged over rows has the height of them all; vertical text is placed by TurnText.
    if (FBoxes[b].Slice < 0) FBoxes[b].Rect.setHeight(height);
    if (FBoxes[b].Turned) continue;
    const qreal spare = FBoxes[b].Rect.height() - natural[b - first];
    const TVertAlign align = FBoxes[b].Format->VertAlign;
    const qreal down = align == TVertAlign::Center ? std::round(spare / 2) : align == TVertAlign::Bottom ? spare : 0;
    if (down > 0) MoveBoxContent(b, down);
  }
}

void TBlockLayout::MoveBoxContent(std::size_t box, qreal down) {
  const TCellBox& moved = FBoxes[box];
  for (int p = moved.FirstPiece; p < moved.FirstPiece + moved.PieceCount; ++p) {
    QTextLayout& layout = *FPieces[static_cast<std::size_t>(p)].Layout;
    layout.setPosition(layout.position() + QPointF(0, down));
  }
  // The cells of the tables nested in it go with it.
  for (int b = moved.FirstInner; b < moved.InnerEnd; ++b) FBoxes[static_cast<std::size_t>(b)].Rect.translate(0, down);
}

qreal TBlockLayout::LayOutItems(const TRichDocument& document, TFormatCache& formats, std::uint32_t from,
                                std::uint32_t to, std::uint32_t paraFormat, qreal left, qreal top, qreal width, int box,
                                int depth) {
  // A cell holds one paragraph per CR LF inside its extent, each in its own format,
  // and the rows of the tables nested in it, each where one of its paragraphs would begin.
  const QString& text = document.Text();
  const bool nests = !document.NestedRows().empty() && depth < static_cast<int>(TRichDocument::kMaxNestDepth);
  const TRowFormat* rowAbove = nullptr;  // the nested row just above, if the item before was one
  qreal height = 0;
  for (int items = 1; depth == 1 || FNestedWork < kMaxNestedWork; ++items) {
    if (const TNestedRow* row = nests ? document.NestedRowAt(from, static_cast<std::uint32_t>(depth + 1)) : nullptr;
        row && row->Length <= to - from) {
      const bool drawTop = !rowAbove || LeavesTopEdge(*rowAbove);
      height += LayOutNestedRow(document, formats, *row, left, top + height, width, box, drawTop);
      rowAbove = &document.RowFormatAt(row->RowFormat);
      // The empty paragraph a cell ends with after a table shows nothing, as the office suites show it.
      const std::uint32_t after = row->Start + row->Length;
      if (after + 2 >= to || items >= kMaxCellParagraphs) break;
      from = after + 2;
      continue;
    }
    rowAbove = nullptr;
    std::uint32_t end = from;
    while (end < to && !(text[end] == u'\r' && end + 1 < to && text[end + 1] == u'\n')) ++end;
    const std::uint32_t format = end < to ? document.CellParagraphFormat(end, paraFormat) : paraFormat;
    const TParaFormat& para = document.ParaFormatAt(format);
    height += std::max(0.0, formats.Px(ClampTwips(para.SpaceBefore)));
    height += LayOutParagraph(document, formats, from, std::min(end - from, kMaxCellParagraphChars), format, left,
                              top + height, width, box);
    if (depth > 1) ++FNestedWork;
    height += std::max(0.0, formats.Px(ClampTwips(para.SpaceAfter)));
    if (end >= to || items >= kMaxCellParagraphs) break;
    from = end + 2;
  }
  return height;
}

// A nested row is laid out as an outer one, inside the text of the cell that holds it:
// its \cellx count from that text's left edge, as the office suites place them.
qreal TBlockLayout::LayOutNestedRow(const TRichDocument& document, TFormatCache& formats, const TNestedRow& row,
                                    qreal left, qreal top, qreal width, int parent, bool drawTop) {
  const TRowFormat& rowFormat = document.RowFormatAt(row.RowFormat);
  const std::vector<TCell>& cells = document.NestedCells();
  const std::size_t first = std::min<std::size_t>(row.FirstCell, cells.size());
  const std::size_t count = std::min({static_cast<std::size_t>(row.CellCount), cells.size() - first, kMaxRowCells});
  // Its cells count against the budget too: rows of empty cells cost boxes, not paragraphs.
  if (FNestedWork >= kMaxNestedWork) return 0;
  FNestedWork += count;
  const TRowEdges edges = RowEdges(rowFormat, count, formats);
  const int depth = FBoxes[static_cast<std::size_t>(parent)].Depth + 1;
  const std::size_t firstBox = FBoxes.size();
  std::vector<std::size_t> boxOfCell(count);
  qreal prevRight = edges.Left;
  for (std::size_t i = 0; i < count; ++i) {
    const TCellFormat& format = i < rowFormat.Cells.size() ? rowFormat.Cells[i] : DefaultCellFormat();
    // It stays inside the cell that holds it: a hostile \cellx cannot widen the row.
    const qreal right = std::min(edges.Rights[i], std::max(width, prevRight + kMinCellWidth));
    if (format.HorzMerge == TMerge::Continue && FBoxes.size() > firstBox) {
      FBoxes.back().Rect.setRight(left + right);
    } else {
      TCellBox box;
      box.Rect = QRectF(left + prevRight, top, right - prevRight, 0);
      box.Format = box.Own = &format;
      box.Depth = depth;
      box.Parent = parent;
      box.First = FBoxes.size() == firstBox;
      box.DrawTop = drawTop;
      FBoxes.push_back(box);
    }
    boxOfCell[i] = FBoxes.size() - 1;
    prevRight = right;
  }
  qreal align = 0;
  if (rowFormat.Align == TAlign::Center) align = std::max(0.0, std::round((width - prevRight) / 2));
  if (rowFormat.Align == TAlign::Right) align = std::max(0.0, std::round(width - prevRight));
  const std::size_t lastBox = FBoxes.size();
  for (std::size_t b = firstBox; b < lastBox; ++b) FBoxes[b].Rect.translate(align, 0);

  const std::vector<qreal> natural = LayOutCellTexts(document, formats, rowFormat, count > 0 ? &cells[first] : nullptr,
                                                     count, boxOfCell, firstBox, top, depth);
  // An exact height too small for the text does not cut it here.
  const qreal height =
      RowHeight(rowFormat, natural.empty() ? 0 : *std::max_element(natural.begin(), natural.end()), formats);
  FinishRowBoxes(firstBox, lastBox, height, natural);
  return height;
}

void TBlockLayout::Draw(QPainter& painter, QPointF origin, const TSelectionPaint& selection, const QRectF& clip) const {
  const QColor textColor = painter.pen().color();
  if (FClipped) {
    painter.save();
    painter.setClipRect(QRectF(QPointF(origin.x() - 1e6, origin.y()), QSizeF(2e6, FHeight)), Qt::IntersectClip);
  }
  if (FFrame && !IsAutoColor(FFrame->Format->Shading))
    painter.fillRect(FFrame->Shade.translated(origin), TFormatCache::Color(FFrame->Format->Shading));
  for (const TCellBox& box : FBoxes) {
    if (!IsAutoColor(box.Format->Shading))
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
      // Closed at both ends: the cell where the selection begins or ends counts even
      // when the caret stands at its very edge, before a right-aligned number.
      wholeBox[i] = start <= selection.End && end >= selection.Start;
      if (wholeBox[i]) painter.fillRect(box.Rect.translated(origin), selection.Background);
    }
  }
  QTextCharFormat selected;
  selected.setBackground(selection.Background);
  selected.setForeground(selection.Foreground);
  for (const TPiece& piece : FPieces) {
    if (piece.Hidden) continue;
    QList<QTextLayout::FormatRange> ranges;
    const std::uint32_t pieceEnd = piece.Start + piece.Length;
    const bool inCells = !wholeBox.empty() && piece.Box >= 0;
    const std::uint32_t a = inCells ? piece.Start : std::max(selection.Start, piece.Start);
    const std::uint32_t b = inCells ? pieceEnd : std::min(selection.End, pieceEnd);
    int selectedFrom = 0, selectedTo = 0;
    if (a < b && (!inCells || wholeBox[static_cast<std::size_t>(piece.Box)])) {
      selectedFrom = static_cast<int>(a - piece.Start);
      selectedTo = static_cast<int>(b - piece.Start);
      ranges.append({selectedFrom, selectedTo - selectedFrom, selected});
    }
    // Vertical text is drawn in its frame, turned into its box and kept inside it.
    const TCellBox* turned = piece.Box >= 0 && FBoxes[static_cast<std::size_t>(piece.Box)].Turned
                                 ? &FBoxes[static_cast<std::size_t>(piece.Box)]
                                 : nullptr;
    QPointF at = origin;
    // In the turned frame every line is drawn; the painter's clip keeps them in the box.
    const QRectF shownClip = turned ? QRectF(-1e6, -1e6, 2e6, 2e6) : clip;
    if (turned) {
      painter.save();
      painter.setClipRect(turned->Rect.translated(origin), Qt::IntersectClip);
      painter.translate(origin);
      painter.setTransform(turned->Turn, true);
      at = QPointF();
    }
    if (!piece.Decorations.empty())
      DrawRunDecorations(painter, at + piece.Layout->position(), *piece.Layout, piece.Decorations, textColor, true);
    if (piece.Paints.empty()) {
      piece.Layout->draw(&painter, at, ranges, shownClip);
    } else {
      DrawPaints(painter, at, piece, shownClip, textColor, true, 0, 0);
      // A piece wholly of paints shows nothing of the layout's own where none of it is selected.
      if (!piece.AllPainted || !ranges.isEmpty()) piece.Layout->draw(&painter, at, ranges, shownClip);
      DrawPaints(painter, at, piece, shownClip, textColor, false, selectedFrom, selectedTo);
    }
    if (!piece.Decorations.empty())
      DrawRunDecorations(painter, at + piece.Layout->position(), *piece.Layout, piece.Decorations, textColor, false);
    if (!piece.Leaders.empty()) DrawLeaders(painter, at + piece.Layout->position(), piece, textColor);
    if (!piece.Pictures.empty()) DrawPictures(painter, at, piece, selection);
    // A selected paragraph end shows as a narrow mark, so selected empty lines are visible.
    if (!inCells && selection.Start <= pieceEnd && selection.End > pieceEnd && piece.Layout->lineCount() > 0) {
      const QTextLine last = piece.Layout->lineAt(piece.Layout->lineCount() - 1);
      const QPointF mark = at + piece.Layout->position() + QPointF(last.x() + last.naturalTextWidth(), last.y());
      painter.fillRect(QRectF(mark, QSizeF(std::max(3.0, last.height() / 4), last.height())), selection.Background);
    }
    if (turned) painter.restore();
  }
  if (FFrame) {
    const QRectF r = FFrame->Rect.translated(origin);
    const TParaFormat& f = *FFrame->Format;
    const qreal x0 = r.left(), x1 = r.right() - 1, y0 = r.top(), y1 = r.bottom() - 1;
    if (FFrame->Top)
      DrawSide(painter, f.Top, QPointF(x0, y0), QPointF(x1 + 1, y0), QPointF(0, 1), FPixelsPerTwip, textColor);
    if (FFrame->Bottom)
      DrawSide(painter, f.Bottom, QPointF(x0, y1), QPointF(x1 + 1, y1), QPointF(0, -1), FPixelsPerTwip, textColor);
    DrawSide(painter, f.Left, QPointF(x0, y0), QPointF(x0, y1 + 1), QPointF(1, 0), FPixelsPerTwip, textColor);
    DrawSide(painter, f.Right, QPointF(x1, y0), QPointF(x1, y1 + 1), QPointF(-1, 0), FPixelsPerTwip, textColor);
  }
  for (std::size_t b = 0; b < FBoxes.size(); ++b) {
    const TCellBox& box = FBoxes[b];
    const bool left = b == 0 || box.First || FBoxes[b - 1].Format->Right.Style == TBorderStyle::None;
    DrawBorders(painter, origin, box, left, box.Depth == 1 ? FDrawTop : box.DrawTop);
  }
  if (FClipped) painter.restore();
  painter.setPen(textColor);
}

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
    auto draw = [&](QGlyphRun& run) {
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
    };
    if (FEdges.empty()) {
      for (QGlyphRun& run : FLine.glyphRuns(from, to - from)) draw(run);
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
      draw(FParts[r]);
    }
  }

private:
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

}  // namespace

void TBlockLayout::DrawPaints(QPainter& painter, QPointF origin, const TPiece& piece, const QRectF& clip,
                              QColor textColor, bool highlights, int selectedFrom, int selectedTo) const {
  const QTextLayout& layout = *piece.Layout;
  const QPointF at = origin + layout.position();
  const QPen saved = painter.pen();
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    const qreal top = at.y() + line.y();
    if (top + line.height() < clip.top()) continue;
    if (top > clip.bottom()) break;
    const int lineStart = line.textStart(), lineEnd = lineStart + line.textLength();
    auto paint = std::upper_bound(piece.Paints.begin(), piece.Paints.end(), static_cast<std::uint32_t>(lineStart),
                                  [](std::uint32_t pos, const TPaint& p) { return pos < p.Start; });
    if (paint != piece.Paints.begin()) --paint;
    std::optional<TLineGlyphs> glyphs;
    for (; paint != piece.Paints.end() && static_cast<int>(paint->Start) < lineEnd; ++paint) {
      const int from = std::max(static_cast<int>(paint->Start), lineStart);
      const int to = std::min(static_cast<int>(paint->Start + paint->Length), lineEnd);
      if (from >= to || (highlights && !qAlpha(paint->Ink.Background))) continue;
      if (!glyphs) glyphs.emplace(line, layout.text());
      if (highlights) {
        const qreal x0 = glyphs->X(from), x1 = glyphs->X(to);
        painter.fillRect(QRectF(at.x() + x0, top, x1 - x0, line.height()).toAlignedRect(),
                         QColor(paint->Ink.Background));
        continue;
      }
      const QPen pen(qAlpha(paint->Ink.Foreground) ? QColor(paint->Ink.Foreground) : textColor);
      const QColor underline = qAlpha(paint->Ink.Underline) ? QColor(paint->Ink.Underline) : QColor();
      // The selected part the layout has drawn in the selection's colours.
      glyphs->Draw(painter, at, from, std::min(to, selectedFrom), pen, underline);
      glyphs->Draw(painter, at, std::max(from, selectedTo), to, pen, underline);
    }
  }
  painter.setPen(saved);
}

void TBlockLayout::DrawLeaders(QPainter& painter, QPointF at, const TPiece& piece, QColor color) const {
  for (const TLeader& leader : piece.Leaders) {
    const QLineF span = leader.Span.translated(at);
    const qreal unit = std::max(1.0, std::round(leader.Ascent / 10));
    const qreal middle = span.y1() - std::round(leader.Ascent * 0.3);
    switch (leader.Kind) {
    case TTabLeader::Dots:
    case TTabLeader::MiddleDots: {
      const qreal y = leader.Kind == TTabLeader::Dots ? span.y1() - unit : middle;
      // Dots on a grid of their own, so the leaders of lines one above another line up.
      const qreal step = 4 * unit;
      for (qreal x = std::ceil(span.x1() / step) * step; x + unit <= span.x2(); x += step)
        painter.fillRect(QRectF(x, y, unit, unit), color);
      break;
    }
    case TTabLeader::Hyphens: {
      const qreal step = 6 * unit;
      for (qreal x = std::ceil(span.x1() / step) * step; x + 3 * unit <= span.x2(); x += step)
        painter.fillRect(QRectF(x, middle, 3 * unit, unit), color);
      break;
    }
    case TTabLeader::Underline:
      painter.fillRect(QRectF(span.x1(), span.y1() + unit, span.length(), unit), color);
      break;
    case TTabLeader::Thick:
      painter.fillRect(QRectF(span.x1(), span.y1() + unit, span.length(), 2 * unit), color);
      break;
    case TTabLeader::Equals:
      painter.fillRect(QRectF(span.x1(), middle - unit, span.length(), unit), color);
      painter.fillRect(QRectF(span.x1(), middle + unit, span.length(), unit), color);
      break;
    case TTabLeader::None: break;
    }
  }
}

void TBlockLayout::DrawPictures(QPainter& painter, QPointF origin, const TPiece& piece,
                                const TSelectionPaint& selection) const {
  const QPointF at = origin + piece.Layout->position();
  for (const TPicturePlace& place : piece.Pictures) {
    const QRectF rect = place.Rect.translated(at);
    if (!painter.clipBoundingRect().isEmpty() && !painter.clipBoundingRect().intersects(rect)) continue;
    const QImage image = FFormats->Pictures().Image(place.Picture, rect.size().toSize());
    if (!image.isNull()) {
      painter.drawImage(rect.topLeft(), image);
    } else {
      // A picture that cannot be shown keeps its place as a frame.
      painter.fillRect(rect, QColor(0xF0, 0xF0, 0xF0));
      QPen pen(QColor(0x80, 0x80, 0x80));
      pen.setWidth(1);
      painter.setPen(pen);
      painter.drawRect(rect.adjusted(0, 0, -1, -1));
      painter.drawLine(rect.topLeft(), rect.bottomRight() - QPointF(1, 1));
      painter.drawLine(rect.topRight() - QPointF(1, 0), rect.bottomLeft() - QPointF(0, 1));
    }
    if (place.Position >= selection.Start && place.Position < selection.End) {
      QColor veil = selection.Background;
      veil.setAlpha(128);
      painter.fillRect(rect, veil);
    }
  }
}

void TBlockLayout::DrawBorders(QPainter& painter, QPointF origin, const TCellBox& box, bool left, bool top) const {
  // Lines lie inside the cell on its right and bottom edges; the left and top ones are
  // left to the neighbour that already drew that edge, so shared edges stay one line.
  const QRectF r = box.Rect.translated(origin);
  // An automatic border takes the text colour the painter came with, even after a
  // dotted side of another colour has changed the pen.
  const QPen saved = painter.pen();
  const QColor color = saved.color();
  const qreal x0 = r.left(), x1 = r.right() - 1, y0 = r.top(), y1 = r.bottom() - 1;
  // A box merged over rows reaches past this one, whose clip leaves only its part of
  // the edges; the bottom edge is the last row's own cell's.
  const TCellFormat& f = *box.Format;
  if (top) DrawSide(painter, f.Top, QPointF(x0, y0), QPointF(x1 + 1, y0), QPointF(0, 1), FPixelsPerTwip, color);
  if (left) DrawSide(painter, f.Left, QPointF(x0, y0), QPointF(x0, y1 + 1), QPointF(1, 0), FPixelsPerTwip, color);
  DrawSide(painter, f.Right, QPointF(x1, y0), QPointF(x1, y1 + 1), QPointF(-1, 0), FPixelsPerTwip, color);
  DrawSide(painter, (box.Own ? box.Own : &f)->Bottom, QPointF(x0, y1), QPointF(x1 + 1, y1), QPointF(0, -1),
           FPixelsPerTwip, color);
  painter.setPen(saved);
}

const TBlockLayout::TPiece& TBlockLayout::PieceAt(std::uint32_t pos) const {
  // Copies of merged text from rows above come first; positions are looked up among the rest.
  // A span, not a subrange: clang 14's ranges take no subrange of libstdc++ 12, and the fuzzer builds with it.
  const std::span<const TPiece> own(FPieces.data() + FFirstOwn, FPieces.size() - FFirstOwn);
  return FPieces[FFirstOwn + IndexAtOrBefore(own, pos, &TPiece::Start)];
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
  std::size_t box = 0;
  for (std::size_t b = 0; b < FBoxes.size() && FBoxes[b].Depth == 1; ++b) {
    if (point.x() >= FBoxes[b].Rect.left()) box = b;
  }
  // Into the nested cell under the point, as deep as they go.
  for (std::size_t b = box + 1; b < FBoxes.size(); ++b) {
    if (FBoxes[b].Parent == static_cast<int>(box) && FBoxes[b].Rect.contains(point)) box = b;
  }
  const TCellBox& cell = FBoxes[box];
  if (cell.PieceCount == 0) return FStart;
  if (cell.Turned) point = cell.Turn.inverted().map(point);
  // Its own paragraphs, not those of a table nested in it, unless it holds no other.
  const TPiece* piece = nullptr;
  for (int p = cell.FirstPiece; p < cell.FirstPiece + cell.PieceCount; ++p) {
    const TPiece& candidate = FPieces[static_cast<std::size_t>(p)];
    if (candidate.Box != static_cast<int>(box)) continue;
    if (!piece || point.y() >= candidate.Layout->position().y()) piece = &candidate;
  }
  return HitPiece(piece ? *piece : FPieces[static_cast<std::size_t>(cell.FirstPiece)], point);
}

QRectF TBlockLayout::CaretRect(std::uint32_t pos) const {
  if (FPieces.size() <= FFirstOwn) return QRectF(0, 0, 1, FHeight);
  const TPiece& piece = PieceAt(pos);
  const QTextLayout& layout = *piece.Layout;
  const int local = static_cast<int>(std::min(pos - std::min(pos, piece.Start), piece.Length));
  QTextLine line = layout.lineForTextPosition(local);
  if (!line.isValid() && layout.lineCount() > 0) line = layout.lineAt(layout.lineCount() - 1);
  if (!line.isValid()) return QRectF(layout.position(), QSizeF(1, FHeight));
  const QRectF caret(layout.position() + QPointF(line.cursorToX(local), line.y()), QSizeF(1, line.height()));
  if (piece.Box >= 0 && !piece.Hidden && FBoxes[static_cast<std::size_t>(piece.Box)].Turned)
    return FBoxes[static_cast<std::size_t>(piece.Box)].Turn.mapRect(caret);
  return caret;
}

std::pair<std::uint32_t, std::uint32_t> TBlockLayout::LineBounds(std::uint32_t pos) const {
  if (FPieces.size() <= FFirstOwn) return {FStart, FStart};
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

std::vector<std::uint32_t> TBlockLayout::LineStarts() const {
  std::vector<std::uint32_t> starts;
  if (!FBoxes.empty() || FPieces.empty()) return starts;
  const TPiece& piece = FPieces.front();
  for (int i = 0; i < piece.Layout->lineCount(); ++i)
    starts.push_back(piece.Start + static_cast<std::uint32_t>(piece.Layout->lineAt(i).textStart()));
  return starts;
}

std::vector<qreal> TBlockLayout::LineTops() const {
  std::vector<qreal> tops{0};
  if (!FBoxes.empty() || FPieces.empty()) return tops;
  const QTextLayout& layout = *FPieces.front().Layout;
  for (int i = 1; i < layout.lineCount(); ++i) tops.push_back(layout.position().y() + layout.lineAt(i).y());
  return tops;
}
