// The generated fonts at the screens' own coordinates: every clip-drawn
// text that stands beside a box, a bar or another text is laid out by the
// program's AClipString on a headless screen, and the ink of its letters
// (the pixels their planes show) must keep clear of its neighbours and, for
// a box's label, inside the box's clickable width. The texts are the
// longest each place can show.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/cliptext/clip_string.h"
#include "engine/image/bitmap.h"
#include "engine/screen/engine.h"
#include "platform/headless/headless.h"
#include "tests/support/test_window.h"
#include "tests/tools/datagen/datagen_test_util.h"
#include "tools/datagen/data_set.h"
#include "tools/datagen/side_panel.h"

namespace {

using datagen_test::pixel;
using datagen_test::plane_level;

// [left, right) x [top, bottom) in screen coordinates.
struct Rect {
  int left, top, right, bottom;
  bool Empty() const { return left >= right || top >= bottom; }
  bool Meets(const Rect& o) const {
    return !Empty() && !o.Empty() && left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  bool Inside(const Rect& o) const { return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom; }
};

Rect grown(const Rect& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// The largest difference of one colour channel between two pixels side by
// side or one above the other in the rectangle: a rim, a seam or a rule
// shows as a step, the panel's gradient, grain and JPEG noise do not.
int steepest_step(const OBitmap& b, const Rect& r) {
  auto channel_step = [](uint32_t p, uint32_t q) {
    int most = 0;
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int(p >> shift & 255) - int(q >> shift & 255)));
    return most;
  };
  int steepest = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      if (x + 1 < r.right) steepest = std::max(steepest, channel_step(pixel(b, x, y), pixel(b, x + 1, y)));
      if (y + 1 < r.bottom) steepest = std::max(steepest, channel_step(pixel(b, x, y), pixel(b, x, y + 1)));
    }
  return steepest;
}

std::string describe(const Rect& r) {
  char text[80];
  std::snprintf(text, sizeof text, "[%d, %d) x [%d, %d)", r.left, r.right, r.top, r.bottom);
  return text;
}

enum Font { Button, Label, Title, Caption };

// The text is the caller's, kept alive while it is checked.
struct Text {
  Font font;
  std::string_view text;
  int x, y;
};

// What a text must keep clear of: a control's rectangle or another text.
using Neighbour = std::variant<Rect, Text>;

struct Row {
  const char* where;
  Text text;
  Rect within;  // its box's clickable rectangle, or the screen
  std::vector<Neighbour> neighbours;
};

constexpr Rect kDialog = {0, 0, 780, 600};
constexpr Rect kMainScreen = {0, 0, 800, 600};
constexpr int kBox = 30;  // the shared check box, radio box and bar segment

Rect box(int x, int y) { return {x, y, x + kBox, y + kBox}; }
// A box widened over its label answers clicks over that width.
Rect clickable(int x, int y, int width) { return {x, y, std::min(x + width, kDialog.right), y + kBox}; }
// Segment i of a bar of boxes: each after its spacing.
Rect segment(int x, int y, int spacing, int i) { return box(x + (i + 1) * spacing + i * kBox, y); }

class LabelsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new datagen_test::Scratch("labels");
    datagen::Output out(scratch_->path().string());
    datagen::write_fonts(out, datagen::Options{});
    datagen::write_controls(out);
    datagen::write_screens(out);
    ASSERT_TRUE(out.ok());
  }
  static void TearDownTestSuite() { delete scratch_; }

  void SetUp() override {
    plat::headless::reset();
    const char* files[] = {"clp/alph.clp", "clp/alph2.clp", "clp/alph3.clp", "clp/alph4.clp"};
    for (const char* f : files) {
      fonts_.push_back(std::make_unique<OClip>());
      ASSERT_TRUE(fonts_.back()->Load(*scratch_ / f)) << f;
    }
    OClip check_box;
    ASSERT_TRUE(check_box.Load(*scratch_ / "clp/bt1.clp"));
    ASSERT_EQ(check_box.m_Width, kBox);
    ASSERT_EQ(check_box.m_Height, kBox);
    test_window::open_with_screen(window_, screen_, 800, 600);
  }
  void TearDown() override {
    screen_.reset();
    CurrentScreen = nullptr;
  }

  OClip* font(Font f) const { return fonts_[static_cast<size_t>(f)].get(); }

  // Where the letters' pixels show, as the program lays the text out.
  Rect Ink(const Text& t) const {
    AClipString s(font(t.font), screen_.get(), t.x, t.y, t.text, -10, false);
    Rect ink = {1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (const OClip* letter : s.m_Letters) {
      const OBitmap* f = letter->CurrentFrame();
      const int left = static_cast<int>(letter->m_X) + f->m_OffsetX;
      const int top = static_cast<int>(letter->m_Y) + f->m_OffsetY;
      for (int y = 0; y < f->Height(); ++y)
        for (int x = 0; x < f->Width(); ++x)
          if (plane_level(*f, x, y) < 255) {
            ink.left = std::min(ink.left, left + x);
            ink.right = std::max(ink.right, left + x + 1);
            ink.top = std::min(ink.top, top + y);
            ink.bottom = std::max(ink.bottom, top + y + 1);
          }
    }
    return ink;
  }

  Rect Of(const Neighbour& n) const {
    if (const Rect* r = std::get_if<Rect>(&n)) return *r;
    return Ink(std::get<Text>(n));
  }

  // The m_Width the program centres a text by.
  int Width(Font f, std::string_view text) const {
    const AClipString s(font(f), screen_.get(), 0, 0, text, -10, false);
    return s.m_Width;
  }

  // The letter whose ink is widest: names may be made of it.
  char WidestLetter(Font f) const {
    char widest = 'A';
    int most = 0;
    for (char c = 'A'; c <= 'Z'; ++c) {
      const char letter[2] = {c, 0};
      const Rect r = Ink({f, letter, 0, 0});
      if (r.right - r.left > most) {
        most = r.right - r.left;
        widest = c;
      }
    }
    return widest;
  }

  void Check(const Row& row) const {
    SCOPED_TRACE(std::string(row.where) + ": \"" + std::string(row.text.text) + "\"");
    const Rect ink = Ink(row.text);
    EXPECT_TRUE(ink.Inside(row.within)) << "ink " << describe(ink) << " outside " << describe(row.within);
    for (const Neighbour& n : row.neighbours) {
      const Rect other = Of(n);
      EXPECT_FALSE(ink.Meets(other)) << "ink " << describe(ink) << " meets " << describe(other);
    }
  }

  static datagen_test::Scratch* scratch_;
  std::vector<std::unique_ptr<OClip>> fonts_;
  test_window::TestWindow window_;
  std::unique_ptr<OEngine> screen_;
};

datagen_test::Scratch* LabelsTest::scratch_ = nullptr;

// The level radio boxes at (90, y) of the options dialog, 250 wide, their
// labels 50 right and 5 down; the right-hand column of check boxes.
TEST_F(LabelsTest, OptionsLevelLabelsStayInsideTheirBoxes) {
  const int ys[] = {50, 83, 116, 152};
  const char* levels[] = {"Easyride", "Novice", "Expert", "Master"};
  const std::vector<Neighbour> around = {Text{Title, "Options", 240, 4}, box(400, 63), box(400, 103), box(400, 143)};
  for (int i = 0; i < 4; ++i) {
    std::vector<Neighbour> n = around;
    for (int j = 0; j < 4; ++j)
      if (j != i) n.push_back(clickable(90, ys[j], 250));
    Check({"options level", {Label, levels[i], 140, ys[i] + 5}, clickable(90, ys[i], 250), n});
  }
}

TEST_F(LabelsTest, OptionsBoxLabelsAndCaptionsKeepClearOfTheirNeighbours) {
  const Rect dialog = kDialog;
  // "High" and "Light" stand 60 left of a bar's end (ten segments 30 wide
  // after 3 pixels each, or six after 13), under it.
  const int high = 350 + 10 * 33 - 60, quick = 290 + 6 * 43 - 60;
  const std::vector<Row> rows = {
      {"sound box", {Label, "Sound", 100, 410}, clickable(50, 405, 190), {Text{Caption, "volume", 210, 410}}},
      {"music box", {Label, "Music", 100, 480}, clickable(50, 475, 190), {Text{Caption, "volume", 210, 480}}},
      {"autosave box", {Label, "Autosave", 450, 68}, clickable(400, 63, 390), {}},
      {"explosion box", {Label, "block Explosion", 450, 108}, clickable(400, 103, 390), {}},
      {"animation box", {Label, "Animation", 450, 148}, clickable(400, 143, 320), {segment(290, 252, 13, 4)}},
      {"sound volume", {Caption, "volume", 210, 410}, dialog, {segment(350, 405, 3, 0)}},
      {"music volume", {Caption, "volume", 210, 480}, dialog, {segment(350, 475, 3, 0)}},
      {"background", {Caption, "Background", 110, 335}, dialog, {segment(350, 327, 3, 0)}},
      {"speed", {Caption, "Speed", 160, 260}, dialog, {segment(290, 252, 13, 0)}},
      {"skins", {Caption, "Skins", 160, 200}, dialog, {Rect{300, 190, 340, 230}}},
      {"sound low", {Caption, "Low", 340, 440}, dialog, {Text{Caption, "High", high, 445}, segment(350, 475, 3, 0)}},
      {"music high", {Caption, "High", high, 515}, dialog, {Text{Caption, "Low", 340, 510}}},
      {"dark", {Caption, "Dark", 340, 370}, dialog, {Text{Caption, "Light", high, 367}, segment(350, 405, 3, 0)}},
      {"speed low", {Caption, "Low", 280, 285}, dialog, {Text{Caption, "High", quick, 285}, segment(290, 252, 13, 0)}},
  };
  for (const Row& row : rows) Check(row);
}

