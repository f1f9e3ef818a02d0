/*
 * Drives the game's host screen without a display, for tests that play as a user would. The
 * fixture sets up a scratch working folder, the global clips, a window and then a TestHost on it,
 * in that order, because each step uses the ones before it; the destructor undoes them starting
 * with the host. Clicks, keys and ticks are passed straight to the host's handlers, so nothing
 * happens between two calls of a test. Game-wide flags outlive a host and are reset before each
 * new one.
 */
#include "tests/game/host/game_host_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/audio/players.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"
#include "game/board/board_geometry.h"
#include "game/board/board_types.h"
#include "game/board/edge_button.h"
#include "game/board/game_field.h"
#include "game/cubes/cube_sprites.h"
#include "game/flags/game_flags.h"
#include "game/tables/score_record.h"
#include "game/tables/scores_table.h"
#include "plat/rand.h"
#include "plat/window.h"
#include "platform/headless/headless.h"

namespace host_test {

namespace fs = std::filesystem;

namespace {

// Creates no screen of its own; the fixture builds the host once Create has succeeded.
class HostWindow : public OWindow {
 public:
  bool OnCreate() override { return true; }
};

// Holds the address of the global pointer, so that one table serves both loading and freeing.
struct GlobalClip {
  OClip** slot;
  const char* path;
};
constexpr GlobalClip kGlobalClips[] = {{&ButtonFontClip, "clp/alph.clp"},
                                       {&LabelFontClip, "clp/alph2.clp"},
                                       {&TitleFontClip, "clp/alph3.clp"},
                                       {&CaptionFontClip, "clp/alph4.clp"},
                                       {&SparkleClip, "clp/gst.clp"}};

void load_global_clips() {
  for (const GlobalClip& clip : kGlobalClips) {
    *clip.slot = new OClip;
    // The path is relative, so the working folder must already be the scratch folder with its
    // links.
    if (!(*clip.slot)->Load(clip.path)) std::abort();
  }
}

void free_global_clips() {
  for (const GlobalClip& clip : kGlobalClips) {
    delete *clip.slot;
    *clip.slot = nullptr;
  }
}

// The picture loaded into a clip that the host draws with its own
// operation, so that the game's bookkeeping does not list it.
OClip* add_picture(OEngine& host, const char* path, double x, double y, double z) {
  auto* clip = new OClip;
  if (!clip->Load(path)) std::abort();
  clip->m_X = x;
  clip->m_Y = y;
  clip->m_Z = z;
  host.OEngine::AddClip(clip);
  return clip;
}

}  // namespace

const char* data_dir() { return VORLIX_DATA_DIR; }

// These variables belong to no host, so without this a value left by one test, such as a pending
// NewGameRequested, would act on the next host's first tick.
void reset_game_globals() {
  NewCubesDue = 0;
  NewGameRequested = 0;
  ColourRepeatCount = 0;
  BorderW = BorderH = 0;
  BoardSettled = 0;
  CubesFadingIn = 0;
  FramesSinceMove = 0;
  MoveLogged = 0;
  QuietApply = 0;
  EdgeButtonsBuilt = 0;
  ArcadeFinalCountMemo = {};
  LastShownScore = 0;
  AnimationOn = 1;
  MusicOn = 1;
  SoundPlayer.m_Enabled = true;
}

// --- the options dialog -------------------------------------------------------------

PlainOptions::PlainOptions(OWindow* window, int x, int y, int width, int height, AGameWnd* game)
    : OEngine(window, x, y, width, height), m_Game(game) {}

// Call before changing a field, since it overwrites all four with the game's settings. Any nonzero
// m_ExplodeEffect becomes true.
void PlainOptions::ShowGame() {
  m_SpeedLevel = m_Game->m_Speed;
  m_ChosenLevel = m_Game->m_Level;
  m_Frames = m_Game->m_Skins;
  m_Explosion = m_Game->m_ExplodeEffect != 0;
}

// --- the host ------------------------------------------------------------------------

TestHost::TestHost(OWindow* window) : AGameHost(window, 0, 0, 800, 600) {
  m_DrawMode = EngineDrawMode::None;
  m_Background = add_picture(*this, "clp/bg.clp", 0, 0, 800);
  m_PanelClip = add_picture(*this, "clp/clp1.clp", kPanelX, kPanelY, kPanelDepth);
  m_PanelClip->SetTransparency(0);
  // Options() finds the dialog by the type created here.
  m_OptionsFactory = [](OWindow* w, int x, int y, int width, int height, AGameWnd* game) -> OEngine* {
    return new PlainOptions(w, x, y, width, height, game);
  };
}

// A demo or replay is ended first so that the save is made with neither running, and the game is
// deleted only after it has been saved.
TestHost::~TestHost() {
  if (m_Game) {
    if (m_Game->m_Demo) m_Game->EndDemo(true);
    if (m_Game->m_Replaying) m_Game->EndReplay(true);
    m_Game->SaveGame();
  }
  DeleteGame();
}

SpaceVorlix::AVorlixGame* TestHost::Game() const { return static_cast<SpaceVorlix::AVorlixGame*>(m_Game); }

// A requested new game starts before anything else moves, so a flag set between two ticks takes
// effect at the start of the next one.
void TestHost::Tick(int elapsed) {
  if (NewGameRequested && m_Game) m_Game->NewGame();
  if (IsPlaying()) m_Game->Tick(elapsed);
  // Losing the foreground pauses a running game and cuts this tick short. A game that is already
  // paused, or a demo, takes the normal path below.
  if (m_Game && !m_Window->NativeWindow()->is_foreground() && !m_Game->m_Paused && !m_Game->m_Demo) {
    m_Game->Pause();
    OEngine::Tick(elapsed);
    MusicPlayer.Stop();
    return;
  }
  m_Present = 1;
  if (m_GameOverText) m_GameOverText->Tick(elapsed);
  SortByZ();
  // While paused the screen advances by one standard tick whatever was passed in: Tick(500) moves
  // it by kTick only.
  if (m_Game && m_Game->m_Paused) elapsed = kTick;
  OEngine::Tick(elapsed);
}

// The old game is saved, deleted and then swept; the new one loads the
// save of its kind and mode.
bool TestHost::StartGame(int kind, int mode) {
  if (m_Game) {
    m_Game->SaveGame();
    DeleteGame();
  }
  m_GameMode = mode;
  auto* game = new SpaceVorlix::AVorlixGame(this);
  m_Game = game;
  game->m_Kind = kind;
  game->m_Mode = mode;
  game->CreateScreenItems();
  // The kind is set again here and after loading, so that neither call before can leave a
  // different one in place.
  game->m_Kind = kind;
  game->LoadGame(false);
  // An Arcade game is not resumed here; a test has to start it itself.
  if (game->m_Mode != PlayMode::Arcade) game->Resume();
  game->m_Kind = kind;
  SortByZ();
  m_State = MainScreenState::Playing;
  return true;
}

// --- the fixture ------------------------------------------------------------------

HostFixture::HostFixture() {
  plat::headless::reset();
  reset_game_globals();
  CurrentScreen = nullptr;
  char pattern[] = "/tmp/vorlix-game-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  // mkdtemp has replaced the X's in the array itself, so pattern now holds the real folder name.
  m_WorkDir = pattern;
  std::error_code ec;
  m_OldDir = fs::current_path(ec).string();
  // A link per file, so that a test can take one file away.
  for (const char* folder : {"clp", "wav"}) {
    fs::create_directory(fs::path(m_WorkDir) / folder);
    for (const fs::directory_entry& file : fs::directory_iterator(fs::path(data_dir()) / folder))
      fs::create_symlink(file.path(), fs::path(m_WorkDir) / folder / file.path().filename());
  }
  // From here on "clp/", "wav/" and "save/" all resolve inside the scratch folder, which keeps one
  // test's saves from another's.
  fs::current_path(m_WorkDir);
  load_global_clips();
  auto* window = new HostWindow;
  m_Window = window;
  window->SetTickInterval(kTick);
  if (!window->Create("Vorlix", "OMainWindow", 800, 600, plat::kShowNormal)) std::abort();
  m_Host = std::make_unique<TestHost>(window);
  m_Host->Activate(&CurrentScreen);
  // A fixed seed gives each test the same random sequence. NewHost does not seed again.
  plat::crt_srand(1);
}

// The host goes first because its destructor still saves the game, which needs the scratch folder.
// The old folder is restored before the scratch one is removed, and the error codes keep the file
// calls from throwing out of a destructor.
HostFixture::~HostFixture() {
  m_Host.reset();
  delete m_Window;
  free_global_clips();
  CurrentScreen = nullptr;
  std::error_code ec;
  fs::current_path(m_OldDir, ec);
  fs::remove_all(m_WorkDir, ec);
}

// Destroying the host saves its game; the window, clips and folder stay, so a host made by NewHost
// can load that save.
void HostFixture::EndHost() {
  m_Host.reset();
  CurrentScreen = nullptr;
}

// Call EndHost first: the assignment destroys an old host only after the new one is built and the
// flags are reset.
void HostFixture::NewHost() {
  reset_game_globals();
  m_Host = std::make_unique<TestHost>(m_Window);
  m_Host->Activate(&CurrentScreen);
}

PlainOptions* HostFixture::Options() const { return dynamic_cast<PlainOptions*>(GameOptionsWnd); }

void HostFixture::SetDrawMode(int mode) { m_Host->m_DrawMode = mode; }

// Clicks the button's middle: at x 100 and 41 wide, that is 120. Returns false without clicking
// when there is no game or no such button.
bool HostFixture::ClickEdge(int side, int position) {
  SpaceVorlix::AVorlixGame* game = Game();
  const SpaceVorlix::AMyButton* button = game ? game->EdgeButton(side, position) : nullptr;
  if (!button) return false;
  Click(static_cast<int>(button->m_X) + button->m_Width / 2, static_cast<int>(button->m_Y) + button->m_Height / 2);
  return true;
}

void HostFixture::Click(int x, int y) {
  // The cursor is moved too, so that code asking the platform for its position agrees with the
  // events.
  plat::headless::set_cursor(x, y);
  m_Host->OnMouseMove(x, y);
  m_Host->OnLButtonDown(x, y);
  m_Host->OnLButtonUp(x, y);
}

void HostFixture::RightClick(int x, int y) {
  m_Host->OnRButtonDown(x, y);
  m_Host->OnRButtonUp(x, y);
}

void HostFixture::Key(int vk) {
  m_Host->OnKeyDown(vk, 0);
  m_Host->OnKeyUp(vk, 0);
}

void HostFixture::SetForeground(bool foreground) { plat::headless::set_foreground(foreground); }

// The virtual clock stays where it is: the game counts the elapsed time it
// is given, and moving the clock would wake the music player's worker on
// every tick.
void HostFixture::Tick(int count, int elapsed) {
  for (int i = 0; i < count; ++i) m_Host->Tick(elapsed);
}

// The state is checked before each tick, so with most_ticks 5 the result of the fifth tick goes
// unseen and false is returned.
bool HostFixture::TickUntilSettled(int most_ticks) {
  for (int i = 0; i < most_ticks; ++i) {
    SpaceVorlix::AVorlixGame* game = Game();
    if (!game) return false;
    if (m_Host->m_State == MainScreenState::GameOverShown) return true;
    const bool settled = !game->m_MoveInFlight && BoardSettled && !CubesFadingIn && !NewGameRequested;
    // At least one tick must pass, since the flags may still describe the board before the latest
    // input.
    if (settled && i > 0) return true;
    Tick();
  }
  return false;
}

std::vector<std::string> HostFixture::Picture() const {
  std::vector<std::string> rows;
  const SpaceVorlix::AGameField* board = Game() ? Game()->m_Board : nullptr;
  for (int r = FirstInner; r <= LastInner; ++r) {
    std::string row;
    for (int c = FirstInner; c <= LastInner; ++c) {
      const SpaceVorlix::ACube* cube = board ? board->CubeAt(r, c) : nullptr;
      // Colour 3 gives '3' and an empty cell '.'; without a game or board every cell is '.'.
      row += cube ? static_cast<char>('0' + cube->m_Colour) : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

// Needs an existing game. Requesting a new one only sets a flag, so the score, level and log used
// below are still the finished game's.
void HostFixture::GameOverStep(const std::optional<std::string>& name) {
  AGameWnd* game = m_Host->m_Game;
  if (m_Host->m_GameOverText) m_Host->m_GameOverText->FlyOut();
  m_Host->m_State = MainScreenState::Playing;
  NewGameRequested = 1;
  if (name) {
    const bool sniper = m_Host->m_GameMode == PlayMode::Sniper;
    const std::string line =
        top10::record_line(top10::date_text(plat::headless::faults().date), *name,
                           ScoreTableKey(game->m_Kind, game->m_Mode, game->m_Level), game->m_Score, sniper);
    game->m_Scores.AddFromText(line);
  }
  // Saved after the record is added, so that the score table in the file includes it.
  game->SaveGame();
}

void HostFixture::CloseOptions(int result) {
  if (PlainOptions* options = Options()) {
    options->Activate(&CurrentScreen);
    options->Close(result);
  }
}

namespace {

// The folder of one test's kept files; empty when nothing is kept.
fs::path kept_dir(const std::string& name) {
  const char* root = std::getenv("VORLIX_TEST_SAVE_DIR");
  // An unset and an empty variable both mean that nothing is kept.
  if (!root || !*root) return {};
  const fs::path dir = fs::path(root) / name;
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

}  // namespace

void HostFixture::KeepFile(const std::string& name, const std::string& file, const std::string& kept_as) const {
  const fs::path dir = kept_dir(name);
  if (dir.empty()) return;
  std::error_code ec;
  // A failed copy is ignored through ec, so keeping files cannot fail a test.
  fs::copy_file(fs::path(m_WorkDir) / file, dir / kept_as, fs::copy_options::overwrite_existing, ec);
}

void HostFixture::KeepFiles(const std::string& name, const std::vector<std::string>& logs) const {
  const fs::path dir = kept_dir(name);
  if (dir.empty()) return;
  std::error_code ec;
  // Copies what is inside "save", not the folder itself, so the files land directly in dir beside
  // any that KeepFile put there.
  fs::copy(fs::path(m_WorkDir) / "save", dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  for (size_t i = 0; i < logs.size(); ++i) {
    // Logs are numbered from 0, the first being game_0.txt, and written in binary so that their
    // bytes stay unchanged.
    std::ofstream out(dir / ("game_" + std::to_string(i) + ".txt"), std::ios::binary | std::ios::trunc);
    out << logs[i];
  }
}

}  // namespace host_test
