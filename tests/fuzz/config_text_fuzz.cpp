// Any bytes as settings text: parsing must stop cleanly with or without an
// error, every key it stored must answer every getter and stay within the
// bounds of a path, and the document must write itself out, within a dozen
// times the text it came from, and parse that again. Any bytes as a string
// value must come back unchanged through the text form.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/config/config.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

using fuzz::check;

void parse_and_read(const std::string& text) {
  OConfig config;
  const bool error = config.Parse(text);
  check(config.m_NotFound == error);
  std::vector<std::string> keys;
  for (const auto& entry : config.m_Values) keys.push_back(entry.first);
  for (const std::string& key : keys) {
    check(key.size() <= OConfig::kMaxKeyBytes);
    check(static_cast<size_t>(std::count(key.begin(), key.end(), '.')) <= OConfig::kMaxDepth);
    config.GetInt(key, 7);
    check(!config.m_NotFound);
    config.GetString(key, "default");
    config.GetRawText(key, nullptr);
  }
  const std::string written = config.ToText();
  check(written.size() <= 12 * text.size());
  OConfig again;
  again.Parse(written);
}

void string_round_trip(const std::string& text) {
  OConfig config;
  config.SetString("Game.Scores.Table", text);
  config.SetInt("Game.OldGame", 1);
  config.SetString("Music", text);
  OConfig back;
  check(!back.Parse(config.ToText()));
  check(back.m_Values == config.m_Values);
  check(back.GetString("Game.Scores.Table", "") == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  parse_and_read(text);
  string_round_trip(text);
  return 0;
}