// Kind boxes at (90, 190 + 60 i), 250 wide but the last 300; mode boxes at
// (475, 190 + 60 i), 250 wide; labels 40 right and 5 down.
TEST_F(LabelsTest, PickGameLabelsStayInsideTheirBoxes) {
  const char* kinds[] = {"Unicolor", "quadcolor", "smart mix", "advanced mix"};
  const char* modes[] = {"Strategy", "Arcade", "Sniper", "Shootout"};
  const int kind_widths[] = {250, 250, 250, 300};
  for (int i = 0; i < 4; ++i) {
    const int y = 190 + 60 * i;
    Check(
        {"pick game kind", {Label, kinds[i], 130, y + 5}, clickable(90, y, kind_widths[i]), {clickable(475, y, 250)}});
    Check({"pick game mode", {Label, modes[i], 515, y + 5}, clickable(475, y, 250), {}});
  }
}

TEST_F(LabelsTest, TopTenRowsAndButtonsKeepApart) {
  // The longest name the game stores, of the widest letter, beside the
  // score's first digit.
  const std::string name(25, WidestLetter(Caption));
  for (int row : {0, 9}) {
    const int y = 135 + 37 * row;
    Check({"top-10 name", {Caption, name, 40, y}, kDialog, {Text{Caption, "88888888", 575, y}}});
    Check({"top-10 empty row", {Caption, "NOBODY", 40, y}, kDialog, {Text{Caption, "       -", 560, y}}});
  }
  // The longest subtitle, centred as the dialog centres it.
  const std::string subtitle = "advanced mix  shootout  easyride";
  const int x = static_cast<int>(font(Caption)->m_Width * 0.5 + (780 - Width(Caption, subtitle)) * 0.5);
  Check({"top-10 subtitle", {Caption, subtitle, x, 90}, kDialog, {Text{Title, "Top 10", 260, 17}}});
  Check({"top-10 play",
         {Button, "Play", 350, 545},
         kDialog,
         {Text{Button, "Publish", 10, 545}, Text{Button, "Clear", 570, 545}}});
  Check({"top-10 clear", {Button, "Clear", 570, 545}, kDialog, {}});
}

TEST_F(LabelsTest, MenuAndQuestionsFitTheirDialogs) {
  const std::vector<Row> rows = {
      {"menu", {Button, "New Game", 90, 160}, kDialog, {Text{Button, "Top 10", 450, 180}}},
      {"menu", {Button, "Demo", 70, 240}, kDialog, {Text{Button, "Options", 470, 260}}},
      {"menu", {Button, "Replay", 90, 320}, kDialog, {Text{Button, "Help", 450, 340}}},
      {"menu", {Button, "Pick Game", 70, 80}, kDialog, {Text{Button, "New Game", 90, 160}}},
      {"menu", {Button, "Exit", 610, 545}, kDialog, {}},
      {"exit", {Title, "QUIT THE GAME?", 105, 190}, kDialog, {}},
      {"restart", {Title, "Start new Game?", 90, 200}, kDialog, {}},
      {"clear", {Title, "ARE YOU SURE?", 125, 180}, kDialog, {}},
      {"options", {Button, "Cancel", 440, 555}, kDialog, {Text{Button, "OK", 130, 555}}},
      {"pick game", {Button, "Play", 550, 520}, kDialog, {Text{Button, "Demo", 70, 520}}},
  };
  for (const Row& row : rows) Check(row);
}

// The main screen's texts and the game's side labels, centred in the
// column from 610 as the game centres them.
TEST_F(LabelsTest, MainScreenTextsStayOnTheScreen) {
  Check({"main screen", {Label, "More games", 590, 547}, kMainScreen, {Text{Label, "Tolvern", 590, 575}}});
  for (const char* side : {"Unicolor", "quadcolor", "smart mix", "adv mix", "Strategy", "Shootout", "Easyride"}) {
    const int x = 610 + (200 - Width(Caption, side)) / 2;
    Check({"side label", {Caption, side, x, 85}, kMainScreen, {}});
  }
  Check({"demo", {Label, "Demo mode", 610 + (200 - Width(Label, "Demo mode")) / 2, 160}, kMainScreen, {}});
  Check({"replay", {Label, "Replaying", 610, 150}, kMainScreen, {}});
}

