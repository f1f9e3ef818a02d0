// The runner's script: commands, keys and the lines it refuses.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/runner/runner.h"
#include "app/runner/script.h"
#include "plat/window.h"

namespace {

using runner::Command;
using runner::KeyStroke;
using runner::Op;

// Commands of a script that must parse. A refusal is recorded as a failure with its line and
// message, and the empty list handed back makes the caller's size check stop the test. ADD_FAILURE
// is used because gtest's fatal assertions need a function that returns void.
std::vector<Command> parsed(const std::string& text) {
  const runner::ParsedScript p = runner::parse_script(text);
  if (const auto* e = std::get_if<runner::ScriptError>(&p)) {
    ADD_FAILURE() << "line " << e->line << ": " << e->message;
    return {};
  }
  return std::get<std::vector<Command>>(p);
}

TEST(Script, EveryCommandWithItsArguments) {
  const auto c = parsed(
      "# a comment\n"
      "\n"
      "  wait 100\r\n"
      "move 1 -2\ncursor 3 4\nclick 5 6\nrclick 7 8\ndown 9 10\nup 11 12\nrelease\n"
      "key shift+a\ntype  Hello, World #1\nclipboard x y\nforeground 0\nforeground 1\nclose\nquit\n"
      "shot main-1.png\nhash h\nstate s\nwindow w");
  // Fatal, since the checks below index up to c[18]. The comment and the blank line yield no
  // command.
  ASSERT_EQ(c.size(), 19u);
  EXPECT_EQ(c[0].op, Op::Wait);
  EXPECT_EQ(c[0].ms, 100u);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[1].op, Op::Move);
  EXPECT_EQ((std::vector<int>{c[1].x, c[1].y}), (std::vector<int>{1, -2}));
  const Op points[] = {Op::Cursor, Op::Click, Op::RClick, Op::Down, Op::Up};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(c[2 + i].op, points[i]);
    // The script's x values climb by two from "cursor 3 4": i = 0 gives 3, i = 4 gives 11, as in
    // "up 11 12".
    EXPECT_EQ(c[2 + i].x, static_cast<int>(3 + 2 * i));
  }
  EXPECT_EQ(c[7].op, Op::Release);
  EXPECT_EQ(c[8].op, Op::Key);
  // A letter is stored in upper case whatever its case in the script; shift is carried only by the
  // modifier bit.
  EXPECT_EQ(c[8].key, (KeyStroke{'A', plat::kShiftBit}));
  EXPECT_EQ(c[9].op, Op::Type);
  // One blank ends the command word and the second belongs to the text. A # inside the text starts
  // no comment.
  EXPECT_EQ(c[9].text, " Hello, World #1");
  EXPECT_EQ(c[10].text, "x y");
  EXPECT_FALSE(c[11].on);
  EXPECT_TRUE(c[12].on);
  EXPECT_EQ(c[13].op, Op::Close);
  EXPECT_EQ(c[14].op, Op::Quit);
  EXPECT_EQ(c[15].op, Op::Shot);
  EXPECT_EQ(c[15].text, "main-1.png");
  EXPECT_EQ(c[16].op, Op::Hash);
  EXPECT_EQ(c[17].op, Op::State);
  EXPECT_EQ(c[18].op, Op::Window);
  EXPECT_EQ(c[18].text, "w");
  // The last line has no newline and must still be parsed.
  EXPECT_EQ(c[18].line, 21);
}

TEST(Script, KeyNames) {
  struct Case {
    const char* name;
    KeyStroke key;
  };
  // Names match in any case and modifiers combine by OR. A single digit is the key of that
  // character, so "7" is '7', while "45" is read as the key code 45.
  const Case cases[] = {
      {"F1", {plat::vk::F1, 0}},
      {"f12", {plat::vk::F12, 0}},
      {"Enter", {plat::vk::Return, 0}},
      {"escape", {plat::vk::Escape, 0}},
      {"Tab", {plat::vk::Tab, 0}},
      {"Space", {plat::vk::Space, 0}},
      {"Pause", {plat::vk::Pause, 0}},
      {"Left", {plat::vk::Left, 0}},
      {"Up", {plat::vk::Up, 0}},
      {"Right", {plat::vk::Right, 0}},
      {"Down", {plat::vk::Down, 0}},
      {"z", {'Z', 0}},
      {"7", {'7', 0}},
      {"45", {45, 0}},
      {"ctrl+V", {'V', plat::kCtrlBit}},
      {"alt+F4", {plat::vk::F4, plat::kAltBit}},
      {"shift+ctrl+alt+Tab", {plat::vk::Tab, plat::kShiftBit | plat::kCtrlBit | plat::kAltBit}},
  };
  for (const Case& c : cases) {
    KeyStroke key;
    EXPECT_TRUE(runner::parse_key(c.name, key)) << c.name;
    EXPECT_EQ(key, c.key) << c.name;
  }
  // Just past the limits on either side (F0, F13, 256), a modifier without a key, an unknown
  // modifier or name, and a hexadecimal code.
  for (const char* bad : {"F0", "F13", "", "shift+", "meta+A", "Home", "256", "0x41", "AB"}) {
    KeyStroke key;
    EXPECT_FALSE(runner::parse_key(bad, key)) << bad;
  }
}

