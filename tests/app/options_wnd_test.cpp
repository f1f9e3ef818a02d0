// The options dialog: volumes as bar levels both ways, and on the real
// program what it shows when it opens, what acts at once and what Cancel
// puts back, the restart question for a changed level, the skin previews,
// and what the game and the main screen take from a close with OK.

#include "app/options_wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/framed_wnd.h"
#include "app/game_globals.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "app/screen_request.h"
#include "app/vx_options_wnd.h"
#include "engine/audio/players.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"
#include "engine/screen/clip_check_box.h"
#include "game/controller/vorlix_wnd.h"
#include "game/flags/game_flags.h"
#include "game/running/game_wnd.h"
#include "tests/app/open_dialog_test_util.h"
#include "widgets/progress_bar.h"
#include "widgets/radio_group.h"

namespace {

using open_dialog_test::OpenDialogTest;

// The two conversions use different scales, and the cases fit level = volume * 10 / 65535 and
// volume = level * 65535 / 9, both cut to whole numbers. So 40000 gives level 6, while level 5
// gives 36408, which reads back as 5.
TEST(OptionsVolume, LevelsBothWays) {
  struct Case {
    int volume, level;
  };
  // Full volume gives level 10, one past the last segment index of a ten-segment bar, and a volume
  // of -1 counts as silence.
  for (const Case c :
       {Case{0, 0}, Case{7281, 1}, Case{14563, 2}, Case{32768, 5}, Case{40000, 6}, Case{65535, 10}, Case{-1, 0}}) {
    EXPECT_EQ(options::volume_level(c.volume), c.level) << c.volume;
  }
  for (const Case c : {Case{0, 0}, Case{7281, 1}, Case{14563, 2}, Case{36408, 5}, Case{65535, 9}}) {
    EXPECT_EQ(options::level_volume(c.level), c.volume) << c.level;
  }
  // A segment clicked and the dialog opened again: the same segments lit.
  for (int level = 0; level < 9; ++level) EXPECT_EQ(options::volume_level(options::level_volume(level)), level);
}

class OptionsTest : public OpenDialogTest {
 protected:
  // The cast is unchecked and the pointer is dereferenced at once, so GameOptionsWnd must already
  // exist and be an AVXOptionsWnd.
  AVXOptionsWnd& options() { return *static_cast<AVXOptionsWnd*>(GameOptionsWnd); }

  void open_options() { open(&ShowOptionsWnd, GameOptionsWnd); }

  // Sums m_Checked, which counts the lit segments as long as each flag is 0 or 1. A bar at level n
  // lights segments 0 to n, so level 6 gives 7, and level 10 on a ten-segment bar gives 10.
  static int lit(const AProgressBar& bar) {
    int n = 0;
    for (const OClipCheckBox* segment : bar.m_Segments) n += segment->m_Checked;
    return n;
  }

  void click_segment(const AProgressBar& bar, int i) { click_control(*bar.m_Segments[static_cast<size_t>(i)]); }

  void click_preview(int i) { click_control(*options().m_SkinPreviews[static_cast<size_t>(i)]); }

  void right_click_preview(int i) {
    const OClip& preview = *options().m_SkinPreviews[static_cast<size_t>(i)];
    right_click_at(options().m_X + static_cast<int>(preview.m_X) + 10, static_cast<int>(preview.m_Y) + 10);
  }

  // Casts for itself because options() is not const and cannot be called from a const method. The
  // frame number is the same value the game stores for that position in m_Skins.
  int preview_frame(int i) const {
    return static_cast<const AVXOptionsWnd*>(GameOptionsWnd)->SkinPreviewFrame(static_cast<size_t>(i));
  }

