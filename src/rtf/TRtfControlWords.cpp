#include "TRtfControlWords.h"

#include <array>
#include <string>

namespace {

struct TEntry {
  const char* Name = nullptr;
  std::uint32_t Hash = 0;
  std::uint8_t Length = 0;
  TRtfWordInfo Info;
};

struct TWordSpec {
  const char* Name;
  TRtfWordId Id;
  TRtfWordKind Kind;
  std::int32_t Default;
};

constexpr TWordSpec kWords[] = {
#define TOM3_RTF_SPEC(word, id, kind, def) {#word, TRtfWordId::id, TRtfWordKind::kind, def},
    TOM3_RTF_WORDS(TOM3_RTF_SPEC)
#undef TOM3_RTF_SPEC
};

// Open addressing with a table about four times the word count keeps a miss,
// the common case for the many words Word writes that we ignore, to a probe or two.
constexpr std::size_t kSlots = 1024;
static_assert(kSlots >= 4 * std::size(kWords), "keep the word table sparse");

// Built by the compiler: no start-up work and no guard on each lookup.
struct TWordTable {
  std::array<TEntry, kSlots> Slots{};
  constexpr TWordTable() {
    for (const TWordSpec& spec : kWords) {
      std::uint32_t hash = kRtfWordHashSeed;
      const std::size_t length = std::char_traits<char>::length(spec.Name);
      for (std::size_t i = 0; i < length; ++i) hash = RtfWordHashStep(hash, static_cast<unsigned char>(spec.Name[i]));
      std::size_t slot = RtfWordSlot(hash, kSlots);
      while (Slots[slot].Name != nullptr) slot = (slot + 1) & (kSlots - 1);
      Slots[slot] = TEntry{spec.Name, hash, static_cast<std::uint8_t>(length), TRtfWordInfo{spec.Id, spec.Kind, spec.Default}};
    }
  }
};

constexpr TWordTable kTable{};

const TRtfWordInfo kUnknown{};

// Words are a few letters long: a loop beats a call to memcmp.
inline bool SameLetters(const char* name, std::string_view letters) {
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (name[i] != letters[i]) return false;
  }
  return true;
}

}  // namespace

const TRtfWordInfo& LookupRtfWord(std::string_view letters, std::uint32_t hash) {
  for (std::size_t slot = RtfWordSlot(hash, kSlots);; slot = (slot + 1) & (kSlots - 1)) {
    const TEntry& entry = kTable.Slots[slot];
    if (entry.Name == nullptr) return kUnknown;
    if (entry.Hash == hash && entry.Length == letters.size() && SameLetters(entry.Name, letters)) return entry.Info;
  }
}
