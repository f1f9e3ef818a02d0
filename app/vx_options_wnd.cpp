/*
 * Builds an options dialog whose controls start from a running game's values and are read back
 * through plain getters. The factory attaches the game and prepares the dialog, which creates the
 * six skin previews, the level radio group and the speed bar. Activation copies the game's values
 * into those controls, and clicks then change only the controls, not the game. OK either closes at
 * once or, when the level differs from the one at activation, waits for the restart question's
 * answer to come back as a closed child.
 */
#include "app/vx_options_wnd.h"

#include <array>
#include <cstdio>
#include <memory>

#include "app/dialog_buttons.h"
#include "app/main_window.h"
#include "app/screen_request.h"
#include "engine/clip/clip.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"
#include "engine/screen/clip_button.h"
#include "engine/window/error_box.h"
#include "game/controller/vorlix_wnd.h"
#include "plat/system.h"
#include "widgets/progress_bar.h"
#include "widgets/radio_group.h"

namespace {

constexpr int kDepth = -10;
constexpr int kBarDepth = -1;
constexpr int kMissingFileExitCode = 255;
constexpr int kPreviewsX = 300, kPreviewsY = 190, kPreviewGap = 10;
constexpr int kSpeedX = 290, kSpeedY = 252, kSpeedSpacing = 13;
constexpr int kSpeedStartLevel = 3;
constexpr int kSpeedEndGap = 3;
constexpr int kLevelBoxX = 90;
// Box i, width i and name i belong to the same level, so these three tables must keep one order
// and one length.
constexpr std::array<int, 4> kLevelBoxY = {50, 83, 116, 152};
constexpr std::array<int, 4> kLevelWidths = {250, 250, 250, 250};
constexpr const char* kLevelNames[4] = {"Easyride", "Novice", "Expert", "Master"};

// Needs at least two entries in DialogButtons, since the picture used is at index 1.
const OClip* box_source() { return DialogButtons.size() > 1 ? DialogButtons[1] : nullptr; }

// Skin 2 of colour 5 gives "clp/25.clp"; skins count from 0, colours from 1.
std::string skin_path(int skin, int colour) {
  char path[32];
  std::snprintf(path, sizeof path, "clp/%d%d.clp", skin, colour);
  return path;
}

// The picture of one skin of one colour at the cubes' size, or null when
// the file is not a usable skin.
OBitmap* skin_picture(int skin, int colour) {
  OClip file;
  if (!file.Load(skin_path(skin, colour)) || file.m_Frames.size() < 2) return nullptr;
  const std::unique_ptr<OClip> zoom(file.BuildZoomSet(AVXOptionsWnd::kPreviewSize, AVXOptionsWnd::kPreviewSize, 1));
  if (!zoom->HasFrames()) return nullptr;
  // The frame is copied because the zoomed set is destroyed on return.
  return new OBitmap(zoom->m_Frames[0]);
}

// Both edges count as inside, so a clip at 300 with width 38 takes x from 300 to 338.
bool contains(const OClip& clip, int x, int y) {
  return clip.m_X <= x && x <= clip.m_X + clip.m_Width && clip.m_Y <= y && y <= clip.m_Y + clip.m_Height;
}

}  // namespace

AVXOptionsWnd::AVXOptionsWnd(OWindow* window, int x, int y, int width, int height)
    : AOptionsWnd(window, x, y, width, height) {}

// The previews are the dialog's clips: the list only forgets them.
AVXOptionsWnd::~AVXOptionsWnd() {
  // Both objects were built on this dialog, so they go before the base class is torn down.
  delete m_SpeedBar;
  m_SpeedBar = nullptr;
  delete m_LevelGroup;
  m_LevelGroup = nullptr;
  m_SkinPreviews.clear();
}

bool AVXOptionsWnd::Prepare() {
  AOptionsWnd::Prepare();
  for (int colour = 1; colour <= kSkinColours; ++colour) {
    OClip* preview = MakePreview(colour);
    // With a width of 38, colour 1 sits at x 300, colour 2 at 348 and colour 6 at 540.
    preview->m_X = (preview->m_Width + kPreviewGap) * (colour - 1) + kPreviewsX;
    preview->m_Y = kPreviewsY;
    preview->m_Z = kDepth;
    AddClip(preview);
    // Pushed in colour order, so index i holds colour i + 1.
    m_SkinPreviews.push_back(preview);
  }
  MakeLevelGroup();
  m_SpeedBar = new AProgressBar(this, kSpeedSegments, kSpeedX, kSpeedY, kBarDepth, kSpeedSpacing, box_source());
  m_SpeedBar->SetLevel(kSpeedStartLevel);
  return true;
}

OClip* AVXOptionsWnd::MakePreview(int colour) {
  auto preview = std::make_unique<OClip>();
  for (int skin = 0; skin < kSkins; ++skin) {
    OBitmap* picture = skin_picture(skin, colour);
    if (picture == nullptr) {
      // Frees the half-built preview first, as ending the process gives no later chance.
      preview.reset();
      ReportError("Error: file %s not found!", skin_path(skin, colour).c_str());
      plat::exit_process(kMissingFileExitCode);
    }
    preview->AddFrame(picture);
  }
  // A preview shows the skin it is set to, and no other.
  preview->m_Stopped = 1;
  return preview.release();
}

