// The program's window in-process on the generated data set: what it builds
// and in which order, the hand-over from the intro, the music in front and
// behind, quitting, and starts that fail.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/dialog_buttons.h"
#include "app/dialog_table.h"
#include "app/framed_wnd.h"
#include "app/game_globals.h"
#include "app/intro_wnd.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "app/screen_request.h"
#include "engine/audio/players.h"
#include "engine/clip/clip.h"
#include "engine/cliptext/clip_fonts.h"
#include "platform/headless/headless.h"
#include "tests/app/app_test_util.h"

namespace {

namespace hl = plat::headless;

// Runs the whole main window in-process against the headless platform and checks it from outside,
// through the program's globals. Most tests call create(), queue input, waits and checks on
// hl::script(), and then call Run(), which plays that script until the window closes; what must be
// gone is checked after Run returns. The start failures call WinMain instead, without the fixture.
// Screens, players and the dialog table are globals shared by all tests, so the fixture resets
// them on both sides of a test. This list is global too, because dialog destructors write to it
// while the window is being torn down.
std::vector<std::string> g_deleted;

class NamedDialog : public AFramedWnd {
 public:
  NamedDialog(OWindow* window, int x, int y, int width, int height) : AFramedWnd(window, x, y, width, height) {}
  ~NamedDialog() override { g_deleted.push_back(name); }
  bool Prepare() override {
    prepared = true;
    return AFramedWnd::Prepare();
  }
  std::string name;
  bool prepared = false;
};

// The position is the slot number in DialogTable: make_named<N> takes entry N, and the table test
// compares slot i with entry i. Reordering either one alone breaks that test.
const char* const kDialogNames[] = {"restart", "menu", "gameover", "top10", "help", "cleartop10", "exit", "pickgame"};

// A slot's maker receives only the window and the rectangle, so the name has to come in as a
// template argument, giving each slot its own function. The caller gets a plain pointer to an
// object from new and must see to its deletion.
template <int N>
AFramedWnd* make_named(OWindow* window, int x, int y, int width, int height) {
  auto* dialog = new NamedDialog(window, x, y, width, height);
  dialog->name = kDialogNames[N];
  return dialog;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hl::reset();
    hl::set_time_limit(60'000);
    MusicOn = 1;
    QuitRequested = 0;
    PendingScreen = ScreenRequest::None;
    g_deleted.clear();
    // A test may overwrite the global table before create(); TearDown puts this copy back so that
    // later tests build the real dialogs.
    saved_table = DialogTable;
    // The sound player outlives the window. Sounds left from an earlier test would let the check
    // for loaded sounds pass without this window having loaded them.
    SoundPlayer.Unload(SoundId::All);
  }
  void TearDown() override {
    DialogTable = saved_table;
    MusicOn = 1;
    QuitRequested = 0;
    // The screens belong to a window that is gone or about to go, so the global must not keep
    // pointing at one of them.
    CurrentScreen = nullptr;
    MusicPlayer.Stop();
    SoundPlayer.Unload(SoundId::All);
  }

  // As the entry configures the window.
  bool create() {
    window = std::make_unique<OMainWindow>();
    window->SetBackgroundColour(0xCCCCFF);
    window->SetNoCaption(true);
    window->SetFixedSize(true);
    window->SetTickInterval(30);
    // The window does not stay at the size asked for here: once creation is done, the first test
    // finds the intro's client area of 400 by 400.
    if (!window->Create("Vorlix", "OMainWindow", 800, 600, plat::kShowNormal)) return false;
    window->Show();
    return true;
  }

  std::vector<DialogSlot> saved_table_copy() const { return {saved_table.begin(), saved_table.end()}; }

  std::array<DialogSlot, kDialogCount> saved_table{};
  // The order of these members matters. The folder must exist before its path is used, and members
  // are destroyed in reverse, so a window still alive after TearDown goes first, while the folder
  // is still there.
  app_test::DataFolder folder;
  app_test::InFolder here{folder.path()};
  std::unique_ptr<OMainWindow> window;
};

TEST_F(MainWindowTest, CreationBuildsEveryScreenWithTheIntroCurrentInASmallSquare) {
  ASSERT_TRUE(create());
  ASSERT_NE(MainScreen, nullptr);
  ASSERT_NE(IntroWnd, nullptr);
  EXPECT_EQ(CurrentScreen, IntroWnd);
  EXPECT_EQ(MainScreen->m_State, MainScreenState::Idle);
  EXPECT_EQ(MainScreen->m_BackgroundColour, 0);
  EXPECT_EQ(MainScreen->m_DrawMode, EngineDrawMode::Dirty);
  EXPECT_EQ(IntroWnd->m_BackgroundColour, 0x131F3B);
  EXPECT_EQ((std::vector<int>{IntroWnd->m_Width, IntroWnd->m_Height}), (std::vector<int>{600, 600}));
  // Both positions centre the window on a desktop of 1280 by 1024: (1280 - 400) / 2 = 440 and
  // (1024 - 400) / 2 = 312.
  const hl::WindowState w = hl::window_state();
  EXPECT_EQ((std::vector<int>{w.position.x, w.position.y, w.client.width, w.client.height}),
            (std::vector<int>{440, 312, 400, 400}));
  for (OClip* clip : {ButtonFontClip, LabelFontClip, TitleFontClip, CaptionFontClip, SparkleClip, TileClip}) {
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->HasAnimations() || clip->HasFrames());
  }
  EXPECT_EQ(TileClip->m_Stopped, 1);
  EXPECT_EQ(DialogButtons.size(), 8u);
  for (int id : {SoundId::Click, SoundId::Interface1, SoundId::Interface2}) EXPECT_TRUE(SoundPlayer.m_Sounds.count(id));
  // Every dialog the table can make, and only those, black under their picture and drawn dirty.
  for (const DialogSlot& slot : DialogTable) {
    AFramedWnd* dialog = *slot.screen;
    // A slot without a maker is allowed and leaves its screen pointer null, hence the skip below.
    EXPECT_EQ(dialog != nullptr, slot.make != nullptr);
    if (dialog == nullptr) continue;
    EXPECT_EQ(dialog->m_BackgroundColour, 0);
    EXPECT_EQ(dialog->m_DrawMode, EngineDrawMode::Dirty);
    EXPECT_EQ((std::vector<int>{dialog->m_X, dialog->m_Y, dialog->m_Width, dialog->m_Height}),
              (std::vector<int>{10, 0, 780, 600}));
  }
  EXPECT_EQ(GameOptionsWnd, nullptr);
  hl::script().alt_f4();
  EXPECT_EQ(window->Run(), 0);
  EXPECT_EQ(MainScreen, nullptr);
  EXPECT_EQ(IntroWnd, nullptr);
  EXPECT_EQ(TileClip, nullptr);
  EXPECT_EQ(ButtonFontClip, nullptr);
  EXPECT_TRUE(DialogButtons.empty());
}

