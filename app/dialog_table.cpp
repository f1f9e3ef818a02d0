#include "app/dialog_table.h"

#include "app/confirm_wnds.h"
#include "app/framed_wnd.h"
#include "app/game_over_wnd.h"
#include "app/main_window.h"
#include "app/top10_wnd.h"

std::array<DialogSlot, kDialogCount> DialogTable = {{
    {&RestartWnd, MakeDialog<ARestartWnd>},
    {&MenuWnd, nullptr},
    {&GameOverWnd, MakeDialog<AGameOverWnd>},
    {&Top10Wnd, MakeDialog<ATop10Wnd>},
    {&HelpViewWnd, nullptr},
    {&ClearTop10Wnd, MakeDialog<AClearTop10Wnd>},
    {&ExitWnd, MakeDialog<AExitWnd>},
    {&PickGameWnd, nullptr},
}};

game_options::Factory OptionsDialogFactory;
