/*
 * Asks three yes/no questions through one shared builder that turns a row of constants into a
 * title and two answer strings. The builder registers the answers as the dialog's OK and Cancel
 * strings, so AFramedWnd routes a faded press to OnOk or OnCancel, just as it does Enter and
 * Escape. A handler may set or clear a global request, and then calls Close, which lets the texts
 * fly out before the dialog ends.
 */
#include "app/confirm_wnds.h"

#include "app/dialog_strings.h"
#include "app/main_window.h"
#include "engine/cliptext/clip_string.h"
#include "game/flags/game_flags.h"

namespace {

// Where a question's texts stand; the answers are measured from the
// dialog's bottom.
struct Question {
  const char* title;
  int title_x, title_y;
  int yes_x, no_x;
  int answers_above_bottom;
};

constexpr Question kExit = {"QUIT THE GAME?", 105, 190, 160, 530, 240};
constexpr Question kRestart = {"Start new Game?", 90, 200, 160, 530, 220};
constexpr Question kClearTop10 = {"ARE YOU SURE?", 125, 180, 160, 535, 240};

void build_question(AFramedWnd& dialog, const Question& q, AClipString*& yes, AClipString*& no) {
  dialog_strings::add_title(dialog, q.title_x, q.title_y, q.title);
  // A larger offset moves the answers up: in a dialog 600 high, 240 puts them at y 360 and 220 at
  // y 380.
  const int answers_y = dialog.m_Height - q.answers_above_bottom;
  yes = dialog_strings::add_button(dialog, q.yes_x, answers_y, "Yes");
  no = dialog_strings::add_button(dialog, q.no_x, answers_y, "No");
  // Needed on every build: deleting the old strings also nulled these two pointers, and without
  // them a press would fade and do nothing.
  dialog.m_OkString = yes;
  dialog.m_CancelString = no;
}

}  // namespace

// --- exit ---------------------------------------------------------------------------

AExitWnd::AExitWnd(OWindow* window, int x, int y, int width, int height) : AFramedWnd(window, x, y, width, height) {}

void AExitWnd::BuildContents() { build_question(*this, kExit, m_YesString, m_NoString); }

void AExitWnd::OnOk() {
  QuitRequested = 1;
  Close(DialogResult::Ok);
}

void AExitWnd::OnCancel() { Close(DialogResult::Cancel); }

// --- restart ------------------------------------------------------------------------

ARestartWnd::ARestartWnd(OWindow* window, int x, int y, int width, int height)
    : AFramedWnd(window, x, y, width, height) {}

void ARestartWnd::BuildContents() { build_question(*this, kRestart, m_YesString, m_NoString); }

void ARestartWnd::OnOk() {
  NewGameRequested = 1;
  Close(DialogResult::Ok);
}

void ARestartWnd::OnCancel() {
  NewGameRequested = 0;
  Close(DialogResult::Cancel);
}

// --- clear Top 10 --------------------------------------------------------------------

AClearTop10Wnd::AClearTop10Wnd(OWindow* window, int x, int y, int width, int height)
    : AFramedWnd(window, x, y, width, height) {}

void AClearTop10Wnd::BuildContents() { build_question(*this, kClearTop10, m_YesString, m_NoString); }

void AClearTop10Wnd::OnOk() { Close(DialogResult::Ok); }

void AClearTop10Wnd::OnCancel() { Close(DialogResult::Cancel); }
