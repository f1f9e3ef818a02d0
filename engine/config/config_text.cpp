// The text form of OConfig: the writer and the hand-written scanner.

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/config/config.h"

namespace {

void split_key(const std::string& key, std::vector<std::string>& blocks, std::string& leaf) {
  blocks.clear();
  size_t start = 0;
  for (size_t dot = key.find('.'); dot != std::string::npos; dot = key.find('.', start)) {
    blocks.emplace_back(key, start, dot - start);
    start = dot + 1;
  }
  leaf.assign(key, start, std::string::npos);
}

void close_blocks(std::string& out, size_t from, size_t down_to) {
  for (size_t k = from; k-- > down_to;) {
    out.append(k, '\t');
    out += "}\n";
  }
}

// The prefix without its last block name; it always ends in a dot. A prefix
// whose only dot is the final one at index 0 (a block named ".") has no
// dot before it, so nothing is left.
void drop_last_component(std::string& prefix) {
  const size_t final_dot = prefix.size() - 1;
  const size_t dot = final_dot == 0 ? std::string::npos : prefix.rfind('.', final_dot - 1);
  if (dot == std::string::npos) {
    prefix.clear();
  } else {
    prefix.resize(dot + 1);
  }
}

size_t dots_in(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '.')); }

// Whether prefix + name may be stored: as a key (extra_dots 0), or as a
// block whose keys have at least one dot more (extra_dots 1). The length
// is checked first, so that counting the dots reads a bounded path.
bool path_within_bounds(const std::string& prefix, const std::string& name, size_t extra_dots) {
  if (prefix.size() + name.size() > OConfig::kMaxKeyBytes) return false;
  return dots_in(prefix) + dots_in(name) + extra_dots <= OConfig::kMaxDepth;
}

}  // namespace

bool OConfig::Parse(std::string_view text) {
  m_Values.clear();
  m_BlockPaths.clear();
  m_KeyOrder.clear();
  m_ParsedPaths.clear();
  try {
    m_Text.assign(text);
  } catch (const std::bad_alloc&) {
    return Discard();
  }
  return ParseText();
}

std::string OConfig::ToText() {
  std::string out;
  std::vector<std::string> previous, current;
  std::string leaf;
  for (const auto& [key, value] : m_Values) {
    split_key(key, current, leaf);
    size_t shared = 0;
    while (shared < current.size() && shared < previous.size() && current[shared] == previous[shared]) ++shared;
    close_blocks(out, previous.size(), shared);
    for (size_t k = shared; k < current.size(); ++k) {
      out.append(k, '\t');
      out += current[k];
      out += " = {\n";
    }
    out.append(current.size(), '\t');
    out += leaf;
    out += '=';
    out += value;
    out += '\n';
    std::swap(previous, current);
  }
  close_blocks(out, previous.size(), 0);
  m_NotFound = false;
  return out;
}

// The text's last character is never passed over, so trailing white space
// leaves the position on it and the next name comes out empty.
size_t OConfig::SkipSpace(size_t p) const {
  const size_t length = m_Text.size();
  while (p + 1 < length) {
    const char c = m_Text[p];
    if (IsSpace(static_cast<unsigned char>(c))) {
      ++p;
    } else if (c == '/' && m_Text[p + 1] == '/') {
      p = std::min(m_Text.find('\n', p), length);
    } else {
      break;
    }
  }
  return p;
}

std::string OConfig::ScanName(size_t& p) const {
  size_t i = SkipSpace(p);
  std::string name;
  while (i < m_Text.size()) {
    const char c = m_Text[i];
    if (IsSpace(static_cast<unsigned char>(c)) || c == '=') break;
    name += c;
    ++i;
    if (name == "}") break;
  }
  p = i;
  return name;
}

OConfig::Assignment OConfig::ScanAssignment(size_t& p) const {
  const size_t r = SkipSpace(p);
  if (r >= m_Text.size() || m_Text[r] != '=') return kNoAssignment;
  const size_t b = SkipSpace(r + 1);
  if (b < m_Text.size() && m_Text[b] == '{') {
    const size_t d = SkipSpace(b + 1);
    if (d < m_Text.size() && m_Text[d] == '[') {
      p = d;
      return kBracketList;
    }
    p = b + 1;
    return kBlock;
  }
  p = b;
  return kValue;
}

