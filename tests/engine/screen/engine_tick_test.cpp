// The screen's tick: motion by the tick factor, waypoint hooks, expiry in
// the middle of the pass, and the clip list it owns.

#include <algorithm>
#include <ostream>

#include "tests/engine/screen/screen_test_util.h"

namespace screen_test {
namespace {

// Feeds a screen fixed numbers of milliseconds and checks where its clips end up, in which order
// the hooks run and who deletes a clip. Logging clips write to the same string list as the
// recording screen, so a whole sequence of calls can be compared at once. Small clip types that
// add or remove clips from inside their own callbacks check that the pass over the clip list copes
// with changes made while it runs.
class EngineTick : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    screen.Activate(nullptr);
  }

  // A one-frame clip that logs to the screen.
  LoggingClip* logging(const std::string& name, int* deleted = nullptr) {
    auto* clip = new LoggingClip(&screen.log, deleted);
    clip->AddFrame(solid(4, 4, 0x00FF00));
    clip->name = name;
    return clip;
  }

  RecordingEngine screen{&window, 0, 0, 100, 100};
};

struct FactorCase {
  int elapsed;
  double moved;
};

void PrintTo(const FactorCase& c, std::ostream* os) { *os << c.elapsed << " ms"; }

class TickFactor : public EngineTick, public ::testing::WithParamInterface<FactorCase> {};

// The factor is the elapsed time divided by the interval, rounded down and held at 5: 59 ms gives
// 1, 149 gives 4, and 400 gives 5 although thirteen intervals of 30 fit. The life goes down by the
// real milliseconds, so 1000 outlasts the longest case.
TEST_P(TickFactor, VelocityMovesByWholeIntervalsButEveryClipTicks) {
  OClip* clip = leaf({solid(2, 2, 0xFF0000)});
  clip->m_VX = 1;
  clip->m_VY = -2;
  clip->m_VZ = 0.5;
  clip->m_Life = 1000;
  screen.AddClip(clip);
  screen.Tick(GetParam().elapsed);
  EXPECT_DOUBLE_EQ(clip->m_X, GetParam().moved);
  EXPECT_DOUBLE_EQ(clip->m_Y, -2 * GetParam().moved);
  EXPECT_DOUBLE_EQ(clip->m_Z, 0.5 * GetParam().moved);
  EXPECT_EQ(clip->m_Life, 1000 - GetParam().elapsed) << "the clip's own tick runs whatever the factor";
}

INSTANTIATE_TEST_SUITE_P(Table, TickFactor,
                         ::testing::Values(FactorCase{0, 0}, FactorCase{29, 0}, FactorCase{30, 1}, FactorCase{59, 1},
                                           FactorCase{60, 2}, FactorCase{149, 4}, FactorCase{150, 5},
                                           FactorCase{400, 5}));

// Leftover time is not carried over: 99 ms move nothing at an interval of 100, and the 250 after
// them move 2, where a carried sum of 349 would give 3.
TEST_F(EngineTick, FactorFollowsTheWindowsInterval) {
  window.SetTickInterval(100);
  OClip* clip = leaf({solid(2, 2, 0xFF0000)});
  clip->m_VX = 1;
  screen.AddClip(clip);
  screen.Tick(99);
  EXPECT_EQ(clip->m_X, 0);
  screen.Tick(250);
  EXPECT_EQ(clip->m_X, 2);
}

// The cleared flag holds back the velocity and the waypoint alike.
TEST_F(EngineTick, ClearMovingFlagKeepsTheClipStill) {
  OClip* clip = leaf({solid(2, 2, 0xFF0000)});
  clip->m_VX = 3;
  clip->AddWaypoint(50, 50, 0, 2, false);
  clip->m_Moving = 0;
  screen.AddClip(clip);
  screen.Tick(30);
  EXPECT_EQ(clip->m_X, 0);
  EXPECT_EQ(clip->m_Y, 0);
}

