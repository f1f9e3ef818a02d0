/*
 * Lets the player change sound, music, animation, autosave and background level, with sound and
 * music changes taking effect at once. Prepare places the boxes and makes the bars, which
 * BuildContents needs for its labels and Activate fills from the current settings. Activate also
 * remembers the sound, music and animation values that OnCancel puts back. Releases of the mouse
 * go through OnLButtonUp to the bars and switches. Autosave and the background level stay in their
 * controls until the dialog closes with OK, when the main screen reads them through the getters at
 * the end.
 */
#include "app/options_wnd.h"

#include <algorithm>
#include <cstdint>

#include "app/dialog_buttons.h"
#include "app/game_globals.h"
#include "app/main_window.h"
#include "engine/audio/players.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"
#include "engine/screen/clip_button.h"
#include "engine/screen/clip_check_box.h"
#include "game/running/game_wnd.h"
#include "widgets/progress_bar.h"

namespace options {

namespace {

constexpr int64_t kFullVolume = 65535;
// Level 9 already gives full volume: 9 * 65535 / 9 = 65535.
constexpr int64_t kLastSegment = 9;

}  // namespace

// The product is 64 bits wide, so a large volume cannot overflow before the clamp. The -1 that
// stands for a missing line comes out as level 0, and 65535 as kVolumeSegments.
int volume_level(int volume) {
  const int64_t level = static_cast<int64_t>(volume) * AOptionsWnd::kVolumeSegments / kFullVolume;
  return static_cast<int>(std::clamp<int64_t>(level, 0, AOptionsWnd::kVolumeSegments));
}

// Level 3 gives 3 * 65535 / 9 = 21845. Level 10 would give 72816 and is clamped to 65535; a
// negative level gives 0.
int level_volume(int level) {
  const int64_t volume = static_cast<int64_t>(level) * kFullVolume / kLastSegment;
  return static_cast<int>(std::clamp<int64_t>(volume, 0, kFullVolume));
}

}  // namespace options

namespace {

constexpr int kDepth = -10;
// A smaller depth is nearer the viewer, so text at kDepth lies in front of what stands here.
constexpr int kBarDepth = -1;
constexpr int kBarStartLevel = 3;
constexpr int kBarsX = 350;
constexpr int kSegmentSpacing = 3;
constexpr int kSoundRowY = 405;
constexpr int kMusicRowY = 475;
constexpr int kBackgroundRowY = 327;
constexpr int kRightBoxesX = 400;
// Labels stand right of their box and a little lower.
constexpr int kLabelRight = 50;
constexpr int kLabelDown = 5;
// The end captions ("High", "Light") stand this far left of a bar's end.
constexpr int kBarEndLeft = 60;
constexpr int kBarEndGap = 10;
constexpr int kButtonsUp = 45;

// The second dialog button picture serves the boxes and the bar segments alike; null when fewer
// than two are loaded.
const OClip* box_source() { return DialogButtons.size() > 1 ? DialogButtons[1] : nullptr; }

void set_checked(OClipCheckBox* box, bool on) {
  if (box == nullptr) return;
  if (on) {
    box->Check();
  } else {
    box->Uncheck();
  }
}

bool is_checked(const OClipCheckBox* box) { return box != nullptr && box->m_Checked != 0; }

// The music follows the switch: a new random track, or silence.
void follow_music_switch() {
  if (MusicOn) {
    MusicPlayer.Play(MusicTrackId::Random);
  } else {
    MusicPlayer.Stop();
  }
}

}  // namespace

AOptionsWnd::AOptionsWnd(OWindow* window, int x, int y, int width, int height)
    : AFramedWnd(window, x, y, width, height),
      m_SoundBox(new OClipCheckBox),
      m_AutosaveBox(new OClipCheckBox),
      m_MusicBox(new OClipCheckBox),
      m_AnimationBox(new OClipCheckBox),
      m_ExplosionBox(new OClipCheckBox) {}

// The boxes on the dialog go with its clips; one that never got there (no
// picture to copy) is this dialog's to delete.
AOptionsWnd::~AOptionsWnd() {
  delete m_MusicVolumeBar;
  m_MusicVolumeBar = nullptr;
  delete m_SoundVolumeBar;
  m_SoundVolumeBar = nullptr;
  delete m_BackgroundBar;
  m_BackgroundBar = nullptr;
  // m_Screen tells who owns a box: one that AddControl has put on this dialog is left to the base
  // class, and deleting it here too would free it twice.
  for (OClipCheckBox* box : {m_SoundBox, m_AutosaveBox, m_MusicBox, m_AnimationBox, m_ExplosionBox}) {
    if (box != nullptr && box->m_Screen != this) delete box;
  }
}

