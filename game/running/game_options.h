#pragma once

// The seam between the running game and its options dialog. The dialog is
// the application's (it is built from the application's dialog base); the
// game makes it through a factory that its host screen installs, and after
// the dialog has closed with OK it reads the values it needs through
// game_options::Reader, which the dialog implements. The game includes
// nothing of the application.

#include <cstddef>
#include <functional>

#include "engine/screen/engine.h"

class AGameWnd;
class OWindow;

namespace game_options {

// What the game takes from its options dialog once it closed with OK.
class Reader {
 public:
  virtual ~Reader() = default;

  // The speed bar's level, 0 to 5.
  virtual int SpeedLevel() const = 0;
  // The level chosen in the dialog, 0 to 3.
  virtual int ChosenLevel() const = 0;
  // One skin preview per cube colour; the frame a preview shows is the skin
  // picked for its colour.
  virtual size_t SkinPreviewCount() const = 0;
  virtual int SkinPreviewFrame(size_t index) const = 0;
  // The "block Explosion" check box.
  virtual bool ExplosionChecked() const = 0;
};

// Makes the options dialog of `game` on `window` at (x, y), width x height,
// prepared and ready to be requested. The dialog must implement Reader. The
// game owns what the factory returns and deletes it with itself.
using Factory = std::function<OEngine*(OWindow* window, int x, int y, int width, int height, AGameWnd* game)>;

// The dialog's values, or null for a screen that offers none.
inline Reader* reader_of(OEngine* dialog) { return dynamic_cast<Reader*>(dialog); }

}  // namespace game_options
