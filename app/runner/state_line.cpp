#include "app/runner/state_line.h"

#include "app/framed_wnd.h"
#include "app/game_globals.h"
#include "app/intro_wnd.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "app/screen_request.h"
#include "engine/screen/engine.h"
#include "platform/headless/headless.h"

namespace runner {

namespace {

// The running game's side of the state line, read through the main screen.
// The main screen hosts no game yet: every value is "-".
std::string game_fields() { return "kind=- mode=- level=- score=- moves=- paused=- demo=- replay=-"; }

}  // namespace

std::string screen_name(const OEngine* screen) {
  if (screen == nullptr) return "none";
  struct Named {
    const OEngine* screen;
    const char* name;
  };
  const Named named[] = {
      {IntroWnd, "intro"},         {MainScreen, "main"},           {MenuWnd, "menu"},
      {GameOptionsWnd, "options"}, {HelpViewWnd, "help"},          {RestartWnd, "restart"},
      {GameOverWnd, "gameover"},   {Top10Wnd, "top10"},            {ClearTop10Wnd, "cleartop10"},
      {ExitWnd, "exit"},           {PickGameWnd, "pickgame"},
  };
  for (const Named& n : named) {
    if (n.screen != nullptr && n.screen == screen) return n.name;
  }
  return "other";
}

std::string state_fields() {
  const std::string main = MainScreen != nullptr ? std::to_string(MainScreen->m_State) : "-";
  return "screen=" + screen_name(CurrentScreen) + " main=" + main + " pending=" + std::to_string(PendingScreen) +
         " " + game_fields() + " music=" + std::to_string(MusicOn);
}

std::string window_fields() {
  const plat::headless::WindowState w = plat::headless::window_state();
  return "x=" + std::to_string(w.position.x) + " y=" + std::to_string(w.position.y) +
         " w=" + std::to_string(w.client.width) + " h=" + std::to_string(w.client.height) +
         " fullscreen=" + std::to_string(w.exclusive ? 1 : 0) + " minimised=" + std::to_string(w.minimised ? 1 : 0);
}

}  // namespace runner
