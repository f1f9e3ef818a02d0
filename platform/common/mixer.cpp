// The application-local mixer: three lines whose volumes scale only this
// program's output, with the change notices a system mixer would send.

#include "platform/common/mixer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/common/backend.h"

namespace plat {

namespace {

constexpr int kLineCount = 3;
constexpr int kChannels = 2;
constexpr uint32_t kMixerId = 0;
// Line k has id kLineIdBase + k, its volume control 2k + 1 and its mute
// control 2k + 2.
constexpr uint32_t kLineIdBase = 0x10000;

// One line's state. Everything but gain is guarded by Mixer::mutex. gain is derived from the
// setup, the first channel's value and the mute flag, so whoever changes one of those must call
// update_gain before releasing the lock.
struct Line {
  detail::LineSetup setup;
  // In the control's own units, setup.min to setup.max, one per channel.
  std::array<uint32_t, kChannels> values{};
  uint32_t mute = 0;
  // Atomic so that mixer_line_gain can read it without taking the mutex.
  std::atomic<float> gain{1.0f};
};

struct Mixer {
  std::mutex mutex;
  std::array<Line, kLineCount> lines;
  // Not owned: MixerDevice::open adds each device and its destructor removes it.
  std::vector<MixerDevice*> open;
};

// Never destroyed: the players restore their lines from static destructors.
Mixer& mixer() {
  static Mixer* const instance = [] {
    auto* m = new Mixer;
    // Lines start at full volume, which agrees with the initial gain of 1.
    for (Line& line : m->lines) line.values.fill(line.setup.max);
    return m;
  }();
  return *instance;
}

int index_of(LineKind kind) { return static_cast<int>(kind); }
LineKind kind_of(int index) { return static_cast<LineKind>(index); }

uint32_t volume_id(int line) { return static_cast<uint32_t>(2 * line + 1); }
uint32_t mute_id(int line) { return static_cast<uint32_t>(2 * line + 2); }

// The line a control belongs to, and whether it is the volume control.
bool decode_control(uint32_t control_id, int* line, bool* volume) {
  // With three lines the valid ids are 1 to 6. Id 4 gives line (4 - 1) / 2 = 1 and is even, so it
  // is that line's mute control.
  if (control_id == 0 || control_id > 2 * kLineCount) return false;
  *line = static_cast<int>((control_id - 1) / 2);
  *volume = (control_id % 2) == 1;
  return true;
}

// Recomputes the output factor, 0 to 1, from the first channel alone. With a range of 0 to 200, a
// value of 50 gives 0.25. Muting gives 0 but leaves the values alone, so unmuting brings the old
// volume back. A range with no width leaves the gain at 1, which also avoids dividing by zero.
void update_gain(Line& line) {
  const detail::LineSetup& s = line.setup;
  float gain = 1.0f;
  if (line.mute != 0) {
    gain = 0.0f;
  } else if (s.max > s.min) {
    // Stored values may lie outside the range, since change_line_externally does not check them.
    // Without the clamp, a value below min would wrap around in the unsigned subtraction.
    const uint32_t v = std::clamp(line.values[0], s.min, s.max);
    gain = static_cast<float>(static_cast<double>(v - s.min) / static_cast<double>(s.max - s.min));
  }
  line.gain.store(gain);
}

// Called with the lock held; the queue never calls back into the mixer.
void notify_locked(Mixer& m, uint32_t control_id) {
  // Every open device with a window is told, including the one through which the change was made.
  for (MixerDevice* device : m.open) {
    if (Window* window = device->notice_window()) {
      window->post(Msg::MixerControlChange, device->mixer_id(), static_cast<intptr_t>(control_id));
    }
  }
}

// Stores new values; true when anything changed.
bool store_locked(Line& line, bool volume, std::span<const uint32_t> values) {
  // The caller holds the lock and passes at least one value, as values[0] is read unconditionally.
  // A single volume value is spread over both channels.
  bool changed = false;
  if (volume) {
    for (int c = 0; c < kChannels; ++c) {
      const uint32_t v = values.size() >= kChannels ? values[c] : values[0];
      changed |= line.values[c] != v;
      line.values[c] = v;
    }
  } else {
    // Any nonzero value is stored as 1, so that going from one nonzero value to another is no
    // change.
    const uint32_t v = values[0] != 0 ? 1 : 0;
    changed = line.mute != v;
    line.mute = v;
  }
  if (changed) update_gain(line);
  return changed;
}

// Hidden message target: posted and sent messages reach its procedure.
class MessageWindow final : public Window {
 public:
  MessageWindow(const WindowDesc& desc, WindowProc proc) : Window(desc, proc) {}
  // Everything that concerns a screen is inert: the setters do nothing, and the queries answer
  // empty or false.
  void show(int) override {}
  void show_window(int) override {}
  void set_placement(int, int, int, int) override {}
  void set_region(const Rect&) override {}
  Size client_size() const override { return {}; }
  Point position() const override { return {}; }
  Point cursor_client() const override { return {}; }
  bool is_foreground() const override { return false; }
  void present(const DibMemory&, int, int, int, int, int, int) override {}
  std::optional<std::string> clipboard_oem_text(size_t) override { return std::nullopt; }
  bool acquire_exclusive() override { return false; }
  bool set_display_mode(int, int, int) override { return false; }
  bool create_flip_surfaces() override { return false; }
  void release_exclusive() override {}
};

// The backend applies the line's new gain, when it has anything to do.
void line_changed(LineKind kind) {
  // Called after the mixer's lock is released: the mutex is not recursive, so a backend that reads
  // a line's value from this callback would otherwise deadlock.
  if (detail::backend().mixer_line_changed) detail::backend().mixer_line_changed(kind);
}

// A permission the backend may leave out: then it is always given.
bool allowed(bool (*ask)()) { return ask == nullptr || ask(); }

void record_call(bool set, uint32_t control_id, std::span<const uint32_t> values, bool ok) {
  if (detail::backend().record_mixer_call) detail::backend().record_mixer_call(set, control_id, values, ok);
}

}  // namespace

// Returns null when the backend refuses message windows.
std::unique_ptr<Window> create_message_window(const WindowDesc& desc, WindowProc proc) {
  if (!allowed(detail::backend().message_window_allowed)) return nullptr;
  return std::make_unique<MessageWindow>(desc, proc);
}

// --- MixerDevice --------------------------------------------------------------------

MixerDevice::MixerDevice(uint32_t mixer_id, Window* notice_window)
    : mixer_id_(mixer_id), notice_window_(notice_window) {}

// Once removed under the lock, the device can no longer be reached by notify_locked from another
// thread.
MixerDevice::~MixerDevice() {
  Mixer& m = mixer();
  std::lock_guard lock(m.mutex);
  std::erase(m.open, this);
}

int MixerDevice::device_count() { return detail::backend().audio_output_present() ? 1 : 0; }

std::optional<uint32_t> MixerDevice::default_wave_out_id() {
  if (!detail::backend().audio_output_present() || !detail::backend().wave_out_probe()) return std::nullopt;
  return kMixerId;
}

std::unique_ptr<MixerDevice> MixerDevice::open(uint32_t mixer_id, Window* notice_window) {
  const detail::Backend& backend = detail::backend();
  if (mixer_id != kMixerId || !backend.audio_output_present() || !allowed(backend.mixer_open_allowed)) return nullptr;
  std::unique_ptr<MixerDevice> device(new MixerDevice(mixer_id, notice_window));
  Mixer& m = mixer();
  // Declared after device so that, should push_back throw, the lock is released before the
  // device's destructor takes it again.
  std::lock_guard lock(m.mutex);
  m.open.push_back(device.get());
  return device;
}

// Empty for an index outside the table and for a line the setup marks as not present.
std::optional<LineInfo> MixerDevice::line(LineKind kind) const {
  const int k = index_of(kind);
  if (k < 0 || k >= kLineCount) return std::nullopt;
  Mixer& m = mixer();
  std::lock_guard lock(m.mutex);
  if (!m.lines[k].setup.present) return std::nullopt;
  return LineInfo{kLineIdBase + static_cast<uint32_t>(k), kChannels};
}

std::optional<LineInfo> MixerDevice::line_by_id(uint32_t line_id) const {
  if (line_id < kLineIdBase || line_id >= kLineIdBase + kLineCount) return std::nullopt;
  return line(kind_of(static_cast<int>(line_id - kLineIdBase)));
}

std::optional<VolumeControl> MixerDevice::volume_control(uint32_t line_id) const {
  // This check takes and releases the lock by itself, so it must stay ahead of the lock below.
  if (!line_by_id(line_id)) return std::nullopt;
  const int k = static_cast<int>(line_id - kLineIdBase);
  Mixer& m = mixer();
  std::lock_guard lock(m.mutex);
  const detail::LineSetup& s = m.lines[k].setup;
  VolumeControl control;
  control.control_id = volume_id(k);
  control.min = s.min;
  control.max = s.max;
  // Counted in 64 bits: 0 to 65535 gives 65536 steps, while the full 32-bit range would wrap to 0
  // and is capped at UINT32_MAX instead.
  control.steps = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{s.max} - s.min + 1, UINT32_MAX));
  control.disabled = s.disabled;
  control.uniform = false;
  return control;
}

