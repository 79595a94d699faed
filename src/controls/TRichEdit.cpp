#include "controls/TRichEdit.h"

#include "accessibility/TViewAccessibility.h"
#include "controls/Colors.h"
#include "controls/Exception.h"
#include "controls/ShowMessage.h"
#include "controls/TApplication.h"
#include "controls/TForm.h"
#include "export/TClipboardExport.h"
#include "file/TChapterLoader.h"
#include "richtext/TRichView.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Shows the wait cursor for as long as a load runs, however it ends.
class TWaitCursor {
public:
  TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// A title longer than this is cut: a name is read out whole.
constexpr qsizetype kMaxTitleLength = 200;
// How far into the text the title line is looked for: a text that opens with
// megabytes of empty paragraphs has no title.
constexpr qsizetype kTitleSearchLength = 1 << 16;

}  // namespace

// While the view is shown, the controls it covers (those beneath it in the stacking,
// within its bounds) take no focus: a reader who cannot see them must not be typing
// into them, by Tab or otherwise.
class TRichEdit::TCover : public QObject {
public:
  explicit TCover(QWidget* view) : FView(view) { view->installEventFilter(this); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == FView && event->type() == QEvent::ShowToParent) Cover();
    if (watched == FView && event->type() == QEvent::HideToParent) Uncover();
    return false;
  }

private:
  void Cover() {
    Uncover();
    QWidget* parent = FView->parentWidget();
    if (!parent) return;
    bool focusCovered = false;
    // Children come in stacking order, the lowest first.
    for (QObject* child : parent->children()) {
      if (child == FView) break;
      auto* widget = qobject_cast<QWidget*>(child);
      if (!widget || widget->isWindow() || !FView->geometry().contains(widget->geometry())) continue;
      focusCovered = focusCovered || widget->isAncestorOf(QApplication::focusWidget()) || widget->hasFocus();
      if (widget->focusPolicy() == Qt::NoFocus) continue;
      FCovered.emplace_back(widget, widget->focusPolicy());
      widget->setFocusPolicy(Qt::NoFocus);
    }
    if (focusCovered) FView->setFocus(Qt::OtherFocusReason);
  }

  void Uncover() {
    for (const auto& [widget, policy] : FCovered)
      if (widget) widget->setFocusPolicy(policy);
    FCovered.clear();
  }

  QWidget* FView;
  std::vector<std::pair<QPointer<QWidget>, Qt::FocusPolicy>> FCovered;
};

TRichEdit::TRichEdit(TForm* owner) : TControl(new TRichView(owner->Surface())) {
  FView = static_cast<TRichView*>(Widget());
  FView->SetBackgroundColor(clMoneyGreen);
  FView->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  FView->setLineWidth(2);
  FView->SetHideSelection(true);
  FCover = std::make_unique<TCover>(FView);
  FView->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(FView, &QWidget::customContextMenuRequested, FView,
                   [this](QPoint at) { Application->Guard([&] { ShowContextMenu(at); }); });
  // What a copy takes and what a screen reader hears are written above the view.
  // A copy that leaves a flavour out says so once the key is handled.
  TClipboardExport::Install(*FView,
                            [](const QString& message) { QTimer::singleShot(0, [message] { ShowMessage(message); }); });
  InstallViewAccessibility(*FView);
}

TRichEdit::~TRichEdit() = default;

void TRichEdit::ShowContextMenu(QPoint at) {
  QMenu menu(FView);
  // The shortcuts are the view's own keys; here they are only shown beside the commands.
  QAction* copy = menu.addAction(QStringLiteral("Копировать"));
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(SelLength() > 0);
  QAction* selectAll = menu.addAction(QStringLiteral("Выделить всё"));
  selectAll->setShortcut(QKeySequence::SelectAll);
  selectAll->setEnabled(!Text().isEmpty());
  QAction* chosen = menu.exec(FView->viewport()->mapToGlobal(at));
  if (chosen == copy) FView->Copy();
  if (chosen == selectAll) FView->SelectAll();
}

QString TRichEdit::TitleLine(QStringView text) {
  const QStringView head = text.first(std::min(text.size(), kTitleSearchLength));
  const auto start = std::find_if(head.begin(), head.end(), [](QChar c) { return !c.isSpace(); });
  if (start == head.end()) return QString();
  QStringView line = text.sliced(start - head.begin());
  line = line.first(std::min(line.size(), kMaxTitleLength));
  const auto end = std::find_if(line.begin(), line.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
  line = line.first(end - line.begin());
  // The cells of a title row read as words.
  return line.toString().replace(u'\t', u' ').trimmed();
}

void TRichEdit::Clear() {
  FView->SetDocument(TRichDocument());
  FView->setAccessibleName(QString());
}

void TRichEdit::LoadFromFile(const QString& path) {
  TWaitCursor wait;
  TRichDocument document;
  try {
    document = LoadRichTextFile(path);
  } catch (const ELoadError& error) {
    if (error.Kind == TLoadErrorKind::Open) throw EFOpenError(error.Message);
    throw EStreamError(error.Message);
  }
  if (document.Text().size() > FTextLimit) document.Truncate(static_cast<std::uint32_t>(FTextLimit));
  FView->SetDocument(std::move(document));
  FView->setAccessibleName(TitleLine(FView->Text()));
  FTextLimit = kLoadedTextLimit;
}

QString TRichEdit::Text() const { return FView->Text(); }

int TRichEdit::SelStart() const { return static_cast<int>(FView->SelectionStart()); }

void TRichEdit::SetSelStart(int start) {
  // A negative start would wrap to a huge position when made unsigned, so it becomes 0.
  const auto pos = static_cast<std::uint32_t>(std::max(0, start));
  FView->Select(pos, pos);
}

int TRichEdit::SelLength() const { return static_cast<int>(FView->SelectionEnd() - FView->SelectionStart()); }

void TRichEdit::SetSelLength(int length) {
  const std::int64_t start = FView->SelectionStart();
  // With 100 characters, start 90 and length 20 end at 100; 64 bits keep the sum from overflowing.
  const std::int64_t end = std::clamp<std::int64_t>(start + length, 0, FView->Text().size());
  FView->Select(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end));
  FView->ScrollToSelection();
}

bool TRichEdit::HideSelection() const { return FView->HideSelection(); }

void TRichEdit::SetHideSelection(bool hide) { FView->SetHideSelection(hide); }
