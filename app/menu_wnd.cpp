#include "app/menu_wnd.h"

#include "app/main_window.h"
#include "app/main_wnd.h"
#include "app/screen_request.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"
#include "game/flags/game_flags.h"
#include "game/running/game_wnd.h"

namespace {

constexpr int kDepth = -10;

AGameWnd* running_game() { return MainScreen != nullptr ? MainScreen->m_Game : nullptr; }

bool autosave_on() { return MainScreen != nullptr && MainScreen->m_GlobalAutosave != 0; }

void end_demo() {
  AGameWnd* game = running_game();
  if (game != nullptr && game->m_Demo) game->EndDemo(true);
}

}  // namespace

AMenuWnd::AMenuWnd(OWindow* window, int x, int y, int width, int height) : AFramedWnd(window, x, y, width, height) {}

AClipString* AMenuWnd::AddEntry(const menu::Entry& entry) {
  const int y = entry.y < 0 ? m_Height + entry.y : entry.y;
  auto* s = new AClipString(ButtonFontClip, this, entry.x, y, entry.text, kDepth, true, SparkleClip);
  s->m_Clickable = true;
  if (entry.tall) s->m_Height = menu::kTallHitHeight;
  AddString(s);
  return s;
}

void AMenuWnd::BuildContents() {
  m_ReplayString = nullptr;
  const AGameWnd* game = running_game();
  if (game != nullptr && game->m_OldGameAvailable) m_ReplayString = AddEntry(menu::kReplay);
  m_NewGameString = AddEntry(menu::kEntries[0]);
  m_DemoString = AddEntry(menu::kEntries[1]);
  m_HelpString = AddEntry(menu::kEntries[2]);
  m_Top10String = AddEntry(menu::kEntries[3]);
  m_PickGameString = AddEntry(menu::kEntries[4]);
  m_OptionsString = AddEntry(menu::kEntries[5]);
  m_ContinueString = AddEntry(menu::kEntries[6]);
  m_OkString = m_ContinueString;
  m_ExitString = AddEntry(menu::kEntries[7]);
}

// The menu handles every string itself.
void AMenuWnd::OnStringClicked(AClipString* s) {
  if (s == nullptr) return;
  AGameWnd* game = running_game();
  if (s == m_NewGameString) {
    NewGame();
  } else if (s == m_PickGameString) {
    ShowPickGameWnd();
  } else if (s == m_OptionsString) {
    ShowOptionsWnd();
  } else if (s == m_ExitString) {
    Exit();
  } else if (s == m_HelpString) {
    ShowHelpWnd();
  } else if (s == m_Top10String) {
    ShowTop10Wnd();
  } else if (s == m_ReplayString) {
    if (game != nullptr) game->StartReplay(true);
    Close(DialogResult::Ok);
  } else if (s == m_DemoString) {
    if (game != nullptr) game->StartDemo(true);
    Close(DialogResult::Ok);
  } else if (s == m_ContinueString) {
    OnOk();
  }
}

// Without a game the player picks one first; a game with a score is only
// thrown away after the restart question while autosave is off.
void AMenuWnd::NewGame() {
  const AGameWnd* game = running_game();
  if (game == nullptr) {
    ShowPickGameWnd();
  } else if (!autosave_on() && game->m_Score != 0) {
    ShowRestartWnd();
  } else {
    NewGameRequested = 1;
    end_demo();
    Close(DialogResult::Ok);
  }
}

// With autosave on nothing is lost: the program ends without a question.
void AMenuWnd::Exit() {
  if (autosave_on()) {
    QuitRequested = 1;
    Close(DialogResult::Ok);
  } else {
    ShowExitWnd();
  }
}

void AMenuWnd::OnOk() { Close(DialogResult::Ok); }

void AMenuWnd::OnCancel() { Close(DialogResult::Cancel); }

// The menu does not come back: it closes with the child's result. A new
// game asked for by that screen ends a running demo first.
void AMenuWnd::OnChildClosed(OEngine* child, int result) {
  m_ClosedChild = child;
  m_ClosedResult = result;
  const AGameWnd* game = running_game();
  if (game != nullptr && game->m_Demo && NewGameRequested) end_demo();
  Close(result);
}

void AMenuWnd::OnClosed() {
  OEngine* child = m_ClosedChild;
  const int result = m_ClosedResult;
  m_ClosedChild = nullptr;
  m_ClosedResult = 0;
  if (child != nullptr && MainScreen != nullptr) MainScreen->OnChildClosed(child, result);
}
