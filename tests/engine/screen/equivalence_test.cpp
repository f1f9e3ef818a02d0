// The dirty-rectangle redraw must leave the window exactly as a full redraw
// of the same state. Each seed drives a scripted scene twice in lockstep: a
// live screen that redraws dirty rectangles into the window, and a twin
// that redraws everything into its back buffer only. After every tick of the
// live screen its part of the window must equal the twin's back buffer.

#include <functional>
#include <memory>
#include <sstream>

#include "tests/engine/screen/screen_test_util.h"

namespace screen_test {
namespace {

constexpr int kMainX = 8, kMainY = 4, kMainW = 300, kMainH = 220;
constexpr int kDialogX = 60, kDialogY = 40, kDialogW = 150, kDialogH = 100;

// An edit whose caret does not blink: the blink clock is shared by every
// edit, so the twins' carets would blink out of step.
class SteadyEdit : public OClipEdit {
 public:
  void Tick(int /*elapsed*/) override {}
};

// The sprite sources every clip of the scene is copied from.
struct Prototypes {
  Prototypes() {
    for (int f = 0; f < 3; ++f) animated.AddFrame(pattern(16, 16, 100 + f, 6));
    animated.m_FrameDuration = 60;
    fill_group(group, 2, 2, 24, 12, 200);
    // Frames drawn away from the clip's position.
    for (OClip* a : group.m_Animations) {
      a->m_Frames[0]->m_OffsetX = 3;
      a->m_Frames[1]->m_OffsetY = -2;
    }
    for (int f = 0; f < 2; ++f) soft.AddFrame(planed(12, 12, 300 + f));
    panel.AddFrame(pattern(60, 40, 400, 9));
    for (int f = 0; f < 2; ++f) expiring.AddFrame(pattern(10, 10, 500 + f, 5));
    expiring.SetFrameAction(ClipFrameAction::Expire, 0, 0, 1, 0);
    fill_group(field, 3, 1, 70, 18, 600);
    extra_layer.Create(6, 4, 0x00FFFF);
    extra_layer.m_OffsetX = 2;
    extra_layer.m_OffsetY = 3;
  }

  const OClip* pick(int i) const {
    const OClip* all[] = {&animated, &group, &soft, &panel, &expiring};
    return all[i % 5];
  }

  OClip animated, group, soft, panel, expiring, field;
  OBitmap extra_layer;
};

// What one random step does, told once and done to both screens.
using Op = std::function<void(OEngine&)>;

class Scene {
 public:
  Scene(const Prototypes& p, Rng& rng) : p_(p), rng_(rng) {}

  // One random change to the screen's clips.
  Op next_op(int clip_count) {
    const int kind = rng_.below(14);
    const int index = rng_.below(std::max(clip_count, 1));
    if (clip_count == 0 || kind < 4) return add_op();
    switch (kind) {
      case 4: {
        const double x = coordinate(kMainW), y = coordinate(kMainH);
        return [=](OEngine& s) { at(s, index)->m_X = x, at(s, index)->m_Y = y; };
      }
      case 5: {
        const int frame = rng_.below(3), anim = rng_.below(3) - 1;
        return [=](OEngine& s) { at(s, index)->SetFrame(frame, anim); };
      }
      case 6: {
        const int t = transparency();
        return [=](OEngine& s) { at(s, index)->SetTransparency(t); };
      }
      case 7:
        return [=](OEngine& s) { at(s, index)->m_Visible ^= 1; };
      case 8:
        return [=](OEngine& s) { s.RemoveClip(at(s, index), true); };
      case 9:
        return [=](OEngine& s) {
          at(s, index)->m_Life = 0;
          s.PurgeDeadClips(true);
        };
      case 10:
        return [](OEngine& s) { s.SortByZ(); };
      case 11:
        return [=](OEngine& s) { at(s, index)->m_ForceRedraw ^= 1; };
      case 12: {
        const int ch = static_cast<unsigned char>("ab c8WX"[rng_.below(7)]);
        return [=](OEngine& s) {
          if (auto* e = dynamic_cast<OClipEdit*>(at(s, index))) e->OnChar(ch == '8' ? 8 : ch, 0);
        };
      }
      default: {
        const bool check = rng_.chance(50);
        return [=](OEngine& s) {
          if (auto* box = dynamic_cast<OClipCheckBox*>(at(s, index))) check ? box->Check() : box->Uncheck();
        };
      }
    }
  }

