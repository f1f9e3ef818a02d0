// The intro and the main screen end to end: vorlix-headless in a fresh
// folder, driven by a script, each scene's shot compared pixel for pixel
// with tests/app/golden/main_<scene>.png. The board, the panel, its texts,
// previews and counters, the edge buttons and the overlay texts are what a
// player looks at nearly all the time; a pixel of them out of place fails
// here.
//
// Every scene is deterministic: the virtual clock starts at 0, the intro's
// close seeds the random sequence from it, and the files a scene starts
// from are written by the scene itself. After a change that moves the
// pictures on purpose, look at them and rewrite them with
//   build/release/tests/app/test_app_main_screen --update-goldens

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/config/config.h"
#include "tests/app/dialog_e2e_util.h"
#include "tests/app/menus_e2e_util.h"
#include "tests/support/golden.h"

namespace {

using app_test::DataFolder;
using app_test::RunResult;
using dialog_e2e::settled_shot;
using dialog_e2e::skip_intro;

// --- launches ---------------------------------------------------------------------

enum class Side { Top, Bottom, Left, Right };

// A click on the middle of the edge button at position p (1 to 11): the
// buttons lie 40 pixels apart along the board's edges.
std::string launch(Side side, int p) {
  const int along = 61 + 40 * p;
  switch (side) {
    case Side::Top: return menus_e2e::click(along, 18);
    case Side::Bottom: return menus_e2e::click(along, 580);
    case Side::Left: return menus_e2e::click(18, along);
    case Side::Right: return menus_e2e::click(580, along);
  }
  return "";
}

// A few launches from every side, each left to settle. Where a side's line
// is blocked the click finds no button and nothing happens: the same every
// run.
std::string a_few_launches() {
  const std::pair<Side, int> launches[] = {{Side::Bottom, 6}, {Side::Left, 3}, {Side::Top, 9}, {Side::Right, 5}};
  std::string script;
  for (const auto& [side, p] : launches) script += launch(side, p) + "wait 1500\n";
  return script;
}

// --- saves ------------------------------------------------------------------------

constexpr int cell(int row, int column) { return row * 13 + column; }

// Three cubes in column 6: a launch from the bottom edge's position 6 makes
// a group of four and clears the board.
void one_launch_from_empty(const DataFolder& folder) {
  dialog_e2e::write_board_save(folder, 0, 0, {{cell(1, 6), 1}, {cell(2, 6), 1}, {cell(3, 6), 1}}, -10);
}

// A Shootout game down to one colour: the misses warnings show.
void shootout_of_one_colour(const DataFolder& folder) {
  dialog_e2e::write_board_save(folder, 0, 3, {{cell(4, 4), 1}, {cell(6, 8), 1}, {cell(9, 3), 1}}, 5);
}

// A game of a few launches, kept as the finished game that the menu's
// "Replay" plays.
void a_finished_game(const DataFolder& folder) {
  ASSERT_EQ(dialog_e2e::run(folder, skip_intro() + a_few_launches()).exit_code, 0);
  ASSERT_TRUE(dialog_e2e::keep_log_as_finished_game(folder));
}

// --- the scenes -------------------------------------------------------------------

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Scene {
  std::string name;  // the golden picture is main_<name>.png
  std::vector<dialog_e2e::Setting> settings;
  std::function<void(const DataFolder&)> prepare;  // the files it starts from; none: a fresh folder
  std::string script;                              // up to the shot
  // Fields of the state and window lines taken with the shot: they say
  // that the picture shows what the scene is named for.
  Fields state;
  Fields window;
  bool launched = false;  // a launch has been made
};

// GoogleTest names a failing scene by this instead of its bytes.
void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

std::vector<Scene> scenes() {
  std::vector<Scene> out = {
      {"intro", {}, nullptr, "", {{"screen", "intro"}}, {{"w", "400"}, {"h", "400"}}},
      {"rest", {}, nullptr, skip_intro(), {{"screen", "main"}, {"main", "3"}, {"moves", "0"}}, {{"w", "800"}}},
      {"arcade_waiting", {{"GameMode", 1}}, nullptr, skip_intro(), {{"mode", "1"}, {"paused", "1"}}, {}},
      {"shootout_misses", {{"GameMode", 3}}, shootout_of_one_colour, skip_intro(), {{"mode", "3"}}, {}},
      {"game_over",
       {},
       one_launch_from_empty,
       skip_intro() + launch(Side::Bottom, 6) + "wait 4000\n",
       {{"main", "7"}},
       {},
       true},
      {"demo",
       {},
       nullptr,
       skip_intro() + menus_e2e::open_menu() + menus_e2e::menu_entry("Demo"),
       {{"screen", "main"}, {"demo", "1"}},
       {}},
      {"replay",
       {},
       a_finished_game,
       skip_intro() + menus_e2e::open_menu() + menus_e2e::click_text(menu::kReplay.x, menu::kReplay.y) + "wait 500\n",
       {{"screen", "main"}, {"replay", "1"}},
       {}},
      {"full_screen", {}, nullptr, skip_intro() + "key F4\n", {{"screen", "main"}}, {{"fullscreen", "1"}}},
  };
  // A game of each kind in its first mode after a few launches.
  const char* const kinds[] = {"unicolor", "quadcolor", "smart_mix", "advanced_mix"};
  for (int kind = 0; kind < 4; ++kind) {
    out.push_back({kinds[kind],
                   {{"GameIndex", kind}, {"GameMode", 0}},
                   nullptr,
                   skip_intro() + a_few_launches(),
                   {{"screen", "main"}, {"kind", std::to_string(kind)}, {"mode", "0"}},
                   {},
                   true});
  }
  return out;
}

// A key the line lacks fails even where the value expected is empty.
std::string field_of(const RunResult& r, const std::string& line, const std::string& key) {
  return app_test::line_field(r, line, key, "<none>");
}

class MainScreenGolden : public ::testing::TestWithParam<Scene> {};

TEST_P(MainScreenGolden, LooksAsItDid) {
  const Scene& scene = GetParam();
  DataFolder folder;
  if (!scene.settings.empty()) dialog_e2e::write_settings(folder, scene.settings);
  if (scene.prepare) scene.prepare(folder);
  ASSERT_FALSE(HasFatalFailure());
  const std::string shot = "main_" + scene.name;
  const RunResult r = dialog_e2e::run(folder, scene.script + settled_shot(shot) + "state shot\nwindow shot\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  for (const auto& [key, value] : scene.state) EXPECT_EQ(field_of(r, "state shot", key), value) << key;
  for (const auto& [key, value] : scene.window) EXPECT_EQ(field_of(r, "window shot", key), value) << key;
  if (scene.launched) {
    EXPECT_NE(field_of(r, "state shot", "moves"), "0") << "no launch was made";
  }
  dialog_e2e::expect_shot(folder, shot);
}

INSTANTIATE_TEST_SUITE_P(Scenes, MainScreenGolden, ::testing::ValuesIn(scenes()),
                         [](const ::testing::TestParamInfo<Scene>& scene) { return scene.param.name; });

// --- the looks of controls before and after a hover ---------------------------

// Every control shows the look its state gives from the first frame the
// player sees: the same look before the pointer ever comes and after it has
// passed over the control and gone.
struct HoveredControl {
  std::string name;
  std::string opening;  // from the start to the control's screen, at rest
  menus_e2e::Area area;
};

void PrintTo(const HoveredControl& control, std::ostream* out) { *out << control.name; }

std::vector<HoveredControl> hovered_controls() {
  const char* const frame_buttons[] = {"exit", "window_mode", "minimise", "help", "new_game", "options", "postcard"};
  std::vector<HoveredControl> out;
  for (int i = 0; i < 7; ++i) {
    out.push_back({std::string("frame_button_") + frame_buttons[i], skip_intro(), menus_e2e::frame_button(i)});
  }
  const std::string options = skip_intro() + menus_e2e::click_frame_button(5) + menus_e2e::wait_open();
  const menus_e2e::Box& box = menus_e2e::box();
  const auto options_box = [&box](int x, int y) {
    return menus_e2e::Area{dialog_e2e::at_x(x), dialog_e2e::at_y(y), box.width, box.height};
  };
  out.push_back({"options_autosave_box", options, options_box(400, 63)});
  out.push_back({"options_explosion_box", options, options_box(400, 103)});
  out.push_back({"options_sound_box", options, options_box(50, 405)});
  const std::string help = skip_intro() + menus_e2e::click_frame_button(3) + menus_e2e::wait_open();
  const menus_e2e::HelpGeometry g = menus_e2e::help_geometry();
  out.push_back({"help_box", help, g.box});
  out.push_back({"help_web_button", help, g.web});
  out.push_back({"help_down_arrow", help, g.down});
  return out;
}

// Pixels of the area that differ between two pictures.
int differing_pixels(const golden::Picture& a, const golden::Picture& b, const menus_e2e::Area& area) {
  int n = 0;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x);
      n += a.pixels[i] != b.pixels[i] ? 1 : 0;
    }
  }
  return n;
}

