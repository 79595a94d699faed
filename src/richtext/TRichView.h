#pragma once

#include "document/TRichDocument.h"
#include "richtext/TBlockIndex.h"
#include "richtext/TFormatCache.h"
#include "richtext/TLayoutCache.h"
#include "richtext/TPictureCache.h"
#include "richtext/TPinnedHeaders.h"
#include "richtext/TScrollModel.h"
#include "richtext/TTableMap.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QClipboard>
#include <QElapsedTimer>

#include <functional>
#include <optional>

class TCaretMotion;

// A read-only view of a TRichDocument. Blocks are laid out only when they come
// into view; the vertical scroll bar counts blocks, and the position within the
// top block is kept in pixels (TScrollModel), so showing, paging and jumping to the
// end cost the same for ten rows or a million. What goes on the clipboard and what
// assistive technology hears are written above the view (export/, accessibility/):
// it tells them through SetCopier and its signals.
class TRichView : public QAbstractScrollArea {
  Q_OBJECT

public:
  explicit TRichView(QWidget* parent = nullptr);
  ~TRichView() override;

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
  // Puts the selection on the clipboard (Ctrl+C), through the copier.
  void Copy() const;
  // What puts the view's selection on the clipboard in a mode: every format for the
  // clipboard, plain text for the selection a middle click pastes. Without one, nothing is copied.
  using TCopier = std::function<void(const TRichView& view, QClipboard::Mode mode)>;
  void SetCopier(TCopier copier) { FCopier = std::move(copier); }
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
  // Keeps the text and its pinned header rows below a band of the view's top, where
  // other controls lie over it; the vertical scroll bar still runs the whole height.
  void SetTopMargin(int pixels) {
    // The band is the view's own, in its background, hiding whatever lies beneath.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setViewportMargins(0, pixels, 0, 0);
  }
  qreal Zoom() const { return FZoom; }
  void SetZoom(qreal zoom);

  std::size_t TopBlock() const { return FScroll.Top().Block; }
  // The document position under a point of the viewport.
  std::uint32_t PositionAt(QPointF point);
  // Where the caret at pos is drawn in the viewport, if it is within the shown blocks.
  std::optional<QRectF> PositionRect(std::uint32_t pos);

  // How much of the view's top the pinned header rows of the table under it take.
  qreal PinnedHeight();

  // Blocks laid out since the last SetDocument, relayouts included: a test hook.
  std::size_t LayoutCount() const { return FCache.LayoutCount() - FLayoutsBefore; }

  // The document's tables, for assistive technology.
  const TTableMap& Tables() const { return FTables; }
  // Counts the documents shown, so that what was made for one can tell it is stale.
  std::uint64_t DocumentSerial() const { return FDocumentSerial; }

signals:
  // The document is about to go (replaced, or the view ends): what is to be made
  // of it later is made now.
  void DocumentLeaving();
  // The document was replaced; oldText was the text of the one before.
  void DocumentReplaced(const QString& oldText);
  // The caret or the selection moved.
  void SelectionMoved();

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
  // The viewport's height, and the blocks' heights as the cache lays them out.
  class TCachedHeights : public TScrollGeometry {
  public:
    explicit TCachedHeights(TRichView& view) : FView(view) {}
    qreal ViewHeight() override { return FView.viewport()->height(); }
    std::size_t Count() override { return FView.FBlocks.Size(); }
    qreal Height(std::size_t block) override { return FView.FCache.At(block).Height(); }
    std::vector<qreal> LineTops(std::size_t block) override { return FView.FCache.At(block).LineTops(); }

  private:
    TRichView& FView;
  };

  void Relayout();
  TPinnedHeaders Pinned() { return TPinnedHeaders(FDocument, FBlocks, FTables, FHeights); }
  TPinnedHeaders::TBand PinnedBand() { return Pinned().At(FScroll.Top()); }
  TCaretMotion Motion();
  // The width blocks are laid out to: the viewport's less the margins.
  qreal LayoutWidth() const;
  // The horizontal scroll in pixels.
  int ScrollLeft() const;
  void UpdateScrollBars();
  // Moves the top and the vertical bar with it.
  void SetTop(TScrollModel::TPos pos);
  void SyncVerticalBar();
  void ScrollByPixels(qreal dy);
  qreal LineStep();
  // The top of the line holding pos, within its block.
  qreal LineTopAt(std::size_t block, std::uint32_t pos);
  void MoveCaret(std::uint32_t pos, bool extend);
  // Scrolls sideways as little as needed to show the point x of the laid-out text.
  void ShowColumn(qreal x);
  void MoveVertically(int direction, bool page, bool extend);
  // Scrolls a page and puts the caret where it was in the view, at x of the text.
  void MoveByPage(int direction, qreal x);
  bool Zoomed(const QKeyEvent* event);
  void DragTo(QPointF point);
  void SelectionChanged();
  bool SelectionShown() const;
  void PaintBlocks(QPainter& painter, const QRectF& clip, const TSelectionPaint& selection);

  TRichDocument FDocument;
  TBlockIndex FBlocks;
  TFormatCache FFormats;
  TPictureCache FPictures;
  TLayoutCache FCache;
  TCachedHeights FHeights{*this};
  TScrollModel FScroll;
  TTableMap FTables;
  TCopier FCopier;
  std::size_t FLayoutsBefore = 0;  // FCache's count when the document was set
  std::uint64_t FDocumentSerial = 0;
  qreal FContentWidth = 0;  // the widest table row, for the horizontal scroll bar
  int FLeft = 2;            // the text's left edge in the view: the margin, and room for rows set out left of it
  bool FSyncing = false;    // the scroll bars are being set from the top
  std::uint32_t FAnchor = 0;
  std::uint32_t FCaret = 0;
  std::optional<qreal> FGoalX;  // where a run of moves up and down keeps the caret across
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
