// libFuzzer target for the metafile player: any bytes, played as a Windows
// metafile and as an enhanced one into a frame, draw nothing outside the frame and
// end without a crash, hang or leak.

#include "metafile/TMetafile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr int kWidth = 80, kHeight = 60;
const QRect kFrame(8, 6, 64, 48);

}  // namespace

// Fontconfig keeps what Qt's font matching asks of it in caches of its own that
// LeakSanitizer cannot see; nothing the player allocates is suppressed.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_metafile";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  for (const TMetafileKind kind : {TMetafileKind::Wmf, TMetafileKind::Emf}) {
    (void)MetafileTwips(bytes, kind);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PlayMetafile(bytes, kind, painter, QRectF(kFrame));
    painter.end();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (!kFrame.contains(x, y)) Check(image.pixel(x, y) == qRgb(255, 255, 255));
  }
  return 0;
}
