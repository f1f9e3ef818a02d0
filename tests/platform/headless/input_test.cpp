/*
 * Checks how raw key, text, button and motion input is turned into window messages, without a
 * window: the target passed is null throughout. Key presses run through a table, where the
 * messages of translate_key are followed by those of translate_text, and summary() cuts both down
 * to id and wparam for comparison. Releases, the Alt bit, click counts and packed coordinates have
 * tests of their own, some of which read lparam directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/input.h"

namespace {

using plat::KeyMods;
using plat::Msg;

// Leaves out lparam, so a table row can't notice a change there; tests that depend on it check it
// themselves.
struct Expected {
  Msg msg;
  uintptr_t wparam;
};

std::vector<Expected> summary(const std::vector<plat::Message>& messages) {
  std::vector<Expected> out;
  out.reserve(messages.size());
  for (const auto& m : messages) out.push_back({m.msg, m.wparam});
  return out;
}

// Comparing two vectors of Expected finds this by argument-dependent lookup, so it must stay in
// the namespace of the type. The same holds for PrintTo, which gtest looks up to print a mismatch.
bool operator==(const Expected& a, const Expected& b) { return a.msg == b.msg && a.wparam == b.wparam; }

void PrintTo(const Expected& e, std::ostream* os) {
  *os << "{0x" << std::hex << static_cast<uint32_t>(e.msg) << ", 0x" << e.wparam << "}";
}

constexpr KeyMods kNone{};
constexpr KeyMods kShift{true, false, false, false};
constexpr KeyMods kCtrl{false, true, false, false};
constexpr KeyMods kAlt{false, false, true, false};
// AltGr sets the ctrl and alt flags along with its own. The translation must still give KeyDown
// and text for it, not the SysKeyDown of a plain Alt.
constexpr KeyMods kAltGr{false, true, true, true};

// A key press followed by the text the keyboard typed for it, if any.
struct KeyCase {
  // Becomes part of the gtest test name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  int vk;
  KeyMods mods;
  // UTF-8, or null when the press types nothing; then translate_text is not called and any Char
  // expected must come from translate_key.
  const char* text;
  std::vector<Expected> expected;
};

class KeyTranslation : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTranslation, ProducesTheMessagesOfTheOriginalKeyboardTranslation) {
  const KeyCase& c = GetParam();
  auto messages = plat::translate_key(nullptr, plat::RawKey{c.vk, true, c.mods});
  if (c.text) {
    auto chars = plat::translate_text(nullptr, c.text, c.mods);
    messages.insert(messages.end(), chars.begin(), chars.end());
  }
  EXPECT_EQ(summary(messages), c.expected);
}

// Control characters come with the key itself: Ctrl+V gives 22, as V is the 22nd letter. Typed
// text becomes one byte of the Windows-1252 code page: C3 A9 gives 0xE9 and the euro sign 0x80,
// while a character without a place there leaves only the KeyDown. With plain Alt the text is
// dropped even when supplied.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyTranslation,
    testing::Values(
        KeyCase{"letter", 'A', kNone, "a", {{Msg::KeyDown, 0x41}, {Msg::Char, 'a'}}},
        KeyCase{"shifted_letter", 'A', kShift, "A", {{Msg::KeyDown, 0x41}, {Msg::Char, 'A'}}},
        KeyCase{"ctrl_v", 'V', kCtrl, nullptr, {{Msg::KeyDown, 0x56}, {Msg::Char, 22}}},
        KeyCase{"ctrl_a", 'A', kCtrl, nullptr, {{Msg::KeyDown, 0x41}, {Msg::Char, 1}}},
        KeyCase{"backspace", 0x08, kNone, nullptr, {{Msg::KeyDown, 0x08}, {Msg::Char, 8}}},
        KeyCase{"tab", 0x09, kNone, nullptr, {{Msg::KeyDown, 0x09}, {Msg::Char, 9}}},
        KeyCase{"enter", 0x0D, kNone, nullptr, {{Msg::KeyDown, 0x0D}, {Msg::Char, 13}}},
        KeyCase{"escape", 0x1B, kNone, nullptr, {{Msg::KeyDown, 0x1B}, {Msg::Char, 27}}},
        KeyCase{"alt_alone", 0x12, kAlt, nullptr, {{Msg::SysKeyDown, 18}}},
        KeyCase{"alt_f4", 0x73, kAlt, nullptr, {{Msg::SysKeyDown, 0x73}}},
        KeyCase{"alt_letter_types_nothing", 'A', kAlt, "a", {{Msg::SysKeyDown, 0x41}}},
        KeyCase{"f10", 0x79, kNone, nullptr, {{Msg::SysKeyDown, 0x79}}},
        KeyCase{"pause", 0x13, kNone, nullptr, {{Msg::KeyDown, 19}}},
        KeyCase{"numpad0_numlock_on", 0x60, kNone, "0", {{Msg::KeyDown, 0x60}, {Msg::Char, '0'}}},
        KeyCase{"numpad0_numlock_off", 0x2D, kNone, nullptr, {{Msg::KeyDown, 0x2D}}},
        KeyCase{"e_acute_is_negative_as_signed_char", 'E', kNone, "\xC3\xA9", {{Msg::KeyDown, 0x45}, {Msg::Char, 0xE9}}},
        KeyCase{"euro_sign", '5', kAltGr, "\xE2\x82\xAC", {{Msg::KeyDown, 0x35}, {Msg::Char, 0x80}}},
        KeyCase{"altgr_q_german", 'Q', kAltGr, "@", {{Msg::KeyDown, 0x51}, {Msg::Char, '@'}}},
        KeyCase{"unmappable_text_dropped", 'A', kNone, "\xE4\xB8\xAD", {{Msg::KeyDown, 0x41}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(KeyTranslation, ReleasesFollowTheSystemKeyRule) {
  EXPECT_EQ(summary(plat::translate_key(nullptr, {'A', false, kNone})), (std::vector<Expected>{{Msg::KeyUp, 0x41}}));
  EXPECT_EQ(summary(plat::translate_key(nullptr, {'A', false, kAlt})), (std::vector<Expected>{{Msg::SysKeyUp, 0x41}}));
  // The alt flag is already off when Alt itself is released, so the system form has to follow from
  // the key code. F10 is treated the same way without any modifier.
  EXPECT_EQ(summary(plat::translate_key(nullptr, {0x12, false, kNone})), (std::vector<Expected>{{Msg::SysKeyUp, 18}}));
  EXPECT_EQ(summary(plat::translate_key(nullptr, {0x79, false, kNone})), (std::vector<Expected>{{Msg::SysKeyUp, 0x79}}));
}

TEST(KeyTranslation, AltKeysCarryTheContextBit) {
  const auto alt_f4 = plat::translate_key(nullptr, {0x73, true, kAlt});
  ASSERT_EQ(alt_f4.size(), 1u);
  EXPECT_NE(alt_f4[0].lparam & plat::kKeyAltDown, 0);
  // F10 is a system key by its code alone, so its message must not claim that Alt is held.
  const auto f10 = plat::translate_key(nullptr, {0x79, true, kNone});
  EXPECT_EQ(f10[0].lparam & plat::kKeyAltDown, 0);
}

struct ButtonCase {
  plat::MouseButton button;
  bool pressed;
  int clicks;
  Msg expected;
};

TEST(ButtonTranslation, EvenClickCountsAreDoubleClicks) {
  const ButtonCase cases[] = {
      {plat::MouseButton::Left, true, 1, Msg::LButtonDown},   {plat::MouseButton::Left, true, 2, Msg::LButtonDblClk},
      {plat::MouseButton::Left, true, 3, Msg::LButtonDown},   {plat::MouseButton::Left, true, 4, Msg::LButtonDblClk},
      {plat::MouseButton::Left, false, 2, Msg::LButtonUp},    {plat::MouseButton::Right, true, 1, Msg::RButtonDown},
      {plat::MouseButton::Right, true, 2, Msg::RButtonDblClk}, {plat::MouseButton::Right, false, 1, Msg::RButtonUp},
  };
  for (const auto& c : cases) {
    // The click count matters only for a press: the release with count 2 is still a plain
    // LButtonUp.
    const auto messages = plat::translate_button(nullptr, c.button, c.pressed, c.clicks, 300, 70);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].msg, c.expected) << "clicks " << c.clicks;
    // x sits in the low 16 bits and y above it: 70 * 65536 + 300 = 4587820.
    EXPECT_EQ(messages[0].lparam, 300 | (70 << 16));
  }
  // A middle press has no message here, so callers must accept an empty result.
  EXPECT_TRUE(plat::translate_button(nullptr, plat::MouseButton::Middle, true, 1, 0, 0).empty());
}

TEST(ButtonTranslation, NegativeCoordinatesKeepSixteenBits) {
  // -1 becomes 0xFFFF and must not spill its sign into the y half. The expected value is widened
  // to intptr_t before the shift, since 0xFFFE << 16 does not fit a 32-bit int.
  EXPECT_EQ(plat::translate_motion(nullptr, -1, -2).lparam, 0xFFFF | (intptr_t{0xFFFE} << 16));
}

}  // namespace
