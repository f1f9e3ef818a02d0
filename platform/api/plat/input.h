#pragma once

// Backend-neutral translation of raw input into window messages, shared by
// the SDL backend and the headless script so both produce the same stream.

#include <cstdint>
#include <string_view>
#include <vector>

#include "plat/window.h"

namespace plat {

struct KeyMods {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;     // left or right Alt, not AltGr
  bool altgr = false;   // AltGr (mode switch): keeps keys and characters normal
  friend bool operator==(const KeyMods&, const KeyMods&) = default;
};

// A key press or release already mapped to its virtual-key code.
struct RawKey {
  int vk = 0;
  bool pressed = true;
  KeyMods mods;
};

// KeyDown/KeyUp, or SysKeyDown/SysKeyUp while Alt is held, for F10 and for
// Alt itself; after a KeyDown the characters the keyboard translation would
// add: 8, 9, 13, 27 and Ctrl+A..Z as 1..26.
std::vector<Message> translate_key(Window* target, const RawKey& key);

// One Char per character of the UTF-8 text in code page 1252 (unmappable
// characters dropped); nothing while Alt is held.
std::vector<Message> translate_text(Window* target, std::string_view utf8, const KeyMods& mods);

enum class MouseButton { Left, Middle, Right };

// clicks is the press count of a multi-click: even counts are double clicks.
std::vector<Message> translate_button(Window* target, MouseButton button, bool pressed, int clicks, int x,
                                      int y);
Message translate_motion(Window* target, int x, int y);

}  // namespace plat
