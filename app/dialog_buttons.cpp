#include "app/dialog_buttons.h"

#include <cstdio>
#include <string>

#include "app/game_globals.h"
#include "engine/audio/players.h"
#include "engine/screen/clip_button.h"
#include "engine/window/error_box.h"
#include "plat/files.h"
#include "plat/system.h"

std::vector<OClipButton*> DialogButtons;

namespace {

constexpr int kDialogButtonCount = 8;
constexpr int kLoadFailedExitCode = 255;

// A start that ends the process half-way (a missing file) leaves the
// buttons loaded so far; they go with the vector. Defined after it, so it
// runs first.
struct ButtonsAtExit {
  ButtonsAtExit() = default;
  ButtonsAtExit(const ButtonsAtExit&) = delete;
  ButtonsAtExit& operator=(const ButtonsAtExit&) = delete;
  ~ButtonsAtExit() { FreeDialogButtons(); }
} buttons_at_exit;

}  // namespace

void LoadDialogButtons() {
  for (int i = 0; i < kDialogButtonCount; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "clp/bt%d.clp", i);
    auto* button = new OClipButton;
    const bool loaded = button->Load(path);
    DialogButtons.push_back(button);
    if (!loaded) {
      ReportError("Error: file %s not found!", path);
      plat::exit_process(kLoadFailedExitCode);
    }
  }
}

void FreeDialogButtons() {
  for (OClipButton* button : DialogButtons) delete button;
  DialogButtons.clear();
}

void ScanMusicFolder() {
  MusicPlayer.Stop();
  MusicPlayer.RemoveTrack(MusicTrackId::All);
  // A working directory of any length; none at all (removed under us)
  // gives no folder and no track.
  const std::string here = plat::current_directory();
  if (!here.empty()) {
    const std::string folder = here + "/music/";
    int id = 0;
    for (const std::string& name : plat::find_files(folder, "*.mid")) MusicPlayer.AddTrack(id++, folder + name);
  }
  if (MusicOn) MusicPlayer.Play(MusicTrackId::Random);
}