// With no horizontal distance to cover, x still gains 0.00001 per interval, so factors 1 and 2
// leave it 0.00003 off. Arrival assigns the point's own coordinates, hence the exact comparisons
// at the end.
TEST_F(EngineTick, WaypointStraightBelowDriftsRightAndSnapsOnArrival) {
  OClip* clip = leaf({solid(2, 2, 0xFF0000)});
  clip->m_X = 10;
  clip->m_Y = 10;
  clip->AddWaypoint(10, 30, 0, 4, false);
  screen.AddClip(clip);
  screen.Tick(30);
  EXPECT_DOUBLE_EQ(clip->m_Y, 14);
  EXPECT_DOUBLE_EQ(clip->m_X, 10.00001);
  screen.Tick(60);
  EXPECT_DOUBLE_EQ(clip->m_Y, 22);
  EXPECT_DOUBLE_EQ(clip->m_X, 10.00003);
  // 8 px left and a step of 8, but the drift makes the distance a little
  // longer than the step: one more tick.
  screen.Tick(60);
  EXPECT_NEAR(clip->m_Y, 30, 1e-9);
  EXPECT_NEAR(clip->m_X, 10, 1e-9) << "the step follows the line back onto the point's x";
  EXPECT_EQ(clip->m_Waypoints.size(), 1u);
  screen.Tick(30);
  EXPECT_EQ(clip->m_X, 10);
  EXPECT_EQ(clip->m_Y, 30);
  EXPECT_TRUE(clip->m_Waypoints.empty());
}

// The points are 5 and then 8 pixels away, both within a step of 10, so one tick reaches one
// point. The path-done hooks still log vx 7 because the velocities are cleared after them.
TEST_F(EngineTick, WaypointHooksRunClipFirstThenScreenAndTheLastStopsTheVelocities) {
  auto* clip = new LoggingClip(&screen.log);
  clip->AddFrame(solid(2, 2, 0xFF0000));
  clip->name = "a";
  clip->m_VX = 7;
  clip->m_VY = 7;
  clip->m_VZ = 0.25;
  clip->m_Z = 3;
  clip->AddWaypoint(5, 0, 99, 10, false);
  clip->AddWaypoint(5, 8, 99, 10, false);
  screen.AddClip(clip);
  screen.Tick(30);
  screen.Tick(30);
  EXPECT_EQ(screen.log, (std::vector<std::string>{"clip_waypoint 5", "screen_waypoint 5 0", "tick a",
                                                  "clip_path_done 5 vx 7", "screen_path_done 5 vx 7", "tick a"}));
  EXPECT_EQ(clip->m_VX, 0);
  EXPECT_EQ(clip->m_VY, 0);
  EXPECT_EQ(clip->m_VZ, 0.25) << "the depth velocity is left alone";
  EXPECT_EQ(clip->m_Z, 3) << "waypoints never move the depth";
  screen.log.clear();
  screen.Tick(30);
  EXPECT_EQ(clip->m_Z, 3.25) << "without waypoints the velocities move the clip again";
  EXPECT_EQ(screen.log, std::vector<std::string>{"tick a"});
}

// The 20 ms of b run out in a 30 ms tick. It leaves the list in the middle of the pass, and c,
// which moves up into its place, must not be skipped.
TEST_F(EngineTick, ClipExpiringInItsTickIsRemovedAndTheNextStillTicks) {
  int deleted = 0;
  LoggingClip* a = logging("a", &deleted);
  LoggingClip* b = logging("b", &deleted);
  LoggingClip* c = logging("c", &deleted);
  b->m_Life = 20;
  for (OClip* clip : {a, b, c}) screen.AddClip(clip);
  screen.Tick(30);
  EXPECT_EQ(screen.log,
            (std::vector<std::string>{"tick a", "tick b", "screen_expired", "clip_expire", "tick c"}));
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(screen.m_Clips, (std::vector<OClip*>{a, c}));
}

// The clip runs its own expiry hook during its tick, and the screen's expiry runs it again, so
// such a hook has to bear two calls.
TEST_F(EngineTick, ExpireActionTellsTheClipTwice) {
  LoggingClip* a = logging("a");
  a->SetFrameAction(ClipFrameAction::Expire, 0, 0, 0, 0);
  a->m_FrameDuration = 30;
  screen.AddClip(a);
  screen.Tick(30);
  EXPECT_EQ(screen.log, (std::vector<std::string>{"tick a", "clip_expire", "screen_expired", "clip_expire"}));
  EXPECT_TRUE(screen.m_Clips.empty());
}

// A clip that adds another clip to its screen the first time it ticks.
class SpawningClip : public OClip {
 public:
  explicit SpawningClip(OEngine* screen) : screen_(screen) { AddFrame(solid(2, 2, 0xFF)); }
  void Tick(int elapsed) override {
    OClip::Tick(elapsed);
    if (spawned_) return;
    spawned_ = true;
    child = new OClip;
    child->AddFrame(solid(2, 2, 0xFF));
    child->m_Life = 10;
    // The list the screen is walking grows here and its storage may move, so the pass cannot keep
    // iterators across a clip's tick.
    screen_->AddClip(child);
  }
  OClip* child = nullptr;

