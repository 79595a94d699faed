#include "rtf/TRtfControlWords.h"

#include <array>
#include <string>

namespace {

struct TEntry {
  const char* Name = nullptr;
  std::uint64_t Head = 0;
  std::uint8_t Length = 0;
  TRtfWordInfo Info;
};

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

// Open addressing with a table about four times the word count keeps a miss,
// the common case for the many words Word writes that we ignore, to a probe or two.
constexpr std::size_t kSlots = 2048;
static_assert(kSlots >= 4 * std::size(kWords), "keep the word table sparse");

constexpr std::size_t SlotOf(std::string_view letters, std::uint64_t head) {
  std::uint64_t key = head ^ static_cast<std::uint64_t>(letters.size()) << 58;
  for (std::size_t i = 8; i < letters.size(); ++i) key = (key ^ static_cast<unsigned char>(letters[i])) * 0x100000001B3ull;
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 53) & (kSlots - 1);
}

// Built by the compiler: no start-up work and no guard on each lookup.
struct TWordTable {
  std::array<TEntry, kSlots> Slots{};
  constexpr TWordTable() {
    for (const TWordDef& word : kWords) {
      const std::string_view name(word.Name);
      const std::uint64_t head = RtfWordHead(name);
      std::size_t slot = SlotOf(name, head);
      while (Slots[slot].Name != nullptr) slot = (slot + 1) & (kSlots - 1);
      Slots[slot] = TEntry{word.Name, head, static_cast<std::uint8_t>(name.size()), TRtfWordInfo{word.Id, word.Kind, word.Default}};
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
    if (entry.Name == nullptr) return kUnknown;
    if (entry.Head == head && entry.Length == letters.size() && (letters.size() <= 8 || SameTail(entry.Name, letters)))
      return entry.Info;
  }
}