TEST(Script, LinesItRefuse) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  // Command words are case-sensitive, unlike key names, so CLICK is unknown. One bad line refuses
  // the whole script, even after a good "wait 5".
  const Case cases[] = {
      {"jump", 1, "unknown command 'jump'"},
      {"wait 5\nwait\n", 2, "expects a time in ms"},
      {"wait 1.5", 1, "expects a time in ms"},
      {"click 1 2 3", 1, "expects X Y"},
      {"move a 2", 1, "X and Y must be integers"},
      {"release now", 1, "takes no arguments"},
      {"foreground 2", 1, "expects 0 or 1"},
      {"key", 1, "expects one key"},
      {"hash", 1, "expects one label"},
      {"state a b", 1, "expects one label"},
      {"shot a/b", 1, "a shot takes a plain file name"},
      {"shot ..", 1, "a shot takes a plain file name"},
      {"shot x..y", 1, "a shot takes a plain file name"},
      {"#\n\n\nCLICK 1 2", 4, "unknown command 'CLICK'"},
  };
  for (const Case& c : cases) {
    const runner::ParsedScript p = runner::parse_script(c.text);
    const auto* e = std::get_if<runner::ScriptError>(&p);
    // Fatal, because e is dereferenced next.
    ASSERT_NE(e, nullptr) << c.text;
    EXPECT_EQ(e->line, c.line) << c.text;
    EXPECT_EQ(e->message, c.message) << c.text;
  }
}

TEST(Script, ArgumentsOfTheRunner) {
  runner::Options options;
  std::string error;
  std::vector<std::string> args = {"vorlix-headless", "--script", "s.txt", "--out", "o", "--desktop", "600x500",
                                   "--no-sound", "--time-limit", "9000", "--synthetic-font"};
  std::vector<char*> argv;
  // The pointers lead into the strings' own buffers, so args must stay alive and unchanged until
  // the parse is done.
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_TRUE(runner::parse_arguments(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
  EXPECT_EQ(options.script_path, "s.txt");
  EXPECT_EQ(options.out_dir, "o");
  EXPECT_EQ(options.desktop, (plat::Size{600, 500}));
  EXPECT_TRUE(options.no_sound);
  EXPECT_EQ(options.time_limit, 9000u);
  EXPECT_TRUE(options.synthetic_font);
  // A size without a height, a negative time, an option lacking its value and an unknown option.
  // The first element stands for the program's name.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"x", "--desktop", "600"}, {"x", "--time-limit", "-1"}, {"x", "--script"}, {"x", "--colour"}}) {
    std::vector<std::string> copy = bad;
    std::vector<char*> v;
    for (std::string& a : copy) v.push_back(a.data());
    runner::Options o;
    EXPECT_FALSE(runner::parse_arguments(static_cast<int>(v.size()), v.data(), o, error)) << bad[1];
  }
}

// FNV-1a 64 over red, green, blue bytes: the empty picture gives the basis.
TEST(Script, PictureHashIsFnv1aOfTheColourBytes) {
  EXPECT_EQ(runner::hash_pixels({}), 0xcbf29ce484222325ull);
  // "a" (0x61) alone is FNV-1a's published 0xaf63dc4c8601ec8c; a pixel
  // 0x616161 is three of them.
  uint64_t h = 0xcbf29ce484222325ull;
  // FNV-1a takes the xor before the multiplication; the product wraps modulo 2^64.
  for (int i = 0; i < 3; ++i) h = (h ^ 0x61) * 0x100000001b3ull;
  EXPECT_EQ(runner::hash_pixels({0x616161}), h);
  // The same three bytes in reverse order: the equal bytes above could not show that order counts.
  EXPECT_NE(runner::hash_pixels({0x010203}), runner::hash_pixels({0x030201}));
}

}  // namespace
