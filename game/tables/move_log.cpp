/*
 * Writes launches and cube waves as runs of ints, stores those runs as text and reads them back
 * with checks. Writing goes from the records' Append methods into a MoveLog and then through
 * to_text. Reading has two routes: from_text rebuilds the vector without judging its values, while
 * MoveLogReader hands out one number at a time to the read functions, which refuse what no writer
 * produces. Records have no separators, so the read functions must take values in exactly the
 * order the Append methods push them. One failure sticks in the reader and stops every later read.
 */
#include "game/tables/move_log.h"

#include <initializer_list>

#include "engine/config/parse_long.h"

namespace SpaceVorlix {

namespace {

bool is_space(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }
bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }
bool is_edge_position(int32_t p) { return p >= move_log::kFirstInner && p <= move_log::kLastInner; }

}  // namespace

namespace move_log {

// One coordinate is fixed by the side and the other must be 1 to 11, so corners are refused:
// (Right, 5, 13) passes, (Right, 0, 13) does not.
bool is_launch_position(int32_t side, int32_t row, int32_t col) {
  switch (side) {
    case kSideUp: return row == 0 && is_edge_position(col);
    case kSideDown: return row == kFarEdge && is_edge_position(col);
    case kSideLeft: return col == 0 && is_edge_position(row);
    case kSideRight: return col == kFarEdge && is_edge_position(row);
    default: return false;
  }
}

std::string to_text(const MoveLog& log) {
  std::string text;
  // Four characters per value is an estimate; longer values just make the string grow.
  text.reserve(log.size() * 4);
  for (const int32_t value : log) {
    text += std::to_string(value);
    text += ' ';
  }
  return text;
}

// The closing blank is what completes a value: "3 12 " gives 3 and 12, but "3 12" gives 3 alone.
// Two blanks in a row enclose an empty piece, which adds a 0.
MoveLog from_text(std::string_view text) {
  MoveLog log;
  size_t start = 0;
  for (size_t blank = text.find(' '); blank != std::string_view::npos; blank = text.find(' ', start)) {
    log.push_back(config::parse_long(std::string(text.substr(start, blank - start))));
    start = blank + 1;
  }
  return log;
}

}  // namespace move_log

// On failure value keeps what it held before.
bool MoveLogReader::Read(int32_t& value) {
  if (m_Failed) return false;
  while (m_Pos < m_Text.size() && is_space(m_Text[m_Pos])) ++m_Pos;
  const size_t start = m_Pos;
  size_t pos = start;
  if (pos < m_Text.size() && (m_Text[pos] == '-' || m_Text[pos] == '+')) ++pos;
  const size_t digits = pos;
  while (pos < m_Text.size() && is_digit(m_Text[pos])) ++pos;
  // A lone sign counts as no number, and m_Pos stays on it.
  if (pos == digits) {
    m_Failed = true;
    return false;
  }
  // Saturated like the save file's reading, so a log reads the same here
  // as after it has been loaded and saved again.
  value = config::parse_long(m_Text.substr(start, pos - start));
  // The number need not end at white space: "12x" yields 12, and the next read fails at the x.
  m_Pos = pos;
  return true;
}

bool MoveLogReader::AtEnd() const {
  for (size_t pos = m_Pos; pos < m_Text.size(); ++pos)
    if (!is_space(m_Text[pos])) return false;
  return true;
}

// Leaves the record one value short; AppendSettled must supply the flag before another record
// starts, or the reader takes the next record's type for it.
void MoveRecord::AppendLaunch(MoveLog& log) const {
  log.insert(log.end(), {static_cast<int32_t>(MoveLogRecord::Move), Count, maxcount, Side, Row, Col,
                         CurrentTop, CurrentBottom, CurrentLeft, CurrentRight, NextTop, NextBottom,
                         NextLeft, NextRight});
}

void MoveRecord::Append(MoveLog& log) const {
  AppendLaunch(log);
  log.push_back(NewCubesFlag);
}

void NewCubesRecord::AppendHead(MoveLog& log) const {
  log.insert(log.end(), {static_cast<int32_t>(MoveLogRecord::NewCubes), Count, maxcount, NewCubes});
}

void NewCubesRecord::AppendCube(MoveLog& log, const NewCube& cube) {
  log.insert(log.end(), {cube.Row, cube.Col, cube.Colour});
}

void NewCubesRecord::Append(MoveLog& log) const {
  AppendHead(log);
  for (const NewCube& cube : Cubes) AppendCube(log, cube);
}

namespace move_log {

namespace {

// A value was read but lies outside what any writer produces.
bool refuse(MoveLogReader& reader) {
  reader.Fail();
  return false;
}

// A colour is stored before it is checked, so a refused one stays in the record.
bool read_colours(MoveLogReader& reader, std::initializer_list<int32_t*> colours) {
  for (int32_t* colour : colours) {
    if (!reader.Read(*colour)) return false;
    if (!is_colour(*colour)) return refuse(reader);
  }
  return true;
}

}  // namespace

bool read_record_head(MoveLogReader& reader, MoveLogRecord& type, int32_t& count, int32_t& maxcount) {
  int32_t value = 0;
  if (!reader.Read(value)) return false;
  if (value != static_cast<int32_t>(MoveLogRecord::Move) &&
      value != static_cast<int32_t>(MoveLogRecord::NewCubes)) {
    return refuse(reader);
  }
  type = static_cast<MoveLogRecord>(value);
  // Both counts are taken as they come, without a range check.
  return reader.Read(count) && reader.Read(maxcount);
}

bool read_move_body(MoveLogReader& reader, MoveRecord& rec) {
  if (!reader.Read(rec.Side) || !reader.Read(rec.Row) || !reader.Read(rec.Col)) return false;
  if (!is_launch_position(rec.Side, rec.Row, rec.Col)) return refuse(reader);
  if (!read_colours(reader, {&rec.CurrentTop, &rec.CurrentBottom, &rec.CurrentLeft, &rec.CurrentRight,
                             &rec.NextTop, &rec.NextBottom, &rec.NextLeft, &rec.NextRight})) {
    return false;
  }
  if (!reader.Read(rec.NewCubesFlag)) return false;
  if (rec.NewCubesFlag != 0 && rec.NewCubesFlag != 1) return refuse(reader);
  return true;
}

// Any int passes here, negative ones included, so a caller must bound it before using it as a
// number of cubes.
bool read_new_cubes_count(MoveLogReader& reader, int32_t& new_cubes) { return reader.Read(new_cubes); }

bool read_new_cube(MoveLogReader& reader, NewCube& cube) {
  if (!reader.Read(cube.Row) || !reader.Read(cube.Col) || !reader.Read(cube.Colour)) return false;
  if (!is_inner(cube.Row, cube.Col) || !is_colour(cube.Colour)) return refuse(reader);
  return true;
}

}  // namespace move_log

}  // namespace SpaceVorlix
