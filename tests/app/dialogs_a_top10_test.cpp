// The Top-10 screen: the rows of the current table, the fillers, "Play",
// "Clear" with its question, "Publish", and Sniper's reflected scores.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/confirm_wnds.h"
#include "app/score_publish.h"
#include "app/top10_wnd.h"
#include "game/tables/scores_table.h"
#include "tests/app/dialogs_a_test_util.h"

namespace {

using namespace dialogs_a_test;

// Each test fills the game's score table as text, opens the Top-10 screen over the plain one, and
// reads the texts it built. Records belong to a table key of kind * 1000 + mode * 100 + level,
// written without leading zeros: kind 2, mode 1, level 2 is "2102", and kind 0, mode 2, level 0 is
// "200".
class Top10Test : public DialogsTest {
 protected:
  void SetUp() override {
    // The base must run first, because the dialogs are made on its window and draw with the fonts
    // it loads.
    DialogsTest::SetUp();
    top10 = make<ATop10Wnd>(Top10Wnd);
    // Made here although few tests use it: "Clear" opens this dialog through its global pointer.
    // The base's TearDown deletes both dialogs through those pointers, so the members below own
    // nothing.
    clear = make<AClearTop10Wnd>(ClearTop10Wnd);
  }

  // Sets the game's key and the main screen's copy of the mode together, so that the two agree.
  // Call it before open(), since the rows are built when the screen is activated.
  void table(int kind, int mode, int level, const std::string& text) {
    game->m_Kind = kind;
    game->m_Mode = mode;
    game->m_Level = level;
    MainScreen->m_GameMode = mode;
    game->m_Scores.ParseText(text);
  }

  void open() {
    top10->Activate(&CurrentScreen);
    tick();
  }

  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (size_t r = 0; r < ATop10Wnd::kRows; ++r) {
      const AClipString* name = top10->m_NameTexts[r];
      const AClipString* score = top10->m_ScoreTexts[r];
      // A row without its texts becomes a visible marker instead of a null dereference, so a
      // comparison fails with a readable list.
      out.push_back(name && score ? name->m_Text + "|" + score->m_Text : "<missing>");
    }
    return out;
  }

  // Counts over the whole score table, not just the ten rows on show, so it also finds fillers and
  // records of other keys.
  int records_of(const std::string& key, const std::string& name) const {
    int n = 0;
    for (const auto& [score, rec] : game->m_Scores.GetRecords()) n += rec.m_TableId == key && rec.m_Name == name;
    return n;
  }

  ATop10Wnd* top10 = nullptr;
  AFramedWnd* clear = nullptr;
};

TEST_F(Top10Test, AFreshTableShowsTenFillersAndPlayAlone) {
  // Kind 1, mode 0 and level 3 give 1 * 1000 + 0 * 100 + 3, the "1003" looked up below.
  table(1, 0, 3, "");
  open();
  EXPECT_EQ(records_of("1003", "NOBODY"), 10);
  // Scores are padded on the left to eight characters, hence seven blanks before the 0.
  EXPECT_EQ(rows(), std::vector<std::string>(10, "NOBODY|       0"));
  for (int r = 0; r < 10; ++r) {
    const AClipString& name = *top10->m_NameTexts[static_cast<size_t>(r)];
    const AClipString& score = *top10->m_ScoreTexts[static_cast<size_t>(r)];
    // Rows are 37 apart, so the last one starts at 135 + 37 * 9 = 468, above the buttons at 545.
    EXPECT_EQ((std::vector<int>{name.m_X, name.m_Y, score.m_X, score.m_Y}),
              (std::vector<int>{40, 135 + 37 * r, 575, 135 + 37 * r}));
    EXPECT_FALSE(name.m_Clickable || name.m_HoverWobble || score.m_Clickable || score.m_HoverWobble);
    EXPECT_EQ(name.m_Font, CaptionFontClip);
  }
  EXPECT_EQ(top10->m_ClearString, nullptr);
  EXPECT_EQ(top10->m_PublishString, nullptr);
  ASSERT_NE(top10->m_PlayString, nullptr);
  // Play doubles as the OK string, which is why Enter does the same as a click on it.
  EXPECT_EQ(top10->m_OkString, top10->m_PlayString);
  EXPECT_EQ((std::vector<int>{top10->m_PlayString->m_X, top10->m_PlayString->m_Y}), (std::vector<int>{290, 545}));
  EXPECT_EQ(top10->m_TitleString->m_Text, "Top 10");
  EXPECT_EQ((std::vector<int>{top10->m_TitleString->m_X, top10->m_TitleString->m_Y}), (std::vector<int>{260, 17}));
}

TEST_F(Top10Test, SniperAddsNoFillersAndShowsDashes) {
  table(0, 2, 0, "");
  open();
  EXPECT_TRUE(game->m_Scores.GetRecords().empty());
  EXPECT_EQ(rows(), std::vector<std::string>(10, "NOBODY|       -"));
  // The dash sits at 560, 15 to the left of where a filler's 0 stands in the other modes.
  EXPECT_EQ(top10->m_ScoreTexts[0]->m_X, 560);
  EXPECT_EQ(top10->m_PlayString->m_X, 290);
}

