// Publishing without a screen: the encoding against digits worked out by
// hand, the categories, the published record and the link.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/score_publish.h"
#include "engine/window/error_box.h"
#include "game/tables/scores_table.h"

namespace {

std::string encode(std::string_view record) {
  std::string out = "left over";
  EncodeRecord(record, out);
  return out;
}

// Worked out by hand with mask 0xA5, chain 0x5C and the table
// 59,145,14,199,82,244,41,134,109,26 (the settings' defaults).
TEST(EncodeRecord, HandComputedVectors) {
  const struct {
    std::string record;
    std::string digits;
  } cases[] = {
      // Strategy, Novice, any kind: c1 = 1233 mod 256 = 209, c2 = 221;
      // 92^209^59 = 182, 209^221^145 = 157, ...
      {"1250\t1\tAnn\tvxg\texe", "182157226196085241016190085082020145105184092235071234112007"},
      // Nothing but the two check bytes, both 0.
      {"", "103145"},
      // A byte above 127 is 233, not -23.
      {"\xE9", "142052171"},
      {"7\t16\tZo\xE9\tvxg\texe", "108215116249106243022213088156219238000216060152052155"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    EXPECT_EQ(encode(c.record), c.digits);
  }
}

TEST(EncodeRecord, ThreeDigitsPerByteAndNothingElse) {
  std::string record;
  for (int n = 0; n < 300; ++n) {
    const std::string digits = encode(record);
    ASSERT_EQ(digits.size(), 3 * (record.size() + 2)) << n;
    ASSERT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << n;
    ASSERT_EQ(encode(record), digits) << "the same record, the same digits";
    record += static_cast<char>(n * 37);
  }
}

TEST(ScoreCategory, EveryCellOfModeAndLevel) {
  const int expected[4][4] = {{14, 1, 2, 3}, {15, 4, 5, 6}, {16, 7, 8, 9}, {13, 10, 11, 12}};
  for (int mode = 0; mode < 4; ++mode)
    for (int level = 0; level < 4; ++level) EXPECT_EQ(ScoreCategory(mode, level), expected[mode][level]);
  for (const auto& [mode, level] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 4}, {INT_MIN, INT_MAX}})
    EXPECT_EQ(ScoreCategory(mode, level), 0) << mode << " " << level;
}

TEST(PublishLink, BaseAndTailAreTheServicesOwn) {
  EXPECT_EQ(PublishLinkBase, "https://" + std::string(vorlix_score_service::kHost) + "/cgi-bin/gameres.pl?g=vxg&e=");
  EXPECT_EQ(PublishRecordTail, "\tvxg\texe");
  EXPECT_TRUE(web_link::is_own_link(std::string(PublishLinkBase) + "182157"));
}

TScoresTable table_of(const std::string& text) {
  TScoresTable table;
  table.ParseText(text);
  return table;
}

// The best record of the current key, whatever else the table holds; the
// kind counts only for the key.
TEST(PublishedRecord, TheBestRecordOfTheKey) {
  const TScoresTable table = table_of(
      "1-1-126\tAnn\t2001\t1250\n"
      "1-1-126\tCy\t2001\t900\n"
      "1-1-126\tDi\t1\t5000\n"
      "00-00-00\tNOBODY\t2001\t0\n");
  EXPECT_EQ(score_publish::published_record(table, "2001", 0, 1), "1250\t1\tAnn\tvxg\texe");
  EXPECT_EQ(score_publish::publish_link(table, 2, 0, 1),
            std::string(PublishLinkBase) + "182157226196085241016190085082020145105184092235071234112007");
  // Every kind gives the same category.
  for (int kind = 0; kind < 4; ++kind) {
    const TScoresTable one = table_of("1-1-126\tAnn\t" + std::to_string(kind * 1000 + 1) + "\t1250\n");
    EXPECT_EQ(score_publish::publish_link(one, kind, 0, 1), score_publish::publish_link(table, 2, 0, 1)) << kind;
  }
}

TEST(PublishedRecord, SniperSendsTheScoreTheRowsShow) {
  // 10000000 - 1000 stored: 1000 launches. The best Sniper record is the
  // one with the highest stored value.
  const TScoresTable table = table_of("1-1-126\tBo\t203\t9999000\n1-1-126\tEd\t203\t9990000\n");
  EXPECT_EQ(score_publish::published_record(table, "203", 2, 3), "1000\t9\tBo\tvxg\texe");
  EXPECT_EQ(score_publish::publish_link(table, 0, 2, 3),
            std::string(PublishLinkBase) + "001232032198082244016182093081022247113201077154069155112");
}

// A stored value the game never writes (the reader saturates a huge one) is
// no reason for an overflow: the Sniper value is worked out in 64 bits and
// kept within the int range.
TEST(PublishedRecord, SniperValuesOfAnyStoredScoreStayInRange) {
  EXPECT_EQ(score_publish::published_record(table_of("1-1-126\tX\t200\t-2147483648\n"), "200", 2, 0),
            "2147483647\t16\tX\tvxg\texe");
  EXPECT_EQ(score_publish::published_record(table_of("1-1-126\tX\t200\t2147483647\n"), "200", 2, 0),
            "-2137483647\t16\tX\tvxg\texe");
  EXPECT_EQ(score_publish::published_record(table_of("1-1-126\tX\t0\t-5\n"), "0", 0, 0), "-5\t14\tX\tvxg\texe");
}

// The name reaches the link only as digits, and only its first 25 bytes:
// a name from a save file may be long and hold anything.
TEST(PublishedRecord, NamesAreCutAndReachTheLinkOnlyAsDigits) {
  const std::string name = "a b&c\"d;$(id)`x`%20\xC3\xA9\x7F" + std::string(200, 'z');
  const TScoresTable table = table_of("1-1-126\t" + name + "\t0\t777\n");
  const std::string record = score_publish::published_record(table, "0", 0, 0);
  EXPECT_EQ(record, "777\t14\t" + name.substr(0, 25) + "\tvxg\texe");
  const std::string link = score_publish::publish_link(table, 0, 0, 0);
  ASSERT_EQ(link.rfind(PublishLinkBase, 0), 0u);
  const std::string digits = link.substr(PublishLinkBase.size());
  EXPECT_EQ(digits.size(), 3 * (record.size() + 2));
  EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_TRUE(web_link::is_own_link(link));
}

TEST(PublishedRecord, NoRecordOfTheKeyNoLink) {
  const TScoresTable table = table_of("1-1-126\tAnn\t1\t1250\n");
  EXPECT_EQ(score_publish::published_record(table, "0", 0, 0), "");
  EXPECT_EQ(score_publish::publish_link(table, 0, 0, 0), "");
  EXPECT_EQ(score_publish::publish_link(TScoresTable(), 3, 3, 3), "");
}

}  // namespace
