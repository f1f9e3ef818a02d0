// The generated help text in the help screen's file viewer, with the test
// font and with the real one: its pictures, its lines, and scrolling to its
// end by key, by arrow button and by the thumb. The data-set builder writes
// the text and the clips into a scratch folder. With the real font the
// layout may break a word earlier or later than the synthetic one, so the
// checks are relations; --review-pictures writes a picture of the first
// page with the real font into the build tree.

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/screen/engine.h"
#include "engine/window/window.h"
#include "generated/vorlix_keys.h"
#include "plat/window.h"
#include "tests/support/test_window.h"
#include "tests/support/golden.h"
#include "tests/widgets/widgets_test_util.h"
#include "tools/datagen/data_set.h"
#include "widgets/file_view.h"
#include "widgets/text_measure.h"

namespace {

using namespace widgets_test;

// The data set's help text and the clips it shows, written once.
class HelpData {
 public:
  static const std::string& folder() {
    static HelpData data;
    return data.scratch_.path().native();
  }

 private:
  HelpData() : scratch_("help-data") {
    datagen::Output out(scratch_.path().string());
    datagen::write_controls(out);
    datagen::write_help(out);
    EXPECT_TRUE(out.ok());
  }
  ScratchDirectory scratch_;
};

// The help screen's viewer as the help dialog builds it: a dialog-sized
// screen at (10, 0), the viewer at (-2, 70), as wide as the frame plus 20,
// scroll bar clips 2 to 5, the help style, 15 pixels a tick.
class Help : public WidgetsTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    hl::use_synthetic_font(synthetic());
    std::filesystem::current_path(HelpData::folder());
    ASSERT_TRUE(window.Create("Vorlix", "OMainWindow", 800, 600, plat::kShowNormal));
    owner = std::make_unique<OEngine>(&window, 10, 0, 780, 600);
    owner->m_BackgroundColour = 0x203050;
    owner->m_DrawMode = EngineDrawMode::Dirty;
    owner->Activate(&CurrentScreen);
    for (const char* name : {"clp/bt2.clp", "clp/bt3.clp", "clp/bt4.clp", "clp/bt5.clp", "clp/hlp5.clp"}) {
      clips.push_back(std::make_unique<OClip>());
      ASSERT_TRUE(clips.back()->Load(name)) << name;
    }
    const TextStyle style = AFileView::HelpStyle();
    view = std::make_unique<AFileView>(owner.get(), -2, 70, -5, clips[4]->m_Width + 20, clips[0].get(),
                                       clips[1].get(), clips[2].get(), clips[3].get(), clips[4].get(), "help.dat",
                                       vorlix_keys::kHelp, &style, TextAlign::Justify, true, 0x326FBA, 15, 15, 5,
                                       30, true);
    view->m_ScrollStep = 15;
  }

  void TearDown() override {
    view.reset();
    owner.reset();
    CurrentScreen = nullptr;
    WidgetsTest::TearDown();
  }

  virtual bool synthetic() const { return GetParam(); }

  const AScrollText& Text() const { return *view->m_Text; }
  int Last() const { return Text().TotalHeight() - Text().m_Height; }

  // Holds the arrow until the position stops changing; the ticks taken.
  int TicksToTheEnd() {
    int ticks = 0;
    for (int before = -1; view->m_ScrollPos != before && ticks < 100000; ++ticks) {
      before = view->m_ScrollPos;
      view->Tick(30);
      owner->Tick(30);
    }
    return ticks - 1;
  }

  // Some pixel of the last line's band differs from the canvas's colour.
  bool LastLineShows() const {
    const OBitmap& canvas = *Text().m_Canvas;
    const int bottom = canvas.Height() - Text().m_LineSpacing;
    const int top = bottom - Text().m_Lines.back()->m_Height;
    for (int y = std::max(top, 0); y < bottom; ++y)
      for (int x = 0; x < canvas.Width(); ++x)
        if (test_pixels::get(canvas, x, y) != static_cast<uint32_t>(Text().m_Style.m_BackColour)) return true;
    return false;
  }

  test_window::TestWindow window;
  std::unique_ptr<OEngine> owner;
  std::vector<std::unique_ptr<OClip>> clips;
  std::unique_ptr<AFileView> view;
};

