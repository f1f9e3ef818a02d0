// Buttons, check boxes and edit fields as the screen routes mouse and keys
// to them.

#include <optional>
#include <string>

#include "tests/engine/screen/screen_test_util.h"

namespace screen_test {
namespace {

// Sends hand-made mouse, key and character events to a screen and checks which control answers,
// which look it shows and whether a click is recorded. The fixture supplies one active screen,
// factories for controls and edit fields, and helpers that shift screen coordinates by the origin.
// Step tables are replayed in order against a single control, so a row depends on the state left
// by the rows before it. Keys go by focus instead of position, so the edit tests set the focus
// first and then read back text, caret, scroll and layers.
constexpr int kOriginX = 8, kOriginY = 4;
constexpr int kTextColour = 0xFFFF00, kBackColour = 0x2066D8;

enum class Do { Move, Down, Up };

// One mouse event and what must hold right after it. The click count is a running total for the
// test, so rows after a click repeat the 1.
struct Step {
  Do what;
  int x, y;  // screen coordinates
  int anim;  // the look afterwards
  int clicks;
};

class Controls : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    screen.m_DrawMode = EngineDrawMode::Dirty;
    screen.Activate(&CurrentScreen);
  }

  // A control of `animations` looks, 20 x 10 at (50, 40).
  template <class Control>
  Control* control(int animations, int w = 20, int h = 10) {
    auto* c = new Control;
    fill_group(*c, animations, 1, w, h, 11);
    c->m_X = 50;
    c->m_Y = 40;
    screen.AddControl(c);
    return c;
  }

  OClipEdit* edit(int w = 100, int h = 20) {
    OClip prototype;
    fill_group(prototype, 3, 1, w, h, 21);
    auto* e = new OClipEdit;
    e->CopyFrom(&prototype);
    e->m_Style.m_TextColour = kTextColour;
    e->m_Style.m_BackColour = kBackColour;
    e->m_X = 20;
    e->m_Y = 100;
    screen.AddControl(e);
    return e;
  }

  void run(Do what, int x, int y) {
    // The screen's mouse handlers take window coordinates, so (55, 45) goes out as (63, 49).
    const int wx = x + kOriginX, wy = y + kOriginY;
    if (what == Do::Move) screen.OnMouseMove(wx, wy);
    if (what == Do::Down) screen.OnLButtonDown(wx, wy);
    if (what == Do::Up) screen.OnLButtonUp(wx, wy);
  }

  void type(const std::string& text) {
    // Without the cast, a byte above 127 would arrive as a negative code where char is signed.
    for (char c : text) screen.OnChar(static_cast<uint8_t>(c), 0);
  }

  void run_steps(OClipControl* c, const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      run(steps[i].what, steps[i].x, steps[i].y);
      EXPECT_EQ(c->m_AnimIndex, steps[i].anim) << "step " << i;
      EXPECT_EQ(screen.clicks.size(), static_cast<size_t>(steps[i].clicks)) << "step " << i;
    }
  }

  RecordingEngine screen{&window, kOriginX, kOriginY, 300, 220};
};

// The press survives leaving the button: coming back shows Pressed without a second button-down,
// and the release over it gives the one click.
TEST_F(Controls, ButtonHoverPressAndOneClick) {
  auto* b = control<OClipButton>(3);
  run_steps(b, {
                   {Do::Move, 55, 45, ButtonAnim::Hover, 0},
                   {Do::Down, 55, 45, ButtonAnim::Pressed, 0},
                   {Do::Move, 90, 45, ButtonAnim::Normal, 0},   // dragged off
                   {Do::Move, 60, 48, ButtonAnim::Pressed, 0},  // back on, still held
                   {Do::Up, 60, 48, ButtonAnim::Hover, 1},
                   {Do::Move, 61, 48, ButtonAnim::Hover, 1},
               });
  EXPECT_EQ(screen.clicks, std::vector<OClipControl*>{b});
  EXPECT_EQ(b->m_Pressed, 1) << "the clicked button keeps its flag";
}