 private:
  static OClip* at(OEngine& s, int index) { return s.m_Clips[static_cast<size_t>(index)]; }

  // Whole or fractional, partly off the screen now and then.
  double coordinate(int extent) {
    const double whole = rng_.between(-30, extent + 10);
    return rng_.chance(50) ? whole : whole + rng_.below(100) / 100.0;
  }

  int transparency() {
    const int levels[] = {0, 0, 60, 128, 255, 300, -1};
    return levels[rng_.below(7)];
  }

  Op add_op() {
    const int kind = rng_.below(10);
    const double x = coordinate(kMainW), y = coordinate(kMainH), z = rng_.between(-5, 5);
    const double vx = (rng_.below(13) - 6) / 4.0, vy = (rng_.below(13) - 6) / 4.0;
    const bool sub_pixel = rng_.chance(40);
    const int life = rng_.chance(30) ? rng_.between(20, 600) : -1;
    const int t = rng_.chance(30) ? transparency() : -2;
    const bool waypoints = rng_.chance(30);
    const double wx = coordinate(kMainW), wy = coordinate(kMainH), speed = rng_.between(1, 12) / 2.0;
    const Prototypes& p = p_;
    return [=, &p](OEngine& s) {
      OClip* clip = nullptr;
      if (kind == 7) {
        auto* box = new OClipCheckBox;
        box->CopyFrom(&p.group);
        clip = box;
      } else if (kind == 8) {
        auto* edit = new SteadyEdit;
        edit->CopyFrom(&p.field);
        edit->m_MaxLength = 6;
        edit->m_AreaLeft = 4;
        edit->SetFocus(true);
        clip = edit;
      } else {
        clip = new OClip(p.pick(kind), 0);
        if (kind == 9) clip->m_Layers.push_back(const_cast<OBitmap*>(&p.extra_layer));
      }
      clip->m_X = x;
      clip->m_Y = y;
      clip->m_Z = z;
      clip->m_VX = vx;
      clip->m_VY = vy;
      clip->m_Life = life;
      clip->m_SubPixel = (sub_pixel && clip->CurrentFrame() && clip->CurrentFrame()->AlphaPlane()) ? 1 : 0;
      if (t != -2) clip->SetTransparency(t);
      if (waypoints) clip->AddWaypoint(wx, wy, 0, speed, false);
      if (auto* control = dynamic_cast<OClipControl*>(clip)) {
        s.AddControl(control);
      } else {
        s.AddClip(clip);
      }
    };
  }

  const Prototypes& p_;
  Rng& rng_;
};

class RedrawEquivalence : public ScreenTest, public ::testing::WithParamInterface<uint32_t> {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (OEngine* s : {&main, &dialog}) {
      s->m_DrawMode = EngineDrawMode::Dirty;
    }
    for (OEngine* s : {&main_twin, &dialog_twin}) {
      s->m_DrawMode = EngineDrawMode::Full;
      s->m_Present = 0;
      s->Activate(nullptr);
    }
    main.m_BackgroundColour = main_twin.m_BackgroundColour = 0x203040;
    dialog.m_BackgroundColour = dialog_twin.m_BackgroundColour = 0x605040;
  }

  static void both(OEngine& live, OEngine& twin, const Op& op) {
    op(live);
    op(twin);
  }