// The copy comes first so that the place and width set after it stand. Without a depth the box
// keeps the one it has after the copy.
void AOptionsWnd::PlaceBox(OClipCheckBox* box, int x, int y, int width, std::optional<int> depth) {
  box->CopyFrom(box_source());
  box->m_X = x;
  box->m_Y = y;
  if (depth) box->m_Z = *depth;
  box->m_Width = width;
}

bool AOptionsWnd::Prepare() {
  AFramedWnd::Prepare();
  PlaceBox(m_SoundBox, 50, kSoundRowY, 190, kBarDepth);
  PlaceBox(m_MusicBox, 50, kMusicRowY, 190, kBarDepth);
  PlaceBox(m_AnimationBox, kRightBoxesX, 143, 320, kDepth);
  PlaceBox(m_ExplosionBox, kRightBoxesX, 103, 390, std::nullopt);
  PlaceBox(m_AutosaveBox, kRightBoxesX, 63, 390, kBarDepth);
  for (OClipCheckBox* box : {m_SoundBox, m_AutosaveBox, m_ExplosionBox, m_MusicBox, m_AnimationBox}) {
    AddControl(box);
  }
  m_SoundVolumeBar =
      new AProgressBar(this, kVolumeSegments, kBarsX, kSoundRowY, kBarDepth, kSegmentSpacing, box_source());
  m_MusicVolumeBar =
      new AProgressBar(this, kVolumeSegments, kBarsX, kMusicRowY, kBarDepth, kSegmentSpacing, box_source());
  m_BackgroundBar =
      new AProgressBar(this, kVolumeSegments, kBarsX, kBackgroundRowY, kBarDepth, kSegmentSpacing, box_source());
  // Only a starting value: Activate sets the real levels. The background bar stays at 3 if there
  // is no main screen then.
  for (AProgressBar* bar : {m_SoundVolumeBar, m_MusicVolumeBar, m_BackgroundBar}) bar->SetLevel(kBarStartLevel);
  return true;
}

void AOptionsWnd::AddCaption(const char* text, int x, int y) {
  auto* s = new AClipString(CaptionFontClip, this, x, y, text, kDepth, true, SparkleClip);
  s->m_HoverWobble = false;
  AddString(s);
}

// Placed from the box's own position, so Prepare must have run: the Animation box at 400, 143 gets
// its label at 450, 148.
void AOptionsWnd::AddBoxLabel(const char* text, const OClip& box) {
  AddString(new AClipString(LabelFontClip, this, static_cast<int>(box.m_X) + kLabelRight,
                            static_cast<int>(box.m_Y) + kLabelDown, text, kDepth, true, SparkleClip));
}

// Measured back from the row's right end, so the caption follows the bar when its segment count or
// spacing changes.
void AOptionsWnd::AddBarEnd(const char* text, const AProgressBar& bar, int gap) {
  AddCaption(text, bar.m_X + bar.m_RowWidth - kBarEndLeft, bar.m_Y + bar.m_SegmentHeight + gap);
}

void AOptionsWnd::BuildContents() {
  auto* title = new AClipString(TitleFontClip, this, 240, 4, "Options", kDepth, true, SparkleClip);
  title->m_HoverWobble = false;
  SetTitle(title);
  auto* ok = new AClipString(ButtonFontClip, this, 130, m_Height - kButtonsUp, "OK", kDepth, true, SparkleClip);
  ok->m_Clickable = true;
  AddString(ok);
  // OnLButtonUp compares the pressed string with this one to recognise OK.
  m_OkString = ok;
  auto* cancel = new AClipString(ButtonFontClip, this, 440, m_Height - kButtonsUp, "Cancel", kDepth, true, SparkleClip);
  cancel->m_Clickable = true;
  AddString(cancel);
  m_CancelString = cancel;
  // These heights are tied to the rows by hand: 405 + kLabelDown is 410, which puts "volume" level
  // with the "Sound" label. Moving a row constant means moving its captions too.
  AddCaption("volume", 210, 410);
  AddCaption("Low", 340, 440);
  AddBarEnd("High", *m_SoundVolumeBar, kBarEndGap);
  AddCaption("volume", 210, 480);
  AddCaption("Low", 340, 510);
  AddBarEnd("High", *m_MusicVolumeBar, kBarEndGap);
  AddCaption("Background", 110, 335);
  AddCaption("Dark", 340, 370);
  AddBarEnd("Light", *m_BackgroundBar, kBarEndGap);
  AddBoxLabel("Sound", *m_SoundBox);
  AddBoxLabel("Music", *m_MusicBox);
  AddBoxLabel("Animation", *m_AnimationBox);
  AddBoxLabel("block Explosion", *m_ExplosionBox);
  AddBoxLabel("Autosave", *m_AutosaveBox);
}

