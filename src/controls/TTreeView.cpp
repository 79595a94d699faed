#include "controls/TTreeView.h"

#include "controls/TApplication.h"
#include "controls/TForm.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QTreeWidget>

namespace {

constexpr int kIndent = 19;

}  // namespace

class TTreeNode : public QTreeWidgetItem {
public:
  explicit TTreeNode(const QString& text) {
    setText(0, text);
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
  }
};

// Reports a click once the widget has handled the release, so the press has already
// moved the selection. A double click arrives as press, release, double click,
// release: only the first pair counts.
class TTreeWidget : public QTreeWidget {
public:
  TTreeWidget(QWidget* parent, std::function<void()> onClick) : QTreeWidget(parent), FOnClick(std::move(onClick)) {}

protected:
  void mousePressEvent(QMouseEvent* event) override {
    // Empty space below the lines keeps the selection, as the classic tree does, and
    // is no click: a click there would open whatever line was selected before.
    if (!indexAt(event->position().toPoint()).isValid()) {
      FLeftPressed = false;
      setFocus(Qt::MouseFocusReason);
      return;
    }
    // The base double-click handler may pass its event on here; that is no new press.
    if (!FInDoubleClick && event->button() == Qt::LeftButton) FLeftPressed = true;
    QTreeWidget::mousePressEvent(event);
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    FInDoubleClick = true;
    QTreeWidget::mouseDoubleClickEvent(event);
    FInDoubleClick = false;
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !FLeftPressed) return;
    FLeftPressed = false;
    if (viewport()->rect().contains(event->position().toPoint())) FOnClick();
  }

  // Enter and keypad Enter open the line with the focus as a click on it does.
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The Enter that ends an edit comes on from the editor; it only ends the edit.
    const bool fromEditor = state() == EditingState || !hasFocus();
    if (!enter || fromEditor || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
      QTreeWidget::keyPressEvent(event);
      return;
    }
    event->accept();
    // Held down, the key would open the chapter again and again.
    if (event->isAutoRepeat()) return;
    // The focus may rest on a line the selection has not followed (the first line,
    // when the tree is reached with Tab); a click there would select it first.
    if (QTreeWidgetItem* current = currentItem(); current && !current->isSelected()) setCurrentItem(current);
    FOnClick();
  }

  // An editor opens only on F2, which a covered tree cannot get; should one open on a
  // line that cannot be seen, it would take the keyboard unseen.
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    if (trigger != NoEditTriggers && !Uncovered(index)) return false;
    return QTreeWidget::edit(index, trigger, event);
  }

  bool viewportEvent(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      ShowToolTipIfCut(static_cast<QHelpEvent*>(event));
      return true;
    }
    return QTreeWidget::viewportEvent(event);
  }

private:
  bool Uncovered(const QModelIndex& index) const {
    if (!isVisible()) return false;
    QWidget* top = window();
    const QRect line = visualRect(index).intersected(viewport()->rect());
    if (line.isEmpty()) return false;
    QWidget* shown = top->childAt(viewport()->mapTo(top, QPoint(line.left() + 1, line.center().y())));
    return shown && (shown == viewport() || viewport()->isAncestorOf(shown));
  }

  // A line whose text runs past the visible part of the tree shows it whole.
  void ShowToolTipIfCut(QHelpEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) {
      QToolTip::hideText();
      return;
    }
    const QRect lineRect = visualRect(index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const int textRight = lineRect.left() + fontMetrics().horizontalAdvance(text) + 2 * kTextMargin;
    if (lineRect.left() < 0 || textRight > viewport()->width()) {
      QToolTip::showText(event->globalPos(), text, viewport(), lineRect);
    } else {
      QToolTip::hideText();
    }
  }

  static constexpr int kTextMargin = 3;
  std::function<void()> FOnClick;
  bool FLeftPressed = false;
  bool FInDoubleClick = false;
};

TTreeView::TTreeView(TForm* owner)
    : TControl(new TTreeWidget(owner->Surface(), [this] { Click(); })),
      FTree(static_cast<TTreeWidget*>(Widget())) {
  // The classic style draws the dotted connecting lines and the boxed expand buttons.
  if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) {
    classic->setParent(FTree);
    FTree->setStyle(classic);
  }
  FTree->setColumnCount(1);
  FTree->setHeaderHidden(true);
  // One column as wide as its longest line, so a long line scrolls instead of being cut.
  FTree->header()->setStretchLastSection(false);
  FTree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  FTree->setFrameShape(QFrame::NoFrame);
  FTree->setIndentation(kIndent);
  FTree->setRootIsDecorated(true);
  FTree->setItemsExpandable(true);
  FTree->setSortingEnabled(false);
  FTree->setSelectionMode(QAbstractItemView::SingleSelection);
  FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTree->setAutoExpandDelay(-1);
  FTree->setDragEnabled(false);
  FTree->setAcceptDrops(false);
  FTree->setDragDropMode(QAbstractItemView::NoDragDrop);
  // Editing starts with F2 alone: a click on a title always opens it, even when it
  // lands on the line already selected (a quick return, then a click).
  FTree->setEditTriggers(QAbstractItemView::EditKeyPressed);
  FTree->setFont(DesignFont());

  QPalette palette = FTree->palette();
  const QColor buttonFace = palette.color(QPalette::Active, QPalette::Button);
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, buttonFace);
    palette.setColor(group, QPalette::Window, buttonFace);
    palette.setColor(group, QPalette::Text, Qt::black);
  }
  // Without the focus the selected line looks like any other.
  palette.setColor(QPalette::Inactive, QPalette::Highlight, buttonFace);
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
  FTree->setPalette(palette);
  FTree->setAutoFillBackground(true);
}

TTreeNode* TTreeView::AddLine(TTreeNode* parent, const QString& text) {
  auto* line = new TTreeNode(text);
  if (parent) {
    parent->addChild(line);
  } else {
    FTree->addTopLevelItem(line);
  }
  return line;
}

TTreeNode* TTreeView::RootLine(int index) const { return static_cast<TTreeNode*>(FTree->topLevelItem(index)); }

void TTreeView::FullExpand() { FTree->expandAll(); }

void TTreeView::MakeVisible(TTreeNode* line) {
  if (line) FTree->scrollToItem(line, QAbstractItemView::EnsureVisible);
}

std::optional<QString> TTreeView::SelectedText() const {
  const QList<QTreeWidgetItem*> selection = FTree->selectedItems();
  if (selection.isEmpty()) return std::nullopt;
  return selection.first()->text(0);
}

void TTreeView::FocusSelectedLine() {
  const QList<QTreeWidgetItem*> selection = FTree->selectedItems();
  // Only the current line moves, not the scroll position the reader left.
  if (!selection.isEmpty() && FTree->currentItem() != selection.first())
    FTree->setCurrentItem(selection.first(), 0, QItemSelectionModel::NoUpdate);
  FTree->setFocus(Qt::OtherFocusReason);
}

void TTreeView::Click() { Application->Dispatch(FOnClick, this); }
