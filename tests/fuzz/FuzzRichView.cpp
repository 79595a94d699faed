// libFuzzer target for the view: any bytes become a document that is laid out,
// painted, scrolled, selected and zoomed without a crash, hang or leak, and whose
// text the view never changes. The first bytes steer the view (its size, zoom, the
// text limit, what the keys and the mouse do); the rest is the file.

#include "accessibility/TViewAccessibility.h"
#include "export/TClipboardExport.h"
#include "file/TChapterLoader.h"
#include "richtext/TPictureCache.h"
#include "richtext/TRichView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <cstddef>
#include <cstdint>

namespace {

TRichView* gView = nullptr;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

struct TKey {
  int Key;
  Qt::KeyboardModifiers Modifiers;
};
// What a reader presses; each also with Shift, by the byte's high bit.
const TKey kKeys[] = {
    {Qt::Key_End, Qt::ControlModifier},   {Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_PageDown, Qt::NoModifier},
    {Qt::Key_PageUp, Qt::NoModifier},     {Qt::Key_Down, Qt::NoModifier},      {Qt::Key_Up, Qt::NoModifier},
    {Qt::Key_Left, Qt::NoModifier},       {Qt::Key_Right, Qt::NoModifier},     {Qt::Key_Home, Qt::NoModifier},
    {Qt::Key_End, Qt::NoModifier},        {Qt::Key_Left, Qt::ControlModifier}, {Qt::Key_Right, Qt::ControlModifier},
    {Qt::Key_A, Qt::ControlModifier},     {Qt::Key_C, Qt::ControlModifier},    {Qt::Key_Plus, Qt::ControlModifier},
    {Qt::Key_Minus, Qt::ControlModifier},
};

void Press(std::uint8_t action) {
  const TKey& key = kKeys[action % std::size(kKeys)];
  const Qt::KeyboardModifiers modifiers = key.Modifiers | ((action & 0x80) ? Qt::ShiftModifier : Qt::NoModifier);
  QKeyEvent press(QEvent::KeyPress, key.Key, modifiers);
  QApplication::sendEvent(gView, &press);
  QKeyEvent release(QEvent::KeyRelease, key.Key, modifiers);
  QApplication::sendEvent(gView, &release);
}

void Mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, gView->viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(gView->viewport(), &event);
}

constexpr std::size_t kSteer = 12;

}  // namespace

// Fontconfig keeps what Qt's font matching asks of it in caches of its own that
// LeakSanitizer cannot see; nothing the view allocates is suppressed.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_rich_view";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  gView = new TRichView;
  // Wired as the window wires it: copies and what a screen reader hears run too.
  TClipboardExport::Install(*gView);
  InstallViewAccessibility(*gView);
  gView->resize(400, 300);
  gView->show();
  QApplication::processEvents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSteer) return 0;
  const int width = 20 + data[0] * 4, height = 10 + data[1] * 3;
  const qreal zoom = 0.2 + data[2] / 24.0;
  // The text limit, as the window cuts a long chapter; 0xFFFF keeps everything.
  const std::uint32_t limit = std::uint32_t(data[3]) << 8 | data[4];
  const QPointF press(data[5] * 2, data[6] * 2), drag(data[7] * 2, data[8] * 2);
  const std::uint8_t* keys = data + 9;

  // Inputs not starting with a brace get the header put in front, so that mutations
  // keep reaching the reader's RTF path.
  QByteArray bytes;
  if (size == kSteer || data[kSteer] != '{') bytes = "{\\rtf1\\ansi ";
  bytes.append(reinterpret_cast<const char*>(data + kSteer), static_cast<qsizetype>(size - kSteer));
  TRichDocument doc = ParseRichText(bytes);
  if (limit != 0xFFFF && doc.Text().size() > limit) doc.Truncate(limit);

  gView->resize(width, height);
  gView->SetZoom(zoom);
  gView->SetDocument(std::move(doc));
  const QString text = gView->Text();
  const auto end = static_cast<std::uint32_t>(text.size());
  gView->viewport()->grab();
  for (int i = 0; i < 3; ++i) {
    Press(keys[i]);
    Check(gView->Caret() <= end && gView->Anchor() <= end);
    gView->viewport()->grab();
  }
  Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
  Mouse(QEvent::MouseMove, drag, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, drag, Qt::NoButton);
  Check(gView->SelectionEnd() <= end);
  gView->verticalScrollBar()->setValue(gView->verticalScrollBar()->maximum());
  gView->viewport()->grab();
  // The caret, scrolled to, is shown.
  gView->ScrollToCaret();
  Check(gView->PositionRect(gView->Caret()).has_value());
  Check(gView->SelectedText().size() == static_cast<qsizetype>(gView->SelectionEnd() - gView->SelectionStart()));
  Check(gView->Text() == text);
  // The next input starts from an empty view, so what this one laid out goes now,
  // and its pictures' decodes end with it: nothing of it is kept, and libFuzzer's
  // leak check after each input stays on.
  gView->SetDocument(TRichDocument());
  TPictureCache::SettleDecodes();
  QApplication::processEvents();
  return 0;
}
