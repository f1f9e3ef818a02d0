// The main screen in the whole program, in-process: the tile transition,
// the link texts, the hovering frame buttons, the frame buttons and texts,
// what it takes from the screens that close over it, and its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "app/main_wnd.h"
#include "engine/clip/clip.h"
#include "engine/config/keyed_file.h"
#include "engine/window/error_box.h"
#include "game/board/board_types.h"
#include "game/board/edge_button.h"
#include "game/controller/vorlix_game.h"
#include "game/running/game_options.h"
#include "platform/headless/headless_audio.h"
#include "generated/vorlix_keys.h"
#include "tests/app/program_test_util.h"
#include "tools/clp/clp_writer.h"

namespace {

namespace hl = plat::headless;
using program_test::make_test_dialog;
using program_test::ProgramTest;
using program_test::TestDialog;

void write_settings(const std::string& text) {
  ASSERT_TRUE(WriteKeyedFile("vorlix.cfg", text, vorlix_keys::kSettings));
}

// The pick-game dialog as the main screen reads it.
class TestPickGame : public TestDialog, public main_screen::GameChoice {
 public:
  using TestDialog::TestDialog;
  int SelectedKind() const override { return kind; }
  int SelectedMode() const override { return mode; }
  int kind = 0;
  int mode = 0;
};

AFramedWnd* make_pick_game(OWindow* window, int x, int y, int width, int height) {
  auto* dialog = new TestPickGame(window, x, y, width, height);
  dialog->font = ButtonFontClip;
  dialog->sparkle = SparkleClip;
  return dialog;
}

// The options dialog as the game and the main screen read it.
class TestOptions : public TestDialog, public game_options::Reader, public main_screen::SettingsChoice {
 public:
  using TestDialog::TestDialog;
  int SpeedLevel() const override { return 3; }
  int ChosenLevel() const override { return 0; }
  size_t SkinPreviewCount() const override { return 6; }
  int SkinPreviewFrame(size_t /*index*/) const override { return 0; }
  bool ExplosionChecked() const override { return true; }
  bool AutosaveChecked() const override { return autosave; }
  bool AnimationChecked() const override { return animation; }
  int BackgroundLevel() const override { return level; }
  bool autosave = true;
  bool animation = true;
  int level = 4;
};

OEngine* make_options(OWindow* window, int x, int y, int width, int height, AGameWnd* /*game*/) {
  auto* dialog = new TestOptions(window, x, y, width, height);
  dialog->font = ButtonFontClip;
  dialog->sparkle = SparkleClip;
  dialog->Prepare();
  return dialog;
}

// The background's first frame as the data set holds it, brightened by
// `delta` as the main screen does it.
std::vector<uint8_t> background_pixels(int delta) {
  OClip clip;
  EXPECT_TRUE(clip.Load("clp/bg.clp"));
  OBitmap* frame = clip.CurrentFrame();
  frame->AdjustBrightness(delta);
  return {frame->Pixels(), frame->Pixels() + 3 * frame->Width()};
}

std::vector<uint8_t> shown_background() {
  const OBitmap* frame = MainScreen->m_Background->CurrentFrame();
  return {frame->Pixels(), frame->Pixels() + 3 * frame->Width()};
}

class MainWndTest : public ProgramTest {
 protected:
  // The menu, restart and game-over slots hold test dialogs.
  void SetUp() override {
    ProgramTest::SetUp();
    DialogTable[0].make = &make_test_dialog<>;
    DialogTable[1].make = &make_test_dialog<>;
    DialogTable[2].make = &make_test_dialog<>;
  }

  static TestDialog* menu() { return static_cast<TestDialog*>(MenuWnd); }

  // A click on the first button of a side; false when the side has none.
  bool click_edge(int side) {
    auto* game = static_cast<SpaceVorlix::AVorlixGame*>(main().m_Game);
    for (int p = 1; p <= 11; ++p) {
      if (const SpaceVorlix::AMyButton* button = game->EdgeButton(side, p)) {
        click_button(button);
        return true;
      }
    }
    return false;
  }

