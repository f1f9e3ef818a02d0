/*
 * Turns SDL key codes, scancodes and modifier masks into virtual-key codes and KeyMods. A key
 * event enters through keysym_to_vk, which tries the layout's key code first and falls back to the
 * physical position when that yields 0. Within keycode_to_vk, contiguous ranges are handled by
 * arithmetic, then the keypad table and the fixed table are asked in turn. Zero means "no code
 * here" at each stage, so a real key must not be mapped to 0. The functions keep no state, and
 * NumLock is passed in by the caller.
 */
#include "platform/sdl/sdl_keymap.h"

namespace plat::sdl {

namespace {

// Keys whose code does not depend on NumLock or on the layout's letters.
int fixed_vk(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE: return vk::Back;
    case SDLK_TAB: return vk::Tab;
    case SDLK_CLEAR: return vk::Clear;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return vk::Return;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_SPACE: return vk::Space;
    case SDLK_PAUSE: return vk::Pause;
    case SDLK_CAPSLOCK: return vk::Capital;
    case SDLK_NUMLOCKCLEAR: return vk::NumLock;
    case SDLK_SCROLLLOCK: return vk::Scroll;
    case SDLK_PRINTSCREEN: return vk::Snapshot;
    case SDLK_PAGEUP: return vk::Prior;
    case SDLK_PAGEDOWN: return vk::Next;
    case SDLK_END: return vk::End;
    case SDLK_HOME: return vk::Home;
    case SDLK_LEFT: return vk::Left;
    case SDLK_UP: return vk::Up;
    case SDLK_RIGHT: return vk::Right;
    case SDLK_DOWN: return vk::Down;
    case SDLK_INSERT: return vk::Insert;
    case SDLK_DELETE: return vk::Delete;
    // The game's system reports both keys of a pair under one generic code.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::Control;
    case SDLK_LALT:
    case SDLK_RALT: return vk::Menu;
    case SDLK_LGUI: return vk::LWin;
    case SDLK_RGUI: return 0x5C;
    case SDLK_APPLICATION:
    case SDLK_MENU: return vk::Apps;
    case SDLK_SEMICOLON: return vk::Oem1;
    case SDLK_EQUALS: return vk::OemPlus;
    case SDLK_COMMA: return vk::OemComma;
    case SDLK_MINUS: return vk::OemMinus;
    case SDLK_PERIOD: return vk::OemPeriod;
    case SDLK_SLASH: return vk::Oem2;
    case SDLK_BACKQUOTE: return vk::Oem3;
    case SDLK_LEFTBRACKET: return vk::Oem4;
    case SDLK_BACKSLASH: return vk::Oem5;
    case SDLK_RIGHTBRACKET: return vk::Oem6;
    case SDLK_QUOTE: return vk::Oem7;
    case SDLK_KP_MULTIPLY: return vk::Multiply;
    case SDLK_KP_PLUS: return vk::Add;
    case SDLK_KP_MINUS: return vk::Subtract;
    case SDLK_KP_DIVIDE: return vk::Divide;
    default: return 0;
  }
}

// Keypad digits and the decimal point: with NumLock off they are the
// navigation keys printed under the digits.
int keypad_vk(SDL_Keycode key, bool numlock) {
  // Indexed by the digit on the key, so the order matters: 7 gives Home, 5 gives Clear and 0 gives
  // Insert.
  static constexpr int kNavigation[10] = {vk::Insert, vk::End,  vk::Down, vk::Next,  vk::Left,
                                          vk::Clear,  vk::Right, vk::Home, vk::Up,   vk::Prior};
  int digit = -1;
  // SDL numbers the keypad digits 1 to 9 and then 0, so 0 cannot be part of the range below. For
  // keypad 7 that range gives 6 + 1 = 7.
  if (key == SDLK_KP_0) {
    digit = 0;
  } else if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
    digit = static_cast<int>(key - SDLK_KP_1) + 1;
  } else if (key == SDLK_KP_PERIOD || key == SDLK_KP_DECIMAL) {
    return numlock ? vk::Decimal : vk::Delete;
  } else {
    // Keypad operators and Enter end up here too; the 0 sends keycode_to_vk on to fixed_vk, which
    // knows them.
    return 0;
  }
  return numlock ? vk::Numpad0 + digit : kNavigation[digit];
}

}  // namespace

int keycode_to_vk(SDL_Keycode key, bool numlock) {
  // SDL's letter codes are lowercase ASCII while virtual-key codes use the capitals: SDLK_c is 2
  // past SDLK_a and gives 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<int>(key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<int>(key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return vk::F1 + static_cast<int>(key - SDLK_F1);
  // SDL's codes for F13 to F24 do not follow directly on F12, so they need a range of their own;
  // F13 gives the code right after F12.
  if (key >= SDLK_F13 && key <= SDLK_F24) return vk::F12 + 1 + static_cast<int>(key - SDLK_F13);
  if (const int code = keypad_vk(key, numlock)) return code;
  return fixed_vk(key);
}

int scancode_to_vk(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
  // Scancodes run from 1 to 9 with 0 after them, unlike the characters, so 0 has its own case in
  // the switch.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
  switch (scancode) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_MINUS: return vk::OemMinus;
    case SDL_SCANCODE_EQUALS: return vk::OemPlus;
    case SDL_SCANCODE_LEFTBRACKET: return vk::Oem4;
    case SDL_SCANCODE_RIGHTBRACKET: return vk::Oem6;
    case SDL_SCANCODE_BACKSLASH: return vk::Oem5;
    case SDL_SCANCODE_SEMICOLON: return vk::Oem1;
    case SDL_SCANCODE_APOSTROPHE: return vk::Oem7;
    case SDL_SCANCODE_GRAVE: return vk::Oem3;
    case SDL_SCANCODE_COMMA: return vk::OemComma;
    case SDL_SCANCODE_PERIOD: return vk::OemPeriod;
    case SDL_SCANCODE_SLASH: return vk::Oem2;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0xE2;  // the extra key of ISO keyboards
    default: return 0;
  }
}

int keysym_to_vk(const SDL_Keysym& keysym) {
  // A Cyrillic letter on the A position matches nothing in keycode_to_vk, gets 0 and then takes
  // 'A' from its scancode.
  if (const int code = keycode_to_vk(keysym.sym, (keysym.mod & KMOD_NUM) != 0)) return code;
  return scancode_to_vk(keysym.scancode);
}

KeyMods key_mods_from_sdl(Uint16 mod) {
  KeyMods mods;
  mods.shift = (mod & KMOD_SHIFT) != 0;
  mods.ctrl = (mod & KMOD_CTRL) != 0;
  // Must be set before alt, which reads it: a mask with both the mode and Alt bits gives altgr
  // true and alt false.
  mods.altgr = (mod & KMOD_MODE) != 0;
  mods.alt = (mod & KMOD_ALT) != 0 && !mods.altgr;
  return mods;
}

}  // namespace plat::sdl
