/*
 * Checks the Top-10 records as they go from a finished game into the stored text and back.
 * record_line makes a TAB-separated line of date, name, table id and score, AddFromText puts it
 * into a TScoresTable, ToText writes the table and ParseText reads it again. The table is sorted
 * by score alone, so Sniper results are stored as 10000000 minus the launches to rank fewer
 * launches higher.
 */
#include "game/tables/scores_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/tables/score_record.h"

namespace {

// "score:date|name|id" per record from the highest score down, ";" between.
std::string dump(const TScoresTable& table) {
  std::string out;
  const auto& records = table.GetRecords();
  // The records run from the lowest score up, and equal scores stand in the order they were added.
  // Walking backwards therefore shows the later of two equal scores first.
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    if (!out.empty()) out += ';';
    out += std::to_string(it->first) + ':' + it->second.m_Date + '|' + it->second.m_Name + '|' +
           it->second.m_TableId;
  }
  return out;
}

std::string line(const std::string& date, const std::string& name, const std::string& id, int score) {
  return date + '\t' + name + '\t' + id + '\t' + std::to_string(score) + '\n';
}

struct TextCase {
  const char* label;
  std::string text;
  std::string expected;
};

// A line with the wrong number of TABs is dropped, but the text after its last TAB is not cleared
// and runs into the next date. Thus "Tail" and "12-3-103" become "Tail12-3-103". An empty line has
// no such text, so it leaves the next record unchanged.
TEST(ScoresTable, ParseTextTakesLinesWithExactlyThreeTabs) {
  const std::vector<TextCase> cases = {
      {"empty", "", ""},
      {"one line without a final line feed", "12-3-103\tAnn\t1000\t500", "500:12-3-103|Ann|1000"},
      {"last line's last character still belongs to the score", "d\tn\t1\t7", "7:d|n|1"},
      {"CR LF line ends", "1-1-100\tAnn\t1000\t500\r\n2-2-101\tBob\t1000\t700\r\n",
       "700:2-2-101|Bob|1000;500:1-1-100|Ann|1000"},
      {"two TABs: dropped, its tail leads the next date", "x\tBad\tTail\n12-3-103\tAnn\t1000\t500\n",
       "500:Tail12-3-103|Ann|1000"},
      {"four TABs: dropped, its tail leads the next date", "a\tb\tc\td\te\n1-1-1\tAnn\t0\t5\n",
       "5:e1-1-1|Ann|0"},
      {"empty lines", "\n\n1-1-1\tAnn\t0\t5\n\n", "5:1-1-1|Ann|0"},
      {"negative score", "1-1-1\tAnn\t0\t-5\n", "-5:1-1-1|Ann|0"},
      {"padded score", "1-1-1\tAnn\t0\t     500\n", "500:1-1-1|Ann|0"},
      {"score beyond the int range saturates", "1-1-1\tAnn\t0\t99999999999\n",
       std::to_string(INT32_MAX) + ":1-1-1|Ann|0"},
      {"score with trailing characters", "1-1-1\tAnn\t0\t500abc\n", "500:1-1-1|Ann|0"},
      {"empty fields", "\t\t\t3\n", "3:||"},
  };
  for (const auto& c : cases) {
    TScoresTable table;
    table.ParseText(c.text);
    EXPECT_EQ(dump(table), c.expected) << c.label;
  }
}

// The first three TABs close the date, the name and the id, and whatever follows the last TAB is
// the score. So "d\tn\t300" has an empty id, and of "x\t42" only the 42 counts. ParseText would
// drop both lines.
TEST(ScoresTable, AddFromTextSplitsOneLineWhateverItsTabs) {
  const std::vector<TextCase> cases = {
      {"whole record", "1-1-100\tAnn\t1000\t     500", "500:1-1-100|Ann|1000"},
      {"carriage return and line feed stay in the field", "1-1-100\tAn\r\nn\t1000\t5",
       "5:1-1-100|An\r\nn|1000"},
      {"score only", "500", "500:||"},
      {"two TABs: the third field is the score", "d\tn\t300", "300:d|n|"},
      {"later TABs save nothing", "d\tn\t1\tx\t42", "42:d|n|1"},
      {"no digits", "d\tn\t1\tabc", "0:d|n|1"},
  };
  for (const auto& c : cases) {
    TScoresTable table;
    table.AddFromText(c.text);
    EXPECT_EQ(dump(table), c.expected) << c.label;
  }
}

