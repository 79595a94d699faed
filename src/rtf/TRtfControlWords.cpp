#include "rtf/TRtfControlWords.h"

#include <array>
#include <string>

namespace {

// One slot: the word's first eight letters and what the reader needs of it,
// 16 bytes, so that the whole table stays in the first-level cache. The
// letters past the eighth, needed only for long words, are kept apart.
struct TEntry {
  std::uint64_t Head = 0;  // 0: an empty slot (every word has a letter)
  TRtfWordInfo Info;
};
static_assert(sizeof(TEntry) == 16, "a slot is 16 bytes");

struct TWordDef {
  const char* Name;
  TRtfWordId Id;
  TRtfWordKind Kind;
  std::int32_t Default;
};

constexpr TWordDef kWords[] = {
#define TOM3_RTF_DEF(word, id, kind, def) {#word, TRtfWordId::id, TRtfWordKind::kind, def},
    TOM3_RTF_WORDS(TOM3_RTF_DEF, TOM3_RTF_DEF)
#undef TOM3_RTF_DEF
};

// Open addressing, at most 56 % full: a miss, the common case for the many
// words Word writes that the reader ignores, then takes about three probes in
// one or two cache lines. 2,048 slots are 32 KB (1,024 held 573 words at most).
constexpr std::size_t kSlots = 2048;
static_assert(std::size(kWords) * 100 <= kSlots * 56, "keep the word table sparse: double kSlots");

constexpr std::size_t SlotOf(std::string_view letters, std::uint64_t head) {
  std::uint64_t key = head ^ static_cast<std::uint64_t>(letters.size()) << 58;
  for (std::size_t i = 8; i < letters.size(); ++i)
    key = (key ^ static_cast<unsigned char>(letters[i])) * 0x100000001B3ull;
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 53) & (kSlots - 1);
}

// Built by the compiler: no start-up work and no guard on each lookup.
struct TWordTable {
  std::array<TEntry, kSlots> Slots{};
  std::array<const char*, kSlots> Names{};  // for the letters past the eighth
  constexpr TWordTable() {
    for (const TWordDef& word : kWords) {
      const std::string_view name(word.Name);
      const std::uint64_t head = RtfWordHead(name);
      std::size_t slot = SlotOf(name, head);
      while (Slots[slot].Head != 0) slot = (slot + 1) & (kSlots - 1);
      Slots[slot] =
          TEntry{head, TRtfWordInfo{word.Default, word.Id, word.Kind, static_cast<std::uint8_t>(name.size())}};
      Names[slot] = word.Name;
    }
  }
};

constexpr TWordTable kTable{};

const TRtfWordInfo kUnknown{};

// Past the head: long words are few, and a loop beats a call to memcmp.
inline bool SameTail(const char* name, std::string_view letters) {
  for (std::size_t i = 8; i < letters.size(); ++i) {
    if (name[i] != letters[i]) return false;
  }
  return true;
}

}  // namespace

const TRtfWordInfo& LookupRtfWord(std::string_view letters, std::uint64_t head) {
  for (std::size_t slot = SlotOf(letters, head);; slot = (slot + 1) & (kSlots - 1)) {
    const TEntry& entry = kTable.Slots[slot];
    if (entry.Head == 0) return kUnknown;
    if (entry.Head == head && entry.Info.Letters == letters.size() &&
        (letters.size() <= 8 || SameTail(kTable.Names[slot], letters)))
      return entry.Info;
  }
}
