/*
 * Pairs the address of each dialog's global pointer with the function that makes that dialog, so
 * the code that creates them needs no class names.
 */
#include "app/dialog_table.h"

#include "app/confirm_wnds.h"
#include "app/framed_wnd.h"
#include "app/game_over_wnd.h"
#include "app/help_view_wnd.h"
#include "app/main_window.h"
#include "app/menu_wnd.h"
#include "app/pick_game_wnd.h"
#include "app/top10_wnd.h"
#include "app/vx_options_wnd.h"

// An entry too few still compiles and leaves a slot with a null screen and a null maker.
std::array<DialogSlot, kDialogCount> DialogTable = {{
    {&RestartWnd, MakeDialog<ARestartWnd>},
    {&MenuWnd, MakeDialog<AMenuWnd>},
    {&GameOverWnd, MakeDialog<AGameOverWnd>},
    {&Top10Wnd, MakeDialog<ATop10Wnd>},
    {&HelpViewWnd, MakeDialog<AHelpViewWnd>},
    {&ClearTop10Wnd, MakeDialog<AClearTop10Wnd>},
    {&ExitWnd, MakeDialog<AExitWnd>},
    {&PickGameWnd, MakeDialog<APickGameWnd>},
}};

game_options::Factory OptionsDialogFactory = &MakeVXOptionsWnd;
