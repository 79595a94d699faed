#pragma once

#include "document/TDocumentLimits.h"
#include "document/TRichDocument.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

class TFormatCache;

// Where a table row's cells stand and how much room their text gets, in pixels:
// edges, boxes, insets, heights and vertical merges. No text is laid out here.

// Cells of a row past this many are not laid out (document/TDocumentLimits.h).
constexpr std::size_t kMaxRowCells = kMaxLaidOutRowCells;
// A cell narrower than this (a broken or hostile \cellx) is widened so its text
// still wraps somewhere instead of producing one line per character forever.
constexpr qreal kMinCellWidth = 8;
// Edges of one column in rows one below another may differ by rounding.
constexpr qreal kSameEdge = 1.5;

// Where a row's cells stand, in pixels from the text area's left, before the row is
// aligned: the layout places cells here and the view's horizontal range covers them.
struct TRowEdges {
  qreal Left = 0;
  std::vector<qreal> Rights;  // of each of the first cellCount cells, at most kMaxRowCells
};
TRowEdges RowEdges(const TRowFormat& row, std::size_t cellCount, const TFormatCache& formats);

// A row's cell box as laid out at a width, aligned: cells joined by a horizontal merge are one box.
struct TBoxEdge {
  qreal Left = 0;
  qreal Right = 0;
  std::size_t FirstCell = 0;            // of the row
  const TCellFormat* Format = nullptr;  // of that cell
};
std::vector<TBoxEdge> BoxEdges(const TRowFormat& row, std::size_t cellCount, const TFormatCache& formats, qreal width);

// How far a row ending at right moves right in a text area of width, as its \trqc or \trqr asks.
qreal AlignShift(const TRowFormat& row, qreal width, qreal right);

// The cells of a row that are laid out.
std::size_t LaidOutCellCount(const TRichDocument& document, const TRow& row);

// The format of the row's cell i; the default one for a cell past the row's \cellx.
const TCellFormat& CellFormatOf(const TRowFormat& row, std::size_t i);

// Space between a cell box's edges and its text.
struct TInsets {
  qreal Left = 0, Top = 0, Right = 0, Bottom = 0;
};
// Padding: the cell's own side, else the row's, else the gap (left and right, at least the
// side's border line) or a pixel.
TInsets CellInsets(const TRowFormat& row, const TCellFormat& cell, qreal boxWidth, const TFormatCache& formats);

// The height of a row whose tallest box needs tallest, as its \trrh allows.
qreal RowHeight(const TRowFormat& row, qreal tallest, const TFormatCache& formats);

// No cell of the row draws a bottom edge: the row below draws the shared one as its top.
bool LeavesTopEdge(const TRowFormat& above);

// How the vertical merges (\clvmgf, \clvmrg) a row takes part in shape it. One row alone
// cannot know them: TRowSpans works them out over the rows a merged box covers.
struct TRowMerges {
  // A cell box merged with the ones below it, as one of its rows shows it.
  struct TSlice {
    qreal Left = 0;                      // the box's left edge in this row, which finds the box
    qreal Top = 0;                       // the merged box's top from this row's: 0 in its first row, above it below
    qreal Height = 0;                    // of the whole merged box
    std::uint32_t Cell = 0;              // the first row's cell, whose text the box shows
    const TCellFormat* First = nullptr;  // that cell's format: shading, borders, alignment
    bool Starts = false;                 // this row is the box's first
  };
  std::vector<TSlice> Slices;
  // The row's height as the merges make it; below 0 while TRowSpans measures the row,
  // which then leaves the merged boxes out of its height and tells what each needs.
  qreal Height = -1;

  bool Measuring() const { return Height < 0; }
};
