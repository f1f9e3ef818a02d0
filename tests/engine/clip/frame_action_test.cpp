// Frame actions: what one elapsed frame duration does, on a leaf and on an
// animation inside a group, and how the frame timer counts.

#include "tests/engine/clip/clip_test_util.h"

namespace clip_test {
namespace {

// Runs a table of frame actions, each row giving a start state and what one default frame duration
// should make of it. Subject builds the leaf or group, the parameterised test attaches the action
// to the start frame, sets the stop flag and ticks once, then compares animation, frame, flag,
// life and hook log. The tests after the table tick clips step by step to pin down the frame timer
// and how the stop flag passes between a group and its current animation.
struct ActionCase {
  const char* name;
  bool in_group;       // the action sits in animation 0 of a two-animation group
  // For the jumps p1 is the target frame and p2 the target animation; for Event both are passed on
  // to the hook. The action is a plain int, so a row can hold a code such as 9.
  int action, p1, p2;
  int start_frame;
  bool start_stopped;  // set on the clip that is ticked (the group, for a group)
  int want_anim, want_frame;
  bool want_stopped;
  // -1 where life is left alone, 0 where the action ended the clip.
  int want_life;
  std::vector<std::string> want_log;
};

// The clip that is ticked: a three-frame leaf, or a group of two three-frame
// animations showing animation 0.
struct Subject {
  // The recorder is the top clip even for a group, so a logged entry shows that an animation's
  // action reached the group.
  RecordingClip top;
  explicit Subject(bool in_group, int start_frame) {
    if (in_group) {
      add_frames(*top.AddAnimation(), 3);
      add_frames(*top.AddAnimation(), 3);
      // Needed because a group goes on showing the last frame added, here one of animation 1,
      // until SetFrame is called.
      top.SetFrame(start_frame, 0);
    } else {
      add_frames(top, 3);
      top.SetFrame(start_frame);
    }
  }
};

const std::vector<ActionCase>& action_cases() {
  using A = ClipFrameAction;
  // Advance and Jump are held by the stop flag, while JumpAndStop still runs and Event still calls
  // its hook but does not advance. A jump to frame 9 of animation 5 lands on frame 0 of animation
  // 0.
  static const std::vector<ActionCase> cases = {
      {"AdvanceSteps", false, A::Advance, 0, 0, 0, false, 0, 1, false, -1, {}},
      {"AdvanceWrapsToFirst", false, A::Advance, 0, 0, 2, false, 0, 0, false, -1, {}},
      {"AdvanceHeldWhileStopped", false, A::Advance, 0, 0, 1, true, 0, 1, true, -1, {}},
      {"AdvanceInGroupHeldByGroupStop", true, A::Advance, 0, 0, 0, true, 0, 0, true, -1, {}},
      {"StopSetsFlagKeepsFrame", false, A::Stop, 0, 0, 1, false, 0, 1, true, -1, {}},
      {"StopInGroupStopsGroup", true, A::Stop, 0, 0, 1, false, 0, 1, true, -1, {}},
      {"ExpireEndsLeaf", false, A::Expire, 0, 0, 0, false, 0, 0, false, 0, {"expire"}},
      {"ExpireInChildEndsGroup", true, A::Expire, 0, 0, 0, false, 0, 0, false, 0, {"expire"}},
      {"JumpWithinLeaf", false, A::Jump, 2, 7, 0, false, 0, 2, false, -1, {}},
      {"JumpHeldWhileStopped", false, A::Jump, 2, 0, 0, true, 0, 0, true, -1, {}},
      {"JumpToOtherAnimation", true, A::Jump, 1, 1, 0, false, 1, 1, false, -1, {}},
      {"JumpMinusOneStaysInAnimation", true, A::Jump, 2, -1, 0, false, 0, 2, false, -1, {}},
      {"JumpOutOfRangeFallsToZero", true, A::Jump, 9, 5, 1, false, 0, 0, false, -1, {}},
      {"JumpAndStopRunsWhenStopped", false, A::JumpAndStop, 2, 0, 0, true, 0, 2, true, -1, {}},
      {"JumpAndStopToOtherAnimation", true, A::JumpAndStop, 2, 1, 0, false, 1, 2, true, -1, {}},
      {"JumpAndStopThousandStaysInAnimation", true, A::JumpAndStop, 1, 1000, 2, false, 0, 1, true, -1, {}},
      {"EventThenAdvance", false, A::Event, 4, 5, 0, false, 0, 1, false, -1, {"event 4 5"}},
      {"EventReachesGroup", true, A::Event, 6, -3, 2, false, 0, 0, false, -1, {"event 6 -3"}},
      {"EventWhileStoppedDoesNotAdvance", false, A::Event, 1, 2, 1, true, 0, 1, true, -1, {"event 1 2"}},
      {"UnknownCodeDoesNothing", false, 9, 1, 1, 1, false, 0, 1, false, -1, {}},
  };
  return cases;
}

class FrameAction : public ClipTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(FrameAction, OneFrameDuration) {
  const ActionCase& c = GetParam();
  Subject s(c.in_group, c.start_frame);
  s.top.SetFrameAction(c.action, c.p1, c.p2, c.start_frame, 0);
  // Set on the top clip alone; a group copies its flag into the current animation when it is
  // ticked.
  s.top.m_Stopped = c.start_stopped;
  s.top.Tick(OClip::kDefaultFrameDuration);
  // A group's own frame index follows only its own SetFrame; the frame shown
  // is the current animation's.
  const OClip& leaf = c.in_group ? *s.top.m_Animations[s.top.m_AnimIndex] : s.top;
  // leaf is looked up after the tick, so it follows a jump into the other animation instead of
  // checking the one left behind.
  EXPECT_EQ(s.top.m_AnimIndex, c.want_anim);
  EXPECT_EQ(leaf.m_FrameIndex, c.want_frame);
  EXPECT_EQ(s.top.m_Stopped, c.want_stopped);
  EXPECT_EQ(s.top.m_Life, c.want_life);
  EXPECT_EQ(s.top.log, c.want_log);
  EXPECT_EQ(s.top.CurrentFrame(), leaf.m_Frames[c.want_frame]);
  if (c.in_group) {
    EXPECT_EQ(s.top.m_Animations[0]->m_Life, -1) << "an animation never dies itself";
  }
}

// The row names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, FrameAction, ::testing::ValuesIn(action_cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Steps come on the fourth and eighth tick, each at 120 ms. Had the spare 20 ms been kept, the
// second step would come one tick earlier, at 20 + 90 = 110.
TEST_F(ClipTest, TwoFrameClipCyclesAndDropsTheTimerRemainder) {
  OClip clip;
  add_frames(clip, 2);
  std::vector<int> seen;
  for (int i = 0; i < 8; ++i) {
    clip.Tick(30);
    seen.push_back(clip.m_FrameIndex);
  }
  // 120 ms reach the 100-ms duration; the 20 ms beyond it are dropped.
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 0}));
}