  // Hands the result straight to the question's Close instead of clicking a text. A failed ASSERT
  // here leaves only this helper, so the calling test still runs on.
  void answer_restart(int result) {
    // ticks_until returns -1 when the question never becomes current, hence the check for more
    // than 0.
    ASSERT_GT(ticks_until([] { return CurrentScreen == RestartWnd; }, 60), 0);
    EXPECT_EQ(RestartWnd->m_Parent, GameOptionsWnd);
    RestartWnd->Close(result);
  }
};

TEST_F(OptionsTest, TheGameMakesItPreparedWithItsOwnColourOnlyOnce) {
  ASSERT_NE(GameOptionsWnd, nullptr);
  EXPECT_EQ(static_cast<AGameWnd*>(options().m_Game), game());
  EXPECT_EQ(options().m_BackgroundColour, 0xE6E6E6);
  EXPECT_EQ(options().m_DrawMode, EngineDrawMode::Dirty);
  ASSERT_EQ(options().m_SkinPreviews.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    const OClip& preview = *options().m_SkinPreviews[i];
    EXPECT_EQ(preview.m_Frames.size(), 5u);
    EXPECT_EQ(preview.m_Stopped, 1);
    // The previews stand in one row with a gap of 10: the first at x 300, each next one a
    // preview's width plus 10 further right.
    EXPECT_EQ((std::vector<double>{preview.m_X, preview.m_Y, preview.m_Z}),
              (std::vector<double>{(preview.m_Width + 10.0) * static_cast<double>(i) + 300, 190, -10}));
  }
  EXPECT_EQ(options().m_SpeedBar->m_Segments.size(), 6u);
  EXPECT_EQ(options().m_SoundVolumeBar->m_Segments.size(), 10u);
}

TEST_F(OptionsTest, OpeningShowsTheSettingsAndTheGamesOptions) {
  // All settings are changed before the dialog opens, since opening is when it reads them.
  // Neighbouring values differ where they can, such as sound off with music on, so a mixed-up
  // source would show.
  SoundPlayer.SetVolume(40000);
  MusicPlayer.SetVolume(65535);
  SoundPlayer.m_Enabled = false;
  MusicOn = 1;
  AnimationOn = 0;
  main().m_BackgroundLight = 7;
  main().m_GlobalAutosave = 0;
  game()->m_ExplodeEffect = 1;
  game()->m_Speed = 5;
  game()->m_Level = 2;
  game()->m_Skins = {4, 3, 2, 1, 0, 4};
  open_options();
  EXPECT_EQ(options().m_SoundVolumeBar->m_Level, 6);
  EXPECT_EQ(lit(*options().m_SoundVolumeBar), 7) << "segments 0 to 6";
  EXPECT_EQ(options().m_MusicVolumeBar->m_Level, 10);
  EXPECT_EQ(lit(*options().m_MusicVolumeBar), 10);
  EXPECT_EQ(options().m_BackgroundBar->m_Level, 7);
  EXPECT_EQ(options().m_SoundBox->m_Checked, 0);
  EXPECT_EQ(options().m_MusicBox->m_Checked, 1);
  EXPECT_EQ(options().m_AnimationBox->m_Checked, 0);
  EXPECT_EQ(options().m_AutosaveBox->m_Checked, 0);
  EXPECT_EQ(options().m_ExplosionBox->m_Checked, 1);
  EXPECT_EQ(options().m_SpeedBar->m_Level, 5);
  EXPECT_EQ(options().m_LevelGroup->m_Selected, 2);
  // The chosen and the old level start out equal; OK asks its question only once they differ.
  EXPECT_EQ((std::vector<int>{options().m_ChosenLevel, options().m_OldLevel}), (std::vector<int>{2, 2}));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(preview_frame(i), game()->m_Skins[static_cast<size_t>(i)]) << i;
  // The exact volumes are remembered, not the levels: 40000 taken through level 6 would come back
  // as 43690.
  EXPECT_EQ(options().m_OldSoundVolume, 40000);
  EXPECT_EQ(options().m_OldMusicVolume, 65535);
}

TEST_F(OptionsTest, TheTenthSegmentIsAFullVolumeAndOpensAgainFullyLit) {
  SoundPlayer.SetVolume(0);
  MusicPlayer.SetVolume(0);
  open_options();
  click_segment(*options().m_SoundVolumeBar, 9);
  EXPECT_EQ(SoundPlayer.m_Volume, 65535) << "at once";
  // A middle segment first, so that the full volume checked next is seen to come from the second
  // click.
  click_segment(*options().m_MusicVolumeBar, 1);
  EXPECT_EQ(main_screen::music_volume(), 7281);
  click_segment(*options().m_MusicVolumeBar, 9);
  EXPECT_EQ(main_screen::music_volume(), 65535);
  press(options().m_OkString);
  back_to_main();
  open_options();
  EXPECT_EQ(lit(*options().m_SoundVolumeBar), 10);
  EXPECT_EQ(lit(*options().m_MusicVolumeBar), 10);
}

TEST_F(OptionsTest, MusicAndSoundSwitchAtOnceAndCancelPutsEverythingBack) {
  MusicOn = 1;
  // Music has to be playing before the dialog opens, or the check that the box stops it would
  // prove nothing.
  MusicPlayer.Play(MusicTrackId::Random);
  SoundPlayer.m_Enabled = true;
  SoundPlayer.SetVolume(40000);
  MusicPlayer.SetVolume(30000);
  open_options();
  click_control(*options().m_MusicBox);
  EXPECT_EQ(MusicOn, 0);
  EXPECT_FALSE(MusicPlayer.m_Playing);
  click_control(*options().m_SoundBox);
  EXPECT_FALSE(SoundPlayer.m_Enabled);
  click_segment(*options().m_SoundVolumeBar, 0);
  click_segment(*options().m_MusicVolumeBar, 9);
  // Unlike the sound and music boxes, this one changes nothing until OK is pressed, so AnimationOn
  // is still 0 after the Escape below.
  click_control(*options().m_AnimationBox);
  window->OnKeyDown(plat::vk::Escape, 0);
  // Checked before any further tick: the key press itself puts the settings back, not the later
  // closing of the dialog.
  EXPECT_EQ(MusicOn, 1);
  EXPECT_TRUE(MusicPlayer.m_Playing) << "a new random track";
  EXPECT_TRUE(SoundPlayer.m_Enabled);
  // Neither old volume lies on a segment's value, so a restore by way of levels would show here:
  // 40000 would become 43690, and 30000 would become 29126.
  EXPECT_EQ(SoundPlayer.m_Volume, 40000);
  EXPECT_EQ(main_screen::music_volume(), 30000);
  EXPECT_EQ(AnimationOn, 0);
  EXPECT_EQ(options().m_Result, DialogResult::Cancel);
  back_to_main();
}

// The level changed, OK, then "No" and Escape: the dialog was cancelled,
// so the animation box's change does not stay behind.
TEST_F(OptionsTest, ACancelAfterARefusedRestartKeepsTheOldAnimationSetting) {
  open_options();
  click_control(*options().m_AnimationBox);
  // The level has to change as well, because OK without a new level closes the dialog at once and
  // never asks.
  click_control(*options().m_LevelGroup->m_Boxes[3]);
  press(options().m_OkString);
  EXPECT_EQ(AnimationOn, 1) << "the press of OK uses the new setting";
  // The texts built without animation fly out all the same now.
  answer_restart(DialogResult::Cancel);
  // Being current is not enough: the dialog must also be back in its Open state before it is given
  // the Escape.
  ASSERT_GT(
      ticks_until([this] { return CurrentScreen == GameOptionsWnd && options().m_State == FramedState::Open; }, 80), 0);
  window->OnKeyDown(plat::vk::Escape, 0);
  EXPECT_EQ(AnimationOn, 0);
  back_to_main();
  // Checked again after the dialog has gone, so that nothing done while closing brings the refused
  // setting back.
  EXPECT_EQ(AnimationOn, 0);
}

// While "Cancel" fades, a click on "OK" is refused, and so is its
// animation step; the previews too ignore clicks the dialog refuses.
TEST_F(OptionsTest, ClicksTheDialogRefusesChangeNothing) {
  open_options();
  click_control(*options().m_AnimationBox);
  int x = 0, y = 0;
  string_point(*options().m_CancelString, x, y);
  click_at(x, y);
  // The rest of the test depends on Cancel being the pressed text while the dialog still counts as
  // open.
  ASSERT_EQ(options().m_PressedString, options().m_CancelString);
  string_point(*options().m_OkString, x, y);
  click_at(x, y);
  EXPECT_EQ(AnimationOn, 0);
  EXPECT_EQ(options().m_PressedString, options().m_CancelString);
  // The first of two rounds: here the state is still Open and only the pressed text blocks the
  // clicks; the second round comes once the state has moved on. An accepted right click would show
  // as frame 4, because stepping back from 0 wraps.
  click_preview(0);
  right_click_preview(1);
  EXPECT_EQ((std::vector<int>{preview_frame(0), preview_frame(1)}), (std::vector<int>{0, 0}));
  ASSERT_GT(ticks_until([this] { return options().m_State != FramedState::Open; }, 30), 0);
  click_preview(0);
  right_click_preview(1);
  EXPECT_EQ((std::vector<int>{preview_frame(0), preview_frame(1)}), (std::vector<int>{0, 0}));
  back_to_main();
  EXPECT_EQ(AnimationOn, 0);
}

TEST_F(OptionsTest, PreviewsStepForwardOnALeftClickAndBackOnARightClickAndWrap) {
  open_options();
  std::vector<int> frames;
  for (int i = 0; i < 6; ++i) {
    click_preview(2);
    frames.push_back(preview_frame(2));
  }
  // Five frames, numbered 0 to 4, so the fifth click wraps to 0 and the sixth shows 1. The right
  // clicks below go on from that 1 to 0, 4 and 3.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 0, 1}));
  frames.clear();
  for (int i = 0; i < 3; ++i) {
    right_click_preview(2);
    frames.push_back(preview_frame(2));
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 4, 3}));
  // The previews on either side stay at 0, so a click reaches only the one under it.
  EXPECT_EQ((std::vector<int>{preview_frame(1), preview_frame(3)}), (std::vector<int>{0, 0}));
}

