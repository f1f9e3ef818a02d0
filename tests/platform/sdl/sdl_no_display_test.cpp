// Without a display the window is refused, unless the drivers that show
// nothing are asked for by name. Every case starts SDL afresh in a child.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "plat/window.h"
#include "tests/support/child_process.h"

namespace {

intptr_t quiet_proc(plat::Window& /*window*/, const plat::Message& /*message*/) { return 0; }

struct Case {
  const char* video_driver;  // nullptr: unset
  bool window_made;
};

// 1: the window was made; 0: refused for want of a display; 2: anything else.
int make_window_without_display(const char* video_driver) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  if (video_driver == nullptr) {
    unsetenv("SDL_VIDEODRIVER");
  } else {
    setenv("SDL_VIDEODRIVER", video_driver, 1);
  }
  plat::WindowDesc desc;
  desc.title = "Vorlix";
  desc.width = 80;
  desc.height = 60;
  plat::CreateFailure failure = plat::CreateFailure::None;
  auto window = plat::create_window(desc, quiet_proc, &failure);
  if (window != nullptr) return 1;
  return failure == plat::CreateFailure::NoDisplay ? 0 : 2;
}

class SdlNoDisplay : public ::testing::TestWithParam<Case> {};

TEST_P(SdlNoDisplay, TheDriversThatShowNothingServeOnlyWhenNamed) {
  const Case c = GetParam();
  const test_child::Outcome outcome = test_child::run([&c] { return make_window_without_display(c.video_driver); });
  ASSERT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.value, c.window_made ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlNoDisplay,
                         ::testing::Values(Case{nullptr, false}, Case{"offscreen", true}, Case{"dummy", true},
                                           Case{"x11,OffScreen", true}),
                         [](const auto& param_info) {
                           std::string name = param_info.param.video_driver == nullptr ? "unset" : param_info.param.video_driver;
                           for (char& ch : name) {
                             if (ch == ',') ch = '_';
                           }
                           return name;
                         });

}  // namespace