class ControlLook : public ::testing::TestWithParam<HoveredControl> {};

TEST_P(ControlLook, IsTheSameBeforeAnyHoverAndAfterAHoverAndLeave) {
  const HoveredControl& control = GetParam();
  DataFolder folder;
  const std::string over = std::to_string(control.area.middle_x()) + " " + std::to_string(control.area.middle_y());
  // The pointer leaves for a corner where no control lies, on every screen.
  const RunResult r = dialog_e2e::run(folder, control.opening + settled_shot("before") + "move " + over +
                                                  "\nwait 600\nshot hovered\nmove 30 30\nwait 1000\nshot after\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  golden::Picture before, hovered, after;
  ASSERT_TRUE(dialog_e2e::read_shot(folder, "before", before));
  ASSERT_TRUE(dialog_e2e::read_shot(folder, "hovered", hovered));
  ASSERT_TRUE(dialog_e2e::read_shot(folder, "after", after));
  ASSERT_EQ(before.width, 800);
  ASSERT_EQ(after.width, 800);
  ASSERT_EQ(hovered.width, 800);
  ASSERT_GT(control.area.width, 0);
  ASSERT_LE(control.area.x + control.area.width, 800);
  ASSERT_LE(control.area.y + control.area.height, 600);
  EXPECT_GT(differing_pixels(before, hovered, control.area), 0) << "the pointer over it shows no other look";
  EXPECT_EQ(differing_pixels(before, after, control.area), 0) << "the look before any hover is another one";
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlLook, ::testing::ValuesIn(hovered_controls()),
                         [](const ::testing::TestParamInfo<HoveredControl>& control) { return control.param.name; });

}  // namespace
