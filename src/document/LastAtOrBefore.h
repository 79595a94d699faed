#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <ranges>

// The tables of the document and of the view keep their entries in ascending
// order of where each starts (a member such as &TBlock::Start); an entry holds
// the positions from its start up to the next one's. This is the one lookup of
// the entry that holds a position.

// The last entry whose start is at most pos, or the end when pos is before them all.
template <std::ranges::random_access_range TRange, typename TPos, typename TStart>
auto LastAtOrBefore(TRange&& entries, const TPos& pos, TStart start) {
  const auto it = std::ranges::upper_bound(entries, pos, std::ranges::less{}, start);
  return it == std::ranges::begin(entries) ? std::ranges::end(entries) : std::ranges::prev(it);
}

// The index of that entry; 0 when pos is before them all, so a table that begins
// at position 0 always answers.
template <std::ranges::random_access_range TRange, typename TPos, typename TStart>
std::size_t IndexAtOrBefore(TRange&& entries, const TPos& pos, TStart start) {
  const auto it = std::ranges::upper_bound(entries, pos, std::ranges::less{}, start);
  return it == std::ranges::begin(entries) ? 0 : static_cast<std::size_t>(it - std::ranges::begin(entries) - 1);
}
