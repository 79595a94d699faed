/*
 * Finds a format's index in a table through a hash index with linear probing, and appends the
 * format when it is new. HashOf only picks the slot where a search begins; operator== decides
 * whether two formats are the same. FSlots holds indexes into the caller's table, so one interner
 * must stay with one table, whose entries must not change or move between calls.
 */
#include "document/TFormatInterner.h"

#include "document/TRichDocument.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace {

constexpr std::uint32_t kEmptySlot = 0xFFFFFFFFu;

inline std::size_t Mix(std::size_t hash, std::size_t value) { return (hash ^ value) * 0x100000001B3ull + (hash >> 29); }

// The table index takes the low bits, which a multiply alone leaves depending
// on the low bits of the input only: spread every bit over them.
inline std::size_t Final(std::size_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

std::size_t HashOf(const TCharFormat& f) {
  std::size_t h = 0xCBF29CE484222325ull;
  h = Mix(h, f.Font | std::size_t(f.SizeHalfPoints) << 16 | std::size_t(f.Bold) << 32 | std::size_t(f.Italic) << 33 |
                 std::size_t(f.Strike) << 34 | std::size_t(f.Underline) << 40 |
                 std::size_t(std::uint8_t(f.Script)) << 48);
  h = Mix(h, f.Color | std::size_t(f.Background) << 32);
  // The signed fields pass through uint16_t first: an Offset of -6 becomes 0xFFFA in bits 16 to
  // 31, where plain sign extension would also fill the bits of Expand and ScaleX.
  h = Mix(h, std::size_t(f.Caps) | std::size_t(f.SmallCaps) << 1 | std::size_t(f.DoubleStrike) << 2 |
                 std::size_t(f.Effects) << 8 | std::size_t(std::uint16_t(f.Offset)) << 16 |
                 std::size_t(std::uint16_t(f.Expand)) << 32 | std::size_t(f.ScaleX) << 48);
  h = Mix(h, f.UnderlineColor);
  return Final(h);
}

// Not every field is hashed. Formats that differ only in, say, DefaultTab or a border's width
// begin at the same slot, and operator== tells them apart. A field that operator== ignores must
// never be added here, or equal formats could miss each other.
std::size_t HashOf(const TParaFormat& f) {
  std::size_t h = 0xCBF29CE484222325ull;
  h = Mix(h, std::size_t(f.Align) | std::size_t(std::uint32_t(f.LeftIndent)) << 8);
  h = Mix(h, std::uint32_t(f.RightIndent) | std::size_t(std::uint32_t(f.FirstIndent)) << 32);
  h = Mix(h, std::uint32_t(f.SpaceBefore) | std::size_t(std::uint32_t(f.SpaceAfter)) << 32);
  h = Mix(h, std::uint32_t(f.LineSpacing) | std::size_t(f.LineMultiple) << 32 | std::size_t(f.Style) << 40);
  h = Mix(h, std::size_t(f.Top.Style) | std::size_t(f.Bottom.Style) << 8 | std::size_t(f.Left.Style) << 16 |
                 std::size_t(f.Right.Style) << 24 | std::size_t(f.Shading) << 32);
  for (const TTabStop& t : f.Tabs)
    h = Mix(h, std::uint32_t(t.Position) | std::size_t(t.Kind) << 32 | std::size_t(t.Leader) << 40);
  return Final(h);
}

std::size_t HashOf(const TBorder& b) {
  return std::size_t(b.Style) | std::size_t(b.Width) << 8 | std::size_t(b.Color) << 24;
}

std::size_t HashOf(const TRowFormat& f) {
  std::size_t h = 0xCBF29CE484222325ull;
  h = Mix(h, std::uint32_t(f.Left) | std::size_t(std::uint32_t(f.Gap)) << 32);
  h = Mix(h, std::size_t(f.Align) | f.Cells.size() << 8 | std::size_t(std::uint32_t(f.Height)) << 32);
  for (const TCellFormat& c : f.Cells) {
    h = Mix(h, std::uint32_t(c.RightEdge) | std::size_t(c.Shading) << 32);
    // The shift makes the sides count differently: without it, two equal borders would cancel to 0
    // and swapped ones would hash alike.
    h = Mix(h, HashOf(c.Top) ^ HashOf(c.Left) << 1);
    h = Mix(h, HashOf(c.Bottom) ^ HashOf(c.Right) << 1);
    h = Mix(h, std::size_t(c.HorzMerge) | std::size_t(c.VertMerge) << 8 | std::size_t(c.VertAlign) << 16 |
                   std::size_t(c.Flow) << 24);
  }
  return Final(h);
}

}  // namespace

template <typename TFormat>
std::uint32_t TFormatInterner<TFormat>::Intern(std::vector<TFormat>& table, const TFormat& value,
                                               std::size_t maxEntries) {
  // Keeps free slots in reach, so that the probing below ends. With 16 slots the ninth entry
  // triggers a rebuild: 16 < 2 * 9, and bit_ceil(36) gives 64. A power of two lets the mask stand
  // in for a modulo.
  if (FSlots.size() < 2 * (table.size() + 1)) {
    FSlots.assign(std::max<std::size_t>(16, std::bit_ceil(4 * (table.size() + 1))), kEmptySlot);
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t i = 0; i < table.size(); ++i) {
      std::size_t s = HashOf(table[i]) & mask;
      while (FSlots[s] != kEmptySlot && !(table[FSlots[s]] == table[i])) s = (s + 1) & mask;
      // Of equal entries already in the table, the first keeps the slot, so lookups return the
      // lowest index.
      if (FSlots[s] == kEmptySlot) FSlots[s] = static_cast<std::uint32_t>(i);
    }
  }
  const std::size_t mask = FSlots.size() - 1;
  std::size_t s = HashOf(value) & mask;
  while (FSlots[s] != kEmptySlot) {
    if (table[FSlots[s]] == value) return FSlots[s];
    s = (s + 1) & mask;
  }
  // Checked only after the search, so a full table still finds the formats it holds.
  if (table.size() >= maxEntries) return 0;
  table.push_back(value);
  FSlots[s] = static_cast<std::uint32_t>(table.size() - 1);
  return FSlots[s];
}

// The template's body is visible only here, so a further format type needs its own HashOf above
// and a line here.
template class TFormatInterner<TCharFormat>;
template class TFormatInterner<TParaFormat>;
template class TFormatInterner<TRowFormat>;
