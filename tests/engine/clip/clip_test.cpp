// Leaves and groups, frame selection, life and bounds, copying and the
// shared section. Memory mistakes (double deletes, leaks of emptied clips)
// are left to the sanitizer build.

#include <ostream>

#include "tests/engine/clip/clip_test_util.h"

namespace clip_test {
namespace {

// Drives clips through their public calls and then reads their fields, once as a leaf holding
// frames and once as a group holding animations. The ClipTest fixture resets the headless platform
// before each test. Frames from solid pass into the ownership of the clip they are added to, so a
// test deletes only what it keeps outside a clip. RecordingClip stands in where a test needs to
// see which hooks ran, and the parameterised bounds suite places one leaf at several positions.
// The copying and section tests delete the first owner halfway through and then read pixels
// through whoever is left.
TEST_F(ClipTest, NewClipHasTheDefaults) {
  OClip clip;
  EXPECT_EQ(clip.m_Life, -1);
  EXPECT_EQ(clip.m_Transparency, -1);
  EXPECT_EQ(clip.m_FrameDuration, 100);
  EXPECT_TRUE(clip.m_Visible);
  EXPECT_TRUE(clip.m_Moving);
  EXPECT_FALSE(clip.m_Stopped);
  EXPECT_EQ(clip.m_BoundsLeft, -1);
  ASSERT_EQ(clip.m_Layers.size(), 1u);
  EXPECT_EQ(clip.m_Layers[0], nullptr);
}

TEST_F(ClipTest, ResetKeepsWaypointsTagSectionAndGroup) {
  // The section is handed to the group, which deletes it when nothing uses it any more, so the
  // test must not delete it as well.
  auto* section = new DibSection;
  section->Create(8, 8);
  OClip group(section);
  OClip* anim = group.AddAnimation();
  anim->m_Tag = 7;
  anim->AddWaypoint(1, 2, 3, 4, false);
  anim->m_X = 5;
  anim->m_Life = 30;
  // A new clip already has one null layer, so this makes two; Reset has to bring the list back to
  // one entry, not to none.
  anim->m_Layers.push_back(nullptr);
  anim->Reset();
  EXPECT_EQ(anim->m_Tag, 7);
  EXPECT_EQ(anim->m_Waypoints.size(), 1u);
  EXPECT_EQ(anim->m_Section, section);
  EXPECT_EQ(anim->m_Parent, &group);
  EXPECT_EQ(anim->m_X, 0);
  EXPECT_EQ(anim->m_Life, -1);
  EXPECT_EQ(anim->m_Layers.size(), 1u);
}

TEST_F(ClipTest, SetFrameClampsAndShowsTheFrame) {
  RecordingClip clip;
  add_frames(clip, 5);
  clip.SetFrame(3);
  EXPECT_EQ(clip.m_FrameIndex, 3);
  EXPECT_EQ(clip.CurrentFrame(), clip.m_Frames[3]);
  // With five frames the valid indices are 0 to 4. 5 is the first one past the end, and every bad
  // index falls to frame 0, not to the nearest valid frame.
  for (int bad : {7, 5, -1}) {
    // Going back to frame 3 first makes the fall to 0 visible; otherwise a call that was simply
    // ignored would pass from the second round on.
    clip.SetFrame(3);
    clip.SetFrame(bad);
    EXPECT_EQ(clip.m_FrameIndex, 0) << bad;
    EXPECT_EQ(clip.CurrentFrame(), clip.m_Frames[0]);
  }
}

// The two ticks add up to 180 ms, well past the default 100. Frame 2 stays only because SetFrame
// clears the 90 ms already counted; without that the clip would wrap from frame 2 to frame 0.
TEST_F(ClipTest, SetFrameRestartsTheFrameTimer) {
  OClip clip;
  add_frames(clip, 3);
  clip.Tick(90);
  clip.SetFrame(2);
  clip.Tick(90);
  EXPECT_EQ(clip.m_FrameIndex, 2) << "90 ms since the jump: not yet due";
}

// The second argument of SetFrame picks the animation. The animations have 2 and 4 frames, so the
// group's m_FrameCount also tells which of them is current.
TEST_F(ClipTest, SetFrameOnGroupNotifiesGroupTwiceAndLeafOnce) {
  RecordingClip group;
  OClip* a0 = group.AddAnimation();
  OClip* a1 = group.AddAnimation();
  add_frames(*a0, 2);
  add_frames(*a1, 4);
  int leaf_calls = 0, group_calls = 0;
  a1->m_FrameChangeCallback = [&](OClip* c) {
    EXPECT_EQ(c, a1);
    ++leaf_calls;
  };
  group.m_FrameChangeCallback = [&](OClip*) { ++group_calls; };
  // Counting starts here, so that notifications from building the group are left out. group_calls
  // needs no such reset, because its callback was set only after the frames were added.
  group.frame_changes = 0;
  group.SetFrame(3, 1);
  EXPECT_EQ(group.frame_changes, 2);
  EXPECT_EQ(group_calls, 2);
  EXPECT_EQ(leaf_calls, 1);
  EXPECT_EQ(group.m_AnimIndex, 1);
  EXPECT_EQ(group.m_FrameCount, 4);
  EXPECT_EQ(group.m_FrameIndex, 3);
  EXPECT_EQ(group.CurrentFrame(), a1->m_Frames[3]);

  group.SetFrame(1, -1);
  EXPECT_EQ(group.m_AnimIndex, 1) << "-1 keeps the animation";
  group.SetFrame(1, 2);
  EXPECT_EQ(group.m_AnimIndex, 0) << "out of range: animation 0";
  EXPECT_EQ(group.m_FrameCount, 2);
  EXPECT_EQ(group.CurrentFrame(), a0->m_Frames[1]);
}

// With neither frames nor animations there is nothing to select, to attach an action to or to
// advance. Even 500 ms, five default durations, must pass without a notification or a change of
// life.
TEST_F(ClipTest, EmptyClipIgnoresFrameCalls) {
  RecordingClip clip;
  clip.SetFrame(1, 1);
  clip.SetFrameAction(ClipFrameAction::Expire, 0, 0, 0, 0);
  clip.Tick(500);
  EXPECT_EQ(clip.frame_changes, 0);
  EXPECT_EQ(clip.m_Life, -1);
}

// Width and height grow separately to the largest seen. Frames of 4x9 and 6x2 give the group 6x9,
// a size that no single frame has.
TEST_F(ClipTest, AddFrameGrowsClipAndGroup) {
  OClip group;
  OClip* a0 = group.AddAnimation();
  OClip* a1 = group.AddAnimation();
  a0->AddFrame(solid(4, 9));
  a1->AddFrame(solid(6, 2));
  a1->AddFrame(nullptr);
  EXPECT_EQ(a1->m_FrameCount, 1) << "a null frame is ignored";
  EXPECT_EQ(a1->m_Width, 6);
  EXPECT_EQ(a1->m_Height, 2);
  EXPECT_EQ(group.m_Width, 6);
  EXPECT_EQ(group.m_Height, 9);
  EXPECT_EQ(group.m_AnimCount, 2);
  EXPECT_EQ(group.CurrentFrame(), a1->m_Frames[0]) << "the last frame added shows until a SetFrame";
}

// A clip holds frames or animations, not both. Adding the other kind first runs a full Reset, so
// position and size go too: m_X falls from 12 to 0 along with the three frames.
TEST_F(ClipTest, AddingTheOtherKindEmptiesTheClip) {
  OClip clip;
  add_frames(clip, 3);
  clip.m_X = 12;
  OClip* anim = clip.AddAnimation();
  EXPECT_EQ(clip.m_FrameCount, 0);
  EXPECT_TRUE(clip.m_Frames.empty());
  EXPECT_EQ(clip.m_Width, 0);
  EXPECT_EQ(clip.m_X, 0) << "emptied with Reset";
  EXPECT_EQ(clip.m_AnimCount, 1);
  EXPECT_EQ(anim->m_Parent, &clip);

  // The same rule in the other direction. The animation list is emptied here, so anim must not be
  // used after this call.
  clip.AddFrame(solid(2, 2));
  EXPECT_TRUE(clip.m_Animations.empty());
  EXPECT_EQ(clip.m_AnimCount, 0);
  EXPECT_EQ(clip.m_FrameCount, 1);
}

// The last two arguments are the frame and the animation. A frame index out of range lands on the
// last frame, unlike SetFrame, which falls to frame 0; an animation index out of range falls to
// animation 0.
TEST_F(ClipTest, SetFrameActionClampsItsIndices) {
  OClip leaf;
  add_frames(leaf, 3);
  leaf.SetFrameAction(ClipFrameAction::Jump, 4, 5, 9, 0);
  EXPECT_EQ(leaf.m_Frames[2]->m_FrameAction, ClipFrameAction::Jump);
  EXPECT_EQ(leaf.m_Frames[2]->m_ActionParam1, 4);
  EXPECT_EQ(leaf.m_Frames[2]->m_ActionParam2, 5);

  OClip group;
  add_frames(*group.AddAnimation(), 2);
  add_frames(*group.AddAnimation(), 2);
  group.SetFrameAction(ClipFrameAction::Stop, 1, 2, 0, 1);
  EXPECT_EQ(group.m_Animations[1]->m_Frames[0]->m_FrameAction, ClipFrameAction::Stop);
  // Frame -1 becomes the last of two frames, index 1, and animation 8 becomes 0.
  group.SetFrameAction(ClipFrameAction::Expire, 0, 0, -1, 8);
  EXPECT_EQ(group.m_Animations[0]->m_Frames[1]->m_FrameAction, ClipFrameAction::Expire);
}

TEST_F(ClipTest, ColourKeyAndTransparencyReachEveryFrame) {
  OClip group;
  OClip* a0 = group.AddAnimation();
  a0->AddFrame(solid(2, 2, 0xFF0000));
  OClip* a1 = group.AddAnimation();
  a1->AddFrame(solid(2, 2, 0x00FF00));
  // With -1 each frame takes its key from its own picture, so the two frames end up with different
  // keys; any other value here is given to both alike.
  group.SetColourKey(-1);
  EXPECT_EQ(a0->m_Frames[0]->m_ColourKey, 0xFF0000);
  EXPECT_EQ(a1->m_Frames[0]->m_ColourKey, 0x00FF00);
  group.SetColourKey(0x123456);
  EXPECT_EQ(a1->m_Frames[0]->m_ColourKey, 0x123456);
  group.SetTransparency(128);
  EXPECT_EQ(group.m_Transparency, 128);
  EXPECT_EQ(a1->m_Transparency, 128);
  EXPECT_EQ(a0->m_Frames[0]->m_Transparency, 128);
}

TEST_F(ClipTest, LifeCountsDownToZeroWithoutTheHook) {
  RecordingClip clip;
  add_frames(clip, 1);
  // 70 less 30 leaves 40, and the next 100 ms would go to -60. Life must stop at 0, because -1
  // means a clip without a time limit.
  clip.m_Life = 70;
  clip.Tick(30);
  EXPECT_EQ(clip.m_Life, 40);
  clip.Tick(100);
  EXPECT_EQ(clip.m_Life, 0);
  clip.Tick(30);
  EXPECT_EQ(clip.m_Life, 0);
  EXPECT_TRUE(clip.log.empty()) << "the screen tells a clip that ran out of life";

  OClip forever;
  add_frames(forever, 1);
  forever.Tick(100000);
  EXPECT_EQ(forever.m_Life, -1);
}

// One tick of the group counts down the group's life and that of its current animation, here both
// from 50 to 30. An animation that is not current keeps its life.
TEST_F(ClipTest, GroupLifeCountsButNotItsAnimations) {
  OClip group;
  OClip* anim = group.AddAnimation();
  add_frames(*anim, 2);
  group.SetFrame(0, 0);
  group.m_Life = 50;
  anim->m_Life = 50;
  group.Tick(20);
  EXPECT_EQ(group.m_Life, 30);
  EXPECT_EQ(anim->m_Life, 30) << "the current animation is ticked too";
  OClip* other = group.AddAnimation();
  other->m_Life = 50;
  group.Tick(20);
  EXPECT_EQ(other->m_Life, 50) << "only the current animation is ticked";
}

// The position given to a 10x5 frame inside bounds of 0 to 100 by 0 to 50, and whether the clip
// should survive one tick there.
struct BoundsCase {
  double x, y;
  bool alive;
};

// GoogleTest finds this by its name and the parameter type, so it must stay in the same namespace
// as BoundsCase; without it a failure would print the raw bytes.
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << "at " << c.x << "," << c.y; }

class ClipBounds : public ClipTest, public ::testing::WithParamInterface<BoundsCase> {};

// Leaving the bounds sets life to 0 and calls a hook once, whereas life that merely runs out calls
// none.
TEST_P(ClipBounds, LeafOutsideItsBoundsExpiresInTheSameTick) {
  RecordingClip clip;
  clip.AddFrame(solid(10, 5));
  clip.m_HasBounds = 1;
  clip.m_BoundsLeft = 0;
  clip.m_BoundsTop = 0;
  clip.m_BoundsRight = 100;
  clip.m_BoundsBottom = 50;
  clip.m_X = GetParam().x;
  clip.m_Y = GetParam().y;
  clip.Tick(1);
  EXPECT_EQ(clip.m_Life, GetParam().alive ? -1 : 0);
  EXPECT_EQ(clip.log.size(), GetParam().alive ? 0u : 1u);
}

// The whole frame must fit, and touching an edge still counts as inside. At x 90 the right side is
// 90 + 10 = 100, which lives; at 90.5 it is 100.5, which does not. Likewise 45 + 5 = 50 lives and
// 45.1 + 5 = 50.1 does not.
INSTANTIATE_TEST_SUITE_P(Edges, ClipBounds,
                         ::testing::Values(BoundsCase{0, 0, true}, BoundsCase{90, 45, true},
                                           BoundsCase{90.5, 0, false}, BoundsCase{-0.5, 0, false},
                                           BoundsCase{0, 45.1, false}, BoundsCase{0, -1, false}));

TEST_F(ClipTest, BoundsApplyOnlyToClipsWithFrames) {
  RecordingClip group;
  add_frames(*group.AddAnimation(), 1);
  group.m_HasBounds = 1;
  group.m_BoundsLeft = group.m_BoundsTop = 0;
  group.m_BoundsRight = group.m_BoundsBottom = 1;
  // At 500 the group is far outside its bounds of 0 to 1, yet it lives on, because its frame
  // belongs to the animation and not to the group itself.
  group.m_X = 500;
  group.Tick(1);
  EXPECT_EQ(group.m_Life, -1);
}

// --- copying ---------------------------------------------------------------

TEST_F(ClipTest, CopyFromSharesPixelsAndCopiesActions) {
  // On the heap, so that it can be deleted while the copy is still in use.
  auto* source = new OClip;
  source->AddFrame(solid(3, 2, 0x112233));
  source->AddFrame(solid(4, 4, 0x445566));
  OBitmap* f1 = source->m_Frames[1];
  f1->m_OffsetX = 5;
  f1->m_ColourKey = 0x445566;
  f1->m_Transparency = 77;
  source->SetFrameAction(ClipFrameAction::JumpAndStop, 8, 9, 1, 0);
  source->m_Tag = 4004;
  source->m_X = 30;
  source->m_Life = 300;
  source->m_Stopped = 1;
  source->AddWaypoint(1, 1, 1, 1, false);

  OClip copy(source, 0);
  ASSERT_EQ(copy.m_FrameCount, 2);
  EXPECT_EQ(copy.m_Frames[1]->m_Data, f1->m_Data);
  EXPECT_EQ(copy.m_Frames[1]->m_OffsetX, 5);
  EXPECT_EQ(copy.m_Frames[1]->m_ColourKey, 0x445566);
  EXPECT_EQ(copy.m_Frames[1]->m_Transparency, 77);
  EXPECT_EQ(copy.m_Frames[1]->m_FrameAction, ClipFrameAction::JumpAndStop);
  EXPECT_EQ(copy.m_Frames[1]->m_ActionParam1, 8);
  EXPECT_EQ(copy.m_Frames[1]->m_ActionParam2, 9);
  EXPECT_EQ(copy.m_Tag, 4004);
  EXPECT_EQ(copy.m_Width, 4);
  EXPECT_EQ(copy.CurrentFrame(), copy.m_Frames[0]);
  // Position, life, stop flag, waypoints and section start at their defaults in the copy, although
  // the source had set all but the section.
  EXPECT_EQ(copy.m_X, 0);
  EXPECT_EQ(copy.m_Life, -1);
  EXPECT_FALSE(copy.m_Stopped);
  EXPECT_TRUE(copy.m_Waypoints.empty());
  EXPECT_EQ(copy.m_Section, nullptr);

  put(*source->m_Frames[0], 1, 1, 0xABCDEF);
  EXPECT_EQ(get(*copy.m_Frames[0], 1, 1), 0xABCDEFu) << "one picture";
  // This takes the source's frames with it, so f1 is dead from here on. Only the copy's hold on
  // the shared data keeps the next two reads valid.
  delete source;
  EXPECT_EQ(get(*copy.m_Frames[0], 1, 1), 0xABCDEFu) << "the copy keeps the pixels alive";
  EXPECT_EQ(get(*copy.m_Frames[1], 3, 3), 0x445566u);
}

TEST_F(ClipTest, CopyFromClonesAnimationsUnderTheCopy) {
  OClip source;
  add_frames(*source.AddAnimation(), 2);
  add_frames(*source.AddAnimation(), 3);
  source.m_Animations[1]->SetFrameAction(ClipFrameAction::Event, 1, 2, 2, 0);
  // Selects something other than the start, so that a copied selection would show up below.
  source.SetFrame(2, 1);

  OClip copy;
  // Gives the copy a frame of its own, which CopyFrom has to clear before it takes over
  // animations.
  copy.AddFrame(solid(1, 1));
  copy.CopyFrom(&source);
  ASSERT_EQ(copy.m_AnimCount, 2);
  EXPECT_TRUE(copy.m_Frames.empty());
  EXPECT_EQ(copy.m_Animations[1]->m_Parent, &copy);
  EXPECT_EQ(copy.m_Animations[1]->m_Frames[2]->m_Data, source.m_Animations[1]->m_Frames[2]->m_Data);
  EXPECT_EQ(copy.m_Animations[1]->m_Frames[2]->m_FrameAction, ClipFrameAction::Event);
  EXPECT_EQ(copy.m_FrameCount, 2) << "the first animation's count";
  EXPECT_EQ(copy.CurrentFrame(), copy.m_Animations[0]->m_Frames[0]);
  EXPECT_EQ(copy.m_AnimIndex, 0) << "the source's current animation is not copied";

  copy.SetFrame(1, 1);
  EXPECT_EQ(copy.CurrentFrame(), copy.m_Animations[1]->m_Frames[1]) << "clones report to the copy";
}

TEST_F(ClipTest, CopyFromRefusesUnusableSources) {
  OClip clip;
  add_frames(clip, 2);
  // Comparing the pointer proves that the old frame was left alone; the frame count alone would
  // also match a clip that had been emptied and refilled.
  OBitmap* first = clip.m_Frames[0];
  clip.CopyFrom(nullptr);
  clip.CopyFrom(&clip);
  EXPECT_EQ(clip.m_Frames[0], first);

  OClip mixed;
  add_frames(*mixed.AddAnimation(), 1);
  // Pushed straight into the list, since AddFrame would empty the animations first and the mixture
  // could never arise.
  mixed.m_Frames.push_back(solid(1, 1));  // a clip built by hand with both kinds
  clip.CopyFrom(&mixed);
  EXPECT_EQ(clip.m_FrameCount, 2);
  EXPECT_EQ(clip.m_Frames[0], first);
}

// --- shared section -----------------------------------------------------

TEST_F(ClipTest, AnimationsAllocateInTheSharedSection) {
  auto* section = new DibSection;
  ASSERT_TRUE(section->Create(30, 10));
  auto* group = new OClip(section);
  OClip* anim = group->AddAnimation();
  EXPECT_EQ(anim->m_Section, section);
  // The two frames are 10 and 20 wide and fill the section's 30 exactly, so the second is placed
  // at x 10, right after the first.
  anim->AddFrame(solid(10, 10, 0x010203, anim->m_Section));
  anim->AddFrame(solid(20, 10, 0x040506, anim->m_Section));
  EXPECT_EQ(anim->m_Frames[1]->m_Data->m_PlaceX, 10);
  OClip copy(group, 0);
  delete group;  // the frames' section lives on with the copy's shared pixels
  EXPECT_EQ(get(*copy.m_Animations[0]->m_Frames[1], 19, 9), 0x040506u);
}

TEST_F(ClipTest, UnusedSharedSectionGoesWithTheClip) {
  // Sections are counted relative to this value, so others still alive do not disturb the test.
  // The animation shares the clip's section, which must still be deleted just once.
  const int before = DibSection::LiveCount();
  auto* clip = new OClip(new DibSection);
  clip->AddAnimation();
  EXPECT_EQ(DibSection::LiveCount(), before + 1);
  delete clip;
  EXPECT_EQ(DibSection::LiveCount(), before);
}

TEST_F(ClipTest, SectionOutlivesTheClipThatMadeIt) {
  auto* section = new DibSection;
  ASSERT_TRUE(section->Create(4, 4));
  auto* clip = new OClip(section);
  // The frame is never added to the clip, so deleting the clip leaves it alone. It still draws
  // from the section and thereby keeps it alive.
  OBitmap* frame = solid(4, 4, 0x0F0F0F, section);
  delete clip;
  EXPECT_EQ(get(*frame, 3, 0), 0x0F0F0Fu);
  delete frame;  // the last user deletes the section
}

TEST_F(ClipTest, AddWaypointAppendsOrReplaces) {
  OClip clip;
  clip.AddWaypoint(1, 2, 3, 4, false);
  clip.AddWaypoint(5, 6, 7, 8, false);
  ASSERT_EQ(clip.m_Waypoints.size(), 2u);
  EXPECT_EQ(clip.m_Waypoints.back().speed, 8);
  // The last argument clears the earlier waypoints before adding the new one, so two become one.
  clip.AddWaypoint(9, 10, 11, 12, true);
  ASSERT_EQ(clip.m_Waypoints.size(), 1u);
  EXPECT_EQ(clip.m_Waypoints.front().x, 9);
  EXPECT_EQ(clip.m_Waypoints.front().z, 11);
}

}  // namespace
}  // namespace clip_test