void AVXOptionsWnd::MakeLevelGroup() {
  std::vector<OClip*> sources;
  for (const int y : kLevelBoxY) {
    auto* source = new OClip;
    source->CopyFrom(box_source());
    source->m_X = kLevelBoxX;
    source->m_Y = y;
    source->m_Z = kDepth;
    sources.push_back(source);
  }
  m_LevelGroup = new ARadioGroup(this, sources, 0, 0, 0, 0, kLevelWidths, false);
  // The sources are only patterns for building the group; later code must go through
  // m_LevelGroup->m_Boxes.
  for (OClip* source : sources) delete source;
}

// Dereferences the speed bar and the level group, so Prepare must have made them first.
void AVXOptionsWnd::BuildContents() {
  AOptionsWnd::BuildContents();
  AddCaption("Speed", 160, 260);
  AddCaption("Low", 280, 285);
  AddBarEnd("High", *m_SpeedBar, kSpeedEndGap);
  AddCaption("Skins", 160, 200);
  for (size_t i = 0; i < m_LevelGroup->m_Boxes.size(); ++i) AddBoxLabel(kLevelNames[i], *m_LevelGroup->m_Boxes[i]);
}

// The game's skins, speed and level as they are now.
void AVXOptionsWnd::Activate(OEngine** slot) {
  if (m_Game != nullptr) {
    // Stops at the shorter list, so a game with fewer skins leaves the remaining previews as they
    // were.
    for (size_t i = 0; i < m_SkinPreviews.size() && i < m_Game->m_Skins.size(); ++i) {
      m_SkinPreviews[i]->SetFrame(m_Game->m_Skins[i]);
    }
    m_SpeedBar->SetLevel(m_Game->m_Speed);
    m_ChosenLevel = m_Game->m_Level;
  }
  m_LevelGroup->Select(m_ChosenLevel);
  // The level OnOk compares with and a refused restart returns to. Without a game, it is the level
  // last chosen here.
  m_OldLevel = m_ChosenLevel;
  AOptionsWnd::Activate(slot);
}

// A preview changes only with a click the dialog takes: not while a press
// fades, nor while the dialog is on its way out.
OClipControl* AVXOptionsWnd::OnLButtonUp(int x, int y) {
  // Asked before the base class handles the click, so the answer describes the dialog as the click
  // found it.
  const bool taken = TakesInput();
  OClipControl* control = AOptionsWnd::OnLButtonUp(x, y);
  m_SpeedBar->OnClick(control);
  if (taken) StepPreviews(x, y, 1);
  if (m_LevelGroup->OnClick(control)) m_ChosenLevel = m_LevelGroup->m_Selected;
  return control;
}

int AVXOptionsWnd::OnRButtonUp(int x, int y) {
  if (TakesInput()) StepPreviews(x, y, -1);
  return 0;
}

void AVXOptionsWnd::StepPreviews(int x, int y, int step) {
  // Clip positions are relative to the dialog, the click is not.
  const int px = x - m_X, py = y - m_Y;
  for (OClip* preview : m_SkinPreviews) {
    const int frames = static_cast<int>(preview->m_Frames.size());
    if (frames == 0 || !contains(*preview, px, py)) continue;
    // Adding frames keeps the sum from going negative: with 5 frames, stepping back from 0 gives
    // (0 - 1 + 5) % 5 = 4.
    preview->SetFrame((preview->m_FrameIndex + step + frames) % frames);
  }
}

void AVXOptionsWnd::OnOk() {
  // Only the final choice counts: going from level 0 to 2 and back to 0 closes without a question.
  if (m_ChosenLevel == m_OldLevel) {
    Close(DialogResult::Ok);
  } else {
    ShowRestartWnd();
  }
}

// No to the restart question: back to the old level, the other changes
// still shown.
void AVXOptionsWnd::OnChildClosed(OEngine* child, int result) {
  // The null test matters because RestartWnd may be null too, and two nulls would compare equal.
  if (child != nullptr && child == RestartWnd) {
    if (result == DialogResult::Ok) {
      Close(DialogResult::Ok);
      return;
    }
    m_ChosenLevel = m_OldLevel;
    m_LevelGroup->Select(m_ChosenLevel);
  }
  AOptionsWnd::OnChildClosed(child, result);
}

int AVXOptionsWnd::SpeedLevel() const { return m_SpeedBar != nullptr ? m_SpeedBar->m_Level : 0; }

int AVXOptionsWnd::ChosenLevel() const { return m_ChosenLevel; }

size_t AVXOptionsWnd::SkinPreviewCount() const { return m_SkinPreviews.size(); }

// An index past the end reads as 0, the same as a preview showing skin 0.
int AVXOptionsWnd::SkinPreviewFrame(size_t index) const {
  return index < m_SkinPreviews.size() ? m_SkinPreviews[index]->m_FrameIndex : 0;
}

bool AVXOptionsWnd::ExplosionChecked() const { return m_ExplosionBox != nullptr && m_ExplosionBox->m_Checked; }

OEngine* MakeVXOptionsWnd(OWindow* window, int x, int y, int width, int height, AGameWnd* game) {
  auto* dialog = new AVXOptionsWnd(window, x, y, width, height);
  // Gives null for a null game or one of another type; Activate then keeps the dialog's own
  // values.
  dialog->m_Game = dynamic_cast<SpaceVorlix::AVorlixWnd*>(game);
  dialog->Prepare();
  return dialog;
}
