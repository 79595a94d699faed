#pragma once

#include "controls/TControl.h"
#include "document/TDocumentLimits.h"

#include <QPoint>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>

class TForm;
class TRichView;

// The chapter text view: read-only rich text over our own view widget, with a
// context menu to copy and select all. While it is shown, the controls beneath it
// take no keyboard focus.
class TRichEdit : public TControl {
public:
  // The limit before any file has been loaded, as the platform's control starts.
  static constexpr std::int64_t kDefaultTextLimit = 32767;
  // The limit every successful load leaves behind: the document's.
  static constexpr std::int64_t kLoadedTextLimit = kMaxTextLength;

  explicit TRichEdit(TForm* owner);
  ~TRichEdit() override;

  void Clear();
  // Replaces the whole content with the file's, read as rich text or else as plain
  // text. A file that cannot be read raises EFOpenError or EStreamError and leaves
  // the content as it was.
  void LoadFromFile(const QString& path);

  // The whole text, paragraphs separated by CR LF, table cells by tabs.
  QString Text() const;

  int SelStart() const;
  // Puts the caret at start, selecting nothing; scrolling waits for SetSelLength.
  void SetSelStart(int start);
  int SelLength() const;
  // Selects length characters from SelStart and, if it is not wholly shown, scrolls it to
  // the upper part of the view with some lines of context above it.
  void SetSelLength(int length);

  bool HideSelection() const;
  void SetHideSelection(bool hide);

  std::int64_t TextLimit() const { return FTextLimit; }

  TRichView* View() const { return FView; }

  // What screen readers call the view: the first line of the text that holds more than
  // spaces, the chapter's title, cut to a name's length; empty for an empty view.
  static QString TitleLine(QStringView text);

private:
  class TCover;
  void ShowContextMenu(QPoint at);

  TRichView* FView;
  std::int64_t FTextLimit = kDefaultTextLimit;
  std::unique_ptr<TCover> FCover;
};
