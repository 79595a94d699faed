#include "rtf/TRtfPicture.h"

#include <algorithm>

void TRtfPicture::Begin() { *this = TRtfPicture(); }

void TRtfPicture::Word(TRtfWordId id, std::int32_t param) {
  switch (id) {
  case TRtfWordId::PngBlip: FKind = TPictureKind::Png; break;
  case TRtfWordId::JpegBlip: FKind = TPictureKind::Jpeg; break;
  case TRtfWordId::EmfBlip: FKind = TPictureKind::Emf; break;
  case TRtfWordId::WMetafile: FKind = TPictureKind::Wmf; break;
  case TRtfWordId::MacPict: FKind = TPictureKind::Mac; break;
  case TRtfWordId::OtherBlip: FKind = TPictureKind::Unknown; break;
  case TRtfWordId::PicW: FWidth = std::clamp(param, 0, 0x7FFFFF); break;
  case TRtfWordId::PicH: FHeight = std::clamp(param, 0, 0x7FFFFF); break;
  case TRtfWordId::PicWGoal: FWidthGoal = std::clamp(param, 0, 0x7FFFFF); break;
  case TRtfWordId::PicHGoal: FHeightGoal = std::clamp(param, 0, 0x7FFFFF); break;
  case TRtfWordId::PicScaleX: FScaleX = std::clamp(param, 1, 10000); break;
  case TRtfWordId::PicScaleY: FScaleY = std::clamp(param, 1, 10000); break;
  default: break;
  }
}

void TRtfPicture::Hex(const unsigned char* p, const unsigned char* q) {
  if (FFull) return;
  if (FBytes.size() + (q - p) / 2 + 1 > static_cast<qsizetype>(TRichDocument::kMaxPictureBytes)) {
    // Past what the document keeps the picture is shown as a frame; its bytes are not gathered.
    FFull = true;
    FBytes.clear();
    return;
  }
  for (; p < q; ++p) {
    const unsigned char c = *p;
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else continue;  // spaces and line breaks inside the data
    if (FNibble < 0) {
      FNibble = v;
    } else {
      FBytes.append(static_cast<char>(FNibble << 4 | v));
      FNibble = -1;
    }
  }
}

void TRtfPicture::Binary(const unsigned char* p, std::int64_t count) {
  if (FFull) return;
  if (FBytes.size() + count <= static_cast<qsizetype>(TRichDocument::kMaxPictureBytes))
    FBytes.append(reinterpret_cast<const char*>(p), static_cast<qsizetype>(count));
  else FFull = true;
}

TPicture TRtfPicture::Result() const {
  // The size shown: the goal size scaled; without a goal, \picw and \pich, which
  // are pixels for bitmaps and hundredths of a millimetre for metafiles.
  TPicture picture;
  picture.Kind = FKind;
  const bool metafile = FKind == TPictureKind::Emf || FKind == TPictureKind::Wmf;
  auto twips = [&](std::int32_t goal, std::int32_t size, std::int32_t scale) -> std::int32_t {
    const std::int64_t base = goal > 0 ? goal : metafile ? std::int64_t(size) * 1440 / 2540 : std::int64_t(size) * 15;
    return static_cast<std::int32_t>(std::min<std::int64_t>(base * scale / 100, 31680 * 4));
  };
  const bool bitmap = FKind == TPictureKind::Png || FKind == TPictureKind::Jpeg;
  // A bitmap without a goal keeps its own pixels, read when it is shown.
  if (FWidthGoal > 0 || !bitmap) picture.Width = twips(FWidthGoal, FWidth, FScaleX);
  if (FHeightGoal > 0 || !bitmap) picture.Height = twips(FHeightGoal, FHeight, FScaleY);
  return picture;
}
