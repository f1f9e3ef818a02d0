#pragma once

// The program's part of the options dialog: sound and music on or off, the
// two volumes, the background's brightness, autosave, the explosion effect
// and animation. Never made on its own: the game's options dialog
// (AVXOptionsWnd) is built on it.
//
// Sound, music and both volumes act at once while the dialog is open, and
// Cancel puts them back (animation too). Everything else is applied only
// when the dialog closes with OK, by the screens that hear of the close:
// the main screen takes animation, brightness and autosave, the running
// game the explosion effect.

#include <optional>

#include "app/framed_wnd.h"
#include "app/main_wnd.h"

class AProgressBar;
class OClipCheckBox;

namespace options {

// Volumes run 0 to 65535; the bars show them as levels of ten segments.
// A full volume shows as level 10, which lights all ten, as level 9 does.
int volume_level(int volume);
// The volume a clicked segment (0 to 9) stands for: the ninth is full.
int level_volume(int level);

}  // namespace options

class AOptionsWnd : public AFramedWnd, public main_screen::SettingsChoice {
 public:
  static constexpr int kVolumeSegments = 10;

  // The five check boxes are made here, empty; Prepare shapes them.
  AOptionsWnd(OWindow* window, int x, int y, int width, int height);
  ~AOptionsWnd() override;

  OClipControl* OnLButtonUp(int x, int y) override;
  void OnChildClosed(OEngine* child, int result) override;
  // Shows the current settings and keeps what Cancel puts back.
  void Activate(OEngine** slot) override;
  bool Prepare() override;
  void OnOk() override;
  void OnCancel() override;
  void BuildContents() override;

  bool AutosaveChecked() const override;
  bool AnimationChecked() const override;
  int BackgroundLevel() const override;

  bool m_OldMusicOn = false;
  bool m_OldSoundOn = false;
  int m_OldMusicVolume = 0;
  int m_OldSoundVolume = 0;
  // Cancel puts animation back too, however the dialog was left.
  bool m_OldAnimationOn = false;
  OClipCheckBox* m_SoundBox = nullptr;
  OClipCheckBox* m_AutosaveBox = nullptr;
  OClipCheckBox* m_MusicBox = nullptr;
  OClipCheckBox* m_AnimationBox = nullptr;
  AProgressBar* m_SoundVolumeBar = nullptr;
  AProgressBar* m_MusicVolumeBar = nullptr;
  AProgressBar* m_BackgroundBar = nullptr;
  OClipCheckBox* m_ExplosionBox = nullptr;

 protected:
  // The dialog takes a click or a key now: it is open and no string's
  // press is fading.
  bool TakesInput() const;
  // A caption (hover wobble off) and a label beside a box (wobbling, not
  // clickable), in the dialog's fonts.
  void AddCaption(const char* text, int x, int y);
  void AddBoxLabel(const char* text, const OClip& box);
  // Under the right end of a bar, `gap` pixels below its segments.
  void AddBarEnd(const char* text, const AProgressBar& bar, int gap);

 private:
  // Without a depth the box keeps the copied button's.
  void PlaceBox(OClipCheckBox* box, int x, int y, int width, std::optional<int> depth);
  void TakeVolumeClicks(OClipControl* control);
  void TakeSwitchClicks(OClipControl* control);
};