TEST_F(MainWindowTest, TheDialogTableMakesEachDialogAndDestroyDeletesThemInOrder) {
  // The table must be replaced before create(), since creation is when the makers are called.
  DialogTable = {{{&RestartWnd, &make_named<0>},
                  {&MenuWnd, &make_named<1>},
                  {&GameOverWnd, &make_named<2>},
                  {&Top10Wnd, &make_named<3>},
                  {&HelpViewWnd, &make_named<4>},
                  {&ClearTop10Wnd, &make_named<5>},
                  {&ExitWnd, &make_named<6>},
                  {&PickGameWnd, &make_named<7>}}};
  ASSERT_TRUE(create());
  for (size_t i = 0; i < kDialogCount; ++i) {
    auto* dialog = dynamic_cast<NamedDialog*>(*DialogTable[i].screen);
    ASSERT_NE(dialog, nullptr) << i;
    EXPECT_EQ(dialog->name, kDialogNames[i]);
    EXPECT_TRUE(dialog->prepared);
    EXPECT_EQ((std::vector<int>{dialog->m_X, dialog->m_Y, dialog->m_Width, dialog->m_Height}),
              (std::vector<int>{10, 0, 780, 600}));
    EXPECT_EQ(dialog->m_BackgroundColour, 0);
    EXPECT_EQ(dialog->m_DrawMode, EngineDrawMode::Dirty);
  }
  hl::script().alt_f4();
  EXPECT_EQ(window->Run(), 0);
  // Deletion follows an order of its own, not the table's: slots 2, 4, 6, 0, 5, 3, 1, 7.
  EXPECT_EQ(g_deleted, (std::vector<std::string>{"gameover", "help", "exit", "restart", "cleartop10", "top10", "menu",
                                                 "pickgame"}));
  for (const DialogSlot& slot : DialogTable) EXPECT_EQ(*slot.screen, nullptr);
}

// The 234th tick of 30 ms brings the sum past 7000: the window takes the
// main screen's size in the middle of the desktop, and the next tick
// deletes the intro.
TEST_F(MainWindowTest, TheIntroHandsOverOnTheTickPastSevenSeconds) {
  ASSERT_TRUE(create());
  // Kept because IntroWnd becomes null later. After the hand-over the pointer is only compared;
  // its field is read in the first step, while the intro is still current.
  AIntroWnd* intro = IntroWnd;
  // At 7010 ms 233 ticks have run, 233 * 30 = 6990. The step at 7025 follows the tick at 7020,
  // which hands over, and the step at 7055 follows the tick at 7050, which deletes the intro.
  hl::script()
      .wait(7010)
      .call([&] {
        EXPECT_EQ(CurrentScreen, intro);
        EXPECT_EQ(intro->m_Elapsed, 6990u);
      })
      .wait(15)
      .call([&] {
        EXPECT_EQ(CurrentScreen, MainScreen);
        EXPECT_EQ(MainScreen->m_State, MainScreenState::Playing);
        EXPECT_EQ(IntroWnd, intro) << "deleted by the tick after";
        const hl::WindowState w = hl::window_state();
        EXPECT_EQ((std::vector<int>{w.position.x, w.position.y, w.client.width, w.client.height}),
                  (std::vector<int>{240, 212, 800, 600}));
      })
      .wait(30)
      .call([&] { EXPECT_EQ(IntroWnd, nullptr); })
      .alt_f4();
  EXPECT_EQ(window->Run(), 0);
}

