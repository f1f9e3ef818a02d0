/*
 * Pins the translation of SDL keys to virtual-key codes and modifier flags. keycode_to_vk is
 * checked by keycode and NumLock state, scancode_to_vk by physical position, and keysym_to_vk for
 * how it combines the two: a code from the layout wins, and 0 there hands over to the position. In
 * all three lookups 0 means that there is no code. The tests share nothing but a constant table,
 * so they can run in any order.
 */
#include <gtest/gtest.h>

#include "sdl_keymap.h"

namespace {

using plat::KeyMods;
using plat::sdl::key_mods_from_sdl;
using plat::sdl::keycode_to_vk;
using plat::sdl::keysym_to_vk;
using plat::sdl::scancode_to_vk;
namespace vk = plat::vk;

// One keycode with the code expected in either NumLock state. A 0 in both says that the keycode
// alone settles nothing.
struct KeyCase {
  SDL_Keycode key;
  int numlock_on;
  int numlock_off;
};

// Keys whose code must not depend on NumLock carry the same value twice.
const KeyCase kKeyCases[] = {
    {SDLK_a, 'A', 'A'},
    {SDLK_m, 'M', 'M'},
    {SDLK_z, 'Z', 'Z'},
    {SDLK_0, '0', '0'},
    {SDLK_5, '5', '5'},
    {SDLK_9, '9', '9'},
    {SDLK_F1, vk::F1, vk::F1},
    {SDLK_F4, vk::F4, vk::F4},
    {SDLK_F10, vk::F10, vk::F10},
    {SDLK_F12, vk::F12, vk::F12},
    {SDLK_F13, 0x7C, 0x7C},
    {SDLK_LEFT, vk::Left, vk::Left},
    {SDLK_UP, vk::Up, vk::Up},
    {SDLK_RIGHT, vk::Right, vk::Right},
    {SDLK_DOWN, vk::Down, vk::Down},
    {SDLK_HOME, vk::Home, vk::Home},
    {SDLK_END, vk::End, vk::End},
    {SDLK_PAGEUP, vk::Prior, vk::Prior},
    {SDLK_PAGEDOWN, vk::Next, vk::Next},
    {SDLK_INSERT, vk::Insert, vk::Insert},
    {SDLK_DELETE, vk::Delete, vk::Delete},
    {SDLK_BACKSPACE, vk::Back, vk::Back},
    {SDLK_TAB, vk::Tab, vk::Tab},
    {SDLK_RETURN, vk::Return, vk::Return},
    {SDLK_KP_ENTER, vk::Return, vk::Return},
    {SDLK_ESCAPE, vk::Escape, vk::Escape},
    {SDLK_SPACE, vk::Space, vk::Space},
    {SDLK_PAUSE, vk::Pause, vk::Pause},
    {SDLK_LSHIFT, vk::Shift, vk::Shift},
    {SDLK_RSHIFT, vk::Shift, vk::Shift},
    {SDLK_LCTRL, vk::Control, vk::Control},
    {SDLK_RCTRL, vk::Control, vk::Control},
    {SDLK_LALT, vk::Menu, vk::Menu},
    {SDLK_RALT, vk::Menu, vk::Menu},
    {SDLK_CAPSLOCK, vk::Capital, vk::Capital},
    {SDLK_NUMLOCKCLEAR, vk::NumLock, vk::NumLock},
    {SDLK_SCROLLLOCK, vk::Scroll, vk::Scroll},
    {SDLK_PRINTSCREEN, vk::Snapshot, vk::Snapshot},
    {SDLK_LGUI, vk::LWin, vk::LWin},
    {SDLK_APPLICATION, vk::Apps, vk::Apps},
    {SDLK_SEMICOLON, 0xBA, 0xBA},
    {SDLK_EQUALS, 0xBB, 0xBB},
    {SDLK_COMMA, 0xBC, 0xBC},
    {SDLK_MINUS, 0xBD, 0xBD},
    {SDLK_PERIOD, 0xBE, 0xBE},
    {SDLK_SLASH, 0xBF, 0xBF},
    {SDLK_BACKQUOTE, 0xC0, 0xC0},
    {SDLK_LEFTBRACKET, 0xDB, 0xDB},
    {SDLK_BACKSLASH, 0xDC, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD, 0xDD},
    {SDLK_QUOTE, 0xDE, 0xDE},
    {SDLK_KP_0, 0x60, vk::Insert},
    {SDLK_KP_1, 0x61, vk::End},
    {SDLK_KP_2, 0x62, vk::Down},
    {SDLK_KP_3, 0x63, vk::Next},
    {SDLK_KP_4, 0x64, vk::Left},
    {SDLK_KP_5, 0x65, vk::Clear},
    {SDLK_KP_6, 0x66, vk::Right},
    {SDLK_KP_7, 0x67, vk::Home},
    {SDLK_KP_8, 0x68, vk::Up},
    {SDLK_KP_9, 0x69, vk::Prior},
    {SDLK_KP_PERIOD, vk::Decimal, vk::Delete},
    {SDLK_KP_MULTIPLY, 0x6A, 0x6A},
    {SDLK_KP_PLUS, 0x6B, 0x6B},
    {SDLK_KP_MINUS, 0x6D, 0x6D},
    {SDLK_KP_DIVIDE, 0x6F, 0x6F},
    // No code of their own: left to the key's position.
    {SDLK_VOLUMEUP, 0, 0},
    {SDLK_LESS, 0, 0},
    {0x0444, 0, 0},  // a Cyrillic letter
    {SDLK_UNKNOWN, 0, 0},
};

// Both states are asked for every row, so keys that must ignore NumLock are proved to do so.
// SDLK_KP_7 has to give 0x67 with NumLock on and vk::Home with it off, while SDLK_KP_PLUS gives
// 0x6B both times.
TEST(SdlKeymap, KeycodesGiveTheVirtualKeysOfTheGamesSystem) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    // The number goes along because SDL has no name for some keycodes, SDLK_UNKNOWN among them,
    // and the name alone would not tell which row failed.
    SCOPED_TRACE(c.key);
    EXPECT_EQ(keycode_to_vk(c.key, true), c.numlock_on);
    EXPECT_EQ(keycode_to_vk(c.key, false), c.numlock_off);
  }
}

