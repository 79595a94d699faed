/*
 * Builds metafiles in memory and plays them into an image whose pixels can be checked. Both
 * writers gather finished records in FRecords, and Record() returns the writer so that calls
 * chain. Bytes() then adds a header, whose sizes depend on what was gathered, and an end record;
 * it changes nothing, so it may be called again.
 */
#pragma once

#include "metafile/TMetafile.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <cstdint>
#include <initializer_list>

// Tiny metafiles written record by record, as the tests need them.
inline void Put16(QByteArray& out, int value) {
  // Low byte first. Higher bits are dropped, so -2 is written as FE FF.
  out.append(char(value & 0xFF));
  out.append(char(value >> 8 & 0xFF));
}
inline void Put32(QByteArray& out, std::int64_t value) {
  Put16(out, int(value & 0xFFFF));
  Put16(out, int(value >> 16 & 0xFFFF));
}
inline QByteArray Words(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) Put16(out, v);
  return out;
}
// 64-bit values let one list hold negative numbers and ones like 0x80000008; Put32 keeps their low
// 32 bits.
inline QByteArray Longs(std::initializer_list<std::int64_t> values) {
  QByteArray out;
  for (std::int64_t v : values) Put32(out, v);
  return out;
}
inline std::int64_t Rgb(int r, int g, int b) { return r | g << 8 | b << 16; }

// A packed DIB: a 40-byte header, a palette, rows padded to four bytes.
inline QByteArray Dib(int width, int height, int bits, const QByteArray& palette, const QByteArray& rows) {
  QByteArray out = Longs({40, width, height});
  Put16(out, 1);
  Put16(out, bits);
  // A palette entry is four bytes, hence the division. The rows go in as given, so the caller pads
  // them.
  out += Longs({0, rows.size(), 0, 0, palette.size() / 4, 0});
  return out + palette + rows;
}

class TWmfWriter {
public:
  TWmfWriter& Record(int function, const QByteArray& params) {
    QByteArray p = params;
    if (p.size() % 2) p.append('\0');
    // The size counts 16-bit words, three of them for the size and function themselves: a
    // rectangle's four parameters make 7. This is why odd parameters get a byte more.
    Put32(FRecords, 3 + p.size() / 2);
    Put16(FRecords, function);
    FRecords += p;
    return *this;
  }
  TWmfWriter& Record(int function, std::initializer_list<int> words) { return Record(function, Words(words)); }
  // Records as written by the Windows calls, each point y first.
  TWmfWriter& WindowOrg(int x, int y) { return Record(0x020B, {y, x}); }
  TWmfWriter& WindowExt(int x, int y) { return Record(0x020C, {y, x}); }
  TWmfWriter& MapMode(int mode) { return Record(0x0103, {mode}); }
  TWmfWriter& Pen(int style, int width, std::int64_t color) {
    return Record(0x02FA, Words({style, width, 0}) + Longs({color}));
  }
  TWmfWriter& Brush(int style, std::int64_t color, int hatch = 0) {
    return Record(0x02FC, Words({style}) + Longs({color}) + Words({hatch}));
  }
  TWmfWriter& Select(int index) { return Record(0x012D, {index}); }
  TWmfWriter& Rectangle(int l, int t, int r, int b) { return Record(0x041B, {b, r, t, l}); }
  TWmfWriter& Font(int height, const char* face, int weight = 400) {
    QByteArray p = Words({height, 0, 0, 0, weight}) + QByteArray(8, '\0');
    QByteArray name(face);
    name.resize(32, '\0');
    return Record(0x02FB, p + name);
  }

  QByteArray Bytes(bool placeable = true, QRect box = QRect(0, 0, 1000, 1000), int inch = 1440) const {
    QByteArray out;
    if (placeable) {
      Put32(out, 0x9AC6CDD7);
      // QRect::right() is left + width - 1, so the far edges are added up here.
      out += Words({0, box.left(), box.top(), box.left() + box.width(), box.top() + box.height(), inch, 0, 0, 0});
    }
    out += Words({1, 9, 0x0300});
    // In words, without the placeable header: 9 for this header, then the records, then 3 for the
    // end record.
    Put32(out, 9 + FRecords.size() / 2 + 3);
    out += Words({16});
    Put32(out, 0);
    Put16(out, 0);
    out += FRecords;
    Put32(out, 3);
    Put16(out, 0);
    return out;
  }

private:
  QByteArray FRecords;
};

class TEmfWriter {
public:
  TEmfWriter& Record(std::uint32_t type, const QByteArray& params) {
    Put32(FRecords, type);
    // Here the type comes first and the size is in bytes, its own 8 included. Nothing is padded,
    // so parameters must come in multiples of four bytes.
    Put32(FRecords, 8 + params.size());
    FRecords += params;
    FCount++;
    return *this;
  }
  TEmfWriter& Record(std::uint32_t type, std::initializer_list<std::int64_t> longs) {
    return Record(type, Longs(longs));
  }
  // frame in hundredths of a millimetre; the device has 4 pixels a millimetre, so
  // the default frame is 100 x 100 of its pixels.
  QByteArray Bytes(QRect frame = QRect(0, 0, 2500, 2500)) const {
    // The 20 is the end record, and the count's 2 are this header and that record.
    QByteArray out = Longs({1, 88, 0, 0, 99, 99, frame.left(), frame.top(), frame.left() + frame.width(),
                            frame.top() + frame.height(), 0x464D4520, 0x10000, 88 + FRecords.size() + 20, FCount + 2});
    Put16(out, 16);
    Put16(out, 0);
    out += Longs({0, 0, 0, 400, 400, 100, 100});
    out += FRecords;
    out += Longs({14, 20, 0, 0, 20});
    return out;
  }

private:
  QByteArray FRecords;
  std::int64_t FCount = 0;
};

// A metafile played into the 100 x 100 frame at (10, 10) of a white 120 x 120 image.
inline QImage Played(const QByteArray& bytes, TMetafileKind kind, bool* played = nullptr) {
  // The 10 pixels left around the frame show whether anything is drawn outside it.
  QImage image(120, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const bool ok = PlayMetafile(bytes, kind, painter, QRectF(10, 10, 100, 100));
  painter.end();
  if (played) *played = ok;
  return image;
}