 private:
  OEngine* screen_;
  bool spawned_ = false;
};

// The child joins the list ahead of the pass, and the same 30 ms use up its life of 10. Neither
// clip logs, so the log holds the screen's hook alone.
TEST_F(EngineTick, ClipAddedDuringThePassIsTickedInTheSamePass) {
  auto* spawner = new SpawningClip(&screen);
  screen.AddClip(spawner);
  screen.Tick(30);
  EXPECT_EQ(screen.m_Clips, std::vector<OClip*>{spawner}) << "the new clip's life ran out in the same pass";
  EXPECT_EQ(screen.log, std::vector<std::string>{"screen_expired"});
}

// Takes itself off the screen from its own hook.
class SelfRemovingClip : public OClip {
 public:
  explicit SelfRemovingClip(OEngine* screen) : screen_(screen) { AddFrame(solid(2, 2, 0xFF)); }
  // Passing true deletes this clip, so nothing may touch its members once the call returns,
  // neither here nor in the screen's pass.
  void OnPathDone(const PointSpeed&) override { screen_->RemoveClip(this, true); }

 private:
  OEngine* screen_;
};

TEST_F(EngineTick, ClipRemovedByItsOwnHookEndsItsTurn) {
  auto* leaving = new SelfRemovingClip(&screen);
  // The waypoint is the clip's own position, so the first tick arrives and runs the hook.
  leaving->AddWaypoint(0, 0, 0, 1, false);
  LoggingClip* next = logging("next");
  screen.AddClip(leaving);
  screen.AddClip(next);
  screen.Tick(30);
  EXPECT_EQ(screen.m_Clips, std::vector<OClip*>{next});
  EXPECT_EQ(screen.log, std::vector<std::string>{"tick next"});
}

// A clip without frames is turned away and stays with the caller, which is why both are deleted by
// hand.
TEST_F(EngineTick, EmptyAndNullClipsAreNotAdded) {
  auto* empty = new OClip;
  screen.AddClip(empty);
  screen.AddClip(nullptr);
  auto* control = new OClipButton;
  screen.AddControl(control);
  EXPECT_TRUE(screen.m_Clips.empty());
  EXPECT_TRUE(screen.m_Controls.empty());
  delete empty;
  delete control;
}

// A control sits in two lists, m_Clips and m_Controls, while a plain clip is in the first alone.
TEST_F(EngineTick, AddClipForgetsTheLastDrawAndAddControlDoesNot) {
  OClip* clip = leaf({solid(2, 2, 0xFF)});
  auto* button = new OClipButton;
  button->AddFrame(solid(2, 2, 0xFF));
  clip->m_Redraw.m_Drawn = 1;
  button->m_Redraw.m_Drawn = 1;
  screen.AddClip(clip);
  screen.AddControl(button);
  EXPECT_EQ(clip->m_Redraw.m_Drawn, 0);
  EXPECT_EQ(button->m_Redraw.m_Drawn, 1);
  EXPECT_EQ(clip->m_Screen, &screen);
  EXPECT_EQ(screen.m_Clips, (std::vector<OClip*>{clip, button}));
  EXPECT_EQ(screen.m_Controls, std::vector<OClipControl*>{button});
}

// Removal with false hands the clip back to the caller, with true the screen deletes it. The
// button first leaves the clip list alone, returns through AddClip, and then leaves both lists
// through RemoveControl.
TEST_F(EngineTick, RemovingClipsAndControls) {
  OClip* a = leaf({solid(2, 2, 0xFF)});
  auto* button = new OClipButton;
  button->AddFrame(solid(2, 2, 0xFF));
  OClip* stranger = leaf({solid(2, 2, 0xFF)});
  screen.AddClip(a);
  screen.AddControl(button);
  screen.RemoveClip(stranger, true);  // not listed: nothing, not even deleted
  EXPECT_EQ(screen.m_Clips.size(), 2u);
  screen.RemoveClip(button, false);
  EXPECT_EQ(screen.m_Clips, std::vector<OClip*>{a});
  EXPECT_EQ(screen.m_Controls, std::vector<OClipControl*>{button}) << "RemoveClip leaves the control list";
  EXPECT_EQ(button->m_Screen, nullptr);
  screen.AddClip(button);
  screen.RemoveControl(button, true);
  EXPECT_EQ(screen.m_Clips, std::vector<OClip*>{a});
  EXPECT_TRUE(screen.m_Controls.empty());
  auto* doomed = new OClipButton;
  doomed->AddFrame(solid(2, 2, 0xFF));
  screen.AddControl(doomed);
  screen.RemoveClip(doomed, true);
  EXPECT_TRUE(screen.m_Controls.empty()) << "a deleted control leaves the control list too";
  screen.RemoveAllClips(false);
  EXPECT_TRUE(screen.m_Clips.empty());
  EXPECT_EQ(a->m_Screen, nullptr);
  delete a;
  delete stranger;
}

