#include "game/tables/scores_table.h"

#include <utility>

#include "engine/config/parse_long.h"

namespace {

// More lines than this per player and table are left out of the stored text.
constexpr int kLinesPerPlayerAndTable = 10;

// The fields before the score: the first three TABs of a line close them.
struct FieldSplit {
  int tabs = 0;
  std::string current;
  TScoresTableRec rec;

  void CloseField() {
    ++tabs;
    if (tabs == 1) rec.m_Date = current;
    else if (tabs == 2) rec.m_Name = current;
    else if (tabs == 3) rec.m_TableId = current;
    current.clear();
  }
};

}  // namespace

int ScoreTableKey(int kind, int mode, int level) { return kind * 1000 + mode * 100 + level; }

std::string ScoreTableKeyText(int kind, int mode, int level) {
  return std::to_string(ScoreTableKey(kind, mode, level));
}

void TScoresTable::AddRecord(int32_t score, TScoresTableRec rec) {
  m_Records.emplace(score, std::move(rec));
}

void TScoresTable::ParseText(const std::string& text) {
  FieldSplit split;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const bool last = i + 1 == text.size();
    if (ch != '\n' && !last) {
      if (ch == '\t') split.CloseField();
      else if (ch != '\r') split.current += ch;
      continue;
    }
    // A line with other than three TABs is dropped, but what follows its last
    // TAB stays in the current field and leads the next line's first field:
    // stored tables have always been read this way.
    if (split.tabs == 3) {
      if (ch != '\n') split.current += ch;
      AddRecord(config::parse_long(split.current), split.rec);
      split.current.clear();
    }
    split.tabs = 0;
  }
}

void TScoresTable::AddFromText(const std::string& text) {
  FieldSplit split;
  for (const char ch : text) {
    if (ch == '\t') split.CloseField();
    else split.current += ch;
  }
  AddRecord(config::parse_long(split.current), std::move(split.rec));
}

void TScoresTable::ToText(std::string& text) {
  for (auto& entry : m_Counters) entry.second = 0;
  for (auto it = m_Records.rbegin(); it != m_Records.rend(); ++it) {
    const TScoresTableRec& rec = it->second;
    // The TAB keeps "Bo" in table 1100 apart from "Bo1" in table 100; no
    // stored name or id can hold one, since TAB separates the fields.
    int& counter = m_Counters[rec.m_Name + '\t' + rec.m_TableId];
    if (++counter > kLinesPerPlayerAndTable) continue;
    text += rec.m_Date;
    text += '\t';
    text += rec.m_Name;
    text += '\t';
    text += rec.m_TableId;
    text += '\t';
    text += std::to_string(it->first);
    text += '\n';
  }
}

void TScoresTable::Clear() {
  m_Records.clear();
  m_Counters.clear();
}

void TScoresTable::EraseTable(const std::string& table_id) {
  std::erase_if(m_Records, [&](const auto& entry) { return entry.second.m_TableId == table_id; });
}
