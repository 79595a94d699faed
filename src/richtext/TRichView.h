#pragma once

#include "document/TRichDocument.h"
#include "richtext/TBlockIndex.h"
#include "richtext/TFormatCache.h"
#include "richtext/TLayoutCache.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>

#include <map>
#include <optional>

// A read-only view of a TRichDocument. Blocks are laid out only when they come
// into view; the vertical scroll bar counts blocks, and the position within the
// top block is kept in pixels, so showing, paging and jumping to the end cost the
// same for ten rows or a million.
class TRichView : public QAbstractScrollArea {
  Q_OBJECT

public:
  explicit TRichView(QWidget* parent = nullptr);

  // Replaces the whole content; the view returns to the top with the caret at 0.
  void SetDocument(TRichDocument document);
  const TRichDocument& Document() const { return FDocument; }
  const QString& Text() const { return FDocument.Text(); }

  std::uint32_t Anchor() const { return FAnchor; }
  std::uint32_t Caret() const { return FCaret; }
  std::uint32_t SelectionStart() const { return std::min(FAnchor, FCaret); }
  std::uint32_t SelectionEnd() const { return std::max(FAnchor, FCaret); }
  // Selects from anchor to caret, both clamped to the text; does not scroll.
  void Select(std::uint32_t anchor, std::uint32_t caret);
  void SelectAll();
  QString SelectedText() const;
  // Puts the selection on the clipboard as plain text (cells separated by tabs, rows and
  // paragraphs by the platform's line break), HTML and RTF.
  void Copy() const;
  // Scrolls as little as needed to show the caret; a caret above the view goes to its top,
  // below any header rows pinned there.
  void ScrollToCaret();
  // Shows a selection that is not wholly in view: its first line comes to the upper part
  // of the view, a few lines of context below any pinned header rows.
  void ScrollToSelection();

  // Whether the selection is hidden while the view has no focus.
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool hide);

  void SetBackgroundColor(const QColor& color);
  qreal Zoom() const { return FZoom; }
  void SetZoom(qreal zoom);

  std::size_t TopBlock() const { return FTop.Block; }
  // The document position under a point of the viewport.
  std::uint32_t PositionAt(QPointF point);
  // Where the caret at pos is drawn in the viewport, if it is within the shown blocks.
  std::optional<QRectF> PositionRect(std::uint32_t pos);

  // How much of the view's top the pinned header rows of the table under it take.
  qreal PinnedHeight();

  // Blocks laid out since the last SetDocument, relayouts included: a test hook.
  std::size_t LayoutCount() const { return FCache.LayoutCount() - FLayoutsBefore; }

  // A table of the document, for assistive technology: its rows are the document's
  // blocks [FirstBlock, EndBlock), the first HeaderRows of them header rows.
  struct TTableSpan {
    std::size_t FirstBlock = 0;
    std::size_t EndBlock = 0;
    std::uint32_t Columns = 0;  // the most cells of any of its rows
    std::uint32_t HeaderRows = 0;
  };
  // Found the first time they are asked for after SetDocument: only assistive
  // technology asks, and a document of millions of blocks opens without a scan.
  const std::vector<TTableSpan>& Tables() const;
  // Counts the documents shown, so that what was made for one can tell it is stale.
  std::uint64_t DocumentSerial() const { return FDocumentSerial; }
  // Where the caret is in a table: its table, row and column, or -1s outside tables.
  struct TTablePos {
    int Table = -1;
    int Row = -1;
    int Column = -1;
    bool operator==(const TTablePos&) const = default;
  };
  TTablePos TablePosition(std::uint32_t pos) const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