// The label font's rows in the side panel, as the game and the main screen
// place them, one under the other. Their letters wobble: each drifts up and
// left of home by up to a third of its size, less one, so a row may rise by
// that much while the row above it stands at home. Even then a clear pixel
// row keeps them apart.
struct OverlayRow {
  std::string_view text;
  int x;  // -1: centred in the side column, as the demo's texts are
  int y;
};
const std::vector<OverlayRow> kDemoRows = {{"Demo mode", -1, 160}, {"Click to", -1, 185}, {"play", -1, 210}};
const std::vector<OverlayRow> kReplayRows = {{"Replaying", 610, 150}, {"Click to", 610, 185}, {"play", 650, 220}};
// The main screen's links wobble while the pointer is over one of them.
const std::vector<OverlayRow> kLinkRows = {{"More games", 590, 547}, {"Tolvern", 590, 575}};

class OverlayTest : public LabelsTest {
 protected:
  Text Place(const OverlayRow& row) const {
    const int x = row.x >= 0 ? row.x : 610 + (200 - Width(Label, row.text)) / 2;
    return {Label, row.text, x, row.y};
  }
  // The farthest a wobbling letter strays from home, left and up.
  int WobbleLeft() const { return font(Label)->m_Width / 3 - 1; }
  int WobbleUp() const { return font(Label)->m_Height / 3 - 1; }
  // The ink at home and wherever the wobble may carry it.
  Rect Reach(const Text& t) const {
    const Rect home = Ink(t);
    return {home.left - WobbleLeft(), home.top - WobbleUp(), home.right, home.bottom};
  }
};

TEST_F(OverlayTest, RowsKeepAClearLineBetweenThemWhileTheyWobble) {
  ASSERT_GT(WobbleUp(), 0);
  for (const auto* rows : {&kDemoRows, &kReplayRows, &kLinkRows})
    for (size_t i = 1; i < rows->size(); ++i) {
      const Text upper = Place((*rows)[i - 1]), lower = Place((*rows)[i]);
      SCOPED_TRACE(::testing::Message() << '"' << upper.text << "\" over \"" << lower.text << '"');
      const Rect above = Ink(upper), below = Reach(lower);
      EXPECT_GT(below.top, above.bottom) << describe(above) << " and, risen, " << describe(below);
    }
}

// The texts stand where the game hides its panel picture, under the kind,
// mode and level labels: the background there is plain, with no rim or
// seam of a box under any letter wherever the wobble takes it.
TEST_F(OverlayTest, TextsStandOnPlainPanelWhileTheyWobble) {
  constexpr int kPlainStep = 12;
  OClip background;
  ASSERT_TRUE(background.Load(*scratch_ / "clp/bg.clp"));
  ASSERT_EQ(background.m_Frames.size(), 1u);
  const OBitmap& bg = *background.m_Frames[0];
  for (const auto* rows : {&kDemoRows, &kReplayRows})
    for (const OverlayRow& row : *rows) {
      const Rect reach = grown(Reach(Place(row)), 1);
      EXPECT_LE(steepest_step(bg, reach), kPlainStep) << "under \"" << row.text << "\" " << describe(reach);
    }
  // The level label, the lowest of the three, above the first of them.
  for (const char* level : {"Easyride", "Novice", "expert", "master"}) {
    const Text label = {Caption, level, 610 + (200 - Width(Caption, level)) / 2, 120};
    const Rect around = grown(Ink(label), 1);
    EXPECT_LE(steepest_step(bg, around), kPlainStep) << "under \"" << level << "\" " << describe(around);
  }
}

// The program puts its two links at fixed places that start a little left
// of the side panel's column; the panel's foot is under them, clear of its
// rim by a margin, and the rule above them keeps the margin too. The
// background under the links and round them is plain panel: nothing of the
// board frame, the seam or a rim shows through the letters.
TEST_F(LabelsTest, MainScreenLinksStandOnPlainPanel) {
  namespace panel = datagen::side_panel;
  constexpr int kMargin = 2;
  constexpr int kPlainStep = 12;
  const Rect foot = {panel::kFootLeft + kMargin, panel::kFootTop + kMargin, panel::kRight - kMargin,
                     panel::kBottom - kMargin};
  const Rect rule = {panel::kRuleLeft, panel::kRuleY - kMargin, panel::kRuleRight, panel::kRuleY + 1 + kMargin};
  OClip background;
  ASSERT_TRUE(background.Load(*scratch_ / "clp/bg.clp"));
  ASSERT_EQ(background.m_Frames.size(), 1u);
  const OBitmap& bg = *background.m_Frames[0];
  for (const Text& link : {Text{Label, "More games", 590, 547}, Text{Label, "Tolvern", 590, 575}}) {
    Check({"main screen link", link, foot, {rule}});
    const Rect around = grown(Ink(link), kMargin);
    EXPECT_LE(steepest_step(bg, around), kPlainStep) << "under \"" << link.text << "\" " << describe(around);
  }
}

}  // namespace
