#pragma once

// Audio shaped after what the game was written for: sound buffers with a
// volume in hundredths of a decibel, the system's sound player fed from a
// RIFF file in memory, MCI command strings for the MIDI sequencer, and a
// mixer whose wave-output and synthesizer lines scale this program's own
// sound (never the system's volumes). Without an audio device every part
// fails the way the original calls failed on a machine without sound.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "plat/window.h"

namespace plat {

// --- wave formats ---------------------------------------------------------------

// The 16-byte format block of a WAV file.
struct PcmFormat {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint32_t bytes_per_sec = 0;
  uint16_t block_align = 0;
  uint16_t bits = 0;
};
constexpr size_t kPcmFormatBytes = 16;
constexpr uint16_t kWaveFormatPcm = 1, kWaveFormatAdpcm = 2, kWaveFormatImaAdpcm = 0x11;

// Reads the block from its little-endian bytes; all zeros when fewer than
// 16 bytes are given.
PcmFormat read_pcm_format(std::span<const uint8_t> bytes);

// What a sound buffer takes: PCM with 1 or 2 channels of 8 or 16 bits, a
// rate of 100 to 200000 samples per second and a block align of channels x
// bits / 8. Anything else is refused before any arithmetic depends on it.
bool pcm_format_supported(const PcmFormat& format);

// The longest sound a buffer or the system player takes: ten seconds,
// twelve times the longest effect of the data set. The output gets a copy
// at its own rate and channels, which for a sound of a low rate is up to
// 1764 times its bytes (100 Hz 8-bit mono to 44.1 kHz 16-bit stereo): a
// bound on the time bounds that copy (under 2 MB) whatever the rate. A
// longer sound is refused as a format the player cannot take is.
constexpr uint32_t kMaxSoundMs = 10000;

// --- the system sound player -------------------------------------------------------

enum : uint32_t {
  SndAsync = 0x1,
  SndNoDefault = 0x2,
  SndMemory = 0x4,
  SndNoStop = 0x10,
  SndNoWait = 0x2000,
};

// Plays a whole RIFF WAVE file held in memory on the one system-player
// voice, at the volume of the mixer's wave-output line. The chunks are
// walked in any order with bounds checks (a data chunk longer than the file
// plays what the file holds); PCM and ADPCM are understood. Returns false
// (and plays nothing) when the bytes cannot be parsed or would sound longer
// than kMaxSoundMs, when SndMemory is
// missing, or, with SndNoStop, while the voice is still sounding; otherwise
// the voice's sound is cut and the new one starts. Always asynchronous.
bool play_sound_memory(std::span<const uint8_t> riff_file, uint32_t flags);

// --- sound buffers ------------------------------------------------------------------

constexpr uint32_t kBufferPlaying = 0x1, kBufferLost = 0x2;
constexpr int kMinCentibels = -10000;
constexpr uint32_t kMinBufferBytes = 4, kMaxBufferBytes = 0x0FFFFFFF;

// One static, non-looping sound buffer with its own voice. play() on a
// stopped buffer starts at its position; reaching the end stops it and
// puts the position back to 0. The gain is 10^(centibels / 2000).
class SoundBuffer {
 public:
  virtual ~SoundBuffer() = default;
  // The buffer's bytes [offset, offset + bytes); empty when the range lies
  // outside the buffer or the lock fails. What was written counts from
  // unlock() on.
  virtual std::span<uint8_t> lock(uint32_t offset, uint32_t bytes) = 0;
  virtual void unlock() = 0;
  // Clamped to kMinCentibels .. 0.
  virtual void set_volume_cb(int centibels) = 0;
  // A playing buffer continues from the new offset.
  virtual void set_position(uint32_t offset) = 0;
  // No effect while the buffer plays.
  virtual bool play() = 0;
  virtual uint32_t status() = 0;  // kBufferPlaying, kBufferLost
  // A lost buffer comes back empty: its bytes must be written again.
  virtual bool restore() = 0;
};

class SoundDevice {
 public:
  // nullptr when there is no audio output.
  static std::unique_ptr<SoundDevice> create();
  virtual ~SoundDevice() = default;
  virtual bool set_cooperative_normal(const Window* window) = 0;
  // nullptr for a format pcm_format_supported refuses, a size outside
  // kMinBufferBytes .. kMaxBufferBytes or longer than kMaxSoundMs, or one
  // the backend cannot hold.
  // Buffers may outlive the device.
  virtual std::unique_ptr<SoundBuffer> create_buffer(const PcmFormat& format, uint32_t bytes) = 0;
};

// --- MCI command strings ---------------------------------------------------------

// The subset the music worker sends, words compared without regard to case,
// "wait" accepted and ignored:
//   open "<path>" type sequencer alias <A>   (does not play; '\\' read as '/')
//   play <A>          from the start, or on from where it paused
//   close <A>
//   status <A> mode   reply "playing", "paused", "stopped" or "not ready"
// A path runs from its opening double quote to the next one; nothing can
// escape a quote, so a command whose path held one does not parse. The
// reply is cut to reply_len - 1 bytes and zero-terminated; on an error it is
// left as it was. Thread-safe; a command that finds the device busy for
// longer than a moment answers kMciDeviceLocked.
uint32_t mci_send_string(std::string_view command, char* reply, unsigned reply_len);

constexpr uint32_t kMciOk = 0, kMciUnrecognizedKeyword = 259, kMciUnrecognizedCommand = 261,
                   kMciHardware = 262, kMciInvalidDeviceName = 263, kMciCannotLoadDriver = 266,
                   kMciMissingParameter = 273, kMciUnsupportedFunction = 274, kMciFileNotFound = 275,
                   kMciDeviceLocked = 288, kMciDuplicateAlias = 289, kMciNoClosingQuote = 294,
                   kMciInvalidFile = 296;

// --- mixer lines -----------------------------------------------------------------

// The process has one virtual mixer: three lines of two channels, each with
// a VOLUME control (0 .. 65535 unless a test says otherwise) and a MUTE
// control. The lines start at their maximum. WaveOut scales the system
// player's voice, Synthesizer the music; nothing of the system is read or
// changed.
enum class LineKind { WaveOut, Synthesizer, Speakers };

enum class ControlType { Volume, Mute, SingleSelect, Mux, MultipleSelect, Mixer };

struct LineInfo {
  uint32_t line_id = 0;
  int channels = 0;
};

struct VolumeControl {
  uint32_t control_id = 0;
  uint32_t min = 0, max = 0, steps = 0;
  bool disabled = false;
  bool uniform = false;
};

struct ControlInfo {
  uint32_t control_id = 0;
  ControlType type = ControlType::Volume;
  bool uniform = false;
  uint32_t items = 1;  // more than 1: one value per channel and item
};

class MixerDevice {
 public:
  ~MixerDevice();
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

