// The virtual mixer: lines, ranges, change notices through the message
// queue, and the faults a test can inject.

#include <vector>

#include <gtest/gtest.h>

#include "plat/audio.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"

namespace {

namespace audio = plat::headless::audio;
using plat::LineKind;

// Filled by record_proc and read by the tests. Each target is a plain pointer, good for comparing
// only once its window is gone.
std::vector<plat::Message> g_received;

// Keeps a copy of each message and then lets the default handling run, so the window behaves as
// one without a recorder.
intptr_t record_proc(plat::Window& window, const plat::Message& message) {
  g_received.push_back(message);
  return plat::default_handle(window, message);
}

// Notices travel from a mixer through the message queue to a sink window and end in g_received.
// The tests declare the window before the mixer, so that the mixer, destroyed first, never
// outlives the window it reports to.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::headless::reset();
    g_received.clear();
  }
  void TearDown() override { plat::headless::reset(); }

  static std::unique_ptr<plat::Window> sink() {
    plat::WindowDesc desc;
    desc.class_name = "sink";
    return plat::create_message_window(desc, record_proc);
  }
  // Takes the way through the default wave device and returns null both when there is none and
  // when the open fails. Tests that must tell the two apart call MixerDevice::open with an id
  // themselves.
  static std::unique_ptr<plat::MixerDevice> open(plat::Window* window) {
    const auto id = plat::MixerDevice::default_wave_out_id();
    return id ? plat::MixerDevice::open(*id, window) : nullptr;
  }
  // Stands in for the program's message loop: until it runs, notices wait in the queue and
  // g_received stays as it was.
  static void dispatch_all() {
    plat::Message m;
    while (plat::peek_message(m)) plat::dispatch(m);
  }
  // Line and control are used without a check, so the line must be present.
  static uint32_t volume_id(plat::MixerDevice& mixer, LineKind kind) {
    return mixer.volume_control(mixer.line(kind)->line_id)->control_id;
  }
};

TEST_F(MixerTest, LinesStartAtTheirMaximumWithTheStandardRange) {
  ASSERT_EQ(plat::MixerDevice::device_count(), 1);
  auto window = sink();
  auto mixer = open(window.get());
  ASSERT_TRUE(mixer);
  for (LineKind kind : {LineKind::WaveOut, LineKind::Synthesizer, LineKind::Speakers}) {
    const auto line = mixer->line(kind);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->channels, 2);
    const auto control = mixer->volume_control(line->line_id);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->min, 0u);
    EXPECT_EQ(control->max, 65535u);
    // The steps count both ends of the range: 65535 - 0 + 1 = 65536.
    EXPECT_EQ(control->steps, 65536u);
    EXPECT_FALSE(control->disabled);
    uint32_t values[2] = {};
    EXPECT_TRUE(mixer->get(control->control_id, values));
    EXPECT_EQ(values[0], 65535u);
    EXPECT_EQ(values[1], 65535u);
  }
  // Each line has a volume control with an id of its own, so a set by id cannot reach the wrong
  // line.
  EXPECT_NE(volume_id(*mixer, LineKind::WaveOut), volume_id(*mixer, LineKind::Synthesizer));
}

TEST_F(MixerTest, OutOfRangeValuesAreRefusedNotClamped) {
  auto window = sink();
  auto mixer = open(window.get());
  const uint32_t id = volume_id(*mixer, LineKind::WaveOut);
  // 65536 is one above the maximum, and 0xFFFFFFFF is what -1 becomes as an unsigned value.
  // Neither may end up as the loudest volume by way of a clamp.
  const uint32_t too_big[2] = {65536, 65536};
  const uint32_t minus_one[2] = {0xFFFFFFFF, 0xFFFFFFFF};
  // One bad channel refuses the whole call: the 100 for the first channel is not stored either,
  // and the line stays at 65535.
  const uint32_t one_bad[2] = {100, 65536};
  EXPECT_FALSE(mixer->set(id, too_big));
  EXPECT_FALSE(mixer->set(id, minus_one));
  EXPECT_FALSE(mixer->set(id, one_bad));
  EXPECT_EQ(audio::line_value(LineKind::WaveOut), 65535u);
  EXPECT_FALSE(mixer->set(9999, too_big)) << "unknown control";
  uint32_t out[2];
  EXPECT_FALSE(mixer->get(9999, out));
  const uint32_t one[1] = {1234};
  EXPECT_TRUE(mixer->set(id, one)) << "one value sets every channel";
  EXPECT_TRUE(mixer->get(id, out));
  EXPECT_EQ(out[1], 1234u);
  // Refused calls are recorded too, with the values as they were asked for. The first record is
  // the set with 65536 in both channels.
  const auto records = audio::mixer_records();
  ASSERT_GE(records.size(), 4u);
  EXPECT_TRUE(records[0].set);
  EXPECT_FALSE(records[0].ok);
  EXPECT_EQ(records[0].values, (std::vector<uint32_t>{65536, 65536}));
}

