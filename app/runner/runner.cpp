/*
 * Turns the parsed commands into a schedule on the headless backend, then calls the program's
 * WinMain and hands back its exit code. The backend is set up first, the commands are queued in
 * script order, and a close is queued last, so the whole schedule stands before the program
 * starts. Input commands map directly to backend calls. Reports are queued as callbacks, so they
 * describe the program at the moment the script reaches them, not at the moment of scheduling.
 */
#include "app/runner/runner.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/main_window.h"
#include "app/runner/state_line.h"
#include "engine/audio/players.h"
#include "plat/clock.h"
#include "plat/files.h"
#include "plat/window.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"

namespace runner {

namespace {

namespace hl = plat::headless;

// What a sound device would answer to a sequencer that is not there.
constexpr uint32_t kNoDeviceError = 263;

// Every line goes out whole and at once: the program may end the process
// from inside a step.
void print_line(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Escapes quotes, backslashes and newlines so that a text with several lines still prints as one.
// The text a"b, a newline and c comes out as "a\"b\nc".
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The common head of the report lines, such as "hash start t=1500". The time is read at the call,
// so this must run inside the queued callback.
std::string stamp(std::string_view what, const std::string& label) {
  return std::string(what) + " " + label + " t=" + std::to_string(plat::time_ms());
}

void report_hash(const std::string& label) {
  // Sixteen hex digits and the closing zero.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016" PRIx64, hash_pixels(hl::front_buffer()));
  print_line(stamp("hash", label) + " " + digits);
}

void take_shot(const std::string& out_dir, const std::string& name) {
  // A name of just ".png" does not count as having the suffix, and the comparison is
  // case-sensitive: "a.PNG" is written as "a.PNG.png".
  const bool has_suffix = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
  const std::string path = out_dir + "/" + name + (has_suffix ? "" : ".png");
  // A failed write is reported on standard error only; the script goes on and the exit code is not
  // touched.
  if (!hl::save_png(path)) std::fprintf(stderr, "shot %s: cannot write %s\n", name.c_str(), path.c_str());
}

void schedule(const Command& c, const Options& options) {
  hl::Script& script = hl::script();
  switch (c.op) {
    case Op::Wait: script.wait(c.ms); break;
    case Op::Move: script.mouse_move(c.x, c.y); break;
    case Op::Cursor: script.set_cursor(c.x, c.y); break;
    case Op::Click: script.click(c.x, c.y); break;
    case Op::RClick: script.rclick(c.x, c.y); break;
    case Op::Down: script.mouse_down(c.x, c.y); break;
    case Op::Up: script.mouse_up(c.x, c.y); break;
    case Op::Release: script.release(); break;
    case Op::Key: script.key(c.key.vk, c.key.shift); break;
    case Op::Type: script.type(c.text); break;
    case Op::Clipboard: script.set_clipboard(c.text); break;
    case Op::Foreground: script.set_foreground(c.on); break;
    case Op::Close: script.close_request(); break;
    case Op::Quit: script.alt_f4(); break;
    // The callbacks here and below capture copies of the strings, so they do not depend on the
    // command or the options still existing when they run.
    case Op::Shot: script.call([dir = options.out_dir, name = c.text] { take_shot(dir, name); }); break;
    case Op::Hash: script.call([label = c.text] { report_hash(label); }); break;
    case Op::State: script.call([label = c.text] { print_line(stamp("state", label) + " " + state_fields()); }); break;
    case Op::Window:
      script.call([label = c.text] { print_line(stamp("window", label) + " " + window_fields()); });
      break;
  }
}

void set_up_platform(const Options& options) {
  // The reset comes before every setting below, so that it cannot undo one of them.
  hl::reset();
  hl::faults().desktop = options.desktop;
  if (options.synthetic_font) hl::use_synthetic_font(true);
  if (options.no_sound) {
    namespace audio = hl::audio;
    audio::sound_faults().create_fails = true;
    audio::mixer_faults().no_device = true;
    audio::TrackScript none;
    none.error = kNoDeviceError;
    audio::set_default_track(none);
    // The players opened their mixer lines when the program was loaded,
    // before there was a run to configure: without a mixer they have none.
    SoundPlayer.m_WaveOut.CloseMixer();
    MusicPlayer.m_Synth.CloseMixer();
  }
  if (options.time_limit != 0) hl::set_time_limit(options.time_limit);
  hl::on_message_box([](const hl::MessageBoxRecord& box) {
    print_line("message-box " + quoted(box.caption) + " " + quoted(box.text));
  });
  hl::on_opened_url([](const std::string& link) { print_line("open-url " + quoted(link)); });
}

// Splits at the first x, so "1280x1024" gives 1280 and 1024, while a second x is left in the
// height and fails its end check. Both sides must lie in 1 to 65535, which also rejects numbers
// that strtol clamped on overflow. `out` is written only on success.
bool parse_size(std::string_view text, plat::Size& out) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  const std::string w(text.substr(0, x)), h(text.substr(x + 1));
  char* end = nullptr;
  const long width = std::strtol(w.c_str(), &end, 10);
  if (w.empty() || *end != '\0') return false;
  const long height = std::strtol(h.c_str(), &end, 10);
  if (h.empty() || *end != '\0') return false;
  if (width < 1 || height < 1 || width > 65535 || height > 65535) return false;
  out = plat::Size{static_cast<int>(width), static_cast<int>(height)};
  return true;
}

// strtoull accepts a minus sign and wraps the value round, hence the separate test for it. The
// largest time taken is 4294967295; zero passes and sets no limit in set_up_platform.
bool parse_ms(std::string_view text, uint32_t& out) {
  const std::string s(text);
  char* end = nullptr;
  const unsigned long long value = std::strtoull(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || s[0] == '-' || value > 0xFFFFFFFFull) return false;
  out = static_cast<uint32_t>(value);
  return true;
}

}  // namespace

uint64_t hash_pixels(const std::vector<uint32_t>& rgb) {
  uint64_t hash = 0xcbf29ce484222325ull;
  // The mask lets callers pass a shifted pixel as it is, and the top eight bits of a pixel never
  // reach the hash. The xor must stay before the multiplication: swapping them gives a different
  // hash and breaks comparison with stored values.
  const auto mix = [&hash](uint32_t byte) {
    hash ^= byte & 0xFF;
    hash *= 0x100000001b3ull;
  };
  for (const uint32_t p : rgb) {
    mix(p >> 16);
    mix(p >> 8);
    mix(p);
  }
  return hash;
}

bool parse_arguments(int argc, char** argv, Options& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option that needs a value but comes last matches no branch below and ends in the
    // "incomplete" error. The next argument is taken as the value whatever it looks like:
    // "--script --out" reads a script named "--out".
    const bool has_value = i + 1 < argc;
    if (arg == "--no-sound") {
      options.no_sound = true;
    } else if (arg == "--synthetic-font") {
      options.synthetic_font = true;
    } else if (arg == "--script" && has_value) {
      options.script_path = argv[++i];
    } else if (arg == "--out" && has_value) {
      options.out_dir = argv[++i];
    } else if (arg == "--desktop" && has_value) {
      if (!parse_size(argv[++i], options.desktop)) {
        error = "--desktop takes WIDTHxHEIGHT";
        return false;
      }
    } else if (arg == "--time-limit" && has_value) {
      if (!parse_ms(argv[++i], options.time_limit)) {
        error = "--time-limit takes milliseconds";
        return false;
      }
    } else {
      error = "unknown or incomplete argument '" + std::string(arg) + "'";
      return false;
    }
  }
  return true;
}

int run(const Options& options, const std::vector<Command>& commands) {
  set_up_platform(options);
  if (!options.out_dir.empty()) plat::make_directory(options.out_dir);
  for (const Command& c : commands) schedule(c, options);
  // The script's end is the player's Alt+F4.
  hl::script().then_close();
  return WinMain(plat::startup_show_command());
}

}  // namespace runner