TEST_F(Top10Test, ARealRecordTopsTheTableAndBringsClearAndPublish) {
  // Bo's 9999 is the higher score but lies under 2101, so only Ann's record under 2102 may show.
  table(2, 1, 2, "1-1-126\tAnn\t2102\t4321\n1-1-126\tBo\t2101\t9999\n");
  open();
  const std::vector<std::string> shown = rows();
  EXPECT_EQ(shown[0], "Ann|    4321");
  EXPECT_EQ(shown[1], "NOBODY|       0");
  ASSERT_NE(top10->m_ClearString, nullptr);
  ASSERT_NE(top10->m_PublishString, nullptr);
  EXPECT_EQ((std::vector<int>{top10->m_ClearString->m_X, top10->m_ClearString->m_Y}), (std::vector<int>{570, 545}));
  EXPECT_EQ((std::vector<int>{top10->m_PublishString->m_X, top10->m_PublishString->m_Y}), (std::vector<int>{10, 545}));
  // Play moves from 290 to 350 when it shares its line with the two other strings.
  EXPECT_EQ(top10->m_PlayString->m_X, 350);
  EXPECT_TRUE(top10->m_ClearString->m_Clickable && top10->m_PublishString->m_Clickable);
}

TEST_F(Top10Test, SniperRowsShowTheScoreAgainBestFirst) {
  // Sniper stores 10000000 minus the score, so the highest stored value is the best: 9999000 shows
  // as 1000 and comes before 9990000, which shows as 10000.
  table(0, 2, 1, "1-1-126\tFar\t201\t9990000\n1-1-126\tNear\t201\t9999000\n");
  open();
  const std::vector<std::string> shown = rows();
  EXPECT_EQ(shown[0], "Near|    1000");
  EXPECT_EQ(shown[1], "Far|   10000");
  EXPECT_EQ(shown[2], "NOBODY|       -");
  EXPECT_NE(top10->m_PublishString, nullptr);
}

// A stored value the game never writes, saturated by the reader: the row,
// the empty test and the published score work in 64 bits and stay in range.
TEST_F(Top10Test, SniperArithmeticOnAnyStoredScoreStaysInRange) {
  table(0, 2, 0, "1-1-126\tX\t200\t-2147483648\n");
  open();
  // 10000000 + 2147483648 is 2157483648, above the int range, so it is held at 2147483647. Its ten
  // digits also show that the padding to eight cuts nothing.
  EXPECT_EQ(rows()[0], "X|2147483647");
  EXPECT_FALSE(top10->IsTableEmpty());
  EXPECT_EQ(score_publish::published_record(game->m_Scores, "200", 2, 0), "2147483647\t16\tX\tvxg\texe");
}

TEST_F(Top10Test, EveryOpeningAddsTenFillersTheFileKeepsTen) {
  table(0, 0, 0, "1-1-126\tAnn\t0\t50\n");
  open();
  key(plat::vk::Return);
  ASSERT_TRUE(tick_until_back());
  open();
  // Fillers of the first opening stay in memory and the second adds ten more. Ann still leads
  // because rows go by score.
  EXPECT_EQ(records_of("0", "NOBODY"), 20);
  EXPECT_EQ(rows()[0], "Ann|      50");
  EXPECT_EQ(rows()[9], "NOBODY|       0");
  std::string text;
  // Writing the table out and reading it back shows that the limit of ten is applied by the
  // writer, as memory holds 20.
  game->m_Scores.ToText(text);
  TScoresTable saved;
  saved.ParseText(text);
  int fillers = 0;
  for (const auto& [score, rec] : saved.GetRecords()) fillers += rec.m_Name == "NOBODY";
  EXPECT_EQ(fillers, 10);
}

