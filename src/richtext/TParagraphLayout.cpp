#include "richtext/TParagraphLayout.h"

#include "document/DocumentQueries.h"
#include "richtext/TFontResolver.h"
#include "richtext/TFormatRanges.h"
#include "richtext/TPictureCache.h"
#include "richtext/TTwips.h"

#include <QFontMetricsF>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// RTF's default tab stop, used where a paragraph sets none.
constexpr std::int32_t kDefaultTabTwips = 720;
// A picture whose size is unknown (a metafile without \picwgoal) is framed at this size.
constexpr std::int32_t kPlaceholderTwips = 720;
// The letter that holds a picture's place in its layout.
constexpr QChar kPictureStandIn = u'x';
// Tab stops given to one layout at most; a hostile tiny \deftab would otherwise give thousands.
constexpr std::size_t kMaxTabStops = 256;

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

// The steps of laying out one paragraph, in the order LayOutParagraph takes them.
class TParagraphSteps {
public:
  TParagraphSteps(const TLayoutContext& context, const TParagraphPlace& place, TLaidParagraph& out)
      : FDocument(*context.Document),
        FFormats(*context.Formats),
        FPictures(*context.Pictures),
        FPlace(place),
        FPara(FDocument.ParaFormatAt(place.ParaFormat)),
        FOut(out) {
    const QString& text = FDocument.Text();
    FPlace.Length = std::min<std::uint32_t>(place.Length, static_cast<std::uint32_t>(text.size()) -
                                                              std::min<std::uint32_t>(place.Start, text.size()));
    FEnd = FPlace.Start + FPlace.Length;
    FLeftIndent = FFormats.Px(ClampTwips(FPara.LeftIndent));
    FFirstIndent = FFormats.Px(ClampTwips(FPara.FirstIndent));
    FFirstRun = FDocument.Runs().empty() ? 0 : FDocument.RunAt(FPlace.Start);
  }

  qreal Run() {
    SizePictures();
    FLabelShift = LabelShift();
    MakeLayout();
    SetFormats();
    const qreal height = BreakLines();
    FOut.Layout->setPosition(QPointF(FPlace.Left, FPlace.Top));
    PlacePicturesOnLines();
    FindLeaders();
    FindDecorations();
    FOut.Start = FPlace.Start;
    FOut.Length = FPlace.Length;
    FOut.Box = FPlace.Box;
    return height;
  }

private:
  // The pictures of this paragraph, each with the size it is shown at.
  void SizePictures() {
    const std::vector<TPicture>& pictures = FDocument.Pictures();
    auto first = std::lower_bound(pictures.begin(), pictures.end(), FPlace.Start,
                                  [](const TPicture& p, std::uint32_t at) { return p.Position < at; });
    for (auto it = first; it != pictures.end() && it->Position < FEnd; ++it) {
      const std::size_t index = static_cast<std::size_t>(it - pictures.begin());
      QSizeF size(FFormats.Px(ClampTwips(it->Width)), FFormats.Px(ClampTwips(it->Height)));
      if (size.width() <= 0 || size.height() <= 0) {
        // No size in the file: the image's own, at 96 pixels an inch.
        const QSize natural = FPictures.NaturalSize(index);
        size = natural.isEmpty() ? QSizeF(FFormats.Px(kPlaceholderTwips), FFormats.Px(kPlaceholderTwips))
                                 : QSizeF(FFormats.Px(natural.width() * 15), FFormats.Px(natural.height() * 15));
      }
      size = QSizeF(std::max(1.0, std::round(size.width())), std::max(1.0, std::round(size.height())));
      FOut.Pictures.push_back(TPicturePlace{index, it->Position, QRectF(QPointF(), size)});
    }
  }

