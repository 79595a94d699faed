#pragma once

#include "document/TRichDocument.h"

#include <cstdint>

// A 64-bit digest of everything a document holds: its text and every table.
// Two ways of reading a file agree when their documents' digests do; the tests
// and rtf2text --digest use it to compare readers.
class TDocumentDigest {
public:
  static std::uint64_t Of(const TRichDocument& doc) {
    TDocumentDigest d;
    d.Bytes(doc.Text().constData(), static_cast<std::size_t>(doc.Text().size()) * 2);
    d.Count(doc.Blocks().size());
    for (const TBlock& b : doc.Blocks()) d.Values(b.Start, b.Length, b.ParaFormat, b.Row);
    d.Count(doc.Runs().size());
    for (const TRun& r : doc.Runs()) d.Values(r.Start, r.Format);
    d.Count(doc.Rows().size());
    for (const TRow& r : doc.Rows()) d.Values(r.RowFormat, r.FirstCell, r.CellCount);
    d.Count(doc.Cells().size());
    for (const TCell& c : doc.Cells()) d.Values(c.Start, c.Length, c.ParaFormat);
    d.Count(doc.Fonts().size());
    for (const TFontInfo& f : doc.Fonts()) {
      d.String(f.Name);
      d.String(f.AltName);
      d.Values(static_cast<int>(f.Family), static_cast<int>(f.Pitch));
    }
    d.Count(doc.CharFormats().size());
    for (const TCharFormat& c : doc.CharFormats()) {
      d.Values(c.Font, c.SizeHalfPoints, c.Bold, c.Italic, c.Strike, static_cast<int>(c.Underline),
               static_cast<int>(c.Script), c.Color, c.Background);
    }
    d.Count(doc.ParaFormats().size());
    for (const TParaFormat& p : doc.ParaFormats()) {
      d.Values(static_cast<int>(p.Align), p.LeftIndent, p.RightIndent, p.FirstIndent, p.SpaceBefore, p.SpaceAfter);
      d.Count(p.Tabs.size());
      for (const TTabStop& t : p.Tabs) d.Values(t.Position, static_cast<int>(t.Kind));
    }
    d.Count(doc.RowFormats().size());
    for (const TRowFormat& r : doc.RowFormats()) {
      d.Values(r.Left, r.Gap, static_cast<int>(r.Align), r.Header);
      d.Count(r.Cells.size());
      for (const TCellFormat& c : r.Cells) {
        d.Values(c.RightEdge, c.Shading, static_cast<int>(c.HorzMerge), static_cast<int>(c.VertMerge),
                 static_cast<int>(c.VertAlign));
        for (const TBorder* b : {&c.Top, &c.Left, &c.Bottom, &c.Right}) d.Values(static_cast<int>(b->Style), b->Width, b->Color);
      }
    }
    return d.FHash;
  }

private:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) FHash = (FHash ^ p[i]) * 0x100000001B3ull;
  }
  void Count(std::size_t n) { Values(static_cast<std::uint64_t>(n)); }
  void String(const QString& s) {
    Count(static_cast<std::size_t>(s.size()));
    Bytes(s.constData(), static_cast<std::size_t>(s.size()) * 2);
  }
  template <typename... T>
  void Values(T... values) {
    (Value(static_cast<std::int64_t>(values)), ...);
  }
  void Value(std::int64_t v) { Bytes(&v, sizeof v); }

  std::uint64_t FHash = 0xCBF29CE484222325ull;
};
