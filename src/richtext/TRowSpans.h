#pragma once

#include "richtext/TBlockLayouter.h"
#include "richtext/TRowGeometry.h"

#include <optional>
#include <unordered_map>
#include <vector>

// The vertical merges of a document's rows (\clvmgf, \clvmrg): which cell boxes of a row are
// parts of one box merged over several rows, where that box stands and how tall its rows
// are. A merged box's text is placed in the whole box and its last row grows to hold it,
// so a row's layout depends on its neighbours; this looks at most kMaxSpanRows rows each
// way and keeps what it measured, so that a row costs a bounded number of layouts.
class TRowSpans {
public:
  // Rows one merged box covers at most: a file merging a whole long table down one column
  // would otherwise cost a layout of every row to show any of them. Past it the merge goes
  // on as ordinary cells.
  static constexpr std::size_t kMaxSpanRows = 64;

  void Reset(const TBlockLayouter* layouter);
  // The merges the row block takes part in, or none.
  std::optional<TRowMerges> For(std::size_t block);

private:
  // A box of a row: where it stands and how it merges with the rows around it.
  struct TBox {
    qreal Left = 0;
    TMerge Merge = TMerge::None;
    std::uint32_t Cell = 0;  // the document cell its text begins in
    const TCellFormat* Format = nullptr;
  };
  struct TSpan {
    std::size_t First = 0;
    std::size_t Last = 0;
    TBox Start;  // the first row's box
  };
  // What a row measured without its merged boxes, and what each box starting in it needs.
  struct TMeasure {
    qreal Own = 0;
    std::vector<std::pair<qreal, qreal>> Needs;  // left edge, height
  };

  // The row a view block is, or null.
  const TRow* RowAt(std::size_t block) const;
  std::vector<TBox> Boxes(std::size_t block) const;
  // The box of block at left, if it has one there.
  std::optional<TBox> BoxAt(std::size_t block, qreal left) const;
  // The merged box the row's box at left belongs to, if it spans more than one row.
  std::optional<TSpan> SpanOf(std::size_t block, const TBox& box) const;
  // The row's slices, their places not yet known.
  TRowMerges Slices(std::size_t block, std::vector<TSpan>* spans) const;
  TMeasure Measure(std::size_t block);
  // The row's height: its own, or more where a merged box ending in it needs more.
  qreal Height(std::size_t block);

  const TBlockLayouter* FLayouter = nullptr;
  bool FAny = false;  // some row continues a merge: nothing else needs looking at
  // Bounded: emptied when full, as each entry is found again from the rows alone.
  std::unordered_map<std::size_t, TMeasure> FMeasures;
  std::unordered_map<std::size_t, qreal> FHeights;
};