TEST_P(Help, EveryPictureIsFound) {
  ASSERT_FALSE(Text().m_Lines.empty());
  EXPECT_NE(describe(*Text().m_Lines[0]).find("VORLIX"), std::string::npos) << "not the notice of a bad file";
  std::set<std::string> placed;
  for (const auto& line : Text().m_Lines) {
    for (const auto& word : line->m_Words) {
      EXPECT_NE(word->m_Text, "NO_SUCH_PICTURE");
      if (word->m_Kind == WordKind::Picture) placed.insert(word->m_Text);
    }
  }
  EXPECT_EQ(placed.size(), Text().m_Pictures.size()) << "every picture loaded is placed";
  for (const auto& [name, picture] : Text().m_Pictures) {
    EXPECT_EQ(placed.count(name), 1u) << name;
    const bool red_square = picture->Width() == 10 && picture->Height() == 10 &&
                            test_pixels::get(*picture, 0, 0) == 0xFF0000u;
    EXPECT_FALSE(red_square) << name << " was not read";
  }
}

// A line ends within the canvas unless it is one word too wide for it; no
// line is without words.
TEST_P(Help, LinesFitTheCanvas) {
  OBitmap& canvas = *view->m_Text->m_Canvas;
  const int width = Text().m_Width;
  for (const auto& line : Text().m_Lines) {
    ASSERT_FALSE(line->m_Words.empty());
    if (line->m_Words.size() == 1) continue;
    const AScrollWord& last = *line->m_Words.back();
    const int right = line->m_Width - text_measure::blank(canvas, last.m_Style).width;
    EXPECT_LE(right, width) << describe(*line);
  }
}

TEST_P(Help, HoldingDownReachesTheEnd) {
  const int last = Last();
  ASSERT_GT(last, 0);
  view->OnKeyDown(plat::vk::Down, 0);
  EXPECT_EQ(TicksToTheEnd(), (last + 14) / 15);
  EXPECT_EQ(view->m_ScrollPos, last);
  EXPECT_TRUE(LastLineShows());
  view->OnKeyUp(plat::vk::Down, 0);
}

TEST_P(Help, TheArrowButtonAndTheThumbReachTheEnd) {
  const int last = Last();
  const OClipButton& down = *view->m_DownButton;
  const int x = owner->m_X + static_cast<int>(down.m_X) + down.m_Width / 2;
  const int y = owner->m_Y + static_cast<int>(down.m_Y) + down.m_Height / 2;
  hl::set_cursor(x, y);
  view->OnLButtonDown(owner->OnLButtonDown(x, y));
  EXPECT_EQ(TicksToTheEnd(), (last + 14) / 15);
  owner->OnLButtonUp(x, y);
  view->OnLButtonUp();
  EXPECT_EQ(view->m_ScrollPos, last);

  view->ScrollTo(0);
  const OClipButton& thumb = *view->m_Thumb;
  const int tx = owner->m_X + static_cast<int>(thumb.m_X) + thumb.m_Width / 2;
  const int ty = owner->m_Y + static_cast<int>(thumb.m_Y) + thumb.m_Height / 2;
  hl::set_cursor(tx, ty);
  view->OnLButtonDown(owner->OnLButtonDown(tx, ty));
  ASSERT_TRUE(view->m_Dragging);
  hl::set_cursor(tx, owner->m_Y + 590);
  view->Tick(30);
  owner->OnLButtonUp(tx, owner->m_Y + 590);
  view->OnLButtonUp();
  EXPECT_EQ(view->m_ScrollPos, last);
  EXPECT_TRUE(LastLineShows());
}

// The first page with the installed font, for a person to look at
// (--review-pictures).
class FirstPageWithTheRealFont : public Help {
 public:
  void Make() {
    SetUp();
    if (!HasFatalFailure()) {
      owner->RedrawAll();
      EXPECT_TRUE(golden::write_png(golden::output_path("help_first_page.png"), golden::of_window()));
    }
    TearDown();
  }

 private:
  bool synthetic() const override { return false; }
  void TestBody() override {}
};
[[maybe_unused]] const bool kFirstPageReview =
    golden::add_review("HelpFirstPageWithTheRealFont", [] { FirstPageWithTheRealFont().Make(); });

INSTANTIATE_TEST_SUITE_P(Fonts, Help, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& font) {
                           return font.param ? "Synthetic" : "Liberation";
                         });

}  // namespace
