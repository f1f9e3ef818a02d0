#pragma once

// A host for the running game in tests, fuzzers and benchmarks: not a
// second main screen, only what the game needs of one. A headless window
// in a working directory of its own (with the generated data set's clp/
// and wav/), the global font and sparkle clips, the background and panel
// pictures, the host's tick with the steps that concern the game, its
// input forwarding while playing, the game-over state, a plain options
// dialog whose values the test sets, and StartGame with the main screen's
// teardown order (the game object first, then the sweep of what it left).
//
// One HostFixture at a time: the game lives in program-wide variables.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/window/window.h"
#include "game/controller/vorlix_game.h"
#include "game/host/game_host.h"
#include "game/running/game_options.h"

namespace host_test {

constexpr int kTick = 30;

// The options dialog of step 2 of the building order: a screen that offers
// whatever values the test puts into it.
class PlainOptions : public OEngine, public game_options::Reader {
 public:
  PlainOptions(OWindow* window, int x, int y, int width, int height, AGameWnd* game);

  int SpeedLevel() const override { return m_SpeedLevel; }
  int ChosenLevel() const override { return m_ChosenLevel; }
  size_t SkinPreviewCount() const override { return m_Frames.size(); }
  int SkinPreviewFrame(size_t index) const override { return m_Frames[index]; }
  bool ExplosionChecked() const override { return m_Explosion; }

  // As the real dialog shows them when it opens: the game's own values.
  void ShowGame();

  AGameWnd* m_Game = nullptr;
  int m_SpeedLevel = 3;
  int m_ChosenLevel = 0;
  std::vector<int> m_Frames = std::vector<int>(6, 0);
  bool m_Explosion = true;
};

class TestHost : public AGameHost {
 public:
  explicit TestHost(OWindow* window);
  // The main screen's end: a demo or replay ends with the game restored,
  // the game is saved, deleted and swept.
  ~TestHost() override;

  // The main screen's tick, as far as it concerns the game: a requested new
  // game, the game's tick while playing, the pause while the window is in
  // the background, the game-over text, and the screen's own tick (fixed
  // at 30 ms while the game is paused).
  void Tick(int elapsed) override;

  // Saves and replaces the game object by one of the kind and mode.
  bool StartGame(int kind, int mode);
  SpaceVorlix::AVorlixGame* Game() const;
};

class HostFixture {
 public:
  // The game's working directory: a fresh folder with links to the files
  // of the data set's clp/ and wav/, removed again at the end.
  HostFixture();
  ~HostFixture();
  HostFixture(const HostFixture&) = delete;
  HostFixture& operator=(const HostFixture&) = delete;

  TestHost& Host() { return *m_Host; }
  SpaceVorlix::AVorlixGame* Game() const { return m_Host->Game(); }
  // The options dialog of the running game (null without a game).
  PlainOptions* Options() const;
  const std::string& WorkDir() const { return m_WorkDir; }

  bool StartGame(int kind, int mode) { return m_Host->StartGame(kind, mode); }
  // The program's end as far as the game goes: the host ends (a demo or
  // replay ends, the game is saved and deleted); the folder stays.
  void EndHost();
  // The next start of the program in the same folder: a new host, with the
  // game's program-wide variables as a new program has them.
  void NewHost();
  // Every screen the host's tick draws.
  void SetDrawMode(int mode);

  // Press and release at the centre of an edge button; false when the
  // position has none.
  bool ClickEdge(int side, int position);
  void Click(int x, int y);
  void RightClick(int x, int y);
  void Key(int vk);
  void SetForeground(bool foreground);
  void Tick(int count = 1, int elapsed = kTick);
  // Ticks until no move is in flight, nothing fades and nothing waits for
  // the tick (or the game-over text shows); false when that never comes.
  bool TickUntilSettled(int most_ticks = 3000);
  // The play area, rows 1 to 11 top down: '.' empty, '1' to '6' a colour.
  std::vector<std::string> Picture() const;
  // What the game-over dialog does when its OK closes it: a new game is
  // requested, a qualifying name becomes a Top-10 record, the game is
  // saved. The click that opened it has flown the text out and the host
  // plays again.
  void GameOverStep(const std::optional<std::string>& name);
  // Closes the options dialog over the host with a result.
  void CloseOptions(int result);

  // With VORLIX_TEST_SAVE_DIR set: the save folder and the logs given are
  // copied to <dir>/<name>/ (each log as game_<n>.txt).
  void KeepFiles(const std::string& name, const std::vector<std::string>& logs) const;
  // With VORLIX_TEST_SAVE_DIR set: a file of the working folder is copied
  // to <dir>/<name>/<kept_as>.
  void KeepFile(const std::string& name, const std::string& file, const std::string& kept_as) const;

 private:
  std::string m_OldDir;
  std::string m_WorkDir;
  OWindow* m_Window = nullptr;
  std::unique_ptr<TestHost> m_Host;
};

// Resets every program-wide variable the game reads or writes.
void reset_game_globals();

// The generated data set's folder.
const char* data_dir();

}  // namespace host_test
