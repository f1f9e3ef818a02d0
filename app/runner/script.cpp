/*
 * Turns script text into a list of commands, or into the first error with its line number.
 * parse_script cuts the text into lines, skips blank ones and comments, and splits off the verb;
 * Parser::command then checks the operands and fills in one command. Parsing stops at the first
 * bad line and returns no partial list. The pieces in between are views into the caller's text,
 * which must stay alive during the call, while texts kept in a command are copied.
 */
#include "app/runner/script.h"

#include <algorithm>
#include <charconv>

#include "plat/window.h"

namespace runner {

namespace {

// A carriage return is not a blank here; it is dropped only at the end of a line.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (is_blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The first word; `rest` keeps what follows it, leading blanks dropped.
std::string_view split_word(std::string_view& rest) {
  // Expects no leading blank: with one, `end` stays 0 and an empty word comes out. Dropping the
  // blanks after each word keeps this true for the next call, so words() gets no empty entry from
  // repeated or trailing blanks.
  size_t end = 0;
  while (end < rest.size() && !is_blank(rest[end])) ++end;
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
  return word;
}

std::vector<std::string_view> words(std::string_view rest) {
  std::vector<std::string_view> out;
  while (!rest.empty()) out.push_back(split_word(rest));
  return out;
}

// The whole text must be the number: "12a", "+5" and values out of range for T fail. `out` may
// already be changed on failure, as "12a" stores 12 first, so callers must not use it then.
template <class T>
bool parse_number(std::string_view text, T& out) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Folds ASCII letters only, independent of the locale.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

struct NamedKey {
  std::string_view name;
  int vk;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", plat::vk::Return}, {"Escape", plat::vk::Escape}, {"Tab", plat::vk::Tab},
    {"Space", plat::vk::Space},  {"Pause", plat::vk::Pause},   {"Left", plat::vk::Left},
    {"Up", plat::vk::Up},        {"Right", plat::vk::Right},   {"Down", plat::vk::Down},
};

bool parse_key_name(std::string_view name, int& vk) {
  for (const NamedKey& key : kNamedKeys) {
    if (same_name(name, key.name)) {
      vk = key.vk;
      return true;
    }
  }
  // "F5" gives F1 + 4. The length test leaves a lone "F" to the letter branch below, and "F13"
  // falls through to the number parse, which rejects it.
  if (name.size() >= 2 && upper(name[0]) == 'F') {
    int n = 0;
    if (parse_number(name.substr(1), n) && n >= 1 && n <= 12) {
      vk = plat::vk::F1 + n - 1;
      return true;
    }
  }
  // A single digit means the key with that digit, not a code: "8" gives 56, the character's value.
  // Code 8 has to be written "08".
  if (name.size() == 1) {
    const char c = upper(name[0]);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      vk = c;
      return true;
    }
    return false;
  }
  // Two digits or more: a virtual-key code.
  return parse_number(name, vk) && vk > 0 && vk < 256;
}

// parse_script keeps `line` up to date before each command, so that fail() can put the right
// number in the error.
struct Parser {
  int line = 0;
  ScriptError error;

  // Returns false in every case, so a check can record its message and leave in one expression.
  bool fail(std::string message) {
    error = ScriptError{line, std::move(message)};
    return false;
  }

  bool point(const std::vector<std::string_view>& args, Command& command) {
    if (args.size() != 2) return fail("expects X Y");
    if (!parse_number(args[0], command.x) || !parse_number(args[1], command.y)) return fail("X and Y must be integers");
    return true;
  }

  bool none(const std::vector<std::string_view>& args) {
    return args.empty() || fail("takes no arguments");
  }

  bool label(const std::vector<std::string_view>& args, Command& command) {
    if (args.size() != 1) return fail("expects one label");
    command.text = std::string(args[0]);
    return true;
  }