TEST(ScoresTable, ToTextWritesFromTheHighestScoreDown) {
  TScoresTable table;
  table.AddFromText("1-1-100\tAnn\t1000\t500");
  table.AddFromText("2-1-100\tBob\t2102\t900");
  table.AddFromText("3-1-100\tCy\t0\t-4");
  // ToText appends to the string it is given and must keep what is already there.
  std::string text = "kept:";
  table.ToText(text);
  EXPECT_EQ(text, "kept:2-1-100\tBob\t2102\t900\n1-1-100\tAnn\t1000\t500\n3-1-100\tCy\t0\t-4\n");

  TScoresTable reread;
  // Skips the five characters of "kept:", which would otherwise become part of the first date.
  reread.ParseText(text.substr(5));
  EXPECT_EQ(dump(reread), dump(table));
}

// ToText writes Second before First, so ParseText adds Second first, and the later one, First, now
// leads. Another save and load would turn the order back.
TEST(ScoresTable, EqualScoresSwapPlacesOnEverySaveAndLoad) {
  TScoresTable table;
  table.AddFromText("d\tFirst\t0\t100");
  table.AddFromText("d\tSecond\t0\t100");
  EXPECT_EQ(dump(table), "100:d|Second|0;100:d|First|0");

  std::string text;
  table.ToText(text);
  TScoresTable reread;
  reread.ParseText(text);
  EXPECT_EQ(dump(reread), "100:d|First|0;100:d|Second|0");
}

TEST(ScoresTable, ToTextKeepsTenLinesPerPlayerAndTable) {
  TScoresTable table;
  // Of Ann's scores 1 to 12 in table 1000, the ten highest are written, 12 down to 3. The limit
  // counts name and table id together, so the two records that follow have counters of their own.
  for (int score = 1; score <= 12; ++score) table.AddFromText("d\tAnn\t1000\t" + std::to_string(score));
  table.AddFromText("d\tAnn\t1100\t0");  // the same player in another table
  table.AddFromText("d\tBob\t1000\t0");  // another player in the same table

  for (int pass = 0; pass < 2; ++pass) {  // the counters start again on every call
    std::string text;
    table.ToText(text);
    std::string expected;
    for (int score = 12; score >= 3; --score) expected += line("d", "Ann", "1000", score);
    // Both scores are 0, and Bob was added last, so his line comes first.
    expected += line("d", "Bob", "1000", 0) + line("d", "Ann", "1100", 0);
    EXPECT_EQ(text, expected) << "pass " << pass;
  }
  EXPECT_EQ(table.GetRecords().size(), 14u);  // the text leaves the table itself alone
}

// "Bo" in table 1100 and "Bo1" in table 100 once shared one counter, so
// Bo's ten records pushed Bo1's out of the stored text.
TEST(ScoresTable, NameAndTableIdDoNotRunTogetherInTheCounterKey) {
  TScoresTable table;
  // These ten higher scores are written first and use up Bo's ten lines before the score 5 is
  // reached. Joined without a separator, both names and ids would read "Bo1100".
  for (int score = 100; score < 110; ++score) table.AddFromText("d\tBo\t1100\t" + std::to_string(score));
  table.AddFromText("d\tBo1\t100\t5");
  std::string text;
  table.ToText(text);
  EXPECT_NE(text.find(line("d", "Bo1", "100", 5)), std::string::npos) << text;
}

TEST(ScoresTable, EraseTableRemovesExactlyOneTableId) {
  TScoresTable table;
  // The ids 210 and 21020 share their beginning with 2102, so a comparison by prefix would remove
  // too much or too little.
  table.ParseText(line("d", "A", "2102", 5) + line("d", "B", "210", 6) + line("d", "C", "2102", 7) +
                  line("d", "D", "21020", 8) + line("d", "E", "0", 9));
  table.EraseTable("2102");
  EXPECT_EQ(dump(table), "9:d|E|0;8:d|D|21020;6:d|B|210");
}

TEST(ScoresTable, ClearEmptiesTheTable) {
  TScoresTable table;
  table.AddFromText("d\tAnn\t0\t5");
  table.Clear();
  std::string text;
  table.ToText(text);
  EXPECT_EQ(text, "");
  EXPECT_TRUE(table.GetRecords().empty());
}

// The key is kind * 1000 + mode * 100 + level, so SmartMix 2, Arcade 1 and Expert 2 give 2102.
// Kind 0 leaves no leading digit: mode 2 at level 0 is 200.
TEST(ScoresTable, TableKeyIsKindModeLevel) {
  EXPECT_EQ(ScoreTableKey(2, 1, 2), 2102);  // SmartMix, Arcade, Expert
  EXPECT_EQ(ScoreTableKey(0, 0, 0), 0);
  EXPECT_EQ(ScoreTableKeyText(3, 3, 3), "3303");
  EXPECT_EQ(ScoreTableKeyText(1, 0, 3), "1003");
}

