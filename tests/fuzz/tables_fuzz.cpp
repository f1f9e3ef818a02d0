// Any bytes as the game's stored tables: the move log with its replay
// header and records, and the Top-10 text. Every reader stops cleanly, and
// what it read comes back unchanged when written and read again
// (from_text(to_text(x)) == x).

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "game/tables/move_log.h"
#include "game/tables/replay_header.h"
#include "game/tables/scores_table.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

using fuzz::check;

using namespace SpaceVorlix;

// The save file's reading: whatever it makes of the text, writing that and
// reading it again gives the same values, and the replay's reader reads
// exactly those values from the written text.
void move_log_round_trip(const std::string& text) {
  const MoveLog log = move_log::from_text(text);
  const std::string written = move_log::to_text(log);
  check(move_log::from_text(written) == log);
  MoveLogReader reader(written);
  MoveLog read;
  int32_t value = 0;
  while (reader.Read(value)) read.push_back(value);
  check(read == log);
}

// The replay's reading: a header, then whole records while they read (the
// board knows how many cubes a wave placed; here, as many as the record
// asks for, at most a board's worth). What was read, appended again as a
// writer appends it, reads back the same.
constexpr int32_t kInnerCells =
    (move_log::kLastInner - move_log::kFirstInner + 1) * (move_log::kLastInner - move_log::kFirstInner + 1);

bool read_record(MoveLogReader& reader, MoveLogRecord type, int32_t count, int32_t maxcount, MoveLog& out) {
  if (type == MoveLogRecord::Move) {
    MoveRecord rec;
    rec.Count = count;
    rec.maxcount = maxcount;
    if (!move_log::read_move_body(reader, rec)) return false;
    rec.Append(out);
    return true;
  }
  NewCubesRecord rec;
  rec.Count = count;
  rec.maxcount = maxcount;
  if (!move_log::read_new_cubes_count(reader, rec.NewCubes)) return false;
  const int32_t cubes = std::clamp(rec.NewCubes, 0, kInnerCells);
  for (int32_t i = 0; i < cubes; ++i) {
    NewCube cube;
    if (!move_log::read_new_cube(reader, cube)) return false;
    rec.Cubes.push_back(cube);
  }
  rec.Append(out);
  return true;
}

MoveLog replay(const std::string& text) {
  MoveLogReader reader(text);
  ReplayHeader header;
  MoveLog out;
  if (!move_log::read_replay_header(reader, header).m_Valid) return out;
  header.Append(out);
  MoveLogRecord type = MoveLogRecord::Move;
  int32_t count = 0, maxcount = 0;
  while (move_log::read_record_head(reader, type, count, maxcount)) {
    MoveLog record;
    if (!read_record(reader, type, count, maxcount, record)) break;
    out.insert(out.end(), record.begin(), record.end());
  }
  return out;
}

void replay_round_trip(const std::string& text) {
  const MoveLog first = replay(text);
  if (first.empty()) return;
  check(replay(move_log::to_text(first)) == first);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The stored table as read and written again: the same lines (records of
// equal score may change places; their order is not stored).
void scores_round_trip(const std::string& text) {
  TScoresTable table;
  table.ParseText(text);
  std::string written;
  table.ToText(written);
  TScoresTable again;
  again.ParseText(written);
  std::string rewritten;
  again.ToText(rewritten);
  check(lines_of(rewritten) == lines_of(written));
  check(again.GetRecords().size() == static_cast<size_t>(std::count(written.begin(), written.end(), '\n')));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  move_log_round_trip(text);
  replay_round_trip(text);
  scores_round_trip(text);
  return 0;
}