TEST_F(ClipTest, OneFrameClipStays) {
  RecordingClip clip;
  add_frames(clip, 1);
  // Taken after the frame is added, so only the ticks are measured: wrapping from frame 0 to frame
  // 0 must not count as a change.
  const int changes = clip.frame_changes;
  for (int i = 0; i < 5; ++i) clip.Tick(100);
  EXPECT_EQ(clip.m_FrameIndex, 0);
  EXPECT_EQ(clip.frame_changes, changes);
}

TEST_F(ClipTest, FrameDurationIsTheClipsOwn) {
  OClip group;
  OClip* anim = group.AddAnimation();
  add_frames(*anim, 3);
  group.SetFrame(0, 0);
  // At the default 100 the first tick of 200 would already step. With 250 it takes the further 50,
  // and reaching the duration exactly is enough.
  anim->m_FrameDuration = 250;
  group.Tick(200);
  EXPECT_EQ(group.m_Animations[0]->m_FrameIndex, 0);
  group.Tick(50);
  EXPECT_EQ(anim->m_FrameIndex, 1);
  EXPECT_EQ(group.m_FrameIndex, 0) << "a group learns the index only through its own SetFrame";
}

TEST_F(ClipTest, StoppingTheAnimationStopsTheGroup) {
  OClip group;
  OClip* anim = group.AddAnimation();
  add_frames(*anim, 3);
  group.SetFrame(0, 0);
  anim->m_Stopped = 1;
  group.Tick(100);
  EXPECT_EQ(anim->m_FrameIndex, 1) << "the group's clear flag is copied into the animation first";
  // A flag set by the Stop action during the tick does reach the group, unlike the one set by hand
  // above, which was overwritten before it had any effect.
  anim->SetFrameAction(ClipFrameAction::Stop, 0, 0, 1, 0);
  group.Tick(100);
  EXPECT_TRUE(group.m_Stopped);
  group.Tick(100);
  EXPECT_EQ(anim->m_FrameIndex, 1);
  group.m_Stopped = 0;
  // Clearing the group's flag is not enough: frame 1 still carries Stop and would set it again on
  // the next due tick.
  anim->SetFrameAction(ClipFrameAction::Advance, 0, 0, 1, 0);
  group.Tick(100);
  EXPECT_EQ(anim->m_FrameIndex, 2);
}

}  // namespace
}  // namespace clip_test