private:
  struct TScrollPos {
    std::size_t Block = 0;
    qreal Offset = 0;  // pixels of Block above the viewport's top
  };

  // A table whose leading rows are header rows: [First, HeadEnd) are the header
  // rows, [HeadEnd, End) the rest, as blocks of the view.
  struct THeadedTable {
    std::size_t First = 0;
    std::size_t HeadEnd = 0;
    std::size_t End = 0;
  };
  // The header rows drawn at the view's top: Top is where the first of them is drawn
  // (above 0 when the end of the table pushes them up), Height their full height.
  struct TPinned {
    const THeadedTable* Table = nullptr;
    qreal Top = 0;
    qreal Height = 0;
    qreal Bottom() const { return Table ? std::max(0.0, Top + Height) : 0; }
  };

  void Relayout();
  // The headed tables of the run of row blocks holding block, if not found before.
  void FindHeadedTables(std::size_t block);
  // The headed table holding block, if any.
  const THeadedTable* HeadedTableAt(std::size_t block);
  // The height of the table's header rows, or 0 where they are too tall to pin.
  qreal HeadHeight(const THeadedTable& table);
  TPinned Pinned();
  // The first and last positions of the paragraph holding pos (of its cell's paragraph in a table).
  std::pair<std::uint32_t, std::uint32_t> ParagraphBounds(std::uint32_t pos) const;
  // Whether the selection crosses from one cell or paragraph to another, where cells show whole.
  bool SelectionCrossesCells() const;
  // The width blocks are laid out to: the viewport's less the margins.
  qreal LayoutWidth() const;
  // The horizontal scroll in pixels.
  int ScrollLeft() const;
  void UpdateScrollBars();
  qreal BlockHeight(std::size_t block) { return FCache.At(block).Height(); }
  // The top position at which the last block's bottom meets the viewport's bottom.
  TScrollPos EndPos();
  // Whether, with pos at the top, the text ends above the viewport's bottom.
  bool ReachesEnd(TScrollPos pos);
  void SetVerticalRange();
  // The top position at which the point y of block shows at the viewport's bottom.
  TScrollPos PosWithBottomAt(std::size_t block, qreal y) { return PosWithPointAt(block, y, viewport()->height()); }
  // The top position at which the point y of block shows at viewY in the viewport.
  TScrollPos PosWithPointAt(std::size_t block, qreal y, qreal viewY);
  // The top of the line holding pos, within its block.
  qreal LineTopAt(std::size_t block, std::uint32_t pos);
  void SetTop(TScrollPos pos);
  void ScrollByPixels(qreal dy);
  void ScrollByLines(int lines);
  qreal LineStep();
  void MoveCaret(std::uint32_t pos, bool extend);
  // Scrolls sideways as little as needed to show the point x of the laid-out text.
  void ShowColumn(qreal x);
  void MoveVertically(int direction, bool page, bool extend);
  std::uint32_t StepLeft(std::uint32_t pos) const;
  std::uint32_t StepRight(std::uint32_t pos) const;
  // The start of the next word, or of this one, as Ctrl+arrows move.
  std::uint32_t WordRight(std::uint32_t pos) const;
  std::uint32_t WordLeft(std::uint32_t pos) const;
  std::uint32_t SkipSpaces(std::uint32_t pos) const;
  void SelectWordAt(std::uint32_t pos);
  // A number's parts joined by a decimal comma or point around [from, to).
  void ExtendOverNumber(std::uint32_t& from, std::uint32_t& to) const;
  void DragTo(QPointF point);
  void SelectionChanged();
  bool SelectionShown() const;
  // The selection as plain text, as the clipboard takes it.
  QString ClipboardText() const;

  TRichDocument FDocument;
  TBlockIndex FBlocks;
  TFormatCache FFormats;
  TLayoutCache FCache;
  TScrollPos FTop;
  std::size_t FLayoutsBefore = 0;  // FCache's count when the document was set
  std::optional<TScrollPos> FEnd;  // known until the layout or the viewport height changes
  // The headed tables of the runs of row blocks looked at so far, each run looked at
  // once, when a block of it is first shown: by First, and the runs' [first, end).
  std::map<std::size_t, THeadedTable> FHeaded;
  std::map<std::size_t, std::size_t> FRowRunsSeen;
  bool FAnyHeader = false;                  // some row format has header rows
  mutable std::vector<TTableSpan> FTables;  // by FirstBlock
  mutable bool FTablesFound = false;
  std::uint64_t FDocumentSerial = 0;
  TTablePos FCaretCell;     // last told to assistive technology
  qreal FContentWidth = 0;  // the widest table row, for the horizontal scroll bar
  bool FSyncing = false;    // the scroll bars are being set from FTop
  std::uint32_t FAnchor = 0;
  std::uint32_t FCaret = 0;
  bool FHideSelection = true;
  qreal FZoom = 1.0;
  int FWheelRemainder = 0;  // wheel angle not yet scrolled, in eighths of a degree times lines
  bool FDragging = false;
  QPointF FDragPoint;
  // Where and when the last double click was, so that a third click selects the paragraph.
  QPointF FDoubleClickPoint;
  QElapsedTimer FDoubleClickTime;
  QBasicTimer FDragTimer;  // keeps scrolling while a drag is held outside the view
};
