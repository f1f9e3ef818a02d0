/*
 * Builds the tab-separated line that enters a finished game into the score tables, and converts
 * scores between their played and stored forms. record_line does the whole job: it cleans the name
 * through record_name and converts the score through stored_score, so callers pass both raw.
 */
#include "game/tables/score_record.h"

#include <algorithm>
#include <cstdio>

namespace top10 {

std::string blank_control_chars(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    // Without the cast, bytes above 127 would be negative where char is signed and would be
    // blanked too.
    if (static_cast<unsigned char>(ch) < 32) ch = ' ';
  }
  return out;
}

std::string prefill_name(std::string_view player_name) {
  std::string name = blank_control_chars(player_name);
  // Tested after blanking, so a name of nothing but TABs also becomes the default.
  if (name.find_first_not_of(' ') == std::string::npos) name = kAnonymous;
  if (name.size() > kNameFieldMaxLength) name.resize(kNameFieldMaxLength);
  return name;
}

std::string record_name(std::string_view field_text) {
  std::string name = blank_control_chars(field_text.substr(0, kStoredNameLength));
  // Unlike in prefill_name, a name of blanks alone is kept.
  if (name.empty()) name = kAnonymous;
  return name;
}

std::string date_text(const plat::LocalDate& date) {
  return std::to_string(date.day) + '-' + std::to_string(date.month) + '-' +
         std::to_string(date.years_since_1900);
}

int32_t stored_score(int32_t score, bool sniper) {
  if (!sniper) return score;
  // A score of 42 is stored as 9999958. INT32_MIN would give 2157483648, which the clamp lowers to
  // 2147483647.
  const int64_t value = kSniperBase - static_cast<int64_t>(score);
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The same reflection as stored_score: kSniperBase − kSniperBase + x is x.
int32_t shown_score(int32_t stored, bool sniper) { return stored_score(stored, sniper); }

std::string record_line(std::string_view date, std::string_view field_text, int table_key,
                        int32_t score, bool sniper) {
  char score_text[16];
  std::snprintf(score_text, sizeof score_text, "%8d", static_cast<int>(stored_score(score, sniper)));
  std::string line(date);
  line += '\t';
  line += record_name(field_text);
  line += '\t';
  line += std::to_string(table_key);
  line += '\t';
  line += score_text;
  return line;
}

}  // namespace top10
