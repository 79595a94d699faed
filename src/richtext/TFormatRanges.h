#pragma once

#include "document/TRichDocument.h"
#include "richtext/TFormatCache.h"
#include "richtext/TLaidBlock.h"

#include <QList>
#include <QTextLayout>

#include <vector>

// The format ranges a paragraph's layout is given, built run by run. Runs of one
// shape are shaped as one range; where they differ in colour alone, the range is
// laid out in its shape, unseen, and their colours become its paints, drawn over it.
class TFormatRanges {
public:
  // For the paragraph whose text begins at start.
  TFormatRanges(const TRichDocument& document, TFormatCache& formats, std::uint32_t start);

  // Adds [from, to) of a run of format: it joins the open range if it has its shape.
  void AddRun(std::uint32_t from, std::uint32_t to, std::uint32_t format);
  // Adds the object character a picture stands in: as wide as the picture, unseen.
  void AddPicture(const TPicturePlace& picture, std::uint32_t format);
  // Ends the open range; called after the last run.
  void Close();

  QList<QTextLayout::FormatRange>& Ranges() { return FRanges; }
  std::vector<TPaint>& Paints() { return FPaints; }
  // Whether every range is laid out unseen and drawn by the paints alone.
  bool AllPainted() const;

private:
  // A run's part in the open range.
  struct TRunPart {
    std::uint32_t From = 0, To = 0, Format = 0;
    TFormatCache::TInk Ink;
  };
  bool SameShape(std::uint32_t a, std::uint32_t b) const;
  void AddUnseen(std::uint32_t from, std::uint32_t to);

  const TRichDocument& FDocument;
  TFormatCache& FFormats;
  std::uint32_t FStart = 0;
  std::vector<TRunPart> FOpen;  // the open range, one shape
  QList<QTextLayout::FormatRange> FRanges;
  std::vector<TPaint> FPaints;
};

// Capitals and small capitals drawn: the layout's copy of the text takes the capital
// letters (one for one, so positions stay), small ones in a smaller font. The layout
// itself draws capitalization only for a whole layout's font.
QList<QTextLayout::FormatRange> Capitalized(QString& shown, const QList<QTextLayout::FormatRange>& ranges);
