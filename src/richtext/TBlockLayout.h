#pragma once

#include "richtext/TFormatCache.h"
#include "richtext/TRunDecorations.h"
#include "document/TDocumentLimits.h"
#include "document/TRichDocument.h"

#include <QPalette>
#include <QLineF>
#include <QRectF>
#include <QTextLayout>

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

// One block laid out: a paragraph, or a table row whose cells each hold one
// or more paragraphs. Coordinates are relative to the block's top-left corner.
class TBlockLayout {
public:
  // above and below are the blocks shown just before and after this one, if any.
  // A piece of a long paragraph continues the one before it (no first-line indent,
  // no space or border above) or is continued by the one after (none below).
  TBlockLayout(const TRichDocument& document, const TBlock& block, const TBlock* above, const TBlock* below,
               TFormatCache& formats, qreal width, bool continues = false, bool continued = false);

  // Indents, spacing and edges past this are clamped: a huge \li must not make a
  // layout millions of pixels wide.
  static constexpr std::int32_t kMaxTwips = 31680 * 4;
  static std::int32_t ClampTwips(std::int32_t twips) { return std::clamp(twips, -kMaxTwips, kMaxTwips); }
  // Cells of a row past this many are not laid out (document/TDocumentLimits.h).
  static constexpr std::size_t kMaxRowCells = kMaxLaidOutRowCells;

  // Where a row's cells stand, in pixels from the text area's left, before the row is
  // aligned: the layout places cells here and the view's horizontal range covers them.
  struct TRowEdges {
    qreal Left = 0;
    std::vector<qreal> Rights;  // of each of the first cellCount cells, at most kMaxRowCells
  };
  static TRowEdges RowEdges(const TRowFormat& row, std::size_t cellCount, const TFormatCache& formats);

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
    int Box = -1;  // the cell holding it, or -1 outside tables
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
    int PieceCount = 0;  // with those of the tables nested in it
    int Depth = 1;       // 1 for the row's own cells, 2 and on for nested ones
    int Parent = -1;     // the cell a nested cell's table stands in
    bool First = false;  // a nested row's first cell: no neighbour drew its left edge
    bool DrawTop = true; // a nested cell whose row above did not draw its top edge
    // The cells of the tables nested in it, which come right after it: [FirstInner, InnerEnd).
    int FirstInner = 0;
    int InnerEnd = 0;
  };

  qreal LayOutParagraph(const TRichDocument& document, TFormatCache& formats, std::uint32_t start, std::uint32_t length,
                        std::uint32_t paraFormat, qreal left, qreal top, qreal width, int box);
  void LayOutPlainParagraph(const TRichDocument& document, const TBlock& block, const TBlock* above,
                            const TBlock* below, TFormatCache& formats, qreal width, bool continued);
  void LayOutRow(const TRichDocument& document, const TBlock& block, const TBlock* above, TFormatCache& formats,
                 qreal width);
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
  std::vector<TCellBox> FBoxes;
  std::optional<TFrame> FFrame;
  TFormatCache* FFormats = nullptr;  // for the pictures it decodes when drawn
  std::uint32_t FStart = 0;
  std::uint32_t FEnd = 0;
  qreal FHeight = 0;
  qreal FPixelsPerTwip = 0;
  bool FContinues = false;  // a piece after the first of its paragraph
  bool FDrawTop = true;  // false when the row above drew the shared edge
  bool FClipped = false;  // an exact row height cuts its text off
};
