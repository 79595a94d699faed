#pragma once

#include "richtext/TLaidBlock.h"
#include "richtext/TLayoutContext.h"
#include "richtext/TRowGeometry.h"
#include "richtext/TViewBlock.h"

#include <QMarginsF>

#include <vector>

// Lays out a table row block: its cell boxes, the text of each cell (paragraphs and
// the rows of tables nested in it), boxes merged over rows, vertical text, and the
// row's height, into a TLaidBlock.
class TRowLayout {
public:
  // Cells and paragraphs of nested tables laid out in one block at most: nesting
  // multiplies a cell's paragraphs by the cells of every level, so a hostile file
  // would otherwise make one row of millions of layouts. Real nested tables hold a
  // few dozen cells; past the bound their text stays in the text, undrawn.
  static constexpr std::size_t kMaxNestedWork = 4096;

  TRowLayout(const TLayoutContext& context, TLaidBlock& out);

  // Lays out the row block; above is the block shown just before it, if any.
  void LayOut(const TViewBlock& block, const TViewBlock* above, const TRowMerges* merges);

private:
  // Where a cell's text goes: its left edge and top, and how wide its lines may be.
  struct TTextArea {
    qreal Left = 0;
    qreal Top = 0;
    qreal Width = 0;
  };

  // The boxes of the row's cells from its edges; boxOfCell tells each cell's box.
  void MakeBoxes(const std::vector<TBoxEdge>& edges, std::size_t count, std::vector<std::size_t>& boxOfCell);
  // Gives the boxes merged over rows their slice; returns those merged from a row above.
  std::vector<std::size_t> ApplyMerges(const TRowMerges& merges, std::size_t rowBoxes);
  // Lays out the text of the boxes merged from above, from their first row's cell; returns each box's height.
  std::vector<qreal> LayOutMergedText(const TRowMerges& merges, std::vector<std::size_t> covered, std::size_t rowBoxes);
  // The row's vertical text laid out in its own frame; natural takes each such box's height.
  void LayOutVerticalText(std::size_t count, const std::vector<std::size_t>& boxOfCell,
                          const std::vector<TBoxEdge>& edges, std::vector<qreal>& natural);
  // Lays out the text of a row's cells, the i-th into box boxOfCell[i], from top down;
  // returns the height each of the row's boxes (from firstBox on) needs, insets included.
  std::vector<qreal> LayOutCellTexts(const TRowFormat& rowFormat, const TCell* cells, std::size_t count,
                                     const std::vector<std::size_t>& boxOfCell, std::size_t firstBox,
                                     const std::vector<TInsets>& insets, qreal top, int depth);
  // The paragraphs and nested rows of a cell's text [from, to), at depth, from top down; returns their height.
  qreal LayOutItems(std::uint32_t from, std::uint32_t to, std::uint32_t paraFormat, TTextArea area, int box, int depth);
  qreal LayOutNestedRow(const TNestedRow& row, qreal left, qreal top, qreal width, int parent, bool drawTop);
  // Lays out again the text of box (the cells given) in its frame of vertical text, lines
  // length long, into the places of its paragraphs; returns the text's thickness across its lines.
  qreal LayOutVertical(std::size_t box, const std::vector<const TCell*>& cells, qreal length);
  // Places a box of vertical text once the row's height is known.
  void TurnText(std::size_t box, const std::vector<const TCell*>& cells, qreal laidLength, qreal thickness);
  // Gives the boxes [first, last) of one row its height and moves their content down as
  // their vertical alignment asks; natural holds each box's own height.
  void FinishRowBoxes(std::size_t first, std::size_t last, qreal height, const std::vector<qreal>& natural);
  void MoveBoxContent(std::size_t box, qreal down);
  // The room for text inside box b, of the given insets, from top down.
  TTextArea TextArea(std::size_t b, const TInsets& insets, qreal top) const;

  const TLayoutContext& FContext;
  const TRichDocument& FDocument;
  const TFormatCache& FFormats;
  TLaidBlock& FOut;
  const TRowFormat* FRowFormat = nullptr;
  const TRowMerges* FMerges = nullptr;
  const TCell* FRowCells = nullptr;  // the row's own cells
  std::vector<TInsets> FInsets;      // of the row's own boxes, as their rectangles are first set
  // Vertical text: the cells each box shows, the length its lines were laid out at, and
  // their thickness; empty when the row has none.
  std::vector<std::vector<const TCell*>> FVerticalCells;
  std::vector<qreal> FLaidLength, FThickness;
  std::size_t FNestedWork = 0;  // cells and paragraphs of nested tables laid out
};