  // How far left of the first-line indent the first line begins: a right-aligned
  // label ends at the indent and a centred one is centred on it, so the tab after
  // it is measured from its end.
  qreal LabelShift() const {
    if (FPara.LabelLength == 0 || FPara.LabelAlign == TAlign::Left || FPlace.ContinuesCut) return 0;
    const QString& text = FDocument.Text();
    const std::uint32_t end = FPlace.Start + std::min<std::uint32_t>(FPara.LabelLength, FPlace.Length);
    qreal width = 0;
    ForEachRunIn(
        FDocument, FPlace.Start, end,
        [&](std::uint32_t from, std::uint32_t to, std::size_t r) {
          const QFont font = FFormats.CharFormat(FDocument.Runs()[r].Format).font().resolve(FFormats.WindowFont());
          width += QFontMetricsF(font).horizontalAdvance(text.mid(from, to - from));
        },
        FFirstRun);
    return FPara.LabelAlign == TAlign::Center ? width / 2 : width;
  }

  // Most cells are one run in one plain font: such a layout takes the font itself and
  // skips the per-layout format table that ranges of formats would build.
  bool IsPlain() const {
    const std::vector<TRun>& runs = FDocument.Runs();
    if (runs.empty() || !FOut.Pictures.empty()) return false;
    // Runs that draw alike count as one: two names of one face, say.
    const int drawn = FFormats.Drawn(runs[FFirstRun].Format);
    for (std::size_t r = FFirstRun + 1; r < runs.size() && runs[r].Start < FEnd; ++r)
      if (FFormats.Drawn(runs[r].Format) != drawn) return false;
    return FFormats.FontOnly(runs[FFirstRun].Format);
  }

  void MakeLayout() {
    const QString& text = FDocument.Text();
    FPlain = IsPlain();
    // The layout reads the document's own characters: the cache is always emptied
    // before the document it was made from goes away.
    FShown = QString::fromRawData(text.constData() + FPlace.Start, FPlace.Length);
    if (!FOut.Pictures.empty()) {
      // The layout gives an object character no width of its own: a picture stands
      // in it as a letter, unseen and spaced out to the picture's width.
      FShown = QString(text.constData() + FPlace.Start, FPlace.Length);
      for (const TPicturePlace& p : FOut.Pictures) FShown[p.Position - FPlace.Start] = kPictureStandIn;
    }
    const QFont& font = FPlain ? FFormats.CharFormat(FDocument.Runs()[FFirstRun].Format).font() : FFormats.WindowFont();
    FOut.Layout = std::make_unique<QTextLayout>(FShown, font);
    FOut.Layout->setCacheEnabled(true);
    FOut.Layout->setTextOption(TextOption());
  }

  QTextOption TextOption() const {
    QTextOption option(QtAlign(FPara.Align));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    const qreal defaultTab =
        std::max(1.0, FFormats.Px(FPara.DefaultTab > 0 ? ClampTwips(FPara.DefaultTab) : kDefaultTabTwips));
    option.setTabStopDistance(defaultTab);
    if (QStringView(FDocument.Text().constData() + FPlace.Start, FPlace.Length).contains(u'\t'))
      option.setTabs(TabStops(defaultTab));
    return option;
  }

  // Stops count from the paragraph's edge, while the layout counts them from where its
  // line begins: all of them, the default ones included, are given from the first line's start.
  QList<QTextOption::Tab> TabStops(qreal defaultTab) const {
    std::vector<QTextOption::Tab> stops;
    for (const TTabStop& stop : FPara.Tabs)
      stops.emplace_back(FFormats.Px(ClampTwips(stop.Position)), QtTab(stop.Kind),
                         stop.Kind == TTabKind::Decimal ? QChar(u'.') : QChar());
    // A hanging indent is a stop of its own: the text after a list label starts there.
    const qreal left = FLeftIndent, first = FFirstIndent;
    if (first < 0 && left > 0 && std::none_of(stops.begin(), stops.end(), [&](const QTextOption::Tab& t) {
          return t.position > left + first && t.position < left;
        }))
      stops.emplace_back(left, QTextOption::LeftTab);
    std::sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
    const qreal lastStop = stops.empty() ? 0 : stops.back().position;
    for (qreal at = (std::floor(lastStop / defaultTab) + 1) * defaultTab;
         at < FPlace.Width && stops.size() < kMaxTabStops; at += defaultTab)
      stops.emplace_back(at, QTextOption::LeftTab);
    const qreal firstX = std::max(0.0, left + (FPlace.ContinuesCut ? 0 : first) - FLabelShift);
    QList<QTextOption::Tab> tabs;
    for (QTextOption::Tab stop : stops) {
      stop.position -= firstX;
      if (stop.position > 0) tabs.append(stop);
    }
    return tabs;
  }