// The release at (5, 5) ends the press, so the last release, which is over the button but has no
// press before it, adds no click.
TEST_F(Controls, ReleaseOffTheButtonIsNoClickAndClearsThePress) {
  auto* b = control<OClipButton>(3);
  run_steps(b, {
                   {Do::Down, 55, 45, ButtonAnim::Pressed, 0},
                   {Do::Up, 5, 5, ButtonAnim::Normal, 0},
                   {Do::Move, 55, 45, ButtonAnim::Hover, 0},
                   {Do::Up, 55, 45, ButtonAnim::Hover, 0},
               });
  EXPECT_EQ(b->m_Pressed, 0);
}

// Both buttons cover the same area, so the press reaches both. The release visits them in the
// order they were added and ends at the first click.
TEST_F(Controls, ClickStopsAtTheClickedControl) {
  auto* first = control<OClipButton>(3);
  auto* second = control<OClipButton>(3);  // on top of the first
  run(Do::Down, 55, 45);
  EXPECT_EQ(second->m_Pressed, 1);
  EXPECT_EQ(screen.OnLButtonUp(55 + kOriginX, 45 + kOriginY), first);
  EXPECT_EQ(screen.clicks, std::vector<OClipControl*>{first});
  EXPECT_EQ(second->m_Pressed, 1) << "controls after the click are not visited";
  EXPECT_EQ(second->m_AnimIndex, ButtonAnim::Pressed);
}

// The hit box is closed at both ends: position 50 and width 20 accept x from 50 to 70, which is 21
// columns. These calls bypass the screen, so the points carry no origin.
TEST_F(Controls, InsideIncludesTheFarEdges) {
  auto* b = control<OClipButton>(3);
  struct Case {
    int x, y;
    bool inside;
  };
  for (const Case c : {Case{50, 40, true}, Case{70, 50, true}, Case{71, 50, false}, Case{70, 51, false},
                       Case{49, 45, false}, Case{60, 39, false}}) {
    EXPECT_EQ(b->OnMouseMove(c.x, c.y, false), c.inside) << c.x << "," << c.y;
  }
  b->m_Visible = 0;
  EXPECT_FALSE(b->OnMouseMove(60, 45, false)) << "a hidden button is never hit";
}

// With m_PreciseHit set, a point must lie in the box and on a pixel other than the colour key. Key
// pixel (3, 2) of a frame at (50, 40) is screen point (53, 42); x = 70 gives column 20, one past
// the last.
TEST_F(Controls, PreciseHitMissesKeyPixels) {
  auto* b = new OClipButton;
  OBitmap* frame = solid(20, 10, 0x00FF00);
  put(*frame, 3, 2, kKey);
  frame->m_ColourKey = kKey;
  b->AddFrame(frame);
  b->m_X = 50;
  b->m_Y = 40;
  screen.AddControl(b);
  EXPECT_TRUE(b->OnLButtonDown(53, 42));
  b->m_PreciseHit = 1;
  EXPECT_FALSE(b->OnLButtonDown(53, 42));
  EXPECT_TRUE(b->OnLButtonDown(54, 42));
  EXPECT_FALSE(b->OnLButtonDown(70, 42)) << "the extra edge column lies outside the frame";
  EXPECT_TRUE(b->IsTransparentAt(53, 42));
  EXPECT_FALSE(b->IsTransparentAt(50, 40));
}

// There is no Pressed look to switch to, so the index stays 0. The click depends on m_Pressed and
// not on the look shown.
TEST_F(Controls, OneLookButtonKeepsItOnPressButIsStillPressed) {
  auto* b = control<OClipButton>(1);
  run(Do::Down, 55, 45);
  EXPECT_EQ(b->m_AnimIndex, 0);
  EXPECT_EQ(b->m_Pressed, 1);
  run(Do::Up, 55, 45);
  EXPECT_EQ(screen.clicks.size(), 1u);
}

TEST_F(Controls, HiddenControlsGetNoInput) {
  auto* b = control<OClipButton>(3);
  b->m_Visible = 0;
  EXPECT_EQ(screen.OnMouseMove(55 + kOriginX, 45 + kOriginY), nullptr);
  run(Do::Down, 55, 45);
  EXPECT_EQ(b->m_Pressed, 0);
}

// Both buttons update their look, and a later answer replaces an earlier one as the return value.
// The second call is screen point (0, 0), where no control lies.
TEST_F(Controls, MouseMoveReturnsTheLastControlThatAnswered) {
  auto* a = control<OClipButton>(3);
  auto* b = control<OClipButton>(3);
  EXPECT_EQ(screen.OnMouseMove(55 + kOriginX, 45 + kOriginY), b);
  EXPECT_EQ(a->m_AnimIndex, ButtonAnim::Hover) << "every control hears the move";
  EXPECT_EQ(screen.OnMouseMove(kOriginX, kOriginY), nullptr);
}

