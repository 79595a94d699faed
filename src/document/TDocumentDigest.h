/*
 * Folds a document's text and tables into one running 64-bit hash, so that two documents compare
 * by a single number. Of visits the tables in a fixed order and hands their fields to Values,
 * which passes each through Value to Bytes, where FHash is updated. The order is part of the
 * result: moving a step changes the digest of an unchanged document. Indexes into the format
 * tables go in as stored, so documents that look alike but list their formats in another order
 * digest differently.
 */
#pragma once

#include "document/TRichDocument.h"

#include <cstdint>

// A 64-bit digest of everything a document holds: its text and every table.
// Two ways of reading a file agree when their documents' digests do; the tests,
// the fuzzer and rtf2text --digest use it to compare readers. A field added to
// the document must be added here too: the sizes checked below say when.
class TDocumentDigest {
public:
  static std::uint64_t Of(const TRichDocument& doc) {
    TDocumentDigest d;
    d.Bytes(doc.Text().constData(), static_cast<std::size_t>(doc.Text().size()) * 2);
    d.Count(doc.Blocks().size());
    for (const TBlock& b : doc.Blocks()) d.Values(b.Start, b.Length, b.ParaFormat, b.Row);
    d.Count(doc.Runs().size());
    for (const TRun& r : doc.Runs()) d.Values(r.Start, r.Format);
    // Counts keep neighbouring tables apart. One row {0, 0, 1} and no cells go in as 1, 0, 0, 1,
    // 0, but no rows and one cell {0, 0, 1} as 0, 1, 0, 0, 1; without the counts both would be 0,
    // 0, 1.
    d.Count(doc.Rows().size());
    for (const TRow& r : doc.Rows()) d.Values(r.RowFormat, r.FirstCell, r.CellCount);
    d.Count(doc.Cells().size());
    for (const TCell& c : doc.Cells()) d.Values(c.Start, c.Length, c.ParaFormat);
    d.Count(doc.NestedRows().size());
    for (const TNestedRow& r : doc.NestedRows())
      d.Values(r.Start, r.Length, r.RowFormat, r.FirstCell, r.CellCount, r.Depth);
    d.Count(doc.NestedCells().size());
    for (const TCell& c : doc.NestedCells()) d.Values(c.Start, c.Length, c.ParaFormat);
    d.Count(doc.CellParagraphs().size());
    for (const TCellParagraph& p : doc.CellParagraphs()) d.Values(p.End, p.ParaFormat);
    d.Count(doc.Fonts().size());
    for (const TFontInfo& f : doc.Fonts()) {
      d.String(f.Name);
      d.String(f.AltName);
      d.Values(static_cast<int>(f.Family), static_cast<int>(f.Pitch));
    }
    d.Count(doc.CharFormats().size());
    for (const TCharFormat& c : doc.CharFormats()) {
      // Fields go in one by one, not as the struct's raw bytes: padding between fields has no set
      // value and could make equal formats digest differently.
      d.Values(c.Font, c.SizeHalfPoints, c.Bold, c.Italic, c.Strike, static_cast<int>(c.Underline),
               static_cast<int>(c.Script), c.Color, c.Background, c.Caps, c.SmallCaps, c.DoubleStrike, c.Effects,
               c.Offset, c.Expand, c.ScaleX, c.UnderlineColor);
    }
    d.Count(doc.ParaFormats().size());
    for (const TParaFormat& p : doc.ParaFormats()) {
      d.Values(static_cast<int>(p.Align), p.LeftIndent, p.RightIndent, p.FirstIndent, p.SpaceBefore, p.SpaceAfter,
               p.DefaultTab, p.LineSpacing, p.LineMultiple, p.ContextualSpace, p.Style, p.Shading, p.LabelLength,
               static_cast<int>(p.LabelAlign));
      d.Count(p.Tabs.size());
      for (const TTabStop& t : p.Tabs) d.Values(t.Position, static_cast<int>(t.Kind), static_cast<int>(t.Leader));
      for (const TBorder* b : {&p.Top, &p.Left, &p.Bottom, &p.Right}) d.Border(*b);
    }
    d.Count(doc.RowFormats().size());
    for (const TRowFormat& r : doc.RowFormats()) {
      d.Values(r.Left, r.Gap, static_cast<int>(r.Align), r.Header, r.Height);
      d.Padding(r.Padding);
      d.Count(r.Cells.size());
      for (const TCellFormat& c : r.Cells) {
        d.Values(c.RightEdge, c.Shading, static_cast<int>(c.HorzMerge), static_cast<int>(c.VertMerge),
                 static_cast<int>(c.VertAlign), static_cast<int>(c.Flow));
        d.Padding(c.Padding);
        for (const TBorder* b : {&c.Top, &c.Left, &c.Bottom, &c.Right}) d.Border(*b);
      }
    }
    d.Count(doc.Pictures().size());
    for (const TPicture& p : doc.Pictures()) {
      d.Values(p.Position, static_cast<int>(p.Kind), p.DataStart, p.DataLength, p.Width, p.Height);
      // PictureBytes cuts the range to the data that exists, so the count hashed next can be less
      // than DataLength: with a DataLength of 100 and 40 bytes left, both 100 and 40 go in.
      const QByteArrayView bytes = doc.PictureBytes(p);
      d.Count(static_cast<std::size_t>(bytes.size()));
      d.Bytes(bytes.data(), static_cast<std::size_t>(bytes.size()));
    }
    d.Count(doc.Notes().size());
    for (const TNoteLink& n : doc.Notes()) d.Values(n.Mark, n.MarkLength, n.Note);
    return d.FHash;
  }

private:
  // A new field changes a size: then it belongs in the digest above. (A vector's
  // own size differs between libraries, so it is left out.)
  static_assert(sizeof(TCharFormat) == 36 && sizeof(TTabStop) == 8 && sizeof(TBorder) == 12 &&
                    sizeof(TParaFormat) - sizeof(TParaFormat::Tabs) == 96 && sizeof(TPadding) == 8 &&
                    sizeof(TCellFormat) == 68 && sizeof(TRowFormat) - sizeof(TRowFormat::Cells) == 24 &&
                    sizeof(TPicture) == 24 && sizeof(TCellParagraph) == 8 && sizeof(TBlock) == 16 &&
                    sizeof(TRun) == 8 && sizeof(TCell) == 12 && sizeof(TRow) == 12 && sizeof(TNestedRow) == 24 &&
                    sizeof(TNoteLink) == 12,
                "a document field was added or removed: digest it");

