// The dialog base over a plain screen: the picture of the screen below,
// the states, keys and clicks, and the fixed 30-ms ticks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/framed_wnd.h"
#include "engine/audio/players.h"
#include "engine/screen/clip_button.h"
#include "platform/headless/headless_audio.h"
#include "tests/app/shell_test_util.h"

namespace {

using namespace shell_test;
namespace audio = plat::headless::audio;

// Counts all the play calls recorded so far, whichever sound they were for. Tests therefore take a
// count before a click and check the difference.
int click_sounds() {
  int n = 0;
  for (const audio::SoundRecord& r : audio::sound_records()) {
    if (r.call == audio::SoundCall::PlaySound) ++n;
  }
  return n;
}

// The sound player is global and outlives a test, so SetUp empties it before loading the click
// sound, and TearDown empties it again before the base takes the rest down.
class FramedWndTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SoundPlayer.Unload(SoundId::All);
    ASSERT_TRUE(SoundPlayer.Load(SoundId::Click, std::string(VORLIX_DATA_DIR) + "/wav/i0.wav"));
  }
  void TearDown() override {
    SoundPlayer.Unload(SoundId::All);
    ShellTest::TearDown();
  }
};

TEST_F(FramedWndTest, TheDialogShowsThePictureOfTheScreenBelowAndOpensOverIt) {
  auto* mark = new OClip;
  mark->AddFrame(solid(40, 30, 0x3366CC));
  mark->m_X = 5;
  mark->m_Y = 7;
  bottom->AddClip(mark);
  bottom->m_BackgroundColour = 0x224400;
  // The screen below has to be drawn before the dialog opens, because the dialog takes its picture
  // from what is there at that moment.
  bottom->RedrawAll();
  auto dialog = make_dialog();
  // The dialog's own background is black, so the colours found below can only come from the
  // picture.
  EXPECT_EQ(dialog->m_BackgroundColour, 0);
  dialog->Activate(&CurrentScreen);

  EXPECT_EQ(CurrentScreen, dialog.get());
  EXPECT_EQ(dialog->m_State, FramedState::Open);
  EXPECT_EQ(dialog->builds, 1);
  ASSERT_NE(dialog->m_Snapshot, nullptr);
  EXPECT_EQ(dialog->m_Snapshot->m_Z, AFramedWnd::kSnapshotDepth);
  EXPECT_EQ(dialog->m_Snapshot->m_Width, 780);
  EXPECT_EQ(dialog->m_Snapshot->m_Height, 602);
  // Every pixel of the picture is where it was in the window.
  EXPECT_EQ(hl::front_pixel(5 + 20, 7 + 10), 0x3366CCu);
  // A point far outside the mark shows the background of the screen below.
  EXPECT_EQ(hl::front_pixel(700, 300), 0x224400u);
  EXPECT_EQ(dialog->m_Strings.size(), 3u);
  EXPECT_EQ(dialog->m_Clips.front(), dialog->m_Snapshot) << "drawn first";
}

TEST_F(FramedWndTest, EnterAndEscapeAnswerOnlyAnOpenDialogWithNothingPressed) {
  auto dialog = make_dialog();
  // Keeps the dialog open after an answer, so one dialog can go through all the states and log
  // both keys in each.
  dialog->close_on_answer = false;
  dialog->Activate(&CurrentScreen);
  struct Case {
    uint8_t state;
    bool answers;
  };
  for (const Case c : {Case{FramedState::Open, true}, Case{FramedState::Closing, false},
                       Case{FramedState::Finishing, false}, Case{FramedState::Leaving, false},
                       Case{FramedState::Left, false}}) {
    dialog->log.clear();
    // The state is written directly, without the steps that normally lead to it, so that the state
    // alone decides whether a key answers.
    dialog->m_State = c.state;
    dialog->OnKeyDown(plat::vk::Return, 0);
    dialog->OnKeyDown(plat::vk::Escape, 0);
    EXPECT_EQ(dialog->log, c.answers ? (std::vector<std::string>{"ok", "cancel"}) : std::vector<std::string>{})
        << int{c.state};
  }
  dialog->m_State = FramedState::Open;
  dialog->log.clear();
  // A press blocks the keys even in the Open state; otherwise Escape could give a second answer
  // while the first waits for its fade.
  click_string(*dialog->m_OkString);
  ASSERT_NE(dialog->m_PressedString, nullptr);
  dialog->OnKeyDown(plat::vk::Escape, 0);
  EXPECT_TRUE(dialog->log.empty());
}

