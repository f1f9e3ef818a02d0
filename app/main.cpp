// vorlix: the game on the SDL backend, in the current folder.

#include "app/main_window.h"
#include "plat/window.h"

int main() { return WinMain(plat::startup_show_command()); }