  bool command(std::string_view verb, std::string_view rest, Command& out);
};

// Verbs are matched exactly, in lower case, unlike key names. On failure `out` may be half filled;
// parse_script then drops it.
bool Parser::command(std::string_view verb, std::string_view rest, Command& out) {
  const std::vector<std::string_view> args = words(rest);
  if (verb == "wait") {
    out.op = Op::Wait;
    if (args.size() != 1 || !parse_number(args[0], out.ms)) return fail("expects a time in ms");
    return true;
  }
  struct PointVerb {
    std::string_view name;
    Op op;
  };
  for (const PointVerb v : {PointVerb{"move", Op::Move}, PointVerb{"cursor", Op::Cursor}, PointVerb{"click", Op::Click},
                            PointVerb{"rclick", Op::RClick}, PointVerb{"down", Op::Down}, PointVerb{"up", Op::Up}}) {
    if (verb == v.name) {
      out.op = v.op;
      return point(args, out);
    }
  }
  if (verb == "release" || verb == "close" || verb == "quit") {
    out.op = verb == "release" ? Op::Release : verb == "close" ? Op::Close : Op::Quit;
    return none(args);
  }
  if (verb == "key") {
    out.op = Op::Key;
    if (args.size() != 1) return fail("expects one key");
    if (!parse_key(args[0], out.key)) return fail("unknown key '" + std::string(args[0]) + "'");
    return true;
  }
  // Uses `rest` rather than the split words, so inner and trailing blanks survive; an empty text
  // is accepted.
  if (verb == "type" || verb == "clipboard") {
    out.op = verb == "type" ? Op::Type : Op::Clipboard;
    out.text = std::string(rest);
    return true;
  }
  if (verb == "foreground") {
    out.op = Op::Foreground;
    if (args.size() != 1 || (args[0] != "0" && args[0] != "1")) return fail("expects 0 or 1");
    out.on = args[0] == "1";
    return true;
  }
  if (verb == "shot") {
    out.op = Op::Shot;
    if (!label(args, out)) return false;
    // The name becomes part of a path under the output directory, so separators and ".." are
    // refused.
    return is_plain_name(out.text) || fail("a shot takes a plain file name");
  }
  struct LabelVerb {
    std::string_view name;
    Op op;
  };
  for (const LabelVerb v : {LabelVerb{"hash", Op::Hash}, LabelVerb{"state", Op::State}, LabelVerb{"window", Op::Window}}) {
    if (verb == v.name) {
      out.op = v.op;
      return label(args, out);
    }
  }
  return fail("unknown command '" + std::string(verb) + "'");
}

}  // namespace

// Strips modifiers from the front until the last part is left: "ctrl+shift+a" sets both bits and
// ends with the key A. A plus at the very end is not a separator, so "ctrl+" is looked up as a key
// name and fails. `out` is written only on success.
bool parse_key(std::string_view name, KeyStroke& out) {
  KeyStroke key;
  for (;;) {
    const size_t plus = name.find('+');
    if (plus == std::string_view::npos || plus + 1 == name.size()) break;
    const std::string_view prefix = name.substr(0, plus);
    if (same_name(prefix, "shift")) {
      key.shift |= plat::kShiftBit;
    } else if (same_name(prefix, "ctrl")) {
      key.shift |= plat::kCtrlBit;
    } else if (same_name(prefix, "alt")) {
      key.shift |= plat::kAltBit;
    } else {
      return false;
    }
    name.remove_prefix(plus + 1);
  }
  if (!parse_key_name(name, key.vk)) return false;
  out = key;
  return true;
}

bool is_plain_name(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
  });
}

ParsedScript parse_script(std::string_view text) {
  std::vector<Command> commands;
  Parser parser;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // After a last line without a newline this goes one past the end, which the loop condition
    // allows for.
    pos = end + 1;
    // Counted before blank lines and comments are skipped, so errors give the line's number in the
    // file.
    ++parser.line;
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    // A # opens a comment only as the first character after blanks; later in a line it belongs to
    // the operands.
    if (line.empty() || line.front() == '#') continue;
    size_t verb_end = 0;
    while (verb_end < line.size() && !is_blank(line[verb_end])) ++verb_end;
    const std::string_view verb = line.substr(0, verb_end);
    std::string_view rest = line.substr(verb_end);
    if (verb == "type" || verb == "clipboard") {
      // The text is the rest of the line after one blank, as it stands.
      if (!rest.empty()) rest.remove_prefix(1);
    } else {
      rest = trim(rest);
    }
    // A fresh command for each line, so no operand carries over from the one before.
    Command command;
    command.line = parser.line;
    if (!parser.command(verb, rest, command)) return parser.error;
    commands.push_back(std::move(command));
  }
  return commands;
}

}  // namespace runner