  void SetFormats() {
    if (FPlace.Length == 0 || FDocument.Runs().empty() || FPlain) return;
    TFormatRanges ranges(FDocument, FFormats, FPlace.Start);
    auto picture = FOut.Pictures.begin();
    ForEachRunIn(
        FDocument, FPlace.Start, FEnd,
        [&](std::uint32_t from, std::uint32_t to, std::size_t r) {
          const std::uint32_t format = FDocument.Runs()[r].Format;
          // A picture's object character is as wide as the picture and itself unseen.
          for (; picture != FOut.Pictures.end() && picture->Position < to; ++picture) {
            if (picture->Position > from) ranges.AddRun(from, picture->Position, format);
            ranges.Close();
            ranges.AddPicture(*picture, format);
            from = picture->Position + 1;
          }
          if (to > from) ranges.AddRun(from, to, format);
        },
        FFirstRun);
    ranges.Close();
    FOut.AllPainted = FOut.Pictures.empty() && ranges.AllPainted();
    FOut.Paints = std::move(ranges.Paints());
    QList<QTextLayout::FormatRange>& laid = ranges.Ranges();
    if (std::any_of(laid.begin(), laid.end(), [](const QTextLayout::FormatRange& range) {
          return range.format.fontCapitalization() != QFont::MixedCase;
        })) {
      FShown = QString(FShown.constData(), FShown.size());
      laid = Capitalized(FShown, laid);
      FOut.Layout->setText(FShown);
    }
    FOut.Layout->setFormats(laid);
  }

  // The distance from one line's top to the next one's, for a line of natural height.
  qreal Pitch(qreal natural) const {
    const qreal spacing = FFormats.Px(ClampTwips(FPara.LineSpacing));
    if (FPara.LineMultiple && FPara.LineSpacing > 0)
      return std::round(natural * std::min(FPara.LineSpacing, kMaxTwips) / 240.0);
    if (FPara.LineSpacing > 0) return std::max(natural, std::round(spacing));
    if (FPara.LineSpacing < 0) return std::max(1.0, std::round(-spacing));
    return natural;
  }

