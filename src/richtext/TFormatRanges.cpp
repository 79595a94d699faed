#include "richtext/TFormatRanges.h"

#include "richtext/TRunShape.h"

#include <QFontMetricsF>

#include <algorithm>

namespace {

// A range drawn in colours of its own is laid out in items of about this many characters.
constexpr std::uint32_t kPaintedItemChars = 256;
// The letter that holds a picture's place in its layout (TParagraphLayout).
constexpr QChar kPictureStandIn = u'x';

bool Unseen(const QTextLayout::FormatRange& range) {
  return range.format.foreground().color().alpha() == 0 && range.format.foreground().style() == Qt::SolidPattern;
}

}  // namespace

TFormatRanges::TFormatRanges(const TRichDocument& document, TFormatCache& formats, std::uint32_t start)
    : FDocument(document),
      FFormats(formats),
      FStart(start) {}

bool TFormatRanges::SameShape(std::uint32_t a, std::uint32_t b) const {
  return a == b || ::SameShape(FDocument.CharFormatAt(a), FDocument.CharFormatAt(b)) ||
         FFormats.Shape(a) == FFormats.Shape(b);
}

void TFormatRanges::AddRun(std::uint32_t from, std::uint32_t to, std::uint32_t format) {
  if (!FOpen.empty() && !SameShape(FOpen.back().Format, format)) Close();
  FOpen.push_back({from, to, format, FFormats.Ink(format)});
}

void TFormatRanges::AddPicture(const TPicturePlace& picture, std::uint32_t format) {
  const QTextCharFormat& shown = FFormats.CharFormat(format);
  QTextCharFormat object = shown;
  const qreal advance = QFontMetricsF(shown.font()).horizontalAdvance(kPictureStandIn);
  object.setFontLetterSpacingType(QFont::AbsoluteSpacing);
  object.setFontLetterSpacing(picture.Rect.width() - advance);
  object.setForeground(Qt::transparent);
  FRanges.append({static_cast<int>(picture.Position - FStart), 1, object});
}

void TFormatRanges::AddUnseen(std::uint32_t from, std::uint32_t to) {
  QTextCharFormat unseen = FFormats.ShapeFormat(FOpen.front().Format);
  unseen.setForeground(Qt::transparent);
  // In items of a few words: each stretch drawn in its colour costs the layout a
  // walk from its item's start, which over a whole paragraph would be quadratic.
  const QString& text = FDocument.Text();
  for (std::uint32_t a = from; a < to;) {
    std::uint32_t b = std::min(to, a + kPaintedItemChars);
    while (b < to && b < a + 4 * kPaintedItemChars && text[b - 1] != u' ') ++b;
    FRanges.append({static_cast<int>(a - FStart), static_cast<int>(b - a), unseen});
    a = b;
  }
}

void TFormatRanges::Close() {
  if (FOpen.empty()) return;
  const std::uint32_t from = FOpen.front().From, to = FOpen.back().To;
  // Runs of one shape and one colour draw alike.
  const bool oneColour =
      std::all_of(FOpen.begin(), FOpen.end(), [&](const TRunPart& p) { return p.Ink == FOpen.front().Ink; });
  if (oneColour) {
    FRanges.append(
        {static_cast<int>(from - FStart), static_cast<int>(to - from), FFormats.CharFormat(FOpen.front().Format)});
  } else {
    // Drawn unseen by the layout, save where selected, and over it in the paints' colours.
    AddUnseen(from, to);
    for (const TRunPart& p : FOpen) {
      if (!FPaints.empty() && FPaints.back().Ink == p.Ink &&
          FPaints.back().Start + FPaints.back().Length == p.From - FStart)
        FPaints.back().Length += p.To - p.From;
      else FPaints.push_back(TPaint{p.From - FStart, p.To - p.From, p.Ink});
    }
  }
  FOpen.clear();
}

bool TFormatRanges::AllPainted() const {
  return !FRanges.empty() && !FPaints.empty() && std::all_of(FRanges.begin(), FRanges.end(), Unseen);
}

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
