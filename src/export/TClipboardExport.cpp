/*
 * Turns a stretch of a document into clipboard flavours and offers two ways to deliver them.
 * MimeData writes the flavours at once into one object, while Install hooks the view so that a
 * copy hands over a TClipboardMimeData, which calls Text, Html and Rtf later. Html and Rtf come
 * back empty when Formatted says no, and MimeData leaves out what is empty.
 */
#include "export/TClipboardExport.h"

#include "export/TClipboardMimeData.h"
#include "export/THtmlWriter.h"
#include "export/TPlainTextWriter.h"
#include "export/TRtfWriter.h"
#include "richtext/TRichView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Rows and paragraphs on the clipboard end as the platform's text does.
#ifdef Q_OS_WIN
constexpr QStringView kLineBreak = u"\r\n";
#else
constexpr QStringView kLineBreak = u"\n";
#endif

}  // namespace

TClipboardExport::TClipboardExport(const TRichDocument& document, std::uint32_t start, std::uint32_t end,
                                   QString defaultFont)
    : FSelection(document, start, end),
      FDefaultFont(std::move(defaultFont)) {}

QString TClipboardExport::Text(QStringView lineBreak) const { return TPlainTextWriter(FSelection).Write(lineBreak); }

QString TClipboardExport::Html() const { return Formatted() ? THtmlWriter(FSelection).Write() : QString(); }

QByteArray TClipboardExport::Rtf() const {
  return Formatted() ? TRtfWriter(FSelection, FDefaultFont).Write() : QByteArray();
}

std::unique_ptr<QMimeData> TClipboardExport::MimeData() const {
  auto mime = std::make_unique<QMimeData>();
  mime->setText(Text(kLineBreak));
  if (const QString html = Html(); !html.isEmpty()) mime->setHtml(html);
  if (const QByteArray rtf = Rtf(); !rtf.isEmpty()) {
    mime->setData(QStringLiteral("text/rtf"), rtf);
    mime->setData(QStringLiteral("application/rtf"), rtf);
#ifdef Q_OS_WIN
    // Windows programs look for RTF under this registered clipboard name, which Qt takes from the
    // value part.
    mime->setData(QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\""), rtf);
#endif
  }
  return mime;
}

void TClipboardExport::Install(TRichView& view, std::function<void(const QString& message)> tell) {
  // tell is moved into the copier because Install's own parameter ends with the call.
  view.SetCopier([tell = std::move(tell)](const TRichView& shown, QClipboard::Mode mode) {
    // The selection a middle click pastes is plain text, as terminals take it.
    auto* data = new TClipboardMimeData(shown, mode == QClipboard::Clipboard);
    // Read before setMimeData, which gives data to the clipboard to own and delete. A middle-click
    // selection is never refused, as a refusal needs formatted to be true.
    const bool refused = data->FormatsRefused();
    const std::uint32_t length = shown.SelectionEnd() - shown.SelectionStart();
    QGuiApplication::clipboard()->setMimeData(data, mode);
    if (refused && tell)
      tell(QStringLiteral("Скопирован только текст: с таблицами и оформлением копируется не больше %1 знаков, "
                          "а выделено %2.")
               .arg(kMaxFormattedChars)
               .arg(length));
  });
}
