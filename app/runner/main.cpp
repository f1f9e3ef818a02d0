// vorlix-headless: the program on the headless backend, driven by a script.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <variant>

#include "app/runner/runner.h"
#include "app/runner/script.h"

namespace {

// Shared by bad arguments, an unreadable script and a script that does not parse, so a caller can
// tell these from a started run as long as the program itself does not return 2.
constexpr int kUsageExitCode = 2;

constexpr const char* kUsage =
    "usage: vorlix-headless [--script FILE|-] [--out DIR] [--desktop WxH] [--no-sound]\n"
    "                       [--time-limit MS] [--synthetic-font]\n";

// An empty path succeeds and leaves `text` as it was, so a run without --script goes on with an
// empty command list.
bool read_script(const std::string& path, std::string& text) {
  if (path.empty()) return true;
  std::ostringstream buffer;
  if (path == "-") {
    buffer << std::cin.rdbuf();
  } else {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    buffer << file.rdbuf();
  }
  text = buffer.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  runner::Options options;
  std::string error;
  if (!runner::parse_arguments(argc, argv, options, error)) {
    std::fprintf(stderr, "vorlix-headless: %s\n%s", error.c_str(), kUsage);
    return kUsageExitCode;
  }
  std::string text;
  if (!read_script(options.script_path, text)) {
    std::fprintf(stderr, "vorlix-headless: cannot read the script %s\n", options.script_path.c_str());
    return kUsageExitCode;
  }
  const runner::ParsedScript parsed = runner::parse_script(text);
  if (const auto* bad = std::get_if<runner::ScriptError>(&parsed)) {
    std::fprintf(stderr, "script line %d: %s\n", bad->line, bad->message.c_str());
    return kUsageExitCode;
  }
  // std::get cannot throw here, because the error alternative has already returned above.
  return runner::run(options, std::get<std::vector<runner::Command>>(parsed));
}