  // The live screen's part of the window against the twin's buffer.
  ::testing::AssertionResult same_frame(const OEngine& live, const OEngine& twin) {
    const std::vector<uint32_t> shown = front({live.m_X, live.m_Y, live.m_X + live.m_Width, live.m_Y + live.m_Height});
    const std::vector<uint32_t> full = pixels(*twin.m_BackBuffer);
    for (size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] == full[i]) continue;
      std::ostringstream out;
      const int px = static_cast<int>(i % live.m_Width), py = static_cast<int>(i / live.m_Width);
      out << "pixel (" << px << ", " << py << ") shows " << std::hex << shown[i]
          << ", a full redraw gives " << full[i] << std::dec;
      for (const OClip* c : twin.m_Clips) {
        const plat::Rect r = screen_redraw::clip_rect(*c);
        if (px >= r.left - 2 && px < r.left + c->m_Width + 2 && py >= r.top - 2 && py < r.top + c->m_Height + 2) {
          out << "\n  clip at " << c->m_X << "," << c->m_Y << " size " << c->m_Width << "x" << c->m_Height
              << " layers " << c->m_Layers.size() << " vis " << int(c->m_Visible) << " sub " << int(c->m_SubPixel)
              << " t " << c->m_Transparency << " rect " << r.left << "," << r.top << "," << r.right << "," << r.bottom
              << " edit " << (dynamic_cast<const OClipEdit*>(c) != nullptr) << " anim " << c->m_AnimIndex
              << " frame " << c->m_FrameIndex;
          for (const OBitmap* l : c->m_Layers) {
            if (l) out << " [" << l->m_OffsetX << "," << l->m_OffsetY << " " << l->Width() << "x" << l->Height() << " t " << l->m_Transparency << "]";
          }
        }
      }
      return ::testing::AssertionFailure() << out.str();
    }
    return ::testing::AssertionSuccess();
  }

  // What Activate does to a screen besides stacking it: sort, and show the
  // controls' looks for the cursor (at the window's top-left).
  static void opened(OEngine& twin) {
    twin.SortByZ();
    twin.OnMouseMove(0, 0);
  }

  // The twins must hold the same scene, or the comparison means nothing.
  static ::testing::AssertionResult same_scene(const OEngine& live, const OEngine& twin) {
    if (live.m_Clips.size() != twin.m_Clips.size()) return ::testing::AssertionFailure() << "clip counts differ";
    for (size_t i = 0; i < live.m_Clips.size(); ++i) {
      const OClip& a = *live.m_Clips[i];
      const OClip& b = *twin.m_Clips[i];
      const auto* ea = dynamic_cast<const OClipEdit*>(&a);
      const auto* eb = dynamic_cast<const OClipEdit*>(&b);
      const bool same = a.m_X == b.m_X && a.m_Y == b.m_Y && a.m_Z == b.m_Z && a.m_FrameIndex == b.m_FrameIndex &&
                        a.m_AnimIndex == b.m_AnimIndex && a.m_Visible == b.m_Visible &&
                        a.m_Transparency == b.m_Transparency && a.m_Layers.size() == b.m_Layers.size() &&
                        (!ea || (eb && ea->m_Text == eb->m_Text && ea->m_Caret == eb->m_Caret));
      if (!same) return ::testing::AssertionFailure() << "clip " << i << " differs";
    }
    return ::testing::AssertionSuccess();
  }

  // Random changes, then one tick of both twins.
  void step(OEngine& live, OEngine& twin, Scene& scene, Rng& rng) {
    const int changes = rng.below(4);
    for (int i = 0; i < changes; ++i) both(live, twin, scene.next_op(static_cast<int>(live.m_Clips.size())));
    const int lengths[] = {30, 30, 30, 45, 60, 100, 200};
    const int elapsed = lengths[rng.below(7)];
    live.Tick(elapsed);
    twin.Tick(elapsed);
    ASSERT_TRUE(same_scene(live, twin));
  }

  Prototypes protos;
  RecordingEngine main{&window, kMainX, kMainY, kMainW, kMainH};
  RecordingEngine dialog{&window, kDialogX, kDialogY, kDialogW, kDialogH};
  RecordingEngine main_twin{&window, kMainX, kMainY, kMainW, kMainH};
  RecordingEngine dialog_twin{&window, kDialogX, kDialogY, kDialogW, kDialogH};
};

