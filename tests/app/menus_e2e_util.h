#pragma once

// Script pieces for the menu, pick-game, options and help dialogs end to
// end: where the data set puts the main screen's "Menu" text and frame
// buttons and the dialogs' boxes, and the waits that let a screen open or
// close with animation on. Points are client points of the window.

#include <string>

#include "app/menu_wnd.h"
#include "engine/clip/clip.h"
#include "tests/app/dialog_e2e_util.h"

namespace menus_e2e {

// Long enough for a press to fade, the screen underneath to make way and
// the new screen's texts to come to rest; and for a screen to go and the
// one underneath to come back.
inline std::string wait_open() { return "wait 3000\n"; }
inline std::string wait_closed() { return "wait 3000\n"; }

inline std::string click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

// The size of a clip of the data set.
inline void clip_size(const char* name, int& width, int& height) {
  OClip clip;
  clip.Load(std::string(VORLIX_DATA_DIR) + "/clp/" + name);
  width = clip.m_Width;
  height = clip.m_Height;
}

// The shared dialog button the dialogs' boxes and segments copy.
struct Box {
  int width = 0;
  int height = 0;
};

inline const Box& box() {
  static const Box b = [] {
    Box out;
    clip_size("bt1.clp", out.width, out.height);
    return out;
  }();
  return b;
}

// A click at the middle of a box whose top-left corner is (x, y) on a
// dialog.
inline std::string click_box(int x, int y) {
  return dialog_e2e::click_in_dialog(x + box().width / 2, y + box().height / 2);
}

// Segment i of a bar starting at x with this spacing.
inline std::string click_segment(int bar_x, int bar_y, int spacing, int i) {
  return click_box(bar_x + spacing * (i + 1) + box().width * i, bar_y);
}

// A click on the first letter of a dialog's text at (x, y).
inline std::string click_text(int x, int y) { return dialog_e2e::click_in_dialog(x + 10, y + 10); }

// Frame button i of the main screen (0 exit, 1 window mode, 2 minimise,
// 3 help, 4 new game, 5 options, 6 postcard), as they stand from the right.
inline std::string click_frame_button(int i) {
  const char* files[] = {"but7.clp", "but10.clp", "but8.clp", "but9.clp", "but12.clp", "but11.clp", "but13.clp"};
  int right = 800, width = 0, height = 0;
  for (int k = 0; k <= i; ++k) {
    clip_size(files[k], width, height);
    if (k < i) right -= width;
  }
  if (i == 6) right -= 3;
  return click(right - width / 2, 4 + height / 2);
}

// The main screen's "Menu" text, and then the menu open.
inline std::string open_menu() { return click(650, 285) + wait_open(); }

// A menu entry by its text, opening its screen.
inline std::string menu_entry(const char* text) {
  for (const menu::Entry& e : menu::kEntries) {
    if (std::string(e.text) == text) return click_text(e.x, e.y < 0 ? 600 + e.y : e.y) + wait_open();
  }
  return click_text(menu::kReplay.x, menu::kReplay.y) + wait_open();
}

// "state LABEL".
inline std::string state(const std::string& label) { return "state " + label + "\n"; }

// A field of a "state" or "window" line of the run, or "".
inline std::string field(const app_test::RunResult& r, const std::string& label, const std::string& key) {
  return app_test::line_field(r, "state " + label, key);
}

}  // namespace menus_e2e
