#pragma once

#include "document/TRichDocument.h"
#include "richtext/TFormatCache.h"
#include "richtext/TRunDecorations.h"

#include <QLineF>
#include <QRectF>
#include <QTextLayout>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

class TPictureCache;

// What laying out a block gives and painting it reads: its paragraphs, each in one
// QTextLayout, the boxes of its table cells and the frame of a bordered paragraph.
// Coordinates are relative to the block's top-left corner.

// A picture placed in a paragraph: its box relative to the paragraph's layout.
struct TPicturePlace {
  std::size_t Picture = 0;
  std::uint32_t Position = 0;
  QRectF Rect;
};

// A tab leader to draw: the span the tab covers on its line's baseline.
struct TLeader {
  QLineF Span;  // on the baseline
  qreal Ascent = 0;
  qreal Step = 0;  // the advance of the tab font's full stop: dots are packed at it
  TTabLeader Kind = TTabLeader::None;
};

// A stretch of a range laid out in its shape alone: its glyphs and highlight are
// drawn in its colours over the layout, which draws the range unseen.
struct TPaint {
  std::uint32_t Start = 0;  // in the paragraph's layout
  std::uint32_t Length = 0;
  TFormatCache::TInk Ink;
};

// One paragraph's text (of a block, or of a cell's paragraph) in one QTextLayout.
struct TLaidParagraph {
  std::unique_ptr<QTextLayout> Layout;
  std::uint32_t Start = 0;
  std::uint32_t Length = 0;
  int Box = -1;         // the cell holding it, or -1 outside tables
  bool Hidden = false;  // the text of a cell under a box merged from above: kept for the caret, not drawn
  std::vector<TPicturePlace> Pictures;
  std::vector<TLeader> Leaders;
  std::vector<TRunDecoration> Decorations;
  std::vector<TPaint> Paints;  // by Start
  bool AllPainted = false;     // every range of the layout is drawn by its paints
};

// A plain paragraph's borders and shading; a side left out where the paragraph
// above or below shares the frame.
struct TParagraphFrame {
  QRectF Rect;   // the outer edge of the borders
  QRectF Shade;  // what the shading fills
  const TParaFormat* Format = nullptr;
  bool Top = true;
  bool Bottom = true;
};

// A table cell's rectangle and how it is drawn.
struct TCellBox {
  QRectF Rect;
  const TCellFormat* Format = nullptr;  // what the box is drawn with: a merged box's first row's cell
  // Its own cell's format in this row: a box merged over rows takes its bottom edge from the last row's.
  const TCellFormat* RowCellFormat = nullptr;
  int FirstParagraph = 0;
  int ParagraphCount = 0;       // with those of the tables nested in it
  int Depth = 1;                // 1 for the row's own cells, 2 and on for nested ones
  int Parent = -1;              // the cell a nested cell's table stands in
  bool OpensNestedRow = false;  // the first cell of a nested row: no neighbour drew its left edge
  bool DrawTop = true;          // a nested cell whose row above did not draw its top edge
  // The cells of the tables nested in it, which come right after it: [FirstNested, NestedEnd).
  int FirstNested = 0;
  int NestedEnd = 0;
  int MergeSlice = -1;           // its slice of the row's merges, for a box merged over rows
  bool MergedFromAbove = false;  // part of a box begun in a row above, whose text it shows instead of its own
  // Vertical text (\cltxtbrl, \cltxbtlr): its paragraphs are laid out in a frame of their
  // own, lines as long as the box is tall, which FrameToBox turns into the box.
  bool Vertical = false;
  QTransform FrameToBox;

  bool HoldsNested() const { return FirstNested != NestedEnd; }
};

struct TLaidBlock {
  std::vector<TLaidParagraph> Paragraphs;  // in text order
  // Paragraphs before this are copies of merged boxes' text from the rows above, drawn
  // here in this row's part of the box; the rest are this block's own.
  std::size_t FirstOwn = 0;
  std::vector<TCellBox> Boxes;
  std::optional<TParagraphFrame> Frame;
  TPictureCache* Pictures = nullptr;  // for the pictures decoded when drawn
  std::uint32_t Start = 0;
  std::uint32_t End = 0;
  qreal Height = 0;
  qreal PixelsPerTwip = 0;
  bool DrawTop = true;   // false when the row above drew the shared edge
  bool Clipped = false;  // an exact row height cuts its text off, or merged boxes reach past the row
  // Of a row measured for TRowSpans: its height without the merged boxes, and the height
  // the text of each slice's box needs (0 for a slice whose box begins above this row).
  qreal OwnHeight = 0;
  std::vector<qreal> SliceNeeds;
};
