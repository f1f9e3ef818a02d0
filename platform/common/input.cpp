/*
 * Turns raw key, text and mouse events into messages addressed to a target window and returns them
 * to the caller; nothing is posted here and no state is kept between calls. Characters come by two
 * paths: translate_key adds a Char for control keys such as Enter or Ctrl+letter, while
 * translate_text makes one for each code page 1252 byte of typed text. Both drop characters while
 * Alt is held, unless it is AltGr.
 */
#include "plat/codepage.h"
#include "plat/input.h"

namespace plat {

namespace {

// Keys pressed with Alt (not AltGr), F10 and Alt itself are system keys: the
// game's screens never see them except Alt, which the window forwards.
bool is_system_key(const RawKey& key) {
  // Alt is matched by key code as well, so its own release still counts as a system key if
  // mods.alt is already clear.
  return (key.mods.alt && !key.mods.altgr) || key.vk == vk::F10 || key.vk == vk::Menu;
}

// The character the keyboard translation adds after a key-down for keys that
// type no text of their own; 0 for none.
int synthesised_char(const RawKey& key) {
  const bool ctrl = key.mods.ctrl && !key.mods.altgr;
  switch (key.vk) {
    case vk::Back:
      return ctrl ? 0x7F : 0x08;
    case vk::Tab:
      return ctrl ? 0 : 0x09;
    case vk::Return:
      return ctrl ? 0x0A : 0x0D;
    case vk::Escape:
      return 0x1B;
    default:
      break;
  }
  // Ctrl+C gives 'C' - 'A' + 1 = 3.
  if (ctrl && key.vk >= 'A' && key.vk <= 'Z') return key.vk - 'A' + 1;
  return 0;
}

}  // namespace

std::vector<Message> translate_key(Window* target, const RawKey& key) {
  std::vector<Message> out;
  const bool sys = is_system_key(key);
  const intptr_t lparam = 1 | ((key.mods.alt && !key.mods.altgr) ? kKeyAltDown : 0);
  if (!key.pressed) {
    out.push_back(Message{target, sys ? Msg::SysKeyUp : Msg::KeyUp, static_cast<uintptr_t>(key.vk), lparam});
    return out;
  }
  out.push_back(Message{target, sys ? Msg::SysKeyDown : Msg::KeyDown, static_cast<uintptr_t>(key.vk), lparam});
  if (!sys) {
    if (const int ch = synthesised_char(key)) {
      out.push_back(Message{target, Msg::Char, static_cast<uintptr_t>(ch), lparam});
    }
  }
  return out;
}

std::vector<Message> translate_text(Window* target, std::string_view utf8, const KeyMods& mods) {
  std::vector<Message> out;
  if (mods.alt && !mods.altgr) return out;
  // The cast through unsigned char keeps bytes from 0x80 up positive: 0xE9 stays 0xE9 instead of
  // being sign-extended where char is signed.
  for (const char c : utf8_to_cp1252(utf8)) {
    out.push_back(Message{target, Msg::Char, static_cast<uintptr_t>(static_cast<unsigned char>(c)), 1});
  }
  return out;
}

std::vector<Message> translate_button(Window* target, MouseButton button, bool pressed, int clicks, int x,
                                      int y) {
  std::vector<Message> out;
  const intptr_t at = make_point_lparam(x, y);
  // Even presses in a run are double clicks: clicks 1, 2, 3, 4 give down, double, down, double.
  const bool double_click = pressed && clicks > 0 && clicks % 2 == 0;
  switch (button) {
    case MouseButton::Left:
      out.push_back(Message{target,
                            !pressed ? Msg::LButtonUp : (double_click ? Msg::LButtonDblClk : Msg::LButtonDown),
                            0, at});
      break;
    case MouseButton::Right:
      out.push_back(Message{target,
                            !pressed ? Msg::RButtonUp : (double_click ? Msg::RButtonDblClk : Msg::RButtonDown),
                            0, at});
      break;
    // No message exists for this button here, so the caller gets an empty vector.
    case MouseButton::Middle:
      break;
  }
  return out;
}

Message translate_motion(Window* target, int x, int y) {
  return Message{target, Msg::MouseMove, 0, make_point_lparam(x, y)};
}

}  // namespace plat