std::vector<ControlInfo> MixerDevice::controls(uint32_t line_id) const {
  if (!line_by_id(line_id)) return {};
  const int k = static_cast<int>(line_id - kLineIdBase);
  return {ControlInfo{volume_id(k), ControlType::Volume, false, 1},
          ControlInfo{mute_id(k), ControlType::Mute, true, 1}};
}

// On failure values is left untouched. A volume read fills at most two elements and a mute read
// one; any further elements keep what they held.
bool MixerDevice::get(uint32_t control_id, std::span<uint32_t> values) const {
  int k = 0;
  bool volume = false;
  bool ok = false;
  if (decode_control(control_id, &k, &volume) && !values.empty()) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    const Line& line = m.lines[k];
    if (line.setup.present) {
      const size_t n = volume ? std::min<size_t>(values.size(), kChannels) : 1;
      for (size_t c = 0; c < n; ++c) values[c] = volume ? line.values[c] : line.mute;
      ok = true;
    }
  }
  record_call(false, control_id, ok ? values : std::span<uint32_t>{}, ok);
  return ok;
}

// All or nothing: one value out of range rejects the call before anything is stored. A disabled
// line refuses volume changes but still accepts mute. Setting the value already held succeeds
// without notices or a backend call.
bool MixerDevice::set(uint32_t control_id, std::span<const uint32_t> values) {
  int k = 0;
  bool volume = false;
  bool ok = false;
  bool changed = false;
  if (decode_control(control_id, &k, &volume) && !values.empty()) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    Line& line = m.lines[k];
    const uint32_t lo = volume ? line.setup.min : 0, hi = volume ? line.setup.max : 1;
    const size_t n = volume ? std::min<size_t>(values.size(), kChannels) : 1;
    // Only the n values that will be stored are checked; extra ones are ignored.
    const bool in_range =
        std::all_of(values.begin(), values.begin() + n, [&](uint32_t v) { return v >= lo && v <= hi; });
    if (line.setup.present && !(volume && line.setup.disabled) && in_range) {
      ok = true;
      changed = store_locked(line, volume, values.first(n));
      if (changed) notify_locked(m, control_id);
    }
  }
  record_call(true, control_id, values, ok);
  if (changed) line_changed(kind_of(k));
  return ok;
}

