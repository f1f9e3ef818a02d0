// The MCI command-string interpreter: the few commands the music worker
// sends, over the backend's sequencer.

#include "platform/common/mci.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "plat/audio.h"
#include "plat/files.h"
#include "platform/common/backend.h"

namespace plat {

namespace {

// A command waits this long for another thread's command to finish; the
// music player's last close must not hang on a worker stuck in the device.
constexpr auto kBusyWait = std::chrono::milliseconds(100);

struct Token {
  std::string text;
  bool quoted = false;
};

struct Device {
  std::unique_ptr<detail::SequencerTrack> track;
};

struct Interpreter {
  std::mutex mutex;
  std::map<std::string, Device> devices;  // by alias, lower case
};

// Never destroyed: the music player's worker may send its last close after
// static destructors have begun.
Interpreter& interpreter() {
  static Interpreter* const instance = new Interpreter;
  return *instance;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), lower);
  return out;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Words split at blanks; a double quote opens a word that runs to the next
// double quote, blanks and backslashes included.
uint32_t tokenize(std::string_view command, std::vector<Token>& out) {
  size_t i = 0;
  while (i < command.size()) {
    if (is_blank(command[i])) {
      ++i;
      continue;
    }
    Token token;
    if (command[i] == '"') {
      const size_t close = command.find('"', i + 1);
      if (close == std::string_view::npos) return kMciNoClosingQuote;
      token.text = std::string(command.substr(i + 1, close - i - 1));
      token.quoted = true;
      i = close + 1;
      // "a"b is not one word and not two: the quote must end the word.
      if (i < command.size() && !is_blank(command[i])) return kMciUnrecognizedKeyword;
    } else {
      const size_t start = i;
      while (i < command.size() && !is_blank(command[i]) && command[i] != '"') ++i;
      if (i < command.size() && command[i] == '"') return kMciUnrecognizedKeyword;
      token.text = std::string(command.substr(start, i - start));
    }
    out.push_back(std::move(token));
  }
  return kMciOk;
}

bool is_word(const Token& token, std::string_view word) { return !token.quoted && lowered(token.text) == word; }

void write_reply(char* reply, unsigned reply_len, std::string_view text) {
  if (reply == nullptr || reply_len == 0) return;
  const size_t n = std::min<size_t>(text.size(), reply_len - 1);
  std::copy_n(text.data(), n, reply);
  reply[n] = '\0';
}

std::string_view mode_text(detail::SequencerMode mode) {
  switch (mode) {
    case detail::SequencerMode::Playing: return "playing";
    case detail::SequencerMode::Paused: return "paused";
    case detail::SequencerMode::Stopped: return "stopped";
    case detail::SequencerMode::NotReady: return "not ready";
  }
  return "not ready";
}

class Command {
 public:
  Command(Interpreter& in, std::vector<Token> tokens) : in_(in), tokens_(std::move(tokens)) {}

  uint32_t run(std::string* reply) {
    if (tokens_.empty() || tokens_[0].quoted) return kMciUnrecognizedCommand;
    const std::string verb = lowered(tokens_[0].text);
    // "wait" may follow anything; "notify" needs a window to notify.
    for (size_t i = 1; i < tokens_.size(); ++i) {
      if (is_word(tokens_[i], "notify")) return kMciUnsupportedFunction;
    }
    std::vector<Token> kept{tokens_[0]};
    for (size_t i = 1; i < tokens_.size(); ++i) {
      if (!is_word(tokens_[i], "wait")) kept.push_back(std::move(tokens_[i]));
    }
    tokens_ = std::move(kept);
    if (verb == "open") return open();
    if (verb != "play" && verb != "close" && verb != "status") return kMciUnrecognizedCommand;
    if (tokens_.size() < 2) return kMciMissingParameter;
    const auto device = in_.devices.find(lowered(tokens_[1].text));
    if (device == in_.devices.end()) return kMciInvalidDeviceName;
    if (verb == "play") return tokens_.size() == 2 ? play(device->second) : kMciUnrecognizedKeyword;
    if (verb == "close") return tokens_.size() == 2 ? close(device) : kMciUnrecognizedKeyword;
    return status(device->second, reply);
  }

 private:
  uint32_t open() {
    if (tokens_.size() < 2) return kMciMissingParameter;
    std::optional<std::string> type, alias;
    for (size_t i = 2; i < tokens_.size(); i += 2) {
      const bool is_type = is_word(tokens_[i], "type"), is_alias = is_word(tokens_[i], "alias");
      if (!is_type && !is_alias) return kMciUnrecognizedKeyword;
      std::optional<std::string>& slot = is_type ? type : alias;
      if (slot) return kMciUnrecognizedKeyword;
      if (i + 1 >= tokens_.size()) return kMciMissingParameter;
      slot = tokens_[i + 1].text;
    }
    if (!type || !alias) return kMciMissingParameter;
    if (lowered(*type) != "sequencer") return kMciInvalidDeviceName;
    const std::string key = lowered(*alias);
    if (key.empty()) return kMciMissingParameter;
    if (in_.devices.contains(key)) return kMciDuplicateAlias;
    const std::string path = native_path(tokens_[1].text);
    if (path.empty() || !file_is_readable(path)) return kMciFileNotFound;
    uint32_t error = kMciInvalidFile;
    auto track = detail::backend().open_sequencer_track(path, &error);
    if (!track) return error != kMciOk ? error : kMciInvalidFile;
    in_.devices[key].track = std::move(track);
    return kMciOk;
  }

  uint32_t play(Device& device) { return device.track->play() ? kMciOk : kMciHardware; }

  uint32_t close(std::map<std::string, Device>::iterator device) {
    in_.devices.erase(device);
    return kMciOk;
  }

  uint32_t status(Device& device, std::string* reply) {
    if (tokens_.size() < 3) return kMciMissingParameter;
    if (tokens_.size() > 3 || !is_word(tokens_[2], "mode")) return kMciUnrecognizedKeyword;
    *reply = std::string(mode_text(device.track->mode()));
    return kMciOk;
  }

  Interpreter& in_;
  std::vector<Token> tokens_;
};

// The lock within the busy wait. Polled, not std::timed_mutex::try_lock_for:
// GCC 12's thread sanitizer cannot see a lock taken that way, and then takes
// every access under it for a race, the real ones hidden among them.
bool lock_within(std::mutex& mutex, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!mutex.try_lock()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void command_ended(std::string_view command, uint32_t result, std::string_view reply) {
  if (detail::backend().mci_command_ended) detail::backend().mci_command_ended(command, result, reply);
}

}  // namespace

uint32_t mci_send_string(std::string_view command, char* reply, unsigned reply_len) {
  Interpreter& in = interpreter();
  if (!lock_within(in.mutex, kBusyWait)) {
    command_ended(command, kMciDeviceLocked, {});
    return kMciDeviceLocked;
  }
  const std::lock_guard lock(in.mutex, std::adopt_lock);
  if (detail::backend().mci_command_begins) detail::backend().mci_command_begins(command);
  std::vector<Token> tokens;
  uint32_t result = tokenize(command, tokens);
  std::string text;
  if (result == kMciOk) result = Command(in, std::move(tokens)).run(&text);
  if (result == kMciOk) write_reply(reply, reply_len, text);
  command_ended(command, result, result == kMciOk ? std::string_view(text) : std::string_view{});
  return result;
}

namespace detail {

void reset_mci() {
  Interpreter& in = interpreter();
  std::lock_guard lock(in.mutex);
  in.devices.clear();
}

}  // namespace detail

}  // namespace plat
