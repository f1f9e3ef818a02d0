#pragma once

// Publishing the best score of a Top-10 table: the program sends nothing
// itself. The best record of the table is written as a short tab-separated
// text, turned into decimal digits by the program's own encoding and
// appended to the query of a link to the score service, which the desktop
// opens in the browser (ShellOpen, which takes only the program's own
// links). The service on the other side is outside the program.
//
// The link and the record's tail are constants: nothing builds or frees
// them at start or exit.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "generated/vorlix_score_service.h"

class TScoresTable;

namespace score_publish {

// A text of N - 1 characters known when the program is compiled.
template <size_t N>
struct FixedText {
  std::array<char, N> chars{};
  constexpr std::string_view view() const { return {chars.data(), N - 1}; }
};

template <size_t A, size_t B, size_t C>
constexpr FixedText<A + B + C - 2> join(const char (&a)[A], const char (&b)[B], const char (&c)[C]) {
  FixedText<A + B + C - 2> out;
  size_t n = 0;
  for (size_t i = 0; i + 1 < A; ++i) out.chars[n++] = a[i];
  for (size_t i = 0; i + 1 < B; ++i) out.chars[n++] = b[i];
  for (size_t i = 0; i + 1 < C; ++i) out.chars[n++] = c[i];
  return out;
}

inline constexpr auto kLinkBase = join("https://", vorlix_score_service::kHost, "/cgi-bin/gameres.pl?g=vxg&e=");

// The most of a record's name that is published: the longest name the game
// stores. A name from a save file may be of any length; cut here, the
// digits of a record stay short.
constexpr size_t kPublishedNameBytes = 25;

// The published record of the best record of `key` in the table (walked
// from the highest stored score down): score TAB category TAB name, then
// PublishRecordTail. The score is the stored one, or in Sniper the value
// the rows show (10000000 - stored, kept within the int range). Empty when
// the table holds no record of the key.
std::string published_record(const TScoresTable& scores, const std::string& key, int mode, int level);

// PublishLinkBase followed by the digits of the table's published record;
// empty when there is no record to publish.
std::string publish_link(const TScoresTable& scores, int kind, int mode, int level);

}  // namespace score_publish

// The link the encoded record is appended to ("e=" ends it).
inline constexpr std::string_view PublishLinkBase = score_publish::kLinkBase.view();
// The game code and the edition that end every published record.
inline constexpr std::string_view PublishRecordTail = "\tvxg\texe";

// The category of a published score, 1 to 16, by the game's mode and
// level; the kind does not count. 0 for a mode or level outside 0 to 3.
int ScoreCategory(int mode, int level);

// Replaces `out` with the digits of the record: two check bytes (the sum of
// the bytes, and of the bytes masked, each modulo 256) and then the
// record's bytes, each chained to the byte before it and scrambled, written
// as three decimal digits. 3 x (length + 2) digits and nothing else, so the
// result needs no escaping in the query.
void EncodeRecord(std::string_view record, std::string& out);