// A life of 0 marks a clip as dead. The first purge hands b and d back undeleted with a life of
// -1; deleting them by hand makes the count 2, and the purge of c brings it to 3.
TEST_F(EngineTick, PurgeTakesOnlyDeadClipsAndKeepsTheOrder) {
  int deleted = 0;
  LoggingClip* a = logging("a", &deleted);
  LoggingClip* b = logging("b", &deleted);
  LoggingClip* c = logging("c", &deleted);
  LoggingClip* d = logging("d", &deleted);
  for (OClip* clip : {a, b, c, d}) screen.AddClip(clip);
  b->m_Life = 0;
  d->m_Life = 0;
  screen.PurgeDeadClips(false);
  EXPECT_EQ(screen.m_Clips, (std::vector<OClip*>{a, c}));
  EXPECT_EQ(b->m_Life, -1);
  EXPECT_EQ(deleted, 0);
  delete b;
  delete d;
  c->m_Life = 0;
  screen.PurgeDeadClips(true);
  EXPECT_EQ(screen.m_Clips, std::vector<OClip*>{a});
  EXPECT_EQ(deleted, 3);
}

// Equal depths keep the order they were added in, so 5, 1, 5, 3, 1, -2 come out as clips 0, 2, 3,
// 1, 4, 5.
TEST_F(EngineTick, SortByZIsStableHighestFirst) {
  std::vector<OClip*> clips;
  for (double z : {5.0, 1.0, 5.0, 3.0, 1.0, -2.0}) {
    OClip* clip = leaf({solid(2, 2, 0xFF)});
    clip->m_Z = z;
    clips.push_back(clip);
    screen.AddClip(clip);
  }
  screen.SortByZ();
  EXPECT_EQ(screen.m_Clips, (std::vector<OClip*>{clips[0], clips[2], clips[3], clips[1], clips[4], clips[5]}));
}

TEST_F(EngineTick, DestroyingTheScreenDeletesItsClips) {
  int deleted = 0;
  {
    RecordingEngine other(&window, 0, 0, 10, 10);
    auto* clip = new LoggingClip(&other.log, &deleted);
    clip->AddFrame(solid(2, 2, 0xFF));
    other.AddClip(clip);
  }
  EXPECT_EQ(deleted, 1);
}

// A set m_SkipDraw suppresses the draw of one tick, which also clears it. The dirty case comes
// after a full one, which has drawn the clip and so gives it an old place to repaint.
TEST_F(EngineTick, DrawModesAndSkipDraw) {
  screen.AddClip(leaf({solid(2, 2, 0xFF)}));
  struct Case {
    int mode;
    bool skip;
    size_t presents;
  };
  for (const Case c : {Case{EngineDrawMode::Full, false, 1}, Case{EngineDrawMode::Full, true, 0},
                       Case{EngineDrawMode::Dirty, false, 2}, Case{EngineDrawMode::None, false, 0}}) {
    screen.m_DrawMode = c.mode;
    screen.m_SkipDraw = c.skip;
    screen.m_Clips[0]->m_X += 10;  // the dirty pass paints the old and the new place
    hl::records().presents.clear();
    screen.Tick(30);
    EXPECT_EQ(hl::records().presents.size(), c.presents) << c.mode << " " << c.skip;
    EXPECT_EQ(screen.m_SkipDraw, 0);
  }
}

// There is no tolerance around zero: 1e-9 already counts as positive.
TEST_F(EngineTick, SignOfADouble) {
  EXPECT_EQ(OEngine::Sign(-3.5), -1);
  EXPECT_EQ(OEngine::Sign(0), 0);
  EXPECT_EQ(OEngine::Sign(1e-9), 1);
}

}  // namespace
}  // namespace screen_test
