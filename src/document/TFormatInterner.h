#pragma once

#include <cstdint>
#include <vector>

// Interns formats into a document's format table: equal formats share one
// index. The hash index lives here, with the builder, not in the finished
// document: a table is only searched while it is being built.
//
// The index is an open-addressing table kept at most half full; it is rebuilt
// from the table when it is not, which also picks up entries placed there
// without interning (the default at index 0).
template <typename TFormat>
class TFormatInterner {
public:
  // The index of value in table, appended when new; 0, the default, once the
  // table holds maxEntries.
  std::uint32_t Intern(std::vector<TFormat>& table, const TFormat& value, std::size_t maxEntries);

private:
  std::vector<std::uint32_t> FSlots;  // table indexes, kEmpty where none
};
