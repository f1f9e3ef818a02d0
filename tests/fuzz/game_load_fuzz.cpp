// Any text as a game's save file and options file: loading must give a
// game that plays (continued, or new when the file is refused), ticks,
// saves and goes without a fault.
//
// Input: one byte choosing the kind (bits 0-1) and mode (bits 2-3), then
// the save file's text, a 0x1E byte, and the options file's text.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/config/keyed_file.h"
#include "engine/image/picture_budget.h"
#include "generated/vorlix_keys.h"
#include "tests/game/host/game_host_fixture.h"

namespace {

host_test::HostFixture* fixture = nullptr;

void end_fixture() {
  delete fixture;
  fixture = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fixture = new host_test::HostFixture;
  std::atexit(end_fixture);
  std::filesystem::create_directory("save");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Every input is a run of its own: the sprites the games before it read
  // would otherwise spend the run's allowance, which no clock gives back
  // here, and this game could not read its own.
  picture_budget::clear_run_work();
  const int kind = data[0] & 3;
  const int mode = (data[0] >> 2) & 3;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t split = rest.find('\x1e');
  const std::string_view save = rest.substr(0, split);
  const std::string_view options = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);
  // The last input's game goes unsaved, so that this one reads its files as
  // they are written here.
  fixture->Host().DeleteGame();
  host_test::reset_game_globals();
  const std::string name = "save/Vorlix_" + std::to_string(kind) + "_" + std::to_string(mode) + ".sav";
  WriteKeyedFile(name, save, vorlix_keys::kSettings);
  WriteKeyedFile("save/Vorlix.sav", options, vorlix_keys::kSettings);
  fixture->StartGame(kind, mode);
  fixture->Tick(3);
  if (fixture->Game()->m_Paused) fixture->Click(300, 300);
  fixture->Tick(3);
  fixture->Game()->SaveGame();
  return 0;
}
