#pragma once

// The settings document: text values addressed by dotted paths
// ("Game.Options.Level"), with typed getters and setters and a nested-block
// text form (ToText and Parse). The program settings, the save files and
// the undo snapshot are each one of these; on disk the text sits inside a
// keyed file.
//
// Text form as written, one item per line, tabs for depth:
//   Game = {
//   	OldGame=1
//   }
//   Music=1
// The reader also takes comments ("//" to the end of the line), free
// spacing, quoted and bracketed values and bracket lists.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class OConfig {
 public:
  // What follows a name in the text form.
  enum Assignment { kBlock = 0, kBracketList = 1, kValue = 2, kNoAssignment = 3 };

  OConfig() = default;

  // Getters clear m_NotFound, then set it when the key is missing and
  // return the default.
  //
  // A value beginning with "0x" is read as hexadecimal (no hex digit: the
  // default; the low 32 bits of the digits otherwise); any other value the
  // way atol reads it (config::parse_long).
  int GetInt(std::string_view key, int def);
  // The value without its first and last character (the quotes), escapes
  // undone; zero bytes are kept.
  std::string GetString(std::string_view key, std::string_view def);
  // As GetString, cut at the first zero byte, in a new zero-terminated
  // array; a missing key gives a copy of def (an empty text for nullptr).
  std::unique_ptr<char[]> GetRawText(std::string_view key, const char* def = nullptr);

  // Setters insert or replace and leave m_NotFound alone.
  void SetInt(std::string_view key, int value);
  void SetDouble(std::string_view key, double value);
  // Quoted, with '"' '\t' '\n' '\0' '\\' escaped; other bytes as they are.
  void SetString(std::string_view key, std::string_view value);

  // What Parse takes, far beyond the program's own documents (keys of at
  // most 4 levels and 30 bytes, a save of about two hundred keys). A key or
  // block deeper or longer, or a path past the number of distinct paths, is
  // a parse error. They keep parsing linear in the text, the document's
  // memory a few times the text's size (each distinct path is held once),
  // and ToText of a parsed document within 12 times the text's size: a
  // block written at depth k costs 2k + 8 bytes and its name, so a block
  // named by one letter and a dot or "=" at depth 7 (the deepest) is 23
  // bytes for 2 of the text; a leaf line costs at most its depth more than
  // its "name=value" and a separator.
  static constexpr size_t kMaxDepth = 8;  // dots in a key
  static constexpr size_t kMaxKeyBytes = 256;
  static constexpr size_t kMaxPaths = 4096;  // distinct keys and blocks of one Parse

  // Replaces the whole document by the one the text describes. True when
  // reading stopped at an error (m_NotFound is then set and the values
  // read before it stay), false when the text was read to its end. Memory
  // that cannot be had is an error too, and leaves the document empty.
  bool Parse(std::string_view text);
  // The written form of the whole document; clears m_NotFound.
  std::string ToText();

  // The scanner behind Parse, working in place on m_Text. A position at or
  // beyond the end of the text means the end.
  bool ParseText();
  size_t SkipSpace(size_t p) const;
  std::string ScanName(size_t& p) const;
  Assignment ScanAssignment(size_t& p) const;
  std::string ScanValue(size_t& p);
  std::string ScanBracketList(size_t& p) const;
  static bool IsSpace(unsigned char c) { return c == 0 || c == 9 || c == 10 || c == 13 || c == 32; }

  bool m_NotFound = false;
  // Ordered byte by byte, which is the order ToText writes.
  using Values = std::map<std::string, std::string, std::less<>>;
  Values m_Values;
  // Every block the parser opened and every key it stored, in reading
  // order, repeats included, each as its place in m_ParsedPaths, which
  // holds each of those paths once; kept for inspection, nothing reads
  // them back.
  std::vector<uint32_t> m_BlockPaths;
  std::vector<uint32_t> m_KeyOrder;
  std::deque<std::string> m_ParsedPaths;
  std::string m_Text;

 private:
  const std::string* Lookup(std::string_view key);
  void Store(std::string_view key, std::string value);
  bool ParseItems();
  // Empties the document after memory ran out; the parse's error.
  bool Discard();
};