// The state flips on a release over the box, with or without a press, and a release elsewhere
// leaves it alone.
TEST_F(Controls, TwoLookCheckBoxShowsOnlyItsState) {
  auto* box = control<OClipCheckBox>(2);
  run_steps(box, {
                     {Do::Move, 55, 45, CheckBoxAnim::Unchecked, 0},
                     {Do::Down, 55, 45, CheckBoxAnim::Unchecked, 0},
                     {Do::Up, 55, 45, CheckBoxAnim::Checked, 0},
                     {Do::Up, 5, 5, CheckBoxAnim::Checked, 0},
                     {Do::Up, 55, 45, CheckBoxAnim::Unchecked, 0},  // no press needed
                 });
  EXPECT_EQ(box->m_Checked, 0);
  EXPECT_EQ(box->m_Pressed, 0) << "a check box never clicks";
  EXPECT_EQ(box->m_Layers.size(), 2u);
}

// The release flips the state but keeps the pressed look, so PressedChecked stays up until the
// next move turns it into HoverChecked.
TEST_F(Controls, SixLookCheckBoxShowsHoverAndPressed) {
  auto* box = control<OClipCheckBox>(6);
  run_steps(box, {
                     {Do::Move, 55, 45, CheckBoxAnim::HoverUnchecked, 0},
                     {Do::Down, 55, 45, CheckBoxAnim::PressedUnchecked, 0},
                     {Do::Move, 56, 45, CheckBoxAnim::PressedUnchecked, 0},  // held: no change
                     {Do::Up, 56, 45, CheckBoxAnim::PressedChecked, 0},
                     {Do::Move, 57, 45, CheckBoxAnim::HoverChecked, 0},
                     {Do::Move, 5, 5, CheckBoxAnim::Checked, 0},
                     {Do::Down, 5, 5, CheckBoxAnim::Checked, 0},
                 });
  EXPECT_EQ(box->m_Checked, 1);
}

TEST_F(Controls, CheckBoxKeysAndCalls) {
  auto* box = control<OClipCheckBox>(2);
  box->Check();
  EXPECT_EQ(box->m_AnimIndex, CheckBoxAnim::Checked);
  screen.OnKeyDown(' ', 0);
  EXPECT_EQ(box->m_Checked, 1) << "keys reach focused controls only";
  box->m_Focused = 1;
  screen.OnKeyDown(' ', 0);
  EXPECT_EQ(box->m_Checked, 0);
  EXPECT_EQ(box->m_AnimIndex, CheckBoxAnim::Unchecked);
  // The screen takes Ctrl+V for pasting even when the focused control is not an edit.
  screen.OnKeyDown('V', plat::kCtrlBit);
  EXPECT_EQ(box->m_Checked, 0) << "the paste key is not handed on";
}

// Codes 31 and 200 are refused, while 8 works as backspace. With a limit of 4, typing cdef after
// ab keeps c and d and drops the rest.
TEST_F(Controls, EditTypesInsideItsLimitsAndRedraws) {
  OClipEdit* e = edit();
  e->SetFocus(true);
  type("ab");
  screen.OnChar(200, 0);
  screen.OnChar(31, 0);
  EXPECT_EQ(e->m_Text, "ab");
  EXPECT_EQ(e->m_Caret, 2);
  e->m_MaxLength = 4;
  type("cdef");
  EXPECT_EQ(e->m_Text, "abcd");
  e->m_Redraw.m_Drawn = 1;
  type("g");
  EXPECT_EQ(e->m_Text, "abcd");
  EXPECT_EQ(e->m_Redraw.m_Drawn, 0) << "a refused character still redraws";
  screen.OnChar(8, 0);
  EXPECT_EQ(e->m_Text, "abc");
  EXPECT_EQ(e->m_Caret, 3);
}