TEST_F(MixerTest, ChangesNotifyEveryOpenDeviceThroughTheQueue) {
  auto window_a = sink();
  auto window_b = sink();
  auto a = open(window_a.get());
  auto b = open(window_b.get());
  const uint32_t id = volume_id(*a, LineKind::Synthesizer);
  // The line starts at 65535, so this set succeeds without changing anything and must not send a
  // notice.
  const uint32_t same[2] = {65535, 65535};
  EXPECT_TRUE(a->set(id, same));
  dispatch_all();
  EXPECT_TRUE(g_received.empty()) << "no change, no notice";

  const uint32_t half[2] = {32768, 32768};
  EXPECT_TRUE(a->set(id, half));
  EXPECT_TRUE(g_received.empty()) << "delivered by the loop, not at once";
  dispatch_all();
  // The device that made the change is told as well, so a handler that sets the volume hears of
  // its own change. The notices come in the order in which the devices were opened.
  ASSERT_EQ(g_received.size(), 2u);
  EXPECT_EQ(g_received[0].target, window_a.get());
  EXPECT_EQ(g_received[1].target, window_b.get());
  EXPECT_EQ(g_received[0].msg, plat::Msg::MixerControlChange);
  // The notice carries the id of the control and not its new value; a handler has to read the
  // value itself.
  EXPECT_EQ(g_received[0].lparam, static_cast<intptr_t>(id));
  EXPECT_NEAR(audio::line_value(LineKind::Synthesizer), 32768u, 0);

  g_received.clear();
  // Only the mixer is closed. Its window lives on and still gets nothing, since notices follow
  // open devices and not windows.
  b.reset();
  // The line already holds 32768 and the notice comes all the same: unlike set, a change from
  // outside is announced even when the value is equal.
  audio::external_change(LineKind::Synthesizer, 32768);
  dispatch_all();
  ASSERT_EQ(g_received.size(), 1u) << "another program's change is announced to the open device only";
  EXPECT_EQ(g_received[0].target, window_a.get());
  EXPECT_EQ(audio::open_mixers(), 1);
}

TEST_F(MixerTest, NoticesForADeletedWindowAreDropped) {
  auto window = sink();
  auto mixer = open(window.get());
  const uint32_t id = volume_id(*mixer, LineKind::WaveOut);
  const uint32_t low[2] = {10, 10};
  // The queue is not run after this, so the notice is still waiting when its window is destroyed.
  // If it stayed there, the next dispatch would go to a window that no longer exists.
  mixer->set(id, low);
  mixer.reset();
  window.reset();
  plat::Message m;
  EXPECT_FALSE(plat::peek_message(m)) << "the notice went with its window";
  EXPECT_TRUE(g_received.empty());
}

TEST_F(MixerTest, MuteScalesTheLineToNothing) {
  auto window = sink();
  auto mixer = open(window.get());
  const auto line = mixer->line(LineKind::WaveOut);
  const auto controls = mixer->controls(line->line_id);
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_EQ(controls[1].type, plat::ControlType::Mute);
  // A uniform control has one value for all channels, so a single element is enough. It is a
  // switch: 1 is taken and 2 is refused.
  EXPECT_TRUE(controls[1].uniform);
  const uint32_t on[1] = {1};
  EXPECT_TRUE(mixer->set(controls[1].control_id, on));
  EXPECT_TRUE(audio::line_muted(LineKind::WaveOut));
  const uint32_t two[1] = {2};
  EXPECT_FALSE(mixer->set(controls[1].control_id, two));
}

// Each fault is set alone and cleared again before the next, so that a failure can only come from
// the one under test.
TEST_F(MixerTest, InjectedFaults) {
  audio::mixer_faults().no_device = true;
  EXPECT_EQ(plat::MixerDevice::device_count(), 0);
  EXPECT_FALSE(plat::MixerDevice::default_wave_out_id());
  EXPECT_FALSE(plat::MixerDevice::open(0, nullptr));
  audio::mixer_faults() = {};

  // The device is still counted here and only the search for the default one fails, unlike
  // no_device, where the count is 0 too.
  audio::mixer_faults().wave_probe_fails = true;
  EXPECT_EQ(plat::MixerDevice::device_count(), 1);
  EXPECT_FALSE(plat::MixerDevice::default_wave_out_id());
  audio::mixer_faults() = {};

  audio::mixer_faults().open_fails = true;
  EXPECT_FALSE(plat::MixerDevice::open(0, nullptr));
  audio::mixer_faults() = {};

  audio::mixer_faults().message_window_fails = true;
  EXPECT_FALSE(sink());
  audio::mixer_faults() = {};

  // The values are present, disabled, minimum and maximum: no wave line at all, a synthesizer that
  // takes no value, and speakers that run from 100 to 1000.
  audio::set_line(LineKind::WaveOut, {false});
  audio::set_line(LineKind::Synthesizer, {true, true});
  audio::set_line(LineKind::Speakers, {true, false, 100, 1000});
  auto mixer = plat::MixerDevice::open(0, nullptr);
  ASSERT_TRUE(mixer);
  EXPECT_FALSE(mixer->line(LineKind::WaveOut));
  const auto synth = mixer->volume_control(mixer->line(LineKind::Synthesizer)->line_id);
  EXPECT_TRUE(synth->disabled);
  const uint32_t v[1] = {5};
  EXPECT_FALSE(mixer->set(synth->control_id, v)) << "a disabled control takes no value";
  const auto speakers = mixer->volume_control(mixer->line(LineKind::Speakers)->line_id);
  // 1000 - 100 + 1 = 901 steps, and the line starts at its own maximum of 1000 instead of 65535.
  EXPECT_EQ(speakers->steps, 901u);
  EXPECT_EQ(audio::line_value(LineKind::Speakers), 1000u);
  // Both limits count against the line's own range: 99 and 1001 are refused, though they would fit
  // the standard range, and 1000 itself is taken.
  const uint32_t below[1] = {99}, top[1] = {1000}, above[1] = {1001};
  EXPECT_FALSE(mixer->set(speakers->control_id, below));
  EXPECT_TRUE(mixer->set(speakers->control_id, top));
  EXPECT_FALSE(mixer->set(speakers->control_id, above));
}

}  // namespace
