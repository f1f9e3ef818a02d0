#pragma once

// The dialogs the window makes when it is created, in the order it makes
// them: where each one's pointer lives and how it is made. A dialog whose
// maker is null is not made; its pointer stays null, and a request for it
// opens nothing.

#include <array>
#include <cstddef>

#include "game/running/game_options.h"

class AFramedWnd;
class OWindow;

using DialogFactory = AFramedWnd* (*)(OWindow* window, int x, int y, int width, int height);

struct DialogSlot {
  AFramedWnd** screen;
  DialogFactory make;
};

template <class Dialog>
AFramedWnd* MakeDialog(OWindow* window, int x, int y, int width, int height) {
  return new Dialog(window, x, y, width, height);
}

constexpr size_t kDialogCount = 8;

// Restart, menu, game over, Top 10, help, clear Top 10, exit, pick game.
extern std::array<DialogSlot, kDialogCount> DialogTable;

// How the running game makes its options dialog (the main screen installs
// it in every game it makes). Empty while the program has none: the game
// then makes no options dialog and GameOptionsWnd stays null.
extern game_options::Factory OptionsDialogFactory;
