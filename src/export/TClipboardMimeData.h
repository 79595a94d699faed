#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>

class TRichView;

// What a copy puts on the clipboard, each flavour written only when a reader asks
// for it: a copy returns at once whatever the selection's size, and a flavour nobody
// pastes is never made. It reads the view's document, so when that document is
// about to go every flavour is made then, from it.
class TClipboardMimeData : public QMimeData {
  Q_OBJECT

public:
  // formatted: HTML and RTF are offered beside the text (the clipboard, not the
  // selection a middle click pastes), unless the selection is over the writers' limit.
  TClipboardMimeData(const TRichView& view, bool formatted);

  // Whether HTML and RTF were to be offered but the selection is over the limit.
  bool FormatsRefused() const { return FRefused; }

  QStringList formats() const override;
  bool hasFormat(const QString& mimeType) const override;

protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
  // Makes every flavour now, while the document is still there.
  void MakeAll();
  bool Alive() const;

  QPointer<const TRichView> FView;
  std::uint64_t FSerial = 0;
  std::uint32_t FStart = 0;
  std::uint32_t FEnd = 0;
  QString FDefaultFont;
  bool FFormatted = false;
  bool FRefused = false;
  // Each flavour once made; a paste asks for one several times.
  mutable std::optional<QString> FText;
  mutable std::optional<QString> FHtml;
  mutable std::optional<QByteArray> FRtf;
};
