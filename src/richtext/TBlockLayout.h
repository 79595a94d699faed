#pragma once

#include "document/TDocumentLimits.h"
#include "document/TRichDocument.h"
#include "richtext/TFormatCache.h"
#include "richtext/TRunDecorations.h"

#include <QLineF>
#include <QMarginsF>
#include <QPalette>
#include <QRectF>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

// What a painted block shows as selected: document positions [Start, End).
struct TSelectionPaint {
  std::uint32_t Start = 0;
  std::uint32_t End = 0;
  QColor Background;
  QColor Foreground;
  // The selection crosses cells: every cell it touches shows selected whole.
  bool WholeCells = false;
};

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
};

// One block laid out: a paragraph, or a table row whose cells each hold one
// or more paragraphs. Coordinates are relative to the block's top-left corner.
class TBlockLayout {
public:
  // above and below are the blocks shown just before and after this one, if any.
  // A piece of a long paragraph continues the one before it (no first-line indent,
  // no space or border above) or is continued by the one after (none below).
  TBlockLayout(const TRichDocument& document, const TBlock& block, const TBlock* above, const TBlock* below,
               TFormatCache& formats, qreal width, bool continues = false, bool continued = false,
               const TRowMerges* merges = nullptr);

  // Indents, spacing and edges past this are clamped: a huge \li must not make a
  // layout millions of pixels wide.
  static constexpr std::int32_t kMaxTwips = 31680 * 4;
  static std::int32_t ClampTwips(std::int32_t twips) { return std::clamp(twips, -kMaxTwips, kMaxTwips); }
  // Cells of a row past this many are not laid out (document/TDocumentLimits.h).
  static constexpr std::size_t kMaxRowCells = kMaxLaidOutRowCells;
  // Cells and paragraphs of nested tables laid out in one block at most: nesting
  // multiplies a cell's paragraphs by the cells of every level, so a hostile file
  // would otherwise make one row of millions of layouts. Real nested tables hold a
  // few dozen cells; past the bound their text stays in the text, undrawn.
  static constexpr std::size_t kMaxNestedWork = 4096;

  // Where a row's cells stand, in pixels from the text area's left, before the row is
  // aligned: the layout places cells here and the view's horizontal range covers them.
  struct TRowEdges {
    qreal Left = 0;
    std::vector<qreal> Rights;  // of each of the first cellCount cells, at most kMaxRowCells
  };
  static TRowEdges RowEdges(const TRowFormat& row, std::size_t cellCount, const TFormatCache& formats);
  // The cells of a row that are laid out.
  static std::size_t CellCount(const TRichDocument& document, const TRow& row);
  // A row's cell boxes as laid out at width, aligned: cells joined by a horizontal merge are one box.
  struct TBoxEdge {
    qreal Left = 0;
    qreal Right = 0;
    std::size_t FirstCell = 0;            // of the row
    const TCellFormat* Format = nullptr;  // of that cell
  };
  static std::vector<TBoxEdge> BoxEdges(const TRowFormat& row, std::size_t cellCount, const TFormatCache& formats,
                                        qreal width);

  // Of a row measured for TRowSpans: its height without the merged boxes, and the height
  // the text of each slice's box needs (0 for a slice whose box begins above this row).
  qreal OwnHeight() const { return FOwnHeight; }
  qreal SliceNeed(std::size_t slice) const { return slice < FSliceNeeds.size() ? FSliceNeeds[slice] : 0; }

  qreal Height() const { return FHeight; }
  std::size_t PieceCount() const { return FPieces.size(); }
  std::uint32_t Start() const { return FStart; }
  std::uint32_t End() const { return FEnd; }

  void Draw(QPainter& painter, QPointF origin, const TSelectionPaint& selection, const QRectF& clip) const;
  // The document position nearest to a point.
  std::uint32_t HitTest(QPointF point) const;
  // The caret's rectangle at a document position inside this block.
  QRectF CaretRect(std::uint32_t pos) const;
  // The tops of the block's lines, for scrolling line by line; a table row is one line.
  std::vector<qreal> LineTops() const;
  // Where the lines of a paragraph begin, as document positions; a table row has none.
  std::vector<std::uint32_t> LineStarts() const;
  // The first and last positions of the visual line holding pos.
  std::pair<std::uint32_t, std::uint32_t> LineBounds(std::uint32_t pos) const;

private:
  // One paragraph's text in one QTextLayout.
  // A picture placed in a piece: its box relative to the piece's layout.
  struct TPicturePlace {
    std::size_t Picture = 0;
    std::uint32_t Position = 0;
    QRectF Rect;
  };
  // A tab leader to draw: the span the tab covers on its line's baseline.
  struct TLeader {
    QLineF Span;  // on the baseline
    qreal Ascent = 0;
    TTabLeader Kind = TTabLeader::None;
  };
  // A stretch of a range laid out in its shape alone: its glyphs and highlight are
  // drawn in its colours over the layout, which draws the range unseen.
  struct TPaint {
    std::uint32_t Start = 0;  // in the piece's layout
    std::uint32_t Length = 0;
    TFormatCache::TInk Ink;
  };
  struct TPiece {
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
  struct TFrame {
    QRectF Rect;   // the outer edge of the borders
    QRectF Shade;  // what the shading fills
    const TParaFormat* Format = nullptr;
    bool Top = true;
    bool Bottom = true;
  };
  // A table cell's rectangle and how it is drawn.
  struct TCellBox {
    QRectF Rect;
    const TCellFormat* Format = nullptr;
    int FirstPiece = 0;
    int PieceCount = 0;   // with those of the tables nested in it
    int Depth = 1;        // 1 for the row's own cells, 2 and on for nested ones
    int Parent = -1;      // the cell a nested cell's table stands in
    bool First = false;   // a nested row's first cell: no neighbour drew its left edge
    bool DrawTop = true;  // a nested cell whose row above did not draw its top edge
    // The cells of the tables nested in it, which come right after it: [FirstInner, InnerEnd).
    int FirstInner = 0;
    int InnerEnd = 0;
    const TCellFormat* Own = nullptr;  // the row's own cell: a merged box's bottom edge is the last row's
    int Slice = -1;                    // of the row's merges, for a box merged over rows
    bool Covered = false;              // merged into a box from a row above, whose text it shows instead of its own
    // Vertical text (\cltxtbrl, \cltxbtlr): its pieces are laid out in a frame of their
    // own, lines as long as the box is tall, which this turns into the box.
    bool Turned = false;
    QTransform Turn;
  };