// The score is padded with blanks to eight characters. With the last argument true, 40 launches
// are stored as 10000000 - 40 = 9999960.
TEST(ScoreRecord, RecordLineForTheGameOverDialog) {
  const std::string date = top10::date_text(plat::LocalDate{17, 12, 126});
  EXPECT_EQ(date, "17-12-126");
  EXPECT_EQ(top10::record_line(date, "Ann", 2102, 500, false), "17-12-126\tAnn\t2102\t     500");
  EXPECT_EQ(top10::record_line(date, "Ann", 200, 40, true), "17-12-126\tAnn\t200\t 9999960");
  EXPECT_EQ(top10::record_line(date, "", 0, 12345678, false), "17-12-126\tAnonymous\t0\t12345678");
}

TEST(ScoreRecord, SniperRanksFewerLaunchesHigher) {
  TScoresTable table;
  table.AddFromText(top10::record_line("d", "Fifty", 200, 50, true));
  table.AddFromText(top10::record_line("d", "Forty", 200, 40, true));
  EXPECT_EQ(dump(table), "9999960:d|Forty|200;9999950:d|Fifty|200");
}

// 10000000 - INT32_MIN lies above the int range and is held at INT32_MAX. With INT32_MAX the
// difference is negative but still fits.
TEST(ScoreRecord, StoredScoreStaysInTheIntRange) {
  EXPECT_EQ(top10::stored_score(INT32_MIN, true), INT32_MAX);
  EXPECT_EQ(top10::stored_score(INT32_MAX, true), 10000000 - INT32_MAX);
  EXPECT_EQ(top10::stored_score(-7, false), -7);
}

// What a row shows of any stored value a save file may hold.
TEST(ScoreRecord, ShownScoreStaysInTheIntRange) {
  EXPECT_EQ(top10::shown_score(9999000, true), 1000);
  EXPECT_EQ(top10::shown_score(INT32_MIN, true), INT32_MAX);
  EXPECT_EQ(top10::shown_score(INT32_MAX, true), 10000000 - INT32_MAX);
  EXPECT_EQ(top10::shown_score(INT32_MIN, false), INT32_MIN);
  // Showing repeats the same subtraction, so 60 is stored as 9999940 and comes back as 60.
  EXPECT_EQ(top10::shown_score(top10::stored_score(60, true), true), 60);
}

// Characters below 0x20 become blanks, while 0x7f and bytes above it stay. A name of blanks alone
// gives "Anonymous" as prefill but is kept in a record. The field's first text is cut at 50
// characters and the record's name at 25.
TEST(ScoreRecord, NamesLoseControlCharactersAndKeepTheirLength) {
  struct NameCase {
    std::string in;
    std::string prefill;  // the field's first text from "PlayerName"
    std::string stored;   // the record's name from that field text
  };
  const std::string sixty(60, 'x');
  const std::vector<NameCase> cases = {
      {"Ann", "Ann", "Ann"},
      {"", "Anonymous", "Anonymous"},
      {"   ", "Anonymous", "   "},
      {"\t\r\n", "Anonymous", "   "},
      {"A\tB\nC\x1f\x7f\xe9", "A B C \x7f\xe9", "A B C \x7f\xe9"},
      {sixty, std::string(50, 'x'), std::string(25, 'x')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(top10::prefill_name(c.in), c.prefill) << c.in;
    EXPECT_EQ(top10::record_name(c.in), c.stored) << c.in;
  }
}

// A "PlayerName" set in the settings file to forge a record: its TABs and
// line feed must not survive into the stored table.
TEST(ScoreRecord, AForgedPlayerNameStaysOneRecord) {
  const std::string forged = "X\n1-1-100\tEvil\t1000\t99999999";
  TScoresTable table;
  // With its line feed and TABs turned into blanks, the name is cut after 25 characters, which
  // leaves "99999" of the last number. The record keeps its real score of 700.
  table.AddFromText(top10::record_line("1-1-126", top10::prefill_name(forged), 1000, 700, false));
  // A second record shows that nothing from the first one runs into the next date.
  table.AddFromText(top10::record_line("2-1-126", "Next", 1000, 600, false));
  std::string text;
  table.ToText(text);

  TScoresTable reread;
  reread.ParseText(text);
  EXPECT_EQ(dump(reread), "700:1-1-126|X 1-1-100 Evil 1000 99999|1000;600:2-1-126|Next|1000");
}

}  // namespace