// A quoted value ends at the first quote not preceded by a backslash. So
// that an escaped backslash cannot hide the quote after it, each such pair
// is overwritten with "$$" in the text (the value keeps the backslashes).
std::string OConfig::ScanValue(size_t& p) {
  const size_t a = SkipSpace(p);
  const size_t length = m_Text.size();
  std::string value;
  char closer = 0;
  size_t i = a;
  if (a < length && (m_Text[a] == '[' || m_Text[a] == '"')) {
    closer = m_Text[a] == '[' ? ']' : '"';
    value += m_Text[a];
    ++i;
  }
  bool closed = false;
  for (; i < length; ++i) {
    const char c = m_Text[i];
    if (closer == ']' && c == ']') {
      closed = true;
      break;
    }
    if (closer == '"' && c == '"' && m_Text[i - 1] != '\\') {
      closed = true;
      break;
    }
    if (!closer && (IsSpace(static_cast<unsigned char>(c)) || c == '}')) break;
    value += c;
    if (closer == '"' && c == '\\' && m_Text[i - 1] == '\\') {
      m_Text[i - 1] = '$';
      m_Text[i] = '$';
    }
  }
  if (closed) ++i;
  if (closer) value += closer;
  p = i;
  return value;
}

std::string OConfig::ScanBracketList(size_t& p) const {
  const size_t length = m_Text.size();
  size_t i = SkipSpace(p);
  std::string value = "{";
  bool inside = false;
  while (i < length) {
    const char c = m_Text[i];
    if (!inside && c == '}') {
      ++i;
      break;
    }
    if (!inside && c == '/' && i + 1 < length && m_Text[i + 1] == '/') {
      const size_t line_feed = m_Text.find('\n', i);
      i = line_feed == std::string::npos ? length : line_feed + 1;
      continue;
    }
    inside = inside || c == '[';
    if (inside) value += c;
    inside = inside && c != ']';
    ++i;
  }
  value += '}';
  p = i;
  return value;
}

// A text that needs more memory than there is is as damaged as one that
// breaks off, and leaves nothing behind: every value is the default.
bool OConfig::ParseText() {
  try {
    return ParseItems();
  } catch (const std::bad_alloc&) {
    return Discard();
  }
}

bool OConfig::Discard() {
  m_Values.clear();
  std::vector<uint32_t>().swap(m_BlockPaths);
  std::vector<uint32_t>().swap(m_KeyOrder);
  m_ParsedPaths.clear();
  std::string().swap(m_Text);
  m_NotFound = true;
  return true;
}

bool OConfig::ParseItems() {
  const size_t length = m_Text.size();
  size_t p = 0;
  std::string prefix;
  // Each distinct path once, for the lists of what was read, with its
  // value in the map once it is a key; the path is built in one buffer.
  std::unordered_map<std::string_view, uint32_t> places;
  std::vector<Values::iterator> values;
  std::string path;
  const auto place_of = [&](uint32_t& place) {
    const auto found = places.find(path);
    if (found != places.end()) {
      place = found->second;
      return true;
    }
    if (m_ParsedPaths.size() >= kMaxPaths) return false;
    place = static_cast<uint32_t>(m_ParsedPaths.size());
    m_ParsedPaths.push_back(path);
    values.push_back(m_Values.end());
    places.emplace(m_ParsedPaths.back(), place);
    return true;
  };
  const auto fail = [this] {
    m_NotFound = true;
    return true;
  };
  while (p < length) {
    const std::string name = ScanName(p);
    if (p >= length && !name.empty()) return fail();
    if (name.empty()) break;
    if (name == "}") {
      if (prefix.empty()) return fail();
      drop_last_component(prefix);
      continue;
    }
    const Assignment kind = ScanAssignment(p);
    if (p >= length || kind == kNoAssignment) return fail();
    if (!path_within_bounds(prefix, name, kind == kBlock ? 1 : 0)) return fail();
    uint32_t place = 0;
    path.assign(prefix).append(name);
    if (kind == kBlock) {
      prefix += name;
      if (!place_of(place)) return fail();
      m_BlockPaths.push_back(place);
      prefix += '.';
      continue;
    }
    std::string value;
    if (kind == kBracketList) {
      value = ScanBracketList(p);
      if (p >= length) return fail();
    } else {
      value = ScanValue(p);
      if (p >= length && value.empty()) return fail();
    }
    if (!place_of(place)) return fail();
    if (values[place] == m_Values.end()) {
      values[place] = m_Values.insert_or_assign(m_ParsedPaths[place], std::move(value)).first;
    } else {
      values[place]->second = std::move(value);
    }
    m_KeyOrder.push_back(place);
  }
  m_NotFound = false;
  return false;
}