  qreal LayOutParagraph(const TRichDocument& document, TFormatCache& formats, std::uint32_t start, std::uint32_t length,
                        std::uint32_t paraFormat, qreal left, qreal top, qreal width, int box);
  void LayOutPlainParagraph(const TRichDocument& document, const TBlock& block, const TBlock* above,
                            const TBlock* below, TFormatCache& formats, qreal width, bool continued);
  void LayOutRow(const TRichDocument& document, const TBlock& block, const TBlock* above, TFormatCache& formats,
                 qreal width, const TRowMerges* merges);
  // Lays out again the text of box (the cells given) in its frame of vertical text, lines
  // length long, into the places of its pieces; returns the text's thickness across its lines.
  qreal LayOutTurned(const TRichDocument& document, TFormatCache& formats, std::size_t box,
                     const std::vector<const TCell*>& cells, qreal length);
  // Places a box of vertical text once the row's height is known.
  void TurnText(const TRichDocument& document, TFormatCache& formats, std::size_t box,
                const std::vector<const TCell*>& cells, QMarginsF insets, qreal laidLength, qreal thickness);
  // The paragraphs and nested rows of a cell's text [from, to), at depth, from top down; returns their height.
  qreal LayOutItems(const TRichDocument& document, TFormatCache& formats, std::uint32_t from, std::uint32_t to,
                    std::uint32_t paraFormat, qreal left, qreal top, qreal width, int box, int depth);
  qreal LayOutNestedRow(const TRichDocument& document, TFormatCache& formats, const TNestedRow& row, qreal left,
                        qreal top, qreal width, int parent, bool drawTop);
  // Lays out the text of a row's cells, the i-th into box boxOfCell[i], from top down;
  // returns the height each of the row's boxes (from firstBox on) needs, insets included.
  std::vector<qreal> LayOutCellTexts(const TRichDocument& document, TFormatCache& formats, const TRowFormat& rowFormat,
                                     const TCell* cells, std::size_t count, const std::vector<std::size_t>& boxOfCell,
                                     std::size_t firstBox, qreal top, int depth);
  static qreal RowHeight(const TRowFormat& rowFormat, qreal tallest, const TFormatCache& formats);
  // Gives the boxes [first, last) of one row its height and moves their content down as
  // their vertical alignment asks; natural holds each box's own height.
  void FinishRowBoxes(std::size_t first, std::size_t last, qreal height, const std::vector<qreal>& natural);
  void MoveBoxContent(std::size_t box, qreal down);
  void DrawPictures(QPainter& painter, QPointF origin, const TPiece& piece, const TSelectionPaint& selection) const;
  void DrawLeaders(QPainter& painter, QPointF at, const TPiece& piece, QColor color) const;
  // The paints of the piece's lines within clip: their highlights, or their glyphs
  // outside the selected [selectedFrom, selectedTo), which the layout draws itself.
  void DrawPaints(QPainter& painter, QPointF origin, const TPiece& piece, const QRectF& clip, QColor textColor,
                  bool highlights, int selectedFrom, int selectedTo) const;
  void DrawBorders(QPainter& painter, QPointF origin, const TCellBox& box, bool left, bool top) const;
  const TPiece& PieceAt(std::uint32_t pos) const;
  std::uint32_t HitPiece(const TPiece& piece, QPointF point) const;

  std::vector<TPiece> FPieces;  // in text order
  // Pieces before this are copies of merged boxes' text from the rows above, drawn here
  // in this row's part of the box; the rest are this block's own.
  std::size_t FFirstOwn = 0;
  std::vector<TCellBox> FBoxes;
  std::optional<TFrame> FFrame;
  TFormatCache* FFormats = nullptr;  // for the pictures it decodes when drawn
  std::uint32_t FStart = 0;
  std::uint32_t FEnd = 0;
  qreal FHeight = 0;
  qreal FPixelsPerTwip = 0;
  bool FContinues = false;  // a piece after the first of its paragraph
  bool FDrawTop = true;     // false when the row above drew the shared edge
  bool FClipped = false;    // an exact row height cuts its text off, or merged boxes reach past the row
  qreal FOwnHeight = 0;
  std::vector<qreal> FSliceNeeds;
  std::size_t FNestedWork = 0;  // cells and paragraphs of nested tables laid out
};
