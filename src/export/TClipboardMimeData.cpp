/*
 * Serves a copied selection to paste requests, writing a flavour on its first request and keeping
 * it in a slot. The constructor records the view, the document's serial and the selection's ends,
 * not the text, so a flavour can be written only while Alive holds. When the view signals that the
 * document is leaving, MakeAll fills the slots still empty and lets go of the view; later requests
 * are answered from the slots alone.
 */
#include "export/TClipboardMimeData.h"

#include "export/TClipboardExport.h"
#include "richtext/TRichView.h"

#include <algorithm>
#include <iterator>

namespace {

// Rows and paragraphs on the clipboard end as the platform's text does.
#ifdef Q_OS_WIN
constexpr QStringView kLineBreak = u"\r\n";
#else
constexpr QStringView kLineBreak = u"\n";
#endif

const QString kText = QStringLiteral("text/plain");
const QString kHtml = QStringLiteral("text/html");
const QString kRtfTypes[] = {
    QStringLiteral("text/rtf"),
    QStringLiteral("application/rtf"),
#ifdef Q_OS_WIN
    QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\""),
#endif
};

}  // namespace

TClipboardMimeData::TClipboardMimeData(const TRichView& view, bool formatted)
    : FView(&view),
      FSerial(view.DocumentSerial()),
      FStart(view.SelectionStart()),
      FEnd(view.SelectionEnd()),
      FDefaultFont(formatted ? view.font().family() : QString()) {
  // Exactly 4194304 characters still get the formats; one more sets FRefused, and formats() then
  // lists plain text alone.
  const bool overLimit = FEnd - FStart > TClipboardExport::kMaxFormattedChars;
  FFormatted = formatted && !overLimit;
  FRefused = formatted && overLimit;
  connect(&view, &TRichView::DocumentLeaving, this, &TClipboardMimeData::MakeAll);
}

// The pointer goes null with the view; the serial tells a replaced document, where the stored
// positions would mean other text.
bool TClipboardMimeData::Alive() const { return FView && FView->DocumentSerial() == FSerial; }

QStringList TClipboardMimeData::formats() const {
  QStringList list{kText};
  if (FFormatted) {
    list.append(kHtml);
    for (const QString& rtf : kRtfTypes) list.append(rtf);
  }
  return list;
}

bool TClipboardMimeData::hasFormat(const QString& mimeType) const { return formats().contains(mimeType); }

QVariant TClipboardMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
  const bool rtf = std::find(std::begin(kRtfTypes), std::end(kRtfTypes), mimeType) != std::end(kRtfTypes);
  const bool html = mimeType == kHtml;
  if (mimeType != kText && (!FFormatted || (!rtf && !html))) return QMimeData::retrieveData(mimeType, type);
  // The selection is read again only for a flavour not made yet.
  const auto make = [&](auto& slot, auto write) {
    if (!slot && Alive()) slot = write(TClipboardExport(FView->Document(), FStart, FEnd, FDefaultFont));
    // A flavour neither made nor readable any more gives an invalid QVariant; one made but empty
    // still gives its value.
    return slot ? QVariant(*slot) : QVariant();
  };
  if (mimeType == kText) return make(FText, [](const TClipboardExport& part) { return part.Text(kLineBreak); });
  if (html) return make(FHtml, [](const TClipboardExport& part) { return part.Html(); });
  return make(FRtf, [](const TClipboardExport& part) { return part.Rtf(); });
}

void TClipboardMimeData::MakeAll() {
  if (Alive()) {
    // One export serves the three flavours, so the selection is worked out once.
    const TClipboardExport part(FView->Document(), FStart, FEnd, FDefaultFont);
    if (!FText) FText = part.Text(kLineBreak);
    if (FFormatted && !FHtml) FHtml = part.Html();
    if (FFormatted && !FRtf) FRtf = part.Rtf();
  }
  if (FView) disconnect(FView, nullptr, this, nullptr);
  FView = nullptr;
}
