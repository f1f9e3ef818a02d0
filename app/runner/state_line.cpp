/*
 * Reads the program's globals into one-line "name=value" texts for the runner and changes nothing.
 * state_fields joins the current screen's name, the main screen's state, the pending request code,
 * the running game's fields and the audio values, while window_fields takes its numbers from the
 * headless platform alone. A missing main screen or game prints "-", so the fields keep their
 * names and order either way.
 */
#include "app/runner/state_line.h"

#include "app/framed_wnd.h"
#include "app/game_globals.h"
#include "app/intro_wnd.h"
#include "app/main_window.h"
#include "app/main_wnd.h"
#include "app/screen_request.h"
#include "engine/audio/players.h"
#include "engine/screen/engine.h"
#include "game/running/game_wnd.h"
#include "platform/headless/headless.h"

namespace runner {

namespace {

// The running game's side of the state line, read through the main screen;
// "-" for each while there is no game.
std::string game_fields() {
  AGameWnd* game = MainScreen != nullptr ? MainScreen->m_Game : nullptr;
  if (game == nullptr) return "kind=- mode=- level=- score=- moves=- paused=- demo=- replay=-";
  return "kind=" + std::to_string(game->m_Kind) + " mode=" + std::to_string(game->m_Mode) +
         " level=" + std::to_string(game->m_Level) + " score=" + std::to_string(game->m_Score) +
         " moves=" + std::to_string(game->GetMoveCount()) + " paused=" + std::to_string(game->m_Paused) +
         " demo=" + std::to_string(game->m_Demo) + " replay=" + std::to_string(game->m_Replaying);
}

}  // namespace

std::string screen_name(const OEngine* screen) {
  if (screen == nullptr) return "none";
  struct Named {
    const OEngine* screen;
    const char* name;
  };
  // Filled on each call, because the globals may point elsewhere by the next one; a static table
  // would keep the pointers of the first call. A screen that does not exist is a null entry and
  // matches nothing.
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
  // "-" keeps a missing main screen apart from one whose state is 0.
  const std::string main = MainScreen != nullptr ? std::to_string(MainScreen->m_State) : "-";
  return "screen=" + screen_name(CurrentScreen) + " main=" + main + " pending=" + std::to_string(PendingScreen) + " " +
         game_fields() + " music=" + std::to_string(MusicOn) + " sounds=" + std::to_string(SoundPlayer.m_Sounds.size());
}

std::string window_fields() {
  const plat::headless::WindowState w = plat::headless::window_state();
  return "x=" + std::to_string(w.position.x) + " y=" + std::to_string(w.position.y) +
         " w=" + std::to_string(w.client.width) + " h=" + std::to_string(w.client.height) +
         " fullscreen=" + std::to_string(w.exclusive ? 1 : 0) + " minimised=" + std::to_string(w.minimised ? 1 : 0);
}

}  // namespace runner
