/*
 * Finds the best record of one score table, writes it as tab-separated text and encodes that as
 * digits at the end of a link. publish_link runs the whole path and hands back an empty string
 * when the table has no record; opening the link is left to the caller.
 */
#include "app/score_publish.h"

#include <cstdint>
#include <cstdio>

#include "game/tables/score_record.h"
#include "game/tables/scores_table.h"

namespace {

constexpr int kSniper = 2;
constexpr int kModes = 4;
constexpr int kLevels = 4;

// By mode (rows) and level (columns).
constexpr int kCategories[kModes][kLevels] = {
    {14, 1, 2, 3},
    {15, 4, 5, 6},
    {16, 7, 8, 9},
    {13, 10, 11, 12},
};

constexpr size_t kTableSize = sizeof vorlix_score_service::kTable;

}  // namespace

int ScoreCategory(int mode, int level) {
  // Checked before the lookup, which has no bounds of its own. Mode 2 with level 1 gives 7.
  if (mode < 0 || mode >= kModes || level < 0 || level >= kLevels) return 0;
  return kCategories[mode][level];
}

// Every byte is taken as 0..255, whatever the signedness of char: a name
// byte above 127 must not come out as a negative number.
void EncodeRecord(std::string_view record, std::string& out) {
  unsigned sum = 0, masked_sum = 0;
  for (const char c : record) {
    const auto byte = static_cast<uint8_t>(c);
    sum += byte;
    masked_sum += byte ^ vorlix_score_service::kMask;
  }
  std::string buffer;
  buffer += static_cast<char>(sum & 0xFF);
  buffer += static_cast<char>(masked_sum & 0xFF);
  buffer += record;

  // The record is already copied into buffer, so it may even be a view of `out`.
  out.clear();
  out.reserve(3 * buffer.size());
  unsigned chain = vorlix_score_service::kChain;
  for (size_t i = 0; i < buffer.size(); ++i) {
    const auto byte = static_cast<uint8_t>(buffer[i]);
    // The mask keeps the value within 0 to 255, so three digits always hold it; 7 is written as
    // "007".
    const unsigned value = (chain ^ byte ^ vorlix_score_service::kTable[i % kTableSize]) & 0xFF;
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03u", value);
    out += digits;
    // The chain takes the plain byte, not the scrambled one.
    chain = byte;
  }
}

namespace score_publish {

std::string published_record(const TScoresTable& scores, const std::string& key, int mode, int level) {
  const TScoresTable::Records& records = scores.GetRecords();
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    // The records of other kinds, modes and levels share this container.
    if (it->second.m_TableId != key) continue;
    std::string record = std::to_string(top10::shown_score(it->first, mode == kSniper));
    record += '\t';
    record += std::to_string(ScoreCategory(mode, level));
    record += '\t';
    record += std::string_view(it->second.m_Name).substr(0, kPublishedNameBytes);
    record += PublishRecordTail;
    return record;
  }
  return {};
}

std::string publish_link(const TScoresTable& scores, int kind, int mode, int level) {
  const std::string record = published_record(scores, ScoreTableKeyText(kind, mode, level), mode, level);
  // Encoding an empty record would still give six digits for its two check bytes.
  if (record.empty()) return {};
  std::string digits;
  EncodeRecord(record, digits);
  return std::string(PublishLinkBase) + digits;
}

}  // namespace score_publish