TEST_F(Top10Test, ClearAsksAndEmptiesTheTableOnYesOnly) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    // Both rounds share one game, so the records and fillers of the "no" round have to go before
    // the "yes" round counts its own.
    game->m_Scores.Clear();
    bottom->closed.clear();
    table(3, 3, 3, "1-1-126\tAnn\t3303\t700\n1-1-126\tBo\t3303\t600\n1-1-126\tCy\t3302\t800\n");
    open();
    ASSERT_NE(top10->m_ClearString, nullptr);
    click(*top10->m_ClearString);
    // The question opens only after the press has faded and this screen has made way, so the test
    // ticks until it is current.
    ASSERT_TRUE(tick_until_current(clear));
    EXPECT_EQ(top10->m_State, FramedState::Left);
    key(yes ? plat::vk::Return : plat::vk::Escape);
    ASSERT_TRUE(tick_until_current(top10));
    EXPECT_EQ(top10->m_State, FramedState::Open) << "rebuilt";
    if (yes) {
      EXPECT_EQ(records_of("3303", "Ann") + records_of("3303", "Bo"), 0);
      // The ten fillers of the first opening went with the clearing, or there would be at least
      // 20. The rebuild adds ten, and one more remains from the clearing.
      EXPECT_EQ(records_of("3303", "NOBODY"), 11);
      for (const auto& [score, rec] : game->m_Scores.GetRecords()) {
        if (rec.m_TableId == "3303") {
          EXPECT_EQ(rec.m_Date, "USD");
        }
      }
      EXPECT_EQ(rows(), std::vector<std::string>(10, "NOBODY|       0"));
      EXPECT_EQ(top10->m_ClearString, nullptr);
      EXPECT_EQ(top10->m_PublishString, nullptr);
      EXPECT_EQ(top10->m_PlayString->m_X, 290);
    } else {
      EXPECT_EQ(rows()[0], "Ann|     700");
      EXPECT_EQ(rows()[1], "Bo|     600");
      EXPECT_NE(top10->m_ClearString, nullptr);
    }
    EXPECT_EQ(records_of("3302", "Cy"), 1) << "other tables stay";
    EXPECT_EQ(game->saves, 0) << "saved with the game, not here";
    key(plat::vk::Return);
    ASSERT_TRUE(tick_until_back());
    // Index 0 is this round's result because the list was emptied at its start; the question
    // closed over the Top-10 screen, not over the plain one.
    EXPECT_EQ(closed()[0].result, DialogResult::Ok);
  }
}

TEST_F(Top10Test, ClearingASniperTableLeavesItEmpty) {
  table(0, 2, 0, "1-1-126\tAnn\t200\t9999000\n");
  open();
  // Called directly, past the question. Unlike the other modes, Sniper gets no filler in place of
  // what was removed.
  top10->ClearTable();
  EXPECT_TRUE(game->m_Scores.GetRecords().empty());
}

TEST_F(Top10Test, PublishOpensTheLinkOfTheBestRecordAndCloses) {
  // The better record comes second in the text, so taking the first one read would give a
  // different link.
  table(2, 0, 1, "1-1-126\tCy\t2001\t900\n1-1-126\tAnn\t2001\t1250\n");
  open();
  hl::records().opened_urls.clear();
  click(*top10->m_PublishString);
  EXPECT_TRUE(hl::records().opened_urls.empty()) << "not before the press has faded";
  ASSERT_TRUE(tick_until_back());
  ASSERT_EQ(hl::records().opened_urls.size(), 1u);
  EXPECT_EQ(hl::records().opened_urls[0],
            std::string(PublishLinkBase) + "182157226196085241016190085082020145105184092235071234112007");
  EXPECT_EQ(closed()[0].result, DialogResult::Ok);
}

TEST_F(Top10Test, PublishWithoutARecordOpensNothingAndStillCloses) {
  table(0, 2, 0, "");
  open();
  hl::records().opened_urls.clear();
  // Called directly because a table without records has no Publish string to click. The link is
  // then empty, and an empty link must not be opened.
  top10->Publish();
  ASSERT_TRUE(tick_until_back());
  EXPECT_TRUE(hl::records().opened_urls.empty());
  EXPECT_EQ(closed()[0].result, DialogResult::Ok);
}

TEST_F(Top10Test, PlayEnterAndEscape) {
  table(0, 0, 0, "");
  for (const int how : {0, 1, 2}) {
    bottom->closed.clear();
    open();
    if (how == 0) click(*top10->m_PlayString);
    if (how == 1) key(plat::vk::Return);
    if (how == 2) key(plat::vk::Escape);
    ASSERT_TRUE(tick_until_back()) << how;
    EXPECT_EQ(closed()[0].result, how == 2 ? DialogResult::Cancel : DialogResult::Ok) << how;
  }
}

TEST_F(Top10Test, TheSubtitleNamesKindModeAndLevelCentred) {
  EXPECT_EQ(top10_screen::subtitle(3, 3, 0), "advanced mix  shootout  easyride");
  EXPECT_EQ(top10_screen::subtitle(0, 1, 1), "Unicolor  arcade  Novice");
  EXPECT_EQ(top10_screen::subtitle(2, 2, 2), "smart mix  Sniper  expert");
  EXPECT_EQ(top10_screen::subtitle(1, 0, 3), "quadcolor  strategy  master");
  // Kind 7 and mode -1 have no name, so only the level is named, after two blanks.
  EXPECT_EQ(top10_screen::subtitle(7, -1, 1), "  Novice");
  table(2, 2, 2, "");
  open();
  const AClipString* subtitle = top10->m_Strings.back();
  EXPECT_EQ(subtitle->m_Text, "smart mix  Sniper  expert");
  // The text is centred in the dialog's width of 780 and shifted right by half the font's width: a
  // text 500 wide starts at 140 plus that half, cut to a whole number.
  EXPECT_EQ(subtitle->m_X, static_cast<int>(CaptionFontClip->m_Width * 0.5 + (780 - subtitle->m_Width) * 0.5));
  EXPECT_EQ(subtitle->m_Y, 90);
  EXPECT_EQ(subtitle->m_Z, 1);
  EXPECT_FALSE(subtitle->m_Flying);
}

}  // namespace