  // Each byte depends on the hash so far, so the order of bytes matters; the multiplication wraps
  // modulo 2^64. A size of 0 leaves FHash as it is and never reads data.
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) FHash = (FHash ^ p[i]) * 0x100000001B3ull;
  }
  void Count(std::size_t n) { Value(static_cast<std::int64_t>(n)); }
  void String(const QString& s) {
    // The length goes first so that adjacent strings cannot run together: "ab", "c" and "a", "bc"
    // hold the same characters in a row.
    Count(static_cast<std::size_t>(s.size()));
    Bytes(s.constData(), static_cast<std::size_t>(s.size()) * 2);
  }
  void Border(const TBorder& b) { Values(static_cast<int>(b.Style), b.Width, b.Color, b.Space); }
  void Padding(const TPadding& p) { Values(p.Left, p.Top, p.Right, p.Bottom); }
  // The comma fold runs left to right, so the arguments are hashed in the order written.
  template <typename... T>
  void Values(T... values) {
    (Value(static_cast<std::int64_t>(values)), ...);
  }
  // Widening to 64 bits makes the digest independent of a field's own width and keeps a Row of -1
  // apart from an unsigned 0xFFFFFFFF. The bytes are taken as they lie in memory, so digests
  // compare only between machines of one byte order.
  void Value(std::int64_t v) { Bytes(&v, sizeof v); }

  // Starts away from 0, as zero bytes hashed into a 0 would leave it at 0.
  std::uint64_t FHash = 0xCBF29CE484222325ull;
};
