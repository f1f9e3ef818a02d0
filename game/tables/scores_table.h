#pragma once

// The Top-10 tables of one save file. Every kind, mode and level shares one
// table object; each record carries the key of the table it belongs to, and
// the Top-10 screen picks the records of one key while it walks the whole
// table from the highest score down.

#include <cstdint>
#include <map>
#include <string>

// One record: three texts, as the stored line holds them.
struct TScoresTableRec {
  std::string m_Date;     // "%d-%d-%d" from the game-over dialog; filler rows use other texts
  std::string m_Name;
  std::string m_TableId;  // ScoreTableKey as decimal text
};

// kind × 1000 + mode × 100 + level; SmartMix, Arcade, Expert gives 2102.
int ScoreTableKey(int kind, int mode, int level);
std::string ScoreTableKeyText(int kind, int mode, int level);

class TScoresTable {
 public:
  // Ascending score. Equal scores keep the order in which they were added
  // (multimap insertion goes after the existing equal keys), so a reader
  // walking from the top meets the latest-added one first.
  using Records = std::multimap<int32_t, TScoresTableRec>;

  // Adds every line with exactly three TABs of a stored text.
  void ParseText(const std::string& text);
  // Adds one record from one line without its line feed, whatever the
  // number of TABs (missing fields stay empty).
  void AddFromText(const std::string& text);
  // Appends the stored form: at most ten lines per player and table.
  void ToText(std::string& text);
  void Clear();
  // Removes every record whose table id equals the given text exactly.
  void EraseTable(const std::string& table_id);

  const Records& GetRecords() const { return m_Records; }

 private:
  void AddRecord(int32_t score, TScoresTableRec rec);

  Records m_Records;
  // Scratch counts of ToText, one per name-and-table key met so far.
  std::map<std::string, int> m_Counters;
};