  qreal BreakLines() {
    QTextLayout& layout = *FOut.Layout;
    const qreal avail = FPlace.Width - FLeftIndent - FFormats.Px(ClampTwips(FPara.RightIndent));
    qreal y = 0;
    layout.beginLayout();
    for (bool first = true;; first = false) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      const qreal indent = first && !FPlace.ContinuesCut ? FFirstIndent - FLabelShift : 0;
      const qreal x = std::max(0.0, FLeftIndent + indent);
      // Placed before it is filled: tab stops count from the paragraph's edge, not the line's.
      line.setPosition(QPointF(x, y));
      line.setLineWidth(std::max(kMinLineWidth, std::min(avail - indent, FPlace.Width - x)));
      // A picture on the line stands on its baseline and makes the line as tall as it needs.
      qreal ascent = line.ascent();
      const std::uint32_t lineStart = FPlace.Start + static_cast<std::uint32_t>(line.textStart());
      const std::uint32_t lineEnd = lineStart + static_cast<std::uint32_t>(line.textLength());
      for (const TPicturePlace& p : FOut.Pictures)
        if (p.Position >= lineStart && p.Position < lineEnd) ascent = std::max(ascent, p.Rect.height());
      // Whole pixels, as the line's own height is: the view's scrolling adds heights up.
      // A line is as tall as its faces' own single line, as word processors space them;
      // never shorter than Qt's, which the caret and the selection take.
      const qreal natural = std::max(line.height(), std::round(TFontResolver::SingleLine(layout, line))) +
                            std::ceil(ascent - line.ascent());
      const qreal pitch = Pitch(natural);
      // A multiple of single spacing leaves its extra below the text, as the office suites
      // do; at-least and exact pitches put the difference above it, so an exact pitch
      // smaller than the text lets the line reach into the one above.
      const qreal above = FPara.LineMultiple ? 0 : pitch - natural;
      line.setPosition(QPointF(x, y + above + ascent - line.ascent()));
      y += pitch;
    }
    layout.endLayout();
    return y;
  }

  void PlacePicturesOnLines() {
    for (TPicturePlace& p : FOut.Pictures) {
      const int local = static_cast<int>(p.Position - FPlace.Start);
      const QTextLine line = FOut.Layout->lineForTextPosition(local);
      if (!line.isValid()) continue;
      p.Rect.moveTo(line.cursorToX(local), line.y() + line.ascent() - p.Rect.height());
    }
  }

  void FindLeaders() {
    const std::vector<TTabStop>& tabs = FPara.Tabs;
    if (std::none_of(tabs.begin(), tabs.end(), [](const TTabStop& t) { return t.Leader != TTabLeader::None; })) return;
    const QString& laidOut = FOut.Layout->text();
    for (int i = 0; i < laidOut.size(); ++i) {
      if (laidOut[i] != u'\t') continue;
      const QTextLine line = FOut.Layout->lineForTextPosition(i);
      if (!line.isValid()) continue;
      const qreal x0 = line.cursorToX(i), x1 = line.cursorToX(i + 1);
      // The stop a tab reaches is the first one past where it begins.
      auto stop = std::find_if(tabs.begin(), tabs.end(),
                               [&](const TTabStop& t) { return FFormats.Px(ClampTwips(t.Position)) > x0 + 0.5; });
      if (stop == tabs.end() || stop->Leader == TTabLeader::None || x1 - x0 < 2) continue;
      const qreal baseline = line.y() + line.ascent();
      const qreal step = QFontMetricsF(FontAt(i)).horizontalAdvance(u'.');
      FOut.Leaders.push_back(TLeader{QLineF(x0, baseline, x1, baseline), line.ascent(), step, stop->Leader});
    }
  }

  // The font the layout shows position i in.
  QFont FontAt(int i) const {
    const QTextLayout& layout = *FOut.Layout;
    for (const QTextLayout::FormatRange& range : layout.formats())
      if (range.start <= i && i < range.start + range.length) return range.format.font().resolve(layout.font());
    return layout.font();
  }

  void FindDecorations() {
    const int laidOut = static_cast<int>(FOut.Layout->text().size());
    ForEachRunIn(
        FDocument, FPlace.Start, FEnd,
        [&](std::uint32_t from, std::uint32_t to, std::size_t r) {
          // Most runs have none: their drawn format is not looked up for nothing, letter by letter.
          const std::uint32_t format = FDocument.Runs()[r].Format;
          const TCharFormat& source = FDocument.CharFormatAt(format);
          if (!HasRunDecoration(source)) return;
          if (auto d = RunDecoration(source, FFormats.CharFormat(format), static_cast<int>(from - FPlace.Start),
                                     std::min(laidOut, static_cast<int>(to - FPlace.Start))))
            FOut.Decorations.push_back(*d);
        },
        FFirstRun);
  }

  const TRichDocument& FDocument;
  TFormatCache& FFormats;
  TPictureCache& FPictures;
  TParagraphPlace FPlace;
  const TParaFormat& FPara;
  TLaidParagraph& FOut;
  std::uint32_t FEnd = 0;
  std::size_t FFirstRun = 0;  // the run holding the paragraph's start
  qreal FLeftIndent = 0;
  qreal FFirstIndent = 0;
  qreal FLabelShift = 0;  // the first line's start left of its indent, for its label
  bool FPlain = false;
  QString FShown;  // the text the layout shows
};

}  // namespace

qreal LayOutParagraph(const TLayoutContext& context, const TParagraphPlace& place, std::vector<TLaidParagraph>& into) {
  TLaidParagraph paragraph;
  const qreal height = TParagraphSteps(context, place, paragraph).Run();
  into.push_back(std::move(paragraph));
  return height;
}
