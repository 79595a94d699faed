#include "controls/TRichEdit.h"

#include "controls/Colors.h"
#include "controls/Exception.h"
#include "controls/TForm.h"
#include "richtext/TRichView.h"
#include "file/TChapterLoader.h"

#include <QGuiApplication>

#include <algorithm>

namespace {

// Shows the wait cursor for as long as a load runs, however it ends.
class TWaitCursor {
public:
  TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace

TRichEdit::TRichEdit(TForm* owner) : TControl(new TRichView(owner->Surface())) {
  FView = static_cast<TRichView*>(Widget());
  FView->SetBackgroundColor(clMoneyGreen);
  FView->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  FView->setLineWidth(2);
  FView->SetHideSelection(true);
}

void TRichEdit::Clear() { FView->SetDocument(TRichDocument()); }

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
  FTextLimit = kLoadedTextLimit;
}

QString TRichEdit::Text() const { return FView->Text(); }

int TRichEdit::SelStart() const { return static_cast<int>(FView->SelectionStart()); }

void TRichEdit::SetSelStart(int start) {
  const auto pos = static_cast<std::uint32_t>(std::max(0, start));
  FView->Select(pos, pos);
}

int TRichEdit::SelLength() const { return static_cast<int>(FView->SelectionEnd() - FView->SelectionStart()); }

void TRichEdit::SetSelLength(int length) {
  const std::int64_t start = FView->SelectionStart();
  const std::int64_t end = std::clamp<std::int64_t>(start + length, 0, FView->Text().size());
  FView->Select(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end));
  FView->ScrollToSelection();
}

bool TRichEdit::HideSelection() const { return FView->HideSelection(); }

void TRichEdit::SetHideSelection(bool hide) { FView->SetHideSelection(hide); }