// --- controls for the backends ------------------------------------------------------

namespace detail {

// Puts every line back to its default setup, full volume and unmuted. Open devices stay registered
// and get no notice, but the backend is told about each line, changed or not.
void reset_mixer() {
  Mixer& m = mixer();
  {
    std::lock_guard lock(m.mutex);
    for (Line& line : m.lines) {
      line.setup = LineSetup{};
      line.values.fill(line.setup.max);
      line.mute = 0;
      update_gain(line);
    }
  }
  for (int k = 0; k < kLineCount; ++k) line_changed(kind_of(k));
}

// The volume jumps to the new maximum, while the mute state is kept. The kind must be a valid
// line, as the index is not checked here.
void configure_line(LineKind kind, const LineSetup& setup) {
  Mixer& m = mixer();
  {
    std::lock_guard lock(m.mutex);
    Line& line = m.lines[index_of(kind)];
    line.setup = setup;
    line.values.fill(setup.max);
    update_gain(line);
  }
  line_changed(kind);
}

// Bypasses the checks in set: the line may be absent or disabled and the value out of range. It is
// stored as given, and only the gain is clamped.
void change_line_externally(LineKind kind, uint32_t value) {
  Mixer& m = mixer();
  {
    std::lock_guard lock(m.mutex);
    const int k = index_of(kind);
    const uint32_t v[1] = {value};
    store_locked(m.lines[k], true, v);
    // Another program's change is announced even when it sets the same
    // value: the system cannot tell.
    notify_locked(m, volume_id(k));
  }
  line_changed(kind);
}

// The first channel's stored value, the same one the gain is computed from.
uint32_t mixer_line_value(LineKind kind) {
  Mixer& m = mixer();
  std::lock_guard lock(m.mutex);
  return m.lines[index_of(kind)].values[0];
}

bool mixer_line_muted(LineKind kind) {
  Mixer& m = mixer();
  std::lock_guard lock(m.mutex);
  return m.lines[index_of(kind)].mute != 0;
}

// Takes no lock, so it never waits for a thread that is changing a line.
float mixer_line_gain(LineKind kind) { return mixer().lines[index_of(kind)].gain.load(); }

int open_mixer_count() {
  Mixer& m = mixer();
  std::lock_guard lock(m.mutex);
  return static_cast<int>(m.open.size());
}

}  // namespace detail

}  // namespace plat