// The extra key beside the left Shift (NONUSBACKSLASH) gets 0xE2 here, while SDLK_LESS gives 0 by
// keycode. F1 is the reverse: its keycode has a code, so its position is expected to give 0.
TEST(SdlKeymap, PositionsGiveTheUsLayoutsCodes) {
  const std::pair<SDL_Scancode, int> cases[] = {
      {SDL_SCANCODE_A, 'A'},          {SDL_SCANCODE_Z, 'Z'},           {SDL_SCANCODE_1, '1'},
      {SDL_SCANCODE_9, '9'},          {SDL_SCANCODE_0, '0'},           {SDL_SCANCODE_MINUS, 0xBD},
      {SDL_SCANCODE_EQUALS, 0xBB},    {SDL_SCANCODE_LEFTBRACKET, 0xDB}, {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
      {SDL_SCANCODE_BACKSLASH, 0xDC}, {SDL_SCANCODE_SEMICOLON, 0xBA},  {SDL_SCANCODE_APOSTROPHE, 0xDE},
      {SDL_SCANCODE_GRAVE, 0xC0},     {SDL_SCANCODE_COMMA, 0xBC},      {SDL_SCANCODE_PERIOD, 0xBE},
      {SDL_SCANCODE_SLASH, 0xBF},     {SDL_SCANCODE_NONUSBACKSLASH, 0xE2}, {SDL_SCANCODE_F1, 0},
  };
  for (const auto& [scancode, expected] : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(scancode));
    EXPECT_EQ(scancode_to_vk(scancode), expected);
  }
}

TEST(SdlKeymap, KeysymTriesTheLayoutFirstThenThePosition) {
  // The keycode 0x0444 yields 0, so the 'A' can come only from the position. The braces zero the
  // fields left unset, mod included.
  SDL_Keysym cyrillic{};
  cyrillic.scancode = SDL_SCANCODE_A;
  cyrillic.sym = 0x0444;
  EXPECT_EQ(keysym_to_vk(cyrillic), 'A');

  // On a French layout the key at the US 'Q' position names 'a'.
  SDL_Keysym azerty{};
  // Keycode and position disagree here: 'A' shows that the position is not asked once the keycode
  // has given a code.
  azerty.scancode = SDL_SCANCODE_Q;
  azerty.sym = SDLK_a;
  EXPECT_EQ(keysym_to_vk(azerty), 'A');

  // Only mod changes between the two checks, so KMOD_NUM in the event itself must carry the
  // NumLock state into the keycode lookup.
  SDL_Keysym keypad{};
  keypad.scancode = SDL_SCANCODE_KP_7;
  keypad.sym = SDLK_KP_7;
  keypad.mod = KMOD_NUM;
  EXPECT_EQ(keysym_to_vk(keypad), 0x67);
  keypad.mod = KMOD_NONE;
  EXPECT_EQ(keysym_to_vk(keypad), vk::Home);

  // Neither the keycode nor the position knows this key, and the 0 has to come through to the
  // caller.
  SDL_Keysym nothing{};
  nothing.scancode = SDL_SCANCODE_VOLUMEUP;
  nothing.sym = SDLK_VOLUMEUP;
  EXPECT_EQ(keysym_to_vk(nothing), 0);
}

// Left and right keys fold into one flag, and KMOD_MODE takes precedence over Alt: KMOD_RALT with
// KMOD_MODE sets altgr and leaves alt off. Whole KeyMods values are compared, so a flag set
// wrongly fails as a missing one does.
TEST(SdlKeymap, ModifierStates) {
  struct Case {
    Uint16 mod;
    KeyMods expected;
  };
  const Case cases[] = {
      {KMOD_NONE, {}},
      {KMOD_LSHIFT, {.shift = true}},
      {KMOD_RSHIFT, {.shift = true}},
      {KMOD_LCTRL, {.ctrl = true}},
      {KMOD_RCTRL, {.ctrl = true}},
      {KMOD_LALT, {.alt = true}},
      {KMOD_RALT, {.alt = true}},
      // AltGr: neither Alt nor a system key.
      {KMOD_MODE, {.altgr = true}},
      {KMOD_RALT | KMOD_MODE, {.altgr = true}},
      {KMOD_LCTRL | KMOD_LALT | KMOD_LSHIFT, {.shift = true, .ctrl = true, .alt = true}},
      // Lock keys are no modifiers.
      {KMOD_NUM | KMOD_CAPS | KMOD_SCROLL, {}},
  };
  for (const Case& c : cases) {
    // Shown in decimal: KMOD_RALT | KMOD_MODE, 0x0200 | 0x4000, appears as 16896.
    SCOPED_TRACE(c.mod);
    EXPECT_EQ(key_mods_from_sdl(c.mod), c.expected);
  }
}

}  // namespace
