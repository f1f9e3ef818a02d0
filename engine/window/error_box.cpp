#include "engine/window/error_box.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "generated/vorlix_score_service.h"

#include "plat/system.h"
#include "plat/window.h"

namespace {

constexpr size_t kMessageChars = 1024;

// The characters the program's links are made of: a path, a query of
// name=value pairs and escapes. The desktop opener is a shell script on many
// systems, so quotes, '$', ';', brackets and the like are refused even
// though they are legal in a URL.
bool is_url_char(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return c != '\0' && std::strchr("-._~/?#=&%", c) != nullptr;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_host(std::string_view rest, std::string_view host) {
  if (rest.size() < host.size()) return false;
  for (size_t i = 0; i < host.size(); ++i)
    if (lower(rest[i]) != host[i]) return false;
  // The host must end here: "vorlix.example.evil" and "vorlix.example@evil" are other sites.
  if (rest.size() == host.size()) return true;
  const char next = rest[host.size()];
  return next == '/' || next == '?' || next == '#';
}

}  // namespace

namespace web_link {

bool is_own_link(std::string_view link) {
  std::string_view rest;
  if (link.starts_with("https://"))
    rest = link.substr(8);
  else if (link.starts_with("http://"))
    rest = link.substr(7);
  else
    return false;
  if (!starts_with_host(rest, kSiteHost) && !starts_with_host(rest, vorlix_score_service::kHost)) return false;
  for (char c : rest)
    if (!is_url_char(c)) return false;
  return true;
}

}  // namespace web_link

int ReportError(const char* format, ...) {
  char text[kMessageChars];
  va_list args;
  va_start(args, format);
  // Cut rather than overrun: a file name in the message may be of any length.
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) text[0] = '\0';
  return plat::message_box(text, "", plat::kMbOk | plat::kMbTaskModal);
}

void ShellOpen(const char* link) {
  if (!link || !web_link::is_own_link(link)) return;
  plat::shell_open(link);
}
