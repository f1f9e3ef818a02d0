#pragma once

// The game's options dialog: the program's options (AOptionsWnd) and the
// game's speed, the skin of each cube colour and the level. The game layer
// makes it through the factory below, once per game object, and reads the
// speed, level, skins and explosion effect from it (game_options::Reader)
// after it closed with OK. A changed level is first put to the restart
// question.

#include <cstddef>
#include <vector>

#include "app/options_wnd.h"
#include "game/running/game_options.h"

class AGameWnd;
class ARadioGroup;

namespace SpaceVorlix {
class AVorlixWnd;
}

class AVXOptionsWnd : public AOptionsWnd, public game_options::Reader {
 public:
  static constexpr int kSkinColours = 6;
  static constexpr int kSkins = 5;
  static constexpr int kSpeedSegments = 6;
  // The previews' side, as the cubes' pictures.
  static constexpr int kPreviewSize = 38;

  AVXOptionsWnd(OWindow* window, int x, int y, int width, int height);
  ~AVXOptionsWnd() override;

  OClipControl* OnLButtonUp(int x, int y) override;
  int OnRButtonUp(int x, int y) override;
  void OnChildClosed(OEngine* child, int result) override;
  void Activate(OEngine** slot) override;
  // A skin file that cannot be read, or holds fewer than the two pictures
  // the scaling needs, is a missing file: the program ends (code 255).
  bool Prepare() override;
  void OnOk() override;
  void BuildContents() override;

  int SpeedLevel() const override;
  int ChosenLevel() const override;
  size_t SkinPreviewCount() const override;
  int SkinPreviewFrame(size_t index) const override;
  bool ExplosionChecked() const override;

  ARadioGroup* m_LevelGroup = nullptr;
  int m_OldLevel = 0;
  AProgressBar* m_SpeedBar = nullptr;
  SpaceVorlix::AVorlixWnd* m_Game = nullptr;  // not owned
  // One per cube colour; frame j shows skin j. On the dialog's draw list.
  std::vector<OClip*> m_SkinPreviews;
  int m_ChosenLevel = 0;

 private:
  OClip* MakePreview(int colour);
  void MakeLevelGroup();
  // Every preview under the point shows the next skin (step 1) or the one
  // before (step -1), wrapping around.
  void StepPreviews(int x, int y, int step);
};

// The game layer's maker of its options dialog: prepared and ready to be
// asked for, on the game that makes it.
OEngine* MakeVXOptionsWnd(OWindow* window, int x, int y, int width, int height, AGameWnd* game);
