#include "app/dialog_table.h"

#include "app/framed_wnd.h"
#include "app/main_window.h"

std::array<DialogSlot, kDialogCount> DialogTable = {{
    {&RestartWnd, nullptr},
    {&MenuWnd, nullptr},
    {&GameOverWnd, nullptr},
    {&Top10Wnd, nullptr},
    {&HelpViewWnd, nullptr},
    {&ClearTop10Wnd, nullptr},
    {&ExitWnd, nullptr},
    {&PickGameWnd, nullptr},
}};

game_options::Factory OptionsDialogFactory;