// The action waits for the fade of the press, which runs on the real time
// while everything else stands still.
TEST_F(FramedWndTest, APressedStringActsOnceItsFadeHasEnded) {
  auto dialog = make_dialog();
  dialog->close_on_answer = false;
  dialog->Activate(&CurrentScreen);
  AClipString* ok = dialog->m_OkString;
  const int before = click_sounds();
  click_string(*ok);
  EXPECT_EQ(click_sounds(), before + 1);
  EXPECT_EQ(dialog->m_PressedString, ok);
  // Nothing else takes a click while the fade runs.
  click_string(*dialog->m_CancelString);
  EXPECT_EQ(click_sounds(), before + 1);
  int ticks = 0;
  // The limit of 50 turns an action that never comes into a failed check instead of an endless
  // loop.
  while (dialog->log.empty() && ticks < 50) {
    tick();
    ++ticks;
  }
  EXPECT_EQ(dialog->log, std::vector<std::string>{"ok"});
  // 13 fade steps of 20 hide it; the tick after acts.
  EXPECT_EQ(ticks, 14);
  EXPECT_EQ(dialog->m_PressedString, nullptr);
}

TEST_F(FramedWndTest, MotionTakesOneStepPerTickUnlessAStringIsPressed) {
  auto dialog = make_dialog();
  dialog->close_on_answer = false;
  dialog->Activate(&CurrentScreen);
  auto* mover = new OClip;
  mover->AddFrame(solid(4, 4, 0xFFFFFF));
  mover->m_VX = 1;
  dialog->AddClip(mover);
  // The argument is the elapsed time of a single tick. 100 ms and then 7 ms each move the clip by
  // one step, so the length of a tick does not matter here.
  tick(100);
  EXPECT_EQ(mover->m_X, 1.0);
  tick(7);
  EXPECT_EQ(mover->m_X, 2.0);
  click_string(*dialog->m_OkString);
  tick(90);
  // While a string is pressed, the steps follow the elapsed time instead: 90 ms make three steps
  // of 30, from 2.0 to 5.0.
  EXPECT_EQ(mover->m_X, 5.0);
}

TEST_F(FramedWndTest, WithoutStringsACloseEndsOnTheSecondTick) {
  // Without strings nothing has to fly out, which leaves the shortest possible way from Closing to
  // closed.
  auto dialog = make_dialog(false);
  dialog->Activate(&CurrentScreen);
  dialog->Close(DialogResult::Cancel);
  EXPECT_EQ(dialog->m_State, FramedState::Closing);
  tick();
  // The first tick only moves on to Finishing. The dialog is still current, and the screen below
  // hears nothing until the second tick.
  EXPECT_EQ(dialog->m_State, FramedState::Finishing);
  EXPECT_TRUE(bottom->closed.empty());
  EXPECT_EQ(CurrentScreen, dialog.get());
  tick();
  EXPECT_EQ(CurrentScreen, bottom.get());
  ASSERT_EQ(bottom->closed.size(), 1u);
  EXPECT_EQ(bottom->closed[0].child, dialog.get());
  EXPECT_EQ(bottom->closed[0].result, DialogResult::Cancel);
  EXPECT_EQ(dialog->log, std::vector<std::string>{"closed"});
  // The picture and the other clips are dropped on closing; the next opening takes a new picture.
  EXPECT_EQ(dialog->m_Snapshot, nullptr);
  EXPECT_TRUE(dialog->m_Clips.empty());
}

TEST_F(FramedWndTest, FlyingTextsHoldTheCloseUntilTheyAreGone) {
  AnimationOn = 1;
  auto dialog = make_dialog();
  dialog->Activate(&CurrentScreen);
  // The texts fly in first. Closing before they are home would mix the way in with the way out
  // that is measured here.
  for (int i = 0; i < 60; ++i) tick();  // the texts are home
  dialog->Close(DialogResult::Ok);
  tick();
  // A dialog without strings would already be Finishing after this tick; the texts still in flight
  // hold it in Closing.
  EXPECT_EQ(dialog->m_State, FramedState::Closing);
  // Starts at 1 for the tick already made above.
  int ticks = 1;
  while (bottom->closed.empty() && ticks < 200) {
    tick();
    ++ticks;
  }
  ASSERT_EQ(bottom->closed.size(), 1u);
  // More than the two ticks that a dialog without strings takes.
  EXPECT_GT(ticks, 3);
  EXPECT_EQ(bottom->closed[0].result, DialogResult::Ok);
  EXPECT_TRUE(dialog->m_Strings.empty());
}