void AOptionsWnd::Activate(OEngine** slot) {
  set_checked(m_SoundBox, SoundPlayer.m_Enabled);
  set_checked(m_AnimationBox, AnimationOn != 0);
  // Taken before the player can click anything, since the switches and volume bars change the live
  // values directly.
  m_OldMusicOn = MusicOn != 0;
  m_OldSoundOn = SoundPlayer.m_Enabled;
  m_OldMusicVolume = main_screen::music_volume();
  m_OldSoundVolume = main_screen::effects_volume();
  m_OldAnimationOn = AnimationOn != 0;
  const AMainWnd* main = MainScreen;
  if (main != nullptr) m_BackgroundBar->SetLevel(main->m_BackgroundLight);
  // Without a running game the box is shown unchecked.
  set_checked(m_ExplosionBox, main != nullptr && main->m_Game != nullptr && main->m_Game->m_ExplodeEffect != 0);
  m_SoundVolumeBar->SetLevel(options::volume_level(m_OldSoundVolume));
  m_MusicVolumeBar->SetLevel(options::volume_level(m_OldMusicVolume));
  set_checked(m_AutosaveBox, main != nullptr && main->m_GlobalAutosave != 0);
  set_checked(m_MusicBox, MusicOn != 0);
  AFramedWnd::Activate(slot);
}

bool AOptionsWnd::TakesInput() const { return m_State == FramedState::Open && m_PressedString == nullptr; }

// The press of OK already draws with the animation setting it will keep;
// only a release that really pressed OK takes it.
OClipControl* AOptionsWnd::OnLButtonUp(int x, int y) {
  // Asked before the base class handles the release, which may set m_PressedString. A later
  // release, with OK already pressed, therefore does not take the animation setting again.
  const bool taken = TakesInput();
  OClipControl* control = AFramedWnd::OnLButtonUp(x, y);
  // Only the bar's level changes here; the picture behind is reloaded by the main screen after an
  // OK.
  m_BackgroundBar->OnClick(control);
  if (taken && m_OkString != nullptr && m_PressedString == m_OkString) AnimationOn = is_checked(m_AnimationBox);
  TakeVolumeClicks(control);
  TakeSwitchClicks(control);
  return control;
}

// A volume is set only when its bar reports the click as its own, so other clicks leave the exact
// volume alone instead of rounding it to a level.
void AOptionsWnd::TakeVolumeClicks(OClipControl* control) {
  if (m_SoundVolumeBar->OnClick(control)) SoundPlayer.SetVolume(options::level_volume(m_SoundVolumeBar->m_Level));
  if (m_MusicVolumeBar->OnClick(control)) MusicPlayer.SetVolume(options::level_volume(m_MusicVolumeBar->m_Level));
}

// Reads the boxes after the base class has handled the release, so that their new state counts.
void AOptionsWnd::TakeSwitchClicks(OClipControl* control) {
  if (control == nullptr) return;
  if (control == m_SoundBox) SoundPlayer.m_Enabled = is_checked(m_SoundBox);
  if (control == m_MusicBox) {
    MusicOn = is_checked(m_MusicBox) ? 1 : 0;
    follow_music_switch();
  }
}

void AOptionsWnd::OnOk() {
  Close(DialogResult::Ok);
  AnimationOn = is_checked(m_AnimationBox);
}

void AOptionsWnd::OnCancel() {
  // MusicOn must be back before follow_music_switch reads it. With music on, cancelling starts a
  // new random track even if the switch was not touched.
  MusicOn = m_OldMusicOn ? 1 : 0;
  SoundPlayer.m_Enabled = m_OldSoundOn;
  MusicPlayer.SetVolume(m_OldMusicVolume);
  SoundPlayer.SetVolume(m_OldSoundVolume);
  AnimationOn = m_OldAnimationOn ? 1 : 0;
  follow_music_switch();
  Close(DialogResult::Cancel);
}

void AOptionsWnd::OnChildClosed(OEngine* child, int result) {
  // A confirmed restart closes this dialog with OK as well, so the main screen still takes the
  // chosen settings although OnOk is not run.
  if (child != nullptr && child == RestartWnd && result == DialogResult::Ok) {
    Close(DialogResult::Ok);
    return;
  }
  AFramedWnd::OnChildClosed(child, result);
}

bool AOptionsWnd::AutosaveChecked() const { return is_checked(m_AutosaveBox); }

bool AOptionsWnd::AnimationChecked() const { return is_checked(m_AnimationBox); }

// Gives 0 until Prepare has made the bar. The main screen clamps the level to its own range of 0
// to 9.
int AOptionsWnd::BackgroundLevel() const { return m_BackgroundBar != nullptr ? m_BackgroundBar->m_Level : 0; }