// Only the level changed: OK asks first; "No" comes back with the old level
// and every other change still shown.
TEST_F(OptionsTest, NoToTheRestartQuestionComesBackWithTheOldLevel) {
  // The old level is 1 so that it differs from the level clicked, 3, and from 0; a reset to zero
  // would not pass for a restore.
  game()->m_Level = 1;
  open_options();
  click_control(*options().m_LevelGroup->m_Boxes[3]);
  EXPECT_EQ(options().m_ChosenLevel, 3);
  click_preview(4);
  click_segment(*options().m_SpeedBar, 0);
  press(options().m_OkString);
  answer_restart(DialogResult::Cancel);
  ASSERT_GT(
      ticks_until([this] { return CurrentScreen == GameOptionsWnd && options().m_State == FramedState::Open; }, 20), 0);
  EXPECT_EQ(options().m_ChosenLevel, 1);
  EXPECT_EQ(options().m_LevelGroup->m_Selected, 1);
  EXPECT_EQ(preview_frame(4), 1);
  EXPECT_EQ(options().m_SpeedBar->m_Level, 0);
  EXPECT_NE(string_of(options(), "OK"), nullptr) << "the strings are made again";
}

// "Yes": the dialog closes with OK; the game takes level, speed, skins and
// the explosion effect and starts a new game, the main screen the rest.
TEST_F(OptionsTest, YesToTheRestartQuestionClosesWithOkAndTheChangesApply) {
  game()->m_Level = 0;
  game()->m_ExplodeEffect = 1;
  main().m_GlobalAutosave = 1;
  main().m_BackgroundLight = 4;
  open_options();
  click_control(*options().m_LevelGroup->m_Boxes[2]);
  click_segment(*options().m_SpeedBar, 1);
  // One click on the first preview and two on the last turn six zeros into 1, 0, 0, 0, 0, 2.
  click_preview(0);
  click_preview(5);
  click_preview(5);
  click_control(*options().m_ExplosionBox);
  click_control(*options().m_AutosaveBox);
  // The background bar's level is the setting itself, so segment 8 is stored as 8 without the
  // scaling the volumes go through.
  click_segment(*options().m_BackgroundBar, 8);
  press(options().m_OkString);
  answer_restart(DialogResult::Ok);
  back_to_main();
  EXPECT_EQ(game()->m_Level, 2);
  EXPECT_EQ(game()->m_Speed, 1);
  EXPECT_EQ(game()->m_Skins, (std::vector<int>{1, 0, 0, 0, 0, 2}));
  EXPECT_EQ(game()->m_ExplodeEffect, 0);
  EXPECT_EQ(main().m_GlobalAutosave, 0);
  EXPECT_EQ(main().m_BackgroundLight, 8);
  EXPECT_EQ(NewGameRequested, 0) << "the new game has started";
  EXPECT_EQ(game()->m_Score, 0);
}