TEST_F(FramedWndTest, LeavingMakesWayAndAClosedChildBringsNewContents) {
  auto dialog = make_dialog();
  dialog->Activate(&CurrentScreen);
  const AClipString* old_ok = dialog->m_OkString;
  // Leave() makes room for a child dialog without closing: the state goes to Leaving, then to Left
  // on the next tick, and the screen below gets no result.
  dialog->Leave();
  EXPECT_EQ(dialog->m_State, FramedState::Leaving);
  // Everything is hidden but the picture.
  for (const OClip* clip : dialog->m_Clips) EXPECT_EQ(clip->m_Visible, clip == dialog->m_Snapshot ? 1 : 0);
  tick();
  EXPECT_EQ(dialog->m_State, FramedState::Left);
  const size_t presents = hl::records().presents.size();
  tick();
  tick();
  EXPECT_TRUE(dialog->m_Strings.empty());
  // The role pointer must go with the strings, or it would point at a text that the dialog no
  // longer has.
  EXPECT_EQ(dialog->m_OkString, nullptr);
  EXPECT_EQ(hl::records().presents.size(), presents) << "nothing redraws while Left";
  // The child's closing builds the contents anew, the second build, so they can reflect what the
  // child changed.
  dialog->OnChildClosed(nullptr, DialogResult::Ok);
  EXPECT_EQ(dialog->m_State, FramedState::Open);
  EXPECT_EQ(dialog->builds, 2);
  EXPECT_EQ(dialog->m_Strings.size(), 3u);
  EXPECT_NE(dialog->m_OkString, nullptr);
  for (const OClip* clip : dialog->m_Clips) EXPECT_EQ(clip->m_Visible, 1);
  (void)old_ok;
}

// The click sound for the control, and again for the string.
TEST_F(FramedWndTest, AControlAndAStringClickedByOneReleaseSoundTwice) {
  auto dialog = make_dialog();
  dialog->close_on_answer = false;
  dialog->Activate(&CurrentScreen);
  auto* button = new OClipButton;
  for (int a = 0; a < 3; ++a) button->AddAnimation()->AddFrame(solid(60, 40, 0x808080 + a));
  button->SetFrame(0, 0);
  // The button starts 10 left of and above the string and is 60 by 40, so a click on the string's
  // first letter hits both.
  button->m_X = dialog->m_OkString->m_X - 10;
  button->m_Y = dialog->m_OkString->m_Y - 10;
  dialog->AddControl(button);
  const int before = click_sounds();
  click_string(*dialog->m_OkString);
  EXPECT_EQ(click_sounds(), before + 2);
  EXPECT_EQ(dialog->m_PressedString, dialog->m_OkString);
  // And nothing in any state but Open.
  dialog->m_PressedString = nullptr;
  dialog->m_State = FramedState::Closing;
  click_string(*dialog->m_CancelString);
  EXPECT_EQ(click_sounds(), before + 2);
  // Five below the button's top is still above the string, which starts at ten, so this press
  // could only reach the button. It gets null because the dialog is not Open.
  EXPECT_EQ(dialog->OnLButtonDown(static_cast<int>(button->m_X) + 22, static_cast<int>(button->m_Y) + 5), nullptr);
}

TEST_F(FramedWndTest, HidingKeepsThePictureAndTheStringsStillMeantToShow) {
  auto dialog = make_dialog();
  dialog->Activate(&CurrentScreen);
  auto* other = new OClip;
  other->AddFrame(solid(4, 4, 0));
  dialog->AddClip(other);
  // Hidden beforehand, to show that HideClips() leaves each string's letters as they were and does
  // not make hidden ones visible.
  dialog->m_CancelString->SetVisible(false);
  dialog->HideClips();
  EXPECT_EQ(other->m_Visible, 0);
  EXPECT_EQ(dialog->m_Snapshot->m_Visible, 1);
  for (const OClip* letter : dialog->m_OkString->m_Letters) EXPECT_EQ(letter->m_Visible, 1);
  for (const OClip* letter : dialog->m_CancelString->m_Letters) EXPECT_EQ(letter->m_Visible, 0);
  dialog->ShowAllClips();
  EXPECT_EQ(other->m_Visible, 1);
}

TEST_F(FramedWndTest, RemovingAStringForgetsItsRole) {
  auto dialog = make_dialog();
  dialog->Activate(&CurrentScreen);
  AClipString* ok = dialog->m_OkString;
  // Removing the string also clears the pointer that gave it the OK role, so Enter cannot reach a
  // string that is gone.
  dialog->RemoveString(ok);
  EXPECT_EQ(dialog->m_OkString, nullptr);
  EXPECT_EQ(dialog->m_Strings.size(), 2u);
  auto* stranger = new AClipString(font.get(), bottom.get(), 0, 0, "X", 0, false);
  dialog->RemoveString(stranger);  // not the dialog's: left alone
  EXPECT_EQ(dialog->m_Strings.size(), 2u);
  // The dialog neither took nor freed this string, so the test deletes it itself.
  delete stranger;
}

}  // namespace