// Layer 0 is the look, followed by the text and, while the edit has the focus, the caret. The text
// layer covers the field from the area's corner on: 100 - 15 = 85 wide, 20 - 4 = 16 high.
TEST_F(Controls, EditLayersShowTextAndCaret) {
  OClipEdit* e = edit();
  e->m_AreaLeft = 15;
  e->m_AreaTop = 4;
  e->SetFocus(true);
  ASSERT_EQ(e->m_Layers.size(), 3u);
  EXPECT_EQ(e->m_Layers[1], &e->m_TextLayer);
  EXPECT_EQ(e->m_Layers[2], &e->m_CaretLayer);
  type("ab");
  // Synthetic font at 10 pt: advance 7, ink in columns 1-5; the top row of
  // the cell falls on the section's spare row.
  EXPECT_EQ(e->m_TextLayer.Width(), 85);
  EXPECT_EQ(e->m_TextLayer.Height(), 16);
  EXPECT_EQ(e->m_TextLayer.m_OffsetX, 15);
  EXPECT_EQ(e->m_TextLayer.m_OffsetY, 4);
  // Column 1 is ink of the first character, column 6 the gap after it, and column 20 lies past
  // both characters, which end at 14. The background equals the colour key, so the look shows
  // through there.
  EXPECT_EQ(get(e->m_TextLayer, 1, 1), static_cast<uint32_t>(kTextColour));
  EXPECT_EQ(get(e->m_TextLayer, 6, 1), static_cast<uint32_t>(kBackColour));
  EXPECT_EQ(get(e->m_TextLayer, 20, 1), static_cast<uint32_t>(kBackColour));
  EXPECT_EQ(e->m_TextLayer.m_ColourKey, kBackColour);
  EXPECT_EQ(e->m_CaretLayer.Width(), 2);
  EXPECT_EQ(e->m_CaretLayer.Height(), 10);
  // Two characters of 7 pixels put the caret 14 past the area's left edge. Its 10 rows leave 3
  // above and 3 below in the 16-row area.
  EXPECT_EQ(e->m_CaretLayer.m_OffsetX, 15 + 14);
  EXPECT_EQ(e->m_CaretLayer.m_OffsetY, 4 + 3);
  EXPECT_EQ(get(e->m_CaretLayer, 0, 0), static_cast<uint32_t>(kTextColour));
  e->SetFocus(false);
  EXPECT_EQ(e->m_Layers.size(), 2u);
  EXPECT_EQ(e->m_CaretShown, 0);
}

// One key press on an edit put into a given state. The caret is the number of characters before
// it, and the scroll is the index of the first character shown.
struct KeyCase {
  const char* name;
  std::string text;
  int caret, scroll;
  int key;
  std::string after;
  int caret_after, scroll_after;
};

// A 70-pixel area holds ten characters of the synthetic font.
TEST_F(Controls, EditKeysTable) {
  const std::string fifteen = "abcdefghijklmno";
  const KeyCase cases[] = {
      {"left", "abc", 2, 0, plat::vk::Left, "abc", 1, 0},
      {"left at the start", "abc", 0, 0, plat::vk::Left, "abc", 0, 0},
      {"left at the scroll", fifteen, 3, 3, plat::vk::Left, fifteen, 2, 2},
      {"right", "abc", 1, 0, plat::vk::Right, "abc", 2, 0},
      {"right at the end", "abc", 3, 0, plat::vk::Right, "abc", 3, 0},
      {"right past the width", fifteen, 11, 0, plat::vk::Right, fifteen, 12, 1},
      {"delete", "abc", 1, 0, plat::vk::Delete, "ac", 1, 0},
      {"delete at the end", "abc", 3, 0, plat::vk::Delete, "abc", 3, 0},
      {"home", fifteen, 12, 4, plat::vk::Home, fifteen, 0, 0},
      {"end of a short text", "abc", 0, 0, plat::vk::End, "abc", 3, 0},
      // Scroll 5 shows the last ten; one back leaves the caret past the edge.
      {"end of a long text", fifteen, 0, 0, plat::vk::End, fifteen, 15, 4},
      {"other key", "abc", 1, 0, 'A', "abc", 1, 0},
  };
  OClipEdit* e = edit();
  // 75 - 5 gives the 70 pixels. In the row that goes right past the width, one key moves the
  // scroll by one, from 0 to 1, though eleven characters then lie between it and the caret.
  e->m_AreaLeft = 5;
  e->m_AreaRight = 75;
  e->m_Focused = 1;
  for (const KeyCase& c : cases) {
    e->m_Text = c.text;
    e->m_Caret = c.caret;
    e->m_Scroll = c.scroll;
    screen.OnKeyDown(c.key, 0);
    EXPECT_EQ(e->m_Text, c.after) << c.name;
    EXPECT_EQ(e->m_Caret, c.caret_after) << c.name;
    EXPECT_EQ(e->m_Scroll, c.scroll_after) << c.name;
  }
}

