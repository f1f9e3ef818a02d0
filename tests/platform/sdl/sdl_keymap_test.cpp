#include <gtest/gtest.h>

#include <string_view>

#include "plat/input.h"
#include "platform/sdl/sdl_probe.h"

namespace {

using plat::KeyMods;
namespace probe = plat::sdl::probe;
namespace vk = plat::vk;

struct KeyCase {
  std::string_view key;  // as SDL names it
  int numlock_on;
  int numlock_off;
};

// Keys whose code must not depend on NumLock carry the same value twice.
const KeyCase kKeyCases[] = {
    {"A", 'A', 'A'},
    {"M", 'M', 'M'},
    {"Z", 'Z', 'Z'},
    {"0", '0', '0'},
    {"5", '5', '5'},
    {"9", '9', '9'},
    {"F1", vk::F1, vk::F1},
    {"F4", vk::F4, vk::F4},
    {"F10", vk::F10, vk::F10},
    {"F12", vk::F12, vk::F12},
    {"F13", 0x7C, 0x7C},
    {"Left", vk::Left, vk::Left},
    {"Up", vk::Up, vk::Up},
    {"Right", vk::Right, vk::Right},
    {"Down", vk::Down, vk::Down},
    {"Home", vk::Home, vk::Home},
    {"End", vk::End, vk::End},
    {"PageUp", vk::Prior, vk::Prior},
    {"PageDown", vk::Next, vk::Next},
    {"Insert", vk::Insert, vk::Insert},
    {"Delete", vk::Delete, vk::Delete},
    {"Backspace", vk::Back, vk::Back},
    {"Tab", vk::Tab, vk::Tab},
    {"Return", vk::Return, vk::Return},
    {"Keypad Enter", vk::Return, vk::Return},
    {"Escape", vk::Escape, vk::Escape},
    {"Space", vk::Space, vk::Space},
    {"Pause", vk::Pause, vk::Pause},
    {"Left Shift", vk::Shift, vk::Shift},
    {"Right Shift", vk::Shift, vk::Shift},
    {"Left Ctrl", vk::Control, vk::Control},
    {"Right Ctrl", vk::Control, vk::Control},
    {"Left Alt", vk::Menu, vk::Menu},
    {"Right Alt", vk::Menu, vk::Menu},
    {"CapsLock", vk::Capital, vk::Capital},
    {"Numlock", vk::NumLock, vk::NumLock},
    {"ScrollLock", vk::Scroll, vk::Scroll},
    {"PrintScreen", vk::Snapshot, vk::Snapshot},
    {"Left GUI", vk::LWin, vk::LWin},
    {"Application", vk::Apps, vk::Apps},
    {";", 0xBA, 0xBA},
    {"=", 0xBB, 0xBB},
    {",", 0xBC, 0xBC},
    {"-", 0xBD, 0xBD},
    {".", 0xBE, 0xBE},
    {"/", 0xBF, 0xBF},
    {"`", 0xC0, 0xC0},
    {"[", 0xDB, 0xDB},
    {"\\", 0xDC, 0xDC},
    {"]", 0xDD, 0xDD},
    {"'", 0xDE, 0xDE},
    {"Keypad 0", 0x60, vk::Insert},
    {"Keypad 1", 0x61, vk::End},
    {"Keypad 2", 0x62, vk::Down},
    {"Keypad 3", 0x63, vk::Next},
    {"Keypad 4", 0x64, vk::Left},
    {"Keypad 5", 0x65, vk::Clear},
    {"Keypad 6", 0x66, vk::Right},
    {"Keypad 7", 0x67, vk::Home},
    {"Keypad 8", 0x68, vk::Up},
    {"Keypad 9", 0x69, vk::Prior},
    {"Keypad .", vk::Decimal, vk::Delete},
    {"Keypad *", 0x6A, 0x6A},
    {"Keypad +", 0x6B, 0x6B},
    {"Keypad -", 0x6D, 0x6D},
    {"Keypad /", 0x6F, 0x6F},
    // No code of their own: left to the key's position.
    {"VolumeUp", 0, 0},
    {"<", 0, 0},
    {"\xD1\x84", 0, 0},  // a Cyrillic letter (U+0444)
    {"", 0, 0},  // no key at all
};

TEST(SdlKeymap, KeycodesGiveTheVirtualKeysOfTheGamesSystem) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.key);
    // A misspelt name would pass for a key without a code.
    if (!c.key.empty()) {
      EXPECT_TRUE(probe::key_name_known(c.key));
    }
    EXPECT_EQ(probe::vk_for_key_name(c.key, true), c.numlock_on);
    EXPECT_EQ(probe::vk_for_key_name(c.key, false), c.numlock_off);
  }
}

TEST(SdlKeymap, PositionsGiveTheUsLayoutsCodes) {
  const std::pair<std::string_view, int> cases[] = {
      {"A", 'A'},     {"Z", 'Z'},     {"1", '1'},     {"9", '9'},  {"0", '0'},  {"-", 0xBD},
      {"=", 0xBB},    {"[", 0xDB},    {"]", 0xDD},    {"\\", 0xDC}, {";", 0xBA}, {"'", 0xDE},
      {"`", 0xC0},    {",", 0xBC},    {".", 0xBE},    {"/", 0xBF}, {"F1", 0},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    const int scancode = probe::scancode_for_name(name);
    ASSERT_NE(scancode, 0);
    EXPECT_EQ(probe::vk_for_scancode(scancode), expected);
  }
  // The extra key of ISO keyboards has no name in SDL: its USB usage number.
  EXPECT_EQ(probe::vk_for_scancode(100), 0xE2);
}

TEST(SdlKeymap, KeysymTriesTheLayoutFirstThenThePosition) {
  // A Cyrillic letter (U+0444) on the US 'A' position.
  EXPECT_EQ(probe::vk_for_key_event({.key = "\xD1\x84", .scancode = "A"}), 'A');

  // On a French layout the key at the US 'Q' position names 'a'.
  EXPECT_EQ(probe::vk_for_key_event({.key = "A", .scancode = "Q"}), 'A');

  probe::KeyEvent keypad{.key = "Keypad 7", .scancode = "Keypad 7", .mods = probe::kModNum};
  EXPECT_EQ(probe::vk_for_key_event(keypad), 0x67);
  keypad.mods = probe::kModNone;
  EXPECT_EQ(probe::vk_for_key_event(keypad), vk::Home);

  EXPECT_EQ(probe::vk_for_key_event({.key = "VolumeUp", .scancode = "VolumeUp"}), 0);
}

TEST(SdlKeymap, ModifierStates) {
  struct Case {
    unsigned mods;
    KeyMods expected;
  };
  const Case cases[] = {
      {probe::kModNone, {}},
      {probe::kModLShift, {.shift = true}},
      {probe::kModRShift, {.shift = true}},
      {probe::kModLCtrl, {.ctrl = true}},
      {probe::kModRCtrl, {.ctrl = true}},
      {probe::kModLAlt, {.alt = true}},
      {probe::kModRAlt, {.alt = true}},
      // AltGr: neither Alt nor a system key.
      {probe::kModAltGr, {.altgr = true}},
      {probe::kModRAlt | probe::kModAltGr, {.altgr = true}},
      {probe::kModLCtrl | probe::kModLAlt | probe::kModLShift, {.shift = true, .ctrl = true, .alt = true}},
      // Lock keys are no modifiers.
      {probe::kModNum | probe::kModCaps | probe::kModScroll, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mods);
    EXPECT_EQ(probe::key_mods_for(c.mods), c.expected);
  }
}

}  // namespace