TEST_F(OptionsTest, OkWithTheSameLevelClosesWithoutAQuestion) {
  open_options();
  click_segment(*options().m_SpeedBar, 4);
  press(options().m_OkString);
  // Closing follows directly from the press, with no question in between. The new speed then
  // reaches the running game without a new one being requested.
  EXPECT_EQ(options().m_State, FramedState::Closing);
  back_to_main();
  EXPECT_EQ(game()->m_Speed, 4);
  EXPECT_EQ(NewGameRequested, 0);
}

TEST_F(OptionsTest, TextsAndBoxesStandWhereTheDialogPutsThem) {
  open_options();
  const AVXOptionsWnd& o = options();
  struct Box {
    const OClipCheckBox* box;
    double x, y;
    int width;
    const char* label;
  };
  for (const Box& b :
       {Box{o.m_SoundBox, 50, 405, 190, "Sound"}, Box{o.m_MusicBox, 50, 475, 190, "Music"},
        Box{o.m_AnimationBox, 400, 143, 320, "Animation"}, Box{o.m_ExplosionBox, 400, 103, 390, "block Explosion"},
        Box{o.m_AutosaveBox, 400, 63, 390, "Autosave"}}) {
    EXPECT_EQ((std::vector<double>{b.box->m_X, b.box->m_Y, static_cast<double>(b.box->m_Width)}),
              (std::vector<double>{b.x, b.y, static_cast<double>(b.width)}))
        << b.label;
    const AClipString* label = string_of(o, b.label);
    ASSERT_NE(label, nullptr) << b.label;
    // Each label stands 50 right of its box's corner and 5 further along y: the Sound box at 50,
    // 405 has its label at 100, 410.
    EXPECT_EQ((std::vector<int>{label->m_X, label->m_Y}),
              (std::vector<int>{static_cast<int>(b.x) + 50, static_cast<int>(b.y) + 5}))
        << b.label;
    EXPECT_EQ(label->m_Font, LabelFontClip);
  }
  const AProgressBar& sound = *o.m_SoundVolumeBar;
  int highs = 0;
  // All captions reading "High" are counted, but the x position is checked only for one at the
  // sound bar's own height, which must start 60 before the end of the row.
  for (const AClipString* s : o.m_Strings) {
    if (s->m_Text != "High") continue;
    ++highs;
    EXPECT_EQ(s->m_Font, CaptionFontClip);
    EXPECT_FALSE(s->m_HoverWobble);
    if (s->m_Y == sound.m_Y + sound.m_SegmentHeight + 10) {
      EXPECT_EQ(s->m_X, sound.m_X + sound.m_RowWidth - 60);
    }
  }
  EXPECT_EQ(highs, 3);
  EXPECT_EQ(o.m_TitleString->m_Text, "Options");
  EXPECT_EQ(o.m_CancelString->m_Text, "Cancel");
  // Despite the variable's name the list also holds section captions, and only their presence is
  // checked, not their place.
  for (const char* level : {"Easyride", "Novice", "Expert", "Master", "Speed", "Skins", "Background"}) {
    EXPECT_NE(string_of(o, level), nullptr) << level;
  }
}

}  // namespace
