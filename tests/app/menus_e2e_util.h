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

// A rectangle of the window: where a control's picture lies.
struct Area {
  int x = 0, y = 0, width = 0, height = 0;
  int middle_x() const { return x + width / 2; }
  int middle_y() const { return y + height / 2; }
};

// Frame button i of the main screen (0 exit, 1 window mode, 2 minimise,
// 3 help, 4 new game, 5 options, 6 postcard), as they stand from the right.
inline Area frame_button(int i) {
  const char* files[] = {"but7.clp", "but10.clp", "but8.clp", "but9.clp", "but12.clp", "but11.clp", "but13.clp"};
  int right = 800, width = 0, height = 0;
  for (int k = 0; k <= i; ++k) {
    clip_size(files[k], width, height);
    if (k < i) right -= width;
  }
  if (i == 6) right -= 3;
  return {right - width, 4, width, height};
}

inline std::string click_frame_button(int i) {
  const Area button = frame_button(i);
  return click(button.middle_x(), button.middle_y());
}

// The help screen's viewer at (-2, 70): as wide as its frame plus 20, its
// scroll bar's track between the arrows at its right edge; the help box and
// the web button below it.
struct HelpGeometry {
  Area down;  // the down arrow
  Area box;
  Area web;
};

inline HelpGeometry help_geometry() {
  int frame_w = 0, frame_h = 0, up_w = 0, up_h = 0, down_w = 0, down_h = 0, track_w = 0, track_h = 0;
  int box_w = 0, box_h = 0, web_w = 0, web_h = 0;
  clip_size("hlp5.clp", frame_w, frame_h);
  clip_size("bt2.clp", up_w, up_h);
  clip_size("bt3.clp", down_w, down_h);
  clip_size("bt5.clp", track_w, track_h);
  clip_size("hlp0.clp", box_w, box_h);
  clip_size("hlp4.clp", web_w, web_h);
  const int x = -2, y = 70, width = frame_w + 20;
  const int track_x = x + width - track_w - 1;
  const int under = y + up_h + track_h + down_h;
  HelpGeometry g;
  g.down = {dialog_e2e::at_x(track_x + (track_w - down_w) / 2), dialog_e2e::at_y(y + up_h + track_h), down_w, down_h};
  g.box = {dialog_e2e::at_x(x + 7), dialog_e2e::at_y(under), box_w, box_h};
  g.web = {dialog_e2e::at_x(x + 7 + box_w - 20), dialog_e2e::at_y(under), web_w, web_h};
  return g;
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
