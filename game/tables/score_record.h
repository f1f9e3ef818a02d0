#pragma once

// The Top-10 record that the game-over dialog makes: the player's name from
// the "PlayerName" setting and the name field, the date, the table key and
// the stored score, as one line for TScoresTable::AddFromText.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "plat/clock.h"

namespace top10 {

// The name field takes at most this many characters; the record keeps the
// first kStoredNameLength of them.
constexpr size_t kNameFieldMaxLength = 50;
constexpr size_t kStoredNameLength = 25;
constexpr std::string_view kAnonymous = "Anonymous";
// Sniper stores this minus the score, so that fewer launches rank higher.
constexpr int64_t kSniperBase = 10000000;

// Bytes below 32 become blanks. A TAB or line feed in a name would split
// or forge a line of the stored table; typed characters never hold them,
// but the "PlayerName" setting can.
std::string blank_control_chars(std::string_view text);

// The name field's first text from the "PlayerName" setting: control bytes
// blanked, "Anonymous" when nothing but blanks is left, cut to the field's
// maximum.
std::string prefill_name(std::string_view player_name);

// The name a record stores from the field's text: control bytes blanked,
// cut to kStoredNameLength, "Anonymous" when empty.
std::string record_name(std::string_view field_text);

// "%d-%d-%d": day of the month, month 1 to 12, years since 1900.
std::string date_text(const plat::LocalDate& date);

// The score as the table stores it: in Sniper kSniperBase − score, kept
// within the int range.
int32_t stored_score(int32_t score, bool sniper);

// The score a stored record stands for, as the Top-10 rows show it and the
// score service gets it: in Sniper kSniperBase − stored, worked out in 64
// bits and kept within the int range (a save file may hold any stored
// value, INT32_MIN included).
int32_t shown_score(int32_t stored, bool sniper);

// date TAB record_name(field_text) TAB "%d" table key TAB "%8d" stored score.
std::string record_line(std::string_view date, std::string_view field_text, int table_key,
                        int32_t score, bool sniper);

}  // namespace top10
