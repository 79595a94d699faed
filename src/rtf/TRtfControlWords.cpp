#include "TRtfControlWords.h"

#include <array>
#include <cstring>

namespace {

struct TEntry {
  const char* Name = nullptr;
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

struct TWordTable {
  std::array<TEntry, kSlots> Slots{};
  TWordTable() {
    for (const TWordSpec& spec : kWords) {
      std::uint32_t hash = kRtfWordHashSeed;
      const std::size_t length = std::strlen(spec.Name);
      for (std::size_t i = 0; i < length; ++i) hash = RtfWordHashStep(hash, static_cast<unsigned char>(spec.Name[i]));
      std::size_t slot = hash & (kSlots - 1);
      while (Slots[slot].Name != nullptr) slot = (slot + 1) & (kSlots - 1);
      Slots[slot] = TEntry{spec.Name, static_cast<std::uint8_t>(length), TRtfWordInfo{spec.Id, spec.Kind, spec.Default}};
    }
  }
};

const TWordTable& Table() {
  static const TWordTable table;
  return table;
}

const TRtfWordInfo kUnknown{};

}  // namespace

const TRtfWordInfo& LookupRtfWord(std::string_view letters, std::uint32_t hash) {
  const TWordTable& table = Table();
  for (std::size_t slot = hash & (kSlots - 1);; slot = (slot + 1) & (kSlots - 1)) {
    const TEntry& entry = table.Slots[slot];
    if (entry.Name == nullptr) return kUnknown;
    if (entry.Length == letters.size() && std::memcmp(entry.Name, letters.data(), letters.size()) == 0) return entry.Info;
  }
}
