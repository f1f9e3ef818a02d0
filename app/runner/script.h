#pragma once

// The headless runner's script: one command a line, run one after the
// other on the virtual clock. Blank lines and lines starting with '#' are
// skipped.
//
//   wait MS                 the next command comes MS ms later
//   move X Y | cursor X Y   the pointer, with a message / without one
//   click X Y | rclick X Y  left / right button down and up
//   down X Y | up X Y       the left button alone
//   release                 the left button goes up; the window hears nothing
//   key [shift+|ctrl+|alt+]NAME   down, characters, up; NAME is F1..F12,
//                           Enter, Escape, Tab, Space, Pause, Left, Up,
//                           Right, Down, A..Z, 0..9, or a virtual-key number
//   type TEXT | clipboard TEXT    the rest of the line, UTF-8
//   foreground 0|1          the window loses / regains the front
//   close | quit            the close button / Alt+F4
//   shot NAME               the window's picture as NAME.png
//   hash LABEL | state LABEL | window LABEL   a line on standard output
//
// Points are client points of the window when the command runs.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace runner {

enum class Op {
  Wait, Move, Cursor, Click, RClick, Down, Up, Release, Key, Type, Clipboard, Foreground, Close, Quit, Shot, Hash,
  State, Window,
};

struct KeyStroke {
  int vk = 0;
  uint8_t shift = 0;  // plat::kShiftBit | kCtrlBit | kAltBit
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

struct Command {
  Op op = Op::Wait;
  int line = 0;
  int x = 0;
  int y = 0;
  uint32_t ms = 0;   // Wait
  bool on = false;   // Foreground
  KeyStroke key;
  std::string text;  // Type, Clipboard; the name of Shot; the label of Hash, State, Window
};

struct ScriptError {
  int line = 0;
  std::string message;
};

using ParsedScript = std::variant<std::vector<Command>, ScriptError>;

// The commands of the whole text, or the first line that is not one.
ParsedScript parse_script(std::string_view text);

// A key as the script names it; false for a name it does not know.
bool parse_key(std::string_view name, KeyStroke& out);

// A file name of a picture: letters, digits, '-', '_' and '.', no "..".
bool is_plain_name(std::string_view name);

}  // namespace runner
