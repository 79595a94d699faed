/*
 * Decodes a device-independent bitmap from metafile bytes into a 32-bit QImage. ReadHeader brings
 * the old and the newer header forms into one THeader, and Image uses it to find the colour table,
 * check the format and unpack the rows. Packed works out where the rows begin in a single block
 * and then calls Image, which reads the header a second time. Each refusal ends in a null image,
 * so callers have one thing to test.
 */
#include "metafile/TDib.h"

#include "metafile/TMetafileLimits.h"

#include <QBuffer>
#include <QImageReader>

#include <bit>

namespace {

enum : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5, kAlphaBitFields = 6 };

struct THeader {
  qint64 Size = 0;  // of the header itself
  qint64 Width = 0;
  qint64 Height = 0;  // negative: rows from the top
  int BitCount = 0;
  std::uint32_t Compression = kRgb;
  qint64 Colors = 0;     // entries of the colour table
  int ColorBytes = 4;    // 3 in the old core header
  qint64 MaskBytes = 0;  // bit-field masks after a 40-byte header
  std::uint32_t Masks[3] = {0, 0, 0};
};

// The fields of h count only when this returns true; the 12-byte form fills them before its length
// check.
bool ReadHeader(const TMetafileBytes& info, THeader& h) {
  h.Size = info.U32(0);
  if (h.Size == 12) {
    h.Width = info.U16(4);
    h.Height = info.U16(6);
    h.BitCount = info.U16(10);
    h.ColorBytes = 3;
    // The old header has no colour count, so the table is full: 4 bits a pixel mean 16 entries of
    // 3 bytes, 48 bytes in all.
    h.Colors = h.BitCount <= 8 ? qint64(1) << h.BitCount : 0;
    return info.Has(0, 12);
  }
  if (h.Size < 40 || !info.Has(0, 40)) return false;
  h.Width = info.S32(4);
  h.Height = info.S32(8);
  h.BitCount = info.U16(14);
  h.Compression = info.U32(16);
  const qint64 used = info.U32(32);
  if (h.Compression == kBitFields || h.Compression == kAlphaBitFields) {
    // A header of 52 bytes or more holds the masks itself, at offset 40; a shorter one has them
    // right behind it. MaskBytes is set just for the second case, otherwise the colour table would
    // be looked for too far on. The alpha mask is stepped over, not used.
    const qint64 at = h.Size >= 52 ? 40 : h.Size;
    if (h.Size < 52) h.MaskBytes = h.Compression == kAlphaBitFields ? 16 : 12;
    for (int i = 0; i < 3; ++i) h.Masks[i] = info.U32(at + 4 * i);
  } else if (h.BitCount == 16) {
    h.Masks[0] = 0x7C00, h.Masks[1] = 0x03E0, h.Masks[2] = 0x001F;
  } else {
    h.Masks[0] = 0xFF0000, h.Masks[1] = 0x00FF00, h.Masks[2] = 0x0000FF;
  }
  // A count of zero, or one too large for the depth, means a full table: with 4 bits, 10 stays 10
  // and 0 becomes 16. Deeper pixels do not use the table, but Packed must still step over it.
  if (h.BitCount <= 8) h.Colors = used > 0 && used < (qint64(1) << h.BitCount) ? used : qint64(1) << h.BitCount;
  else h.Colors = std::min<qint64>(used, 256);
  return true;
}

// One channel of a bit-field pixel, scaled to eight bits.
int Channel(std::uint32_t pixel, std::uint32_t mask) {
  // A zero mask has no lowest set bit and would give a divisor of zero below.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  // For mask 0x7C00 the shift is 10 and the maximum 31, so pixel 0x4000 gives 16 * 255 / 31 = 131.
  // The product is taken in 64 bits because a wide mask would overflow 32.
  const std::uint64_t max = mask >> shift;
  return static_cast<int>(std::uint64_t((pixel & mask) >> shift) * 255 / max);
}

QImage Embedded(QByteArrayView bytes, const char* format) {
  // The array borrows the bytes without copying them, which is enough because decoding ends before
  // this function returns.
  QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  const QSize size = reader.size();
  // The size comes from the picture's own header, so an oversized one is refused before its pixels
  // are decoded.
  if (!size.isValid() || qint64(size.width()) * size.height() > kMaxBitmapPixels) return {};
  return reader.read();
}

}  // namespace

QImage TDib::Image(const TMetafileBytes& info, const TMetafileBytes& bits) {
  THeader h;
  if (!ReadHeader(info, h)) return {};
  if (h.Compression == kJpeg || h.Compression == kPng)
    return Embedded(bits.Slice(0, bits.Size()), h.Compression == kPng ? "png" : "jpeg");
  // Negated in 64 bits, where even the least 32-bit height has a positive counterpart.
  const qint64 width = h.Width, height = h.Height < 0 ? -h.Height : h.Height;
  if (width <= 0 || height <= 0 || width * height > kMaxBitmapPixels) return {};
  const int bpp = h.BitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return {};
  if (h.Compression != kRgb && h.Compression != kBitFields && h.Compression != kAlphaBitFields) return {};
  if (bpp <= 8 && h.Compression != kRgb) return {};

  QRgb palette[256];
  const qint64 colorsAt = h.Size + h.MaskBytes;
  for (qint64 i = 0; i < 256; ++i) {
    const qint64 at = colorsAt + i * h.ColorBytes;
    // Entries are stored blue, green, red. Indexes past the table give black, so a pixel value
    // cannot reach outside the array.
    palette[i] = i < h.Colors ? qRgb(info.U8(at + 2), info.U8(at + 1), info.U8(at)) : qRgb(0, 0, 0);
  }
  // Rows are padded to four bytes: 10 pixels of 24 bits take 30 bytes and occupy 32.
  const qint64 stride = (width * bpp + 31) / 32 * 4;
  // Only rows present in full are decoded.
  const qint64 rows = std::min(height, bits.Size() / stride);
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
  if (image.isNull()) return {};
  image.fill(Qt::transparent);
  for (qint64 row = 0; row < rows; ++row) {
    const qint64 y = h.Height < 0 ? row : height - 1 - row;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    const qint64 at = row * stride;
    for (qint64 x = 0; x < width; ++x) {
      switch (bpp) {
      // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted by 5.
      case 1: out[x] = palette[bits.U8(at + x / 8) >> (7 - x % 8) & 1]; break;
      case 4: out[x] = palette[bits.U8(at + x / 2) >> (x % 2 ? 0 : 4) & 0xF]; break;
      case 8: out[x] = palette[bits.U8(at + x)]; break;
      case 24: out[x] = qRgb(bits.U8(at + 3 * x + 2), bits.U8(at + 3 * x + 1), bits.U8(at + 3 * x)); break;
      default: {
        const std::uint32_t pixel = bpp == 16 ? bits.U16(at + 2 * x) : bits.U32(at + 4 * x);
        out[x] = qRgb(Channel(pixel, h.Masks[0]), Channel(pixel, h.Masks[1]), Channel(pixel, h.Masks[2]));
      }
      }
    }
  }
  return image;
}

QImage TDib::Packed(const TMetafileBytes& dib) {
  THeader h;
  if (!ReadHeader(dib, h)) return {};
  // With a 40-byte header, no masks and 16 colours of 4 bytes, the rows start at 104.
  const qint64 bitsAt = h.Size + h.MaskBytes + h.Colors * h.ColorBytes;
  return Image(dib, dib.Sub(bitsAt, dib.Size() - bitsAt));
}
