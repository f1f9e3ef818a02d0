#pragma once

// Names compared without regard to case, ASCII only: the game's own names
// (files, drivers) are ASCII, and folding the bytes of UTF-8 names by a
// locale could merge names that differ.

#include <algorithm>
#include <string_view>

namespace plat::detail {

constexpr char fold_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool equal_folded(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold_upper(x) == fold_upper(y); });
}

}  // namespace plat::detail