  // Every bottom button in turn, each move given time to settle.
  void play_bottom_row() {
    auto* game = static_cast<SpaceVorlix::AVorlixGame*>(main().m_Game);
    for (int p = 1; p <= 11; ++p) {
      if (const SpaceVorlix::AMyButton* button = game->EdgeButton(BoardSide::Down, p)) click_button(button);
      tick(50);
    }
  }
  static int cells() { return (800 / TileClip->m_Width) * (600 / TileClip->m_Height); }
};

// --- the transition ---------------------------------------------------------------

// With animation off the whole grid is covered in the first step and found
// full in the second, which opens the screen; one step uncovers it all.
TEST_F(MainWndTest, WithAnimationOffCoveringTakesTwoTicksAndUncoveringOne) {
  start();
  AnimationOn = 0;
  ShowMenuWnd();
  ASSERT_GT(main().m_CellCount, 0);
  EXPECT_EQ(main().m_CellCount, cells());
  tick();
  EXPECT_EQ(main().m_State, MainScreenState::Covering);
  EXPECT_EQ(CurrentScreen, &main());
  EXPECT_EQ(tiles_on_screen(), static_cast<size_t>(cells()));
  // Every cell holds one tile.
  std::set<std::pair<int, int>> corners;
  for (const OClip* tile : main().m_Tiles) corners.insert({static_cast<int>(tile->m_X), static_cast<int>(tile->m_Y)});
  EXPECT_EQ(corners.size(), static_cast<size_t>(cells()));
  EXPECT_TRUE(main().m_Cells.empty());
  tick();
  EXPECT_EQ(main().m_State, MainScreenState::Covered);
  EXPECT_EQ(CurrentScreen, MenuWnd);
  menu()->FinishClose(DialogResult::Cancel);
  EXPECT_EQ(main().m_State, MainScreenState::Uncovering);
  tick();
  EXPECT_EQ(main().m_State, MainScreenState::Playing);
  EXPECT_EQ(tiles_on_screen(), 0u);
}

// Ten tiles a tick each way; the step that finds the grid full (or empty)
// ends it.
TEST_F(MainWndTest, WithAnimationOnTenTilesComeAndGoEachTick) {
  start();
  AnimationOn = 1;
  ShowMenuWnd();
  tick();
  EXPECT_EQ(tiles_on_screen(), 10u);
  const int covered_after = ticks_until([] { return CurrentScreen == MenuWnd; }) + 1;
  EXPECT_EQ(covered_after, cells() / 10 + 1);
  menu()->FinishClose(DialogResult::Cancel);
  const int uncovered_after = ticks_until([] { return MainScreen->m_State == MainScreenState::Playing; });
  EXPECT_EQ(uncovered_after, cells() / 10 + 1);
  EXPECT_EQ(tiles_on_screen(), 0u);
}

// A second request while covering or uncovering starts the cover again from
// an empty grid, and the next uncover leaves nothing behind.
TEST_F(MainWndTest, ARequestDuringTheTransitionStartsAgainAndLeavesNoTile) {
  start();
  AnimationOn = 1;
  ShowMenuWnd();
  tick(2);
  ASSERT_EQ(tiles_on_screen(), 20u);
  ShowRestartWnd();
  EXPECT_EQ(tiles_on_screen(), 0u);
  EXPECT_EQ(main().m_Cells.size(), static_cast<size_t>(cells()));
  ASSERT_GT(ticks_until([] { return CurrentScreen == RestartWnd; }), 0);
  static_cast<TestDialog*>(RestartWnd)->FinishClose(DialogResult::Cancel);
  tick();
  ASSERT_EQ(main().m_State, MainScreenState::Uncovering);
  ShowMenuWnd();
  EXPECT_EQ(main().m_State, MainScreenState::Covering);
  EXPECT_EQ(tiles_on_screen(), 0u);
  ASSERT_GT(ticks_until([] { return CurrentScreen == MenuWnd; }), 0);
  menu()->FinishClose(DialogResult::Cancel);
  ASSERT_GT(ticks_until([] { return MainScreen->m_State == MainScreenState::Playing; }), 0);
  EXPECT_EQ(tiles_on_screen(), 0u);
  EXPECT_TRUE(main().m_Tiles.empty());
}

// --- texts and buttons ------------------------------------------------------------

// Each link text opens the maker's page once, when its press has faded, and
// comes back; behind another window the fade waits.
TEST_F(MainWndTest, TheLinkTextsOpenTheirPageOnceAfterTheFade) {
  start();
  for (AClipString* text : {main().m_MoreGamesText, main().m_MakerText}) {
    const size_t opened = hl::records().opened_urls.size();
    click_text(text);
    EXPECT_TRUE(text->m_Pressed);
    EXPECT_EQ(hl::records().opened_urls.size(), opened);
    hl::set_foreground(false);
    tick(100);
    EXPECT_EQ(hl::records().opened_urls.size(), opened) << "nothing moves behind another window";
    hl::set_foreground(true);
    EXPECT_GT(ticks_until([&] { return hl::records().opened_urls.size() > opened; }), 0);
    EXPECT_EQ(hl::records().opened_urls.back(), HomeLink);
    EXPECT_TRUE(text->m_Visible);
    tick(100);
    EXPECT_EQ(hl::records().opened_urls.size(), opened + 1);
  }
  EXPECT_EQ(main().m_State, MainScreenState::Playing);
}

// --- the pointer as the screen becomes current ---------------------------------------

// A control of the screen's own that runs `on_move` at the first pointer it
// is offered.
class PassWatcher : public OClipControl {
 public:
  explicit PassWatcher(std::function<void()> on_move) : on_move_(std::move(on_move)) { AddFrame(new OBitmap(4, 4)); }
  bool OnMouseMove(int /*x*/, int /*y*/, bool /*held*/) override {
    std::function<void()> once;
    once.swap(on_move_);
    if (once) once();
    return false;
  }