TEST_F(MainWindowTest, MusicPlaysOnlyWhileTheWindowIsInFront) {
  ASSERT_TRUE(create());
  std::vector<bool> playing;
  const auto note = [&] { playing.push_back(MusicPlayer.m_Playing); };
  // Starting from silence shows that a tick in front starts the music by itself. Each wait of 40
  // ms holds at least one 30 ms tick. F1 then clears MusicOn, so the last return to the front
  // stays silent.
  MusicPlayer.Stop();
  hl::script()
      .wait(40).call(note)
      .set_foreground(false).wait(40).call(note)
      .set_foreground(true).wait(40).call(note)
      .key(plat::vk::F1).wait(40).call(note)
      .set_foreground(false).set_foreground(true).wait(40).call(note)
      .alt_f4();
  EXPECT_EQ(window->Run(), 0);
  EXPECT_EQ(playing, (std::vector<bool>{true, false, true, false, false}));
  EXPECT_EQ(MusicOn, 0);
}

TEST_F(MainWindowTest, AQuitRequestClosesAtTheNextTickButWaitsForADrag) {
  ASSERT_TRUE(create());
  bool closed_early = false;
  // The press at height 2 starts a drag, and the 300 ms it is held cover about ten ticks with the
  // quit request pending. The last step is reached only if the window is still open 300 ms after
  // the release.
  hl::script()
      .click(100, 100)  // the intro goes
      .wait(60)
      .mouse_down(300, 2)
      .call([&] { QuitRequested = 1; })
      .wait(300)
      .call([&] { closed_early = window->NativeWindow()->destroyed(); })
      .release()
      .wait(300)
      .call([&] { ADD_FAILURE() << "still open"; });
  EXPECT_EQ(window->Run(), 0);
  EXPECT_FALSE(closed_early);
}

TEST_F(MainWindowTest, HandlersWithoutACurrentScreenDoNothing) {
  ASSERT_TRUE(create());
  OEngine* intro = CurrentScreen;
  // The handlers are called directly, outside Run, with no screen to pass the event to. The press
  // at height 2, where a drag would otherwise begin, must leave m_Dragging at 0. The intro is put
  // back before Run so that the window closes in its usual state.
  CurrentScreen = nullptr;
  window->OnPaint();
  window->OnMouseMove(10, 10);
  window->OnLButtonDown(10, 2);
  EXPECT_EQ(window->m_Dragging, 0);
  window->OnLButtonUp(10, 2);
  window->OnKeyDown('A', 0);
  window->OnChar('a', 0);
  CurrentScreen = intro;
  hl::script().alt_f4();
  EXPECT_EQ(window->Run(), 0);
}

// A start that fails is no normal quit: the entry returns 255, once the
// clip that failed is named and what was built is gone again.
TEST(MainWindowStart, AMissingFontOrSparkleClipIsNamedAndEndsTheStartWith255) {
  for (const char* missing : {"clp/alph.clp", "clp/alph2.clp", "clp/alph4.clp", "clp/gst.clp"}) {
    // Each round needs fresh records, because exactly one message box is expected per missing
    // clip.
    hl::reset();
    app_test::DataFolder folder({missing});
    app_test::InFolder here(folder.path());
    EXPECT_EQ(WinMain(plat::kShowNormal), 255) << missing;
    ASSERT_EQ(hl::records().message_boxes.size(), 1u) << missing;
    EXPECT_EQ(hl::records().message_boxes[0].text, std::string("Error: file ") + missing + " not found!");
    EXPECT_EQ(hl::records().message_boxes[0].caption, "");
    EXPECT_EQ(MainScreen, nullptr);
    EXPECT_EQ(IntroWnd, nullptr);
    EXPECT_EQ(ButtonFontClip, nullptr);
    EXPECT_EQ(SparkleClip, nullptr);
    EXPECT_TRUE(DialogButtons.empty());
  }
  // There is no fixture here to clear the pointer, and the screens of the failed starts have been
  // deleted.
  CurrentScreen = nullptr;
}

TEST(MainWindowStart, AWindowThatCannotBeMadeEndsTheStartWith255) {
  hl::reset();
  hl::faults().create_window_fails = true;
  EXPECT_EQ(WinMain(plat::kShowNormal), 255);
  ASSERT_EQ(hl::records().message_boxes.size(), 1u);
  EXPECT_EQ(hl::records().message_boxes[0].text, "Can't create window");
  // Drops the injected fault, so that windows can be created again in the tests that follow.
  hl::reset();
}

}  // namespace