TEST_P(RedrawEquivalence, DirtyFramesEqualFullRedraws) {
  Rng rng(GetParam());
  Scene scene(protos, rng);
  main.Activate(&CurrentScreen);
  opened(main_twin);
  for (int tick = 0; tick < 240; ++tick) {
    if (tick % 60 == 40) {
      // A dialog covers the screen for a while; the covered clips change
      // underneath it without ticking.
      dialog.Activate(&CurrentScreen);
      opened(dialog_twin);
      const int steps = rng.between(5, 15);
      for (int i = 0; i < steps; ++i) {
        // Closing left the dialog's own flag set: its first tick when it
        // opens again draws nothing.
        const bool dialog_skipped = dialog.m_SkipDraw != 0;
        step(dialog, dialog_twin, scene, rng);
        if (!dialog_skipped) {
          ASSERT_TRUE(same_frame(dialog, dialog_twin)) << "seed " << GetParam() << ", dialog step " << i;
        }
        both(main, main_twin, scene.next_op(static_cast<int>(main.m_Clips.size())));
      }
      // Close redraws the screen beneath, then shows its controls' looks
      // for the cursor; the new looks reach the window with the next pass.
      dialog.Close(1);
      main_twin.RedrawAll();
      main_twin.OnMouseMove(0, 0);
      ASSERT_TRUE(same_frame(main, main_twin)) << "seed " << GetParam() << ", after the dialog closed";
    }
    // The first tick after the dialog draws nothing: its flag was set when
    // the dialog opened.
    const bool skipped = main.m_SkipDraw != 0;
    step(main, main_twin, scene, rng);
    if (!skipped) {
      ASSERT_TRUE(same_frame(main, main_twin)) << "seed " << GetParam() << ", tick " << tick;
    }
  }
  EXPECT_GT(main.m_Clips.size(), 5u) << "the scene should stay busy";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RedrawEquivalence, ::testing::Values(1u, 2u, 7u, 1234u, 99991u));

// A clip at a negative fractional position with a frame offset: its pixels
// land at the truncated sum of offset and position, and that is where the
// dirty pass must repaint.
TEST_F(ScreenTest, NegativeFractionalPositionsRepaintWhereTheFrameLands) {
  struct Case {
    double x;
    int offset;
    bool sub_pixel;
  };
  for (const Case c : {Case{-0.5, 3, false}, Case{-1.5, 0, true}, Case{-0.25, 2, true}}) {
    RecordingEngine live(&window, kMainX, kMainY, 40, 20);
    RecordingEngine twin(&window, kMainX, kMainY, 40, 20);
    live.m_DrawMode = EngineDrawMode::Dirty;
    twin.m_Present = 0;
    twin.Activate(nullptr);
    for (OEngine* s : {static_cast<OEngine*>(&live), static_cast<OEngine*>(&twin)}) {
      OBitmap* frame = c.sub_pixel ? planed(8, 8, 3) : pattern(8, 8, 3);
      frame->m_OffsetX = c.offset;
      OClip* clip = leaf({frame});
      clip->m_X = c.x;
      clip->m_SubPixel = c.sub_pixel;
      clip->m_VX = 3;
      s->AddClip(clip);
    }
    live.Activate(&CurrentScreen);
    live.RedrawDirty();
    for (int i = 0; i < 3; ++i) {
      live.Tick(30);
      twin.Tick(30);
      const std::vector<uint32_t> shown = front({kMainX, kMainY, kMainX + 40, kMainY + 20});
      EXPECT_EQ(shown, pixels(*twin.m_BackBuffer)) << c.x << " tick " << i;
    }
    CurrentScreen = nullptr;
  }
}

}  // namespace
}  // namespace screen_test