 private:
  std::function<void()> on_move_;
};

bool listed(const std::vector<OClipControl*>& controls, const OClipControl* control) {
  return std::find(controls.begin(), controls.end(), control) != controls.end();
}

// The game is made before the screen becomes current, but its controls
// come into play with it: the pointer's place, offered to the controls then,
// lights a frame button under it and no board button.
struct PointerAtStart {
  const char* name;
  std::function<const OClipButton*(AMainWnd&)> under_pointer;
  std::function<bool(const OClipButton&)> lit;
  bool lights;
};

void PrintTo(const PointerAtStart& row, std::ostream* out) { *out << row.name; }

class ThePointerAsTheScreenBecomesCurrent : public MainWndTest, public ::testing::WithParamInterface<PointerAtStart> {};

TEST_P(ThePointerAsTheScreenBecomesCurrent, LightsOnlyTheScreensOwnControls) {
  const PointerAtStart& row = GetParam();
  create();
  ASSERT_NE(IntroWnd, nullptr);
  main().StartFirstGame();
  const OClipButton* button = row.under_pointer(main());
  ASSERT_NE(button, nullptr);
  // The window where the hand-over puts it, so that the pointer stays on
  // the button when the window grows.
  int screen_width = 0, screen_height = 0;
  window->GetScreenSize(screen_width, screen_height);
  window->MoveTo((screen_width - 800) / 2, (screen_height - 600) / 2, 800, 600);
  const int x = static_cast<int>(button->m_X) + button->m_Width / 2;
  const int y = static_cast<int>(button->m_Y) + button->m_Height / 2;
  hl::set_cursor(x, y);
  ASSERT_FALSE(row.lit(*button));
  IntroWnd->Close(0);
  ASSERT_EQ(CurrentScreen, &main());
  int cursor_x = 0, cursor_y = 0;
  window->GetMousePosition(cursor_x, cursor_y);
  ASSERT_EQ(cursor_x, x);
  ASSERT_EQ(cursor_y, y);
  EXPECT_EQ(row.lit(*button), row.lights);
}

INSTANTIATE_TEST_SUITE_P(
    MainWnd, ThePointerAsTheScreenBecomesCurrent,
    ::testing::Values(PointerAtStart{"frame_button", [](AMainWnd& screen) { return screen.m_HelpButton; },
                                     [](const OClipButton& b) { return b.m_AnimIndex == ButtonAnim::Hover; }, true},
                      PointerAtStart{"board_button",
                                     [](AMainWnd& screen) -> const OClipButton* {
                                       for (const OClipControl* c : screen.m_GameControls) {
                                         const auto* b = dynamic_cast<const SpaceVorlix::AMyButton*>(c);
                                         if (b != nullptr && b->m_Visible) return b;
                                       }
                                       return nullptr;
                                     },
                                     [](const OClipButton& b) {
                                       return static_cast<const SpaceVorlix::AMyButton&>(b).m_Hovered != 0;
                                     },
                                     false}),
    [](const ::testing::TestParamInfo<PointerAtStart>& row) { return std::string(row.param.name); });

// What a control does with the pointer as the screen becomes current may
// add a control to the screen or take one off; the screen's list keeps
// what it did.
TEST_F(MainWndTest, AControlAddedOrTakenOffAsTheScreenBecomesCurrentStaysSo) {
  create();
  ASSERT_NE(IntroWnd, nullptr);
  AMainWnd& screen = main();
  auto* added = new PassWatcher(nullptr);
  auto* adds = new PassWatcher([&screen, added] { screen.OEngine::AddControl(added); });
  screen.OEngine::AddControl(adds);
  PassWatcher* taken_off = nullptr;
  taken_off = new PassWatcher([&screen, &taken_off] { screen.OEngine::RemoveControl(taken_off, false); });
  screen.OEngine::AddControl(taken_off);
  IntroWnd->Close(0);
  EXPECT_TRUE(listed(screen.m_Controls, added)) << "a control added as the screen became current is lost";
  EXPECT_FALSE(listed(screen.m_Controls, taken_off)) << "a control taken off as the screen became current is back";
  std::erase(screen.m_Controls, taken_off);
  delete taken_off;
}

// One waypoint more each tick while the pointer rests on a button: over ten
// minutes of 30-ms ticks the queue stays within its bound, and the button
// within a sixth of its size of home. It is home again at once when the
// pointer leaves.
TEST_F(MainWndTest, AHoveredFrameButtonsQueueStaysBoundedOverTenMinutes) {
  start();
  main().m_DrawMode = EngineDrawMode::None;
  OClipButton* exit = main().m_ExitButton;
  const AMainWnd::XY home = main().m_ButtonHomes[AMainWnd::ButtonHome::Exit];
  hl::set_cursor(home.x + exit->m_Width / 2, home.y + exit->m_Height / 2);
  size_t longest = 0;
  double farthest = 0;
  for (int i = 0; i < 10 * 60 * 1000 / 30; ++i) {
    tick();
    longest = std::max(longest, exit->m_Waypoints.size());
    farthest = std::max({farthest, std::fabs(exit->m_X - home.x), std::fabs(exit->m_Y - home.y)});
  }
  EXPECT_GT(longest, 1u);
  EXPECT_LE(longest, AMainWnd::kMaxHoverWaypoints);
  EXPECT_GT(farthest, 0.0);
  EXPECT_LE(farthest, exit->m_Width / 6 + 1.0);
  hl::set_cursor(400, 300);
  tick();
  EXPECT_TRUE(exit->m_Waypoints.empty());
  EXPECT_EQ(exit->m_X, home.x);
  EXPECT_EQ(exit->m_Y, home.y);
  EXPECT_EQ(exit->m_Z, -20);
}

// "Menu" pauses the game at once and opens the menu once its press has
// faded; it is back when the menu closes.
TEST_F(MainWndTest, TheMenuTextPausesTheGameAndOpensTheMenuAfterItsFade) {
  write_settings("GameMode=1\n");
  start();
  AGameWnd* game = main().m_Game;
  click(300, 300);  // a new Arcade game waits paused
  ASSERT_EQ(game->m_Paused, 0);
  click_text(main().m_MenuText);
  EXPECT_EQ(game->m_Paused, 1);
  EXPECT_EQ(PendingScreen, ScreenRequest::None);
  ASSERT_GT(ticks_until([] { return PendingScreen == ScreenRequest::Menu; }), 1);
  ASSERT_GT(ticks_until([] { return CurrentScreen == MenuWnd; }), 0);
  menu()->FinishClose(DialogResult::Cancel);
  EXPECT_TRUE(main().m_MenuText->m_Visible);
  ASSERT_GT(ticks_until([] { return MainScreen->m_State == MainScreenState::Playing; }), 0);
  tick(60);
  EXPECT_EQ(CurrentScreen, &main()) << "the menu opens once per press";
}

// A pause stops the music and the window's next tick, in front with music
// on, starts a new random track: the music goes on through a new Arcade
// game's wait and through a right-click pause, even when the pause and the
// tick come while the worker is still opening a slow track.
TEST_F(MainWndTest, TheMusicGoesOnWithANewTrackThroughAPause) {
  namespace audio = plat::headless::audio;
  // Lets virtual time pass, in real time too, until the worker has opened
  // whatever it was asked for and has nothing left to do.
  const auto opens_settle = [] {
    for (int step = 0; step < 200; ++step) {
      hl::advance(100);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      const bool events_clear = std::none_of(std::begin(MusicPlayer.m_Shared->m_Events) + 1,
                                             std::end(MusicPlayer.m_Shared->m_Events),
                                             [](const plat::Event& e) { return e.is_set(); });
      if (audio::slow_opens_waiting() == 0 && events_clear && step >= 20) return true;
    }
    return false;
  };
  const auto opens = [] {
    const auto records = audio::mci_records();
    return std::count_if(records.begin(), records.end(),
                         [](const audio::MciRecord& r) { return r.command.starts_with("open "); });
  };
  write_settings("GameMode=1\n");
  audio::set_default_track({.length_ms = 600000, .open_ms = 500});
  start();  // the folder's track, the new game's pause, the tick's new track
  AGameWnd* game = main().m_Game;
  ASSERT_TRUE(opens_settle());
  EXPECT_EQ(game->m_Paused, 1) << "a new Arcade game waits";
  EXPECT_TRUE(MusicPlayer.m_Playing);
  EXPECT_NE(audio::playing_track(), "");

  click(300, 300);
  ASSERT_EQ(game->m_Paused, 0);
  ASSERT_TRUE(opens_settle());
  const auto before_pause = opens();
  window->OnRButtonDown(300, 300);
  window->OnRButtonUp(300, 300);
  ASSERT_EQ(game->m_Paused, 1);
  EXPECT_FALSE(MusicPlayer.m_Playing) << "the pause stops the music";
  tick();
  EXPECT_TRUE(MusicPlayer.m_Playing) << "the tick asks for a new track";
  ASSERT_TRUE(opens_settle());
  EXPECT_EQ(opens(), before_pause + 1);
  EXPECT_NE(audio::playing_track(), "");
}

// After a game over any click, on a frame button too, asks for the game-over
// dialog and nothing else.
TEST_F(MainWndTest, AClickAfterAGameOverAsksForTheGameOverDialogOnly) {
  start();
  main().m_Game->OnGameOver();
  ASSERT_EQ(main().m_State, MainScreenState::GameOverShown);
  click_button(main().m_ExitButton);
  EXPECT_EQ(QuitRequested, 0);
  EXPECT_EQ(PendingScreen, ScreenRequest::GameOver);
  EXPECT_EQ(main().m_State, MainScreenState::Covering);
  EXPECT_TRUE(main().m_GameOverText->m_Flying);
  ASSERT_GT(ticks_until([] { return CurrentScreen == GameOverWnd; }), 0);
}

// The options dialog belongs to the game: a game that made none leaves the
// options button doing nothing at all.
TEST_F(MainWndTest, TheOptionsButtonWithoutAnOptionsDialogChangesNothing) {
  OptionsDialogFactory = nullptr;
  start();
  ASSERT_EQ(GameOptionsWnd, nullptr);
  click_button(main().m_OptionsButton);
  EXPECT_EQ(PendingScreen, ScreenRequest::None);
  tick(30);
  EXPECT_EQ(main().m_State, MainScreenState::Playing);
  EXPECT_EQ(tiles_on_screen(), 0u);
  click_text(main().m_MenuText);
  EXPECT_GT(ticks_until([] { return CurrentScreen == MenuWnd; }), 0) << "the main screen still answers";
}

// With autosave off the exit button asks (the exit dialog), on it quits; the
// new-game button asks (the restart dialog) unless the score is 0.
TEST_F(MainWndTest, TheExitAndNewGameButtonsAskOnlyWhenTheyMust) {
  DialogTable[6].make = &make_test_dialog<>;  // exit
  start();
  AnimationOn = 0;
  main().m_GlobalAutosave = 0;
  click_button(main().m_ExitButton);
  EXPECT_EQ(QuitRequested, 0);
  EXPECT_EQ(PendingScreen, ScreenRequest::Exit);
  ASSERT_GT(ticks_until([] { return CurrentScreen == ExitWnd; }), 0);
  static_cast<TestDialog*>(ExitWnd)->FinishClose(DialogResult::Cancel);
  ASSERT_GT(ticks_until([] { return MainScreen->m_State == MainScreenState::Playing; }), 0);
  main().m_Game->m_Score = 10;
  click_button(main().m_NewGameButton);
  EXPECT_EQ(NewGameRequested, 0);
  EXPECT_EQ(PendingScreen, ScreenRequest::Restart);
  ASSERT_GT(ticks_until([] { return CurrentScreen == RestartWnd; }), 0);
  static_cast<TestDialog*>(RestartWnd)->FinishClose(DialogResult::Cancel);
  ASSERT_GT(ticks_until([] { return MainScreen->m_State == MainScreenState::Playing; }), 0);
  main().m_Game->m_Score = 0;
  click_button(main().m_NewGameButton);
  EXPECT_EQ(NewGameRequested, 1);
  EXPECT_EQ(PendingScreen, ScreenRequest::None);
  tick();
  EXPECT_EQ(NewGameRequested, 0);
  main().m_GlobalAutosave = 1;
  click_button(main().m_ExitButton);
  EXPECT_EQ(QuitRequested, 1);
}

// Where full screen is refused, a "WindowMode" of 1 stays as it was read
// at the start, and the window-mode button stores what the window is.
TEST_F(MainWndTest, ARefusedFullScreenKeepsTheSettingAtTheStartAndStoresWindowedOnTheButton) {
  hl::faults().os = {4, 0};
  write_settings("WindowMode=1\n");
  start();
  EXPECT_FALSE(window->IsFullScreen());
  EXPECT_EQ(main().m_WindowMode, 1);
  click_button(main().m_WindowModeButton);
  EXPECT_FALSE(window->IsFullScreen());
  EXPECT_EQ(main().m_WindowMode, 0);
}

TEST_F(MainWndTest, ThePostcardButtonOpensItsPageAtOnce) {
  start();
  click_button(main().m_PostcardButton);
  ASSERT_EQ(hl::records().opened_urls.size(), 1u);
  EXPECT_EQ(hl::records().opened_urls[0], PostcardLink);
}

// --- screens that close over the main screen ----------------------------------------

class PickGameTest : public MainWndTest {
 protected:
  void SetUp() override {
    MainWndTest::SetUp();
    DialogTable[7].make = &make_pick_game;
    start();
    AnimationOn = 0;
    pick = static_cast<TestPickGame*>(PickGameWnd);
  }
  // Opened over the main screen and closed with the result; the dialog may
  // ask for a new game while it is open, as the real one does.
  void close_pick(int result, bool new_game) {
    ShowPickGameWnd();
    ASSERT_GT(ticks_until([] { return CurrentScreen == PickGameWnd; }), 0);
    NewGameRequested = new_game ? 1 : 0;
    pick->FinishClose(result);
  }
  TestPickGame* pick = nullptr;
};

// OK with a new game asked for: a new game object of the chosen kind and
// mode; what the old game left on the screen is gone, the screen's own
// pictures, buttons and texts stay.
TEST_F(PickGameTest, OkWithANewGameAskedForStartsTheChosenGame) {
  pick->kind = 2;
  pick->mode = PlayMode::Shootout;
  close_pick(DialogResult::Ok, true);
  ASSERT_NE(main().m_Game, nullptr);
  EXPECT_EQ(main().m_Game->m_Kind, 2);
  EXPECT_EQ(main().m_Game->m_Mode, PlayMode::Shootout);
  EXPECT_EQ(main().m_GameMode, PlayMode::Shootout);
  EXPECT_EQ(main().m_GameIndex, 2);
  for (const OClip* clip : main().m_GameClips) EXPECT_EQ(clip->m_Screen, &main());
  for (const OClip* own : std::initializer_list<const OClip*>{main().m_Background, main().m_PanelClip,
                                                              main().m_ExitButton, main().m_PostcardButton})
    EXPECT_EQ(own->m_Screen, &main());
  for (const OClip* letter : main().m_MenuText->m_Letters) EXPECT_EQ(letter->m_Screen, &main());
  tick(3);
  EXPECT_EQ(main().m_State, MainScreenState::Playing);
}

TEST_F(PickGameTest, WithoutANewGameAskedForOrOnCancelTheGameStays) {
  const AGameWnd* game = main().m_Game;
  pick->kind = 3;
  close_pick(DialogResult::Ok, false);
  EXPECT_EQ(main().m_Game, game);
  tick(3);
  close_pick(DialogResult::Cancel, true);
  EXPECT_EQ(main().m_Game, game);
  EXPECT_EQ(main().m_Game->m_Kind, 0);
  EXPECT_EQ(NewGameRequested, 1) << "the running game starts anew at the next tick";
}

// A demo asked for runs on the game there is: no new game object.
TEST_F(PickGameTest, ADemoAskedForRunsOnTheRunningGame) {
  const AGameWnd* game = main().m_Game;
  main().m_DemoRequested = 1;
  close_pick(DialogResult::Ok, false);
  EXPECT_EQ(main().m_Game, game);
  EXPECT_EQ(main().m_Game->m_Demo, 1);
  EXPECT_EQ(main().m_DemoRequested, 0);
}

// The options dialog is the game's, made through the factory the main
// screen installs; its OK hands the main screen autosave, animation and
// the background's brightness, applied to the picture as loaded.
TEST_F(MainWndTest, TheOptionsDialogsOkTakesAutosaveAnimationAndBrightness) {
  OptionsDialogFactory = &make_options;
  start();
  auto* options = dynamic_cast<TestOptions*>(GameOptionsWnd);
  ASSERT_NE(options, nullptr);
  AnimationOn = 0;
  options->autosave = false;
  options->animation = false;
  options->level = 9;
  click_button(main().m_OptionsButton);
  ASSERT_GT(ticks_until([] { return CurrentScreen == GameOptionsWnd; }), 0);
  options->FinishClose(DialogResult::Cancel);
  EXPECT_EQ(main().m_GlobalAutosave, 1);
  EXPECT_EQ(main().m_BackgroundLight, 4);
  tick();
  click_button(main().m_OptionsButton);
  ASSERT_GT(ticks_until([] { return CurrentScreen == GameOptionsWnd; }), 0);
  options->FinishClose(DialogResult::Ok);
  EXPECT_EQ(main().m_GlobalAutosave, 0);
  EXPECT_EQ(AnimationOn, 0);
  EXPECT_EQ(main().m_BackgroundLight, 9);
  EXPECT_EQ(shown_background(), background_pixels(60));
  options->level = 0;
  tick();
  click_button(main().m_OptionsButton);
  ASSERT_GT(ticks_until([] { return CurrentScreen == GameOptionsWnd; }), 0);
  options->FinishClose(DialogResult::Ok);
  EXPECT_EQ(shown_background(), background_pixels(-30)) << "the delta applies to the colours as loaded";
}

// --- settings ---------------------------------------------------------------------

// A brightness outside 0..9 takes the nearest end of the table.
TEST_F(MainWndTest, ABrightnessOutsideTheTableTakesItsNearestEnd) {
  for (const auto& [stored, level, delta] : {std::tuple{12, 9, 60}, std::tuple{-7, 0, -30}, std::tuple{6, 6, 20}}) {
    write_settings("BackgroundLight=" + std::to_string(stored) + "\n");
    start();
    EXPECT_EQ(main().m_BackgroundLight, level);
    EXPECT_EQ(shown_background(), background_pixels(delta)) << stored;
    close_window();
  }
}

// As Init leaves them, before the first game: a stored index, kind or mode
// that names no table entry is brought back to a default, also where a
// byte would have wrapped it onto a real one (260 to 4).
TEST_F(MainWndTest, StoredKindsAndModesOutsideTheTablesAreTakenAsDefaults) {
  struct Case {
    const char* text;
    int index, kind, mode;
  };
  for (const Case& c : {Case{"GameIndex=260\nGameKind=9\nGameMode=7\n", -1, 0, 0},
                        Case{"GameIndex=-2\nGameKind=-2\nGameMode=-1\n", -1, 0, 0},
                        Case{"GameIndex=-1\nGameKind=-1\nGameMode=3\n", -1, -1, 3},
                        Case{"GameIndex=3\nGameKind=3\nGameMode=2\n", 3, 3, 2}}) {
    write_settings(c.text);
    create();
    EXPECT_EQ(main().m_GameIndex, c.index) << c.text;
    EXPECT_EQ(main().m_GameKind, c.kind) << c.text;
    EXPECT_EQ(main().m_GameMode, c.mode) << c.text;
    close_window();
  }
}

// At the end a running demo is ended with the player's game restored, and
// that game is what is saved.
TEST_F(MainWndTest, TheEndSavesThePlayersGameNotTheDemo) {
  start();
  play_bottom_row();
  const int score = main().m_Game->m_Score;
  ASSERT_GT(score, 0);
  main().m_Game->StartDemo(true);
  tick(300);
  ASSERT_EQ(main().m_Game->m_Demo, 1);
  close_window();
  start();
  EXPECT_EQ(main().m_Game->m_Demo, 0);
  EXPECT_EQ(main().m_Game->m_Score, score);
}

// The game object goes before the sweep of what it left: a move still in
// flight at the end is taken off the screen by its board, not swept first
// (the sanitizer build sees a cube freed twice or read after it was).
TEST_F(MainWndTest, TheEndWithAMoveInFlightDeletesEverythingOnce) {
  start();
  auto* game = static_cast<SpaceVorlix::AVorlixGame*>(main().m_Game);
  ASSERT_TRUE(click_edge(BoardSide::Down));
  tick();
  ASSERT_EQ(game->m_MoveInFlight, 1);
  close_window();
  EXPECT_EQ(MainScreen, nullptr);
}

// --- frameless containers -----------------------------------------------------------

// A tile or background container without a frame loads: tiles without a
// size give no cells (the screen counts as covered at the first step), and
// a background without a frame keeps no colours to brighten.
class FramelessPictures : public MainWndTest {
 protected:
  std::vector<std::string> missing_files() const override { return {"clp/lc.clp", "clp/bg.clp"}; }
  void SetUp() override {
    MainWndTest::SetUp();
    const clp::ContainerWriter empty;
    ASSERT_TRUE(empty.write_file("clp/lc.clp"));
    ASSERT_TRUE(empty.write_file("clp/bg.clp"));
    write_settings("BackgroundLight=9\n");
  }
};

TEST_F(FramelessPictures, CoverAtOnceAndKeepTheirColours) {
  start();
  ASSERT_NE(TileClip, nullptr);
  EXPECT_EQ(TileClip->m_Width, 0);
  EXPECT_EQ(main().m_Background->CurrentFrame(), nullptr);
  for (const uint8_t animation : {uint8_t{0}, uint8_t{1}}) {
    AnimationOn = animation;
    ShowMenuWnd();
    EXPECT_EQ(main().m_CellCount, 0);
    tick();
    EXPECT_EQ(CurrentScreen, MenuWnd) << int{animation};
    menu()->FinishClose(DialogResult::Cancel);
    tick();
    EXPECT_EQ(main().m_State, MainScreenState::Playing);
  }
}

}  // namespace