// Ten characters fill the 70 pixels exactly. Thirteen need a scroll of 3, which puts the caret at
// (13 - 3) * 7 = 70. Backspace leaves twelve: ten fit from scroll 2, and stepping one back gives
// 1.
TEST_F(Controls, TypingIntoANarrowEditScrollsToKeepTheCaretInView) {
  OClipEdit* e = edit();
  e->m_AreaLeft = 5;
  e->m_AreaRight = 75;
  e->SetFocus(true);
  type("abcdefghij");
  EXPECT_EQ(e->m_Scroll, 0);
  type("klm");
  EXPECT_EQ(e->m_Scroll, 3);
  EXPECT_EQ(e->CaretOffset(), 70);
  screen.OnChar(8, 0);
  EXPECT_EQ(e->m_Text, "abcdefghijkl");
  EXPECT_EQ(e->m_Scroll, 1) << "backspace finds the scroll as End does";
}

// A field narrower than its margins (the game-over field's area runs from 15
// to width - 25) has a negative width: End and Backspace must still end.
TEST_F(Controls, NarrowFieldEndAndBackspaceTerminate) {
  // The area runs from 15 to 5, a width of -10, so not even an empty run of text fits. The search
  // for a scroll has to stop at the end of the text; one back from there gives 3 for four
  // characters and 2 for three.
  OClipEdit* e = edit(30, 20);
  e->m_AreaLeft = 15;
  e->m_AreaRight = 30 - 25;
  e->SetFocus(true);
  type("abcd");
  EXPECT_EQ(e->m_Text, "abcd");
  screen.OnKeyDown(plat::vk::End, 0);
  EXPECT_EQ(e->m_Caret, 4);
  EXPECT_EQ(e->m_Scroll, 3);
  screen.OnChar(8, 0);
  EXPECT_EQ(e->m_Text, "abc");
  EXPECT_EQ(e->m_Scroll, 2);
  EXPECT_EQ(e->m_TextLayer.Width(), 1) << "the text layer is at least one pixel";
}

TEST_F(Controls, EditClickFocusesAndMovesTheCaretToTheStart) {
  OClipEdit* e = edit();
  EXPECT_EQ(e->m_Layers.size(), 2u);
  e->m_Text = "abc";
  e->m_Caret = 3;
  run(Do::Move, 30, 105);
  EXPECT_EQ(e->m_AnimIndex, ButtonAnim::Hover);
  run(Do::Down, 30, 105);
  EXPECT_EQ(e->m_Focused, 1);
  EXPECT_EQ(e->m_Caret, 0);
  EXPECT_EQ(e->m_AnimIndex, ButtonAnim::Pressed);
  EXPECT_EQ(e->m_Layers.size(), 3u);
  run(Do::Up, 30, 105);
  EXPECT_TRUE(screen.clicks.empty()) << "an edit never clicks";
  // A press outside the edit takes away both its focus and its caret layer.
  run(Do::Down, 290, 5);
  EXPECT_EQ(e->m_Focused, 0);
  EXPECT_EQ(e->m_Layers.size(), 2u);
  run(Do::Down, 30, 105);
  run(Do::Down, 30, 106);
  EXPECT_EQ(e->m_Layers.size(), 3u) << "the caret layer is added once";
}

struct PasteCase {
  const char* name;
  int key, shift;
  std::optional<std::string> clipboard;
  std::string typed;
};

