#pragma once

#include <QByteArrayView>

#include <algorithm>
#include <cstdint>
#include <cstring>

// Little-endian fields read from a metafile's bytes. A field past the end reads
// as zero and Has() tells, so a record cut short is read without going past it.
class TMetafileBytes {
public:
  TMetafileBytes() = default;
  explicit TMetafileBytes(QByteArrayView bytes) : FBytes(bytes) {}

  qsizetype Size() const { return FBytes.size(); }
  bool Has(qint64 at, qint64 count) const { return at >= 0 && count >= 0 && at <= FBytes.size() - count; }
  std::uint8_t U8(qint64 at) const { return Has(at, 1) ? static_cast<std::uint8_t>(FBytes[at]) : 0; }
  std::uint16_t U16(qint64 at) const { return static_cast<std::uint16_t>(Field(at, 2)); }
  std::int16_t S16(qint64 at) const { return static_cast<std::int16_t>(U16(at)); }
  std::uint32_t U32(qint64 at) const { return static_cast<std::uint32_t>(Field(at, 4)); }
  std::int32_t S32(qint64 at) const { return static_cast<std::int32_t>(U32(at)); }
  float F32(qint64 at) const {
    const std::uint32_t bits = U32(at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // count bytes from at, or fewer where the bytes end.
  QByteArrayView Slice(qint64 at, qint64 count) const {
    if (at < 0 || at >= FBytes.size() || count <= 0) return {};
    return FBytes.sliced(at, std::min<qint64>(count, FBytes.size() - at));
  }
  TMetafileBytes Sub(qint64 at, qint64 count) const { return TMetafileBytes(Slice(at, count)); }

private:
  std::uint64_t Field(qint64 at, int size) const {
    if (!Has(at, size)) return 0;
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(FBytes[at + i]);
    return value;
  }

  QByteArrayView FBytes;
};
