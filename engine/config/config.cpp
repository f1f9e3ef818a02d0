#include "engine/config/config.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/config/parse_long.h"

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%x" on a value that starts with "0x", into a variable that already holds
// the default: without a digit the scan stores nothing. Longer numbers keep
// their low 32 bits, as the runtime's 32-bit accumulator did.
int scan_hex(const std::string& value, int def) {
  size_t i = 2;
  if (i >= value.size() || hex_digit(value[i]) < 0) return def;
  uint32_t bits = 0;
  for (; i < value.size() && hex_digit(value[i]) >= 0; ++i)
    bits = bits << 4 | static_cast<uint32_t>(hex_digit(value[i]));
  return static_cast<int>(bits);
}

// What a backslash followed by c stands for; -1 when the pair is no escape.
int escape_meaning(char c) {
  switch (c) {
    case 'n':
      return '\n';
    case '0':
      return '\0';
    case 't':
      return '\t';
    case '"':
      return '"';
    case '\\':
      return '\\';
    default:
      return -1;
  }
}

// Undoes the escapes of SetString on the value without its first and last
// character. A backslash before anything else stays, and the character
// after it is read normally.
std::string unescape_inner(const std::string& value) {
  std::string out;
  if (value.size() < 2) return out;
  const size_t end = value.size() - 1;
  out.reserve(end - 1);
  for (size_t i = 1; i < end; ++i) {
    if (value[i] == '\\' && i + 1 < end) {
      const int meaning = escape_meaning(value[i + 1]);
      if (meaning >= 0) {
        out += static_cast<char>(meaning);
        ++i;
        continue;
      }
    }
    out += value[i];
  }
  return out;
}

}  // namespace

const std::string* OConfig::Lookup(std::string_view key) {
  m_NotFound = false;
  const auto found = m_Values.find(key);
  if (found == m_Values.end()) {
    m_NotFound = true;
    return nullptr;
  }
  return &found->second;
}

void OConfig::Store(std::string_view key, std::string value) {
  const auto found = m_Values.find(key);
  if (found != m_Values.end()) {
    found->second = std::move(value);
  } else {
    m_Values.emplace(std::string(key), std::move(value));
  }
}

int OConfig::GetInt(std::string_view key, int def) {
  const std::string* value = Lookup(key);
  if (!value) return def;
  if (value->size() >= 2 && (*value)[0] == '0' && (*value)[1] == 'x') return scan_hex(*value, def);
  return config::parse_long(*value);
}

std::string OConfig::GetString(std::string_view key, std::string_view def) {
  const std::string* value = Lookup(key);
  if (!value) return std::string(def);
  return unescape_inner(*value);
}

std::unique_ptr<char[]> OConfig::GetRawText(std::string_view key, const char* def) {
  const std::string* value = Lookup(key);
  const std::string text = value ? unescape_inner(*value) : std::string(def ? def : "");
  const size_t length = std::strlen(text.c_str());  // up to the first zero byte
  auto out = std::make_unique<char[]>(length + 1);
  std::memcpy(out.get(), text.data(), length);
  out[length] = '\0';
  return out;
}

void OConfig::SetInt(std::string_view key, int value) { Store(key, std::to_string(value)); }

void OConfig::SetDouble(std::string_view key, double value) {
  const int length = std::snprintf(nullptr, 0, "%f", value);
  std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, "%f", value);
  Store(key, std::move(text));
}

void OConfig::SetString(std::string_view key, std::string_view value) {
  std::string text;
  text.reserve(value.size() + 2);
  text += '"';
  for (const char c : value) {
    switch (c) {
      case '"':
        text += "\\\"";
        break;
      case '\t':
        text += "\\t";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\0':
        text += "\\0";
        break;
      case '\\':
        text += "\\\\";
        break;
      default:
        text += c;
    }
  }
  text += '"';
  Store(key, std::move(text));
}