// Pasted characters meet the same limits as typed ones: the tab and the two bytes of the accented
// letter are dropped, which leaves Hiyou! in the first row. A plain V key-down adds nothing,
// because typed characters arrive through OnChar.
TEST_F(Controls, PasteTypesTheClipboardIntoFocusedEdits) {
  const PasteCase cases[] = {
      {"ctrl v", 'V', plat::kCtrlBit, "Hi\tyou\xC3\xA9!", "Hiyou!"},
      {"shift insert", plat::vk::Insert, plat::kShiftBit, "abc", "abc"},
      {"shift numpad 0", plat::vk::Numpad0, plat::kShiftBit, "xy", "xy"},
      {"empty clipboard", 'V', plat::kCtrlBit, std::nullopt, ""},
      {"v without ctrl is an ordinary key", 'V', plat::kShiftBit, "abc", ""},
      {"insert without shift", plat::vk::Insert, 0, "abc", ""},
  };
  OClipEdit* focused = edit();
  OClipEdit* other = edit();
  focused->SetFocus(true);
  for (const PasteCase& c : cases) {
    focused->m_Text.clear();
    focused->m_Caret = focused->m_Scroll = 0;
    hl::set_clipboard(c.clipboard);
    screen.OnKeyDown(c.key, c.shift);
    EXPECT_EQ(focused->m_Text, c.typed) << c.name;
  }
  EXPECT_EQ(other->m_Text, "");
  focused->m_MaxLength = 3;
  focused->m_Text.clear();
  focused->m_Caret = 0;
  hl::set_clipboard("longer");
  screen.OnKeyDown('V', plat::kCtrlBit);
  EXPECT_EQ(focused->m_Text, "lon") << "up to the maximum length";
}

// Tab follows the order in which the controls were added and needs a focused one to start from.
// The caret layer moves with the focus, hence the layer counts of 3 and 2.
TEST_F(Controls, TabMovesTheFocusAndWraps) {
  OClipEdit* a = edit();
  OClipEdit* b = edit();
  OClipEdit* c = edit();
  screen.OnKeyDown(plat::vk::Tab, 0);
  EXPECT_FALSE(a->m_Focused || b->m_Focused || c->m_Focused) << "no focus: Tab does nothing";
  b->SetFocus(true);
  screen.OnKeyDown(plat::vk::Tab, 0);
  EXPECT_TRUE(!a->m_Focused && !b->m_Focused && c->m_Focused);
  EXPECT_EQ(c->m_Layers.size(), 3u);
  EXPECT_EQ(b->m_Layers.size(), 2u);
  screen.OnKeyDown(plat::vk::Tab, 0);
  EXPECT_TRUE(a->m_Focused && !b->m_Focused && !c->m_Focused) << "from the last to the first";
  EXPECT_EQ(a->m_Text, "") << "Tab is not typed";
}

// The button takes on the Hover look but not the focus. The edit has given its focus up, so the
// second Tab has no starting point and changes nothing.
TEST_F(Controls, TabOntoAButtonMovesOnlyTheLook) {
  OClipEdit* e = edit();
  auto* b = control<OClipButton>(3);
  e->SetFocus(true);
  screen.OnKeyDown(plat::vk::Tab, 0);
  EXPECT_EQ(e->m_Focused, 0);
  EXPECT_EQ(b->m_Focused, 0);
  EXPECT_EQ(b->m_AnimIndex, ButtonAnim::Hover);
  screen.OnKeyDown(plat::vk::Tab, 0);
  EXPECT_EQ(b->m_AnimIndex, ButtonAnim::Hover) << "nothing holds the focus any more";
}

// The two ticks of 200 ms add up to 400, so the limit is crossed in b's tick, and b alone flips
// its caret and asks for a redraw. The 301 ms cross it again by themselves and flip the caret
// back.
TEST_F(Controls, EditFieldsShareOneBlinkClock) {
  OClipEdit* a = edit();
  OClipEdit* b = edit();
  a->SetFocus(true);
  b->SetFocus(true);
  a->m_Redraw.m_Drawn = b->m_Redraw.m_Drawn = 1;
  a->Tick(200);
  b->Tick(200);
  EXPECT_EQ(get(a->m_CaretLayer, 0, 0), static_cast<uint32_t>(kTextColour));
  EXPECT_EQ(get(b->m_CaretLayer, 0, 0), static_cast<uint32_t>(kBackColour)) << "the second edit crossed 300 ms";
  EXPECT_EQ(a->m_Redraw.m_Drawn, 1);
  EXPECT_EQ(b->m_Redraw.m_Drawn, 0);
  b->Tick(301);
  EXPECT_EQ(get(b->m_CaretLayer, 0, 0), static_cast<uint32_t>(kTextColour));
  a->m_Life = 10;
  a->Tick(30);
  EXPECT_EQ(a->m_Life, 10) << "an edit does not count its life down";
}

}  // namespace
}  // namespace screen_test