  // Mixer devices in the system: 0 without an audio device.
  static int device_count();
  // The mixer behind the default wave output, found by opening it briefly.
  static std::optional<uint32_t> default_wave_out_id();
  // While open, every change of a control's value posts
  // Msg::MixerControlChange (wparam the mixer id, lparam the control id) to
  // notice_window, which must stay alive until the device is closed.
  static std::unique_ptr<MixerDevice> open(uint32_t mixer_id, Window* notice_window);

  std::optional<LineInfo> line(LineKind kind) const;
  std::optional<LineInfo> line_by_id(uint32_t line_id) const;
  std::optional<VolumeControl> volume_control(uint32_t line_id) const;
  std::vector<ControlInfo> controls(uint32_t line_id) const;
  // One value per channel (one in all for a uniform control, channels x
  // items for a multiple one; a single value sets every channel); false for
  // an unknown control, no values, or (set) a disabled control or a value
  // outside the control's range.
  bool get(uint32_t control_id, std::span<uint32_t> values) const;
  bool set(uint32_t control_id, std::span<const uint32_t> values);

  uint32_t mixer_id() const { return mixer_id_; }
  Window* notice_window() const { return notice_window_; }

 private:
  MixerDevice(uint32_t mixer_id, Window* notice_window);
  uint32_t mixer_id_;
  Window* notice_window_;
};

// A hidden window that only receives messages, as the mixer's notice
// target: never shown, never drawn, no input. nullptr when the system
// refuses one.
std::unique_ptr<Window> create_message_window(const WindowDesc& desc, WindowProc proc);

}  // namespace plat
