#pragma once

// The message box that reports fatal start-up and loading errors, and the
// call that opens one of the program's web pages in the user's browser.

#include <array>
#include <cstddef>
#include <string_view>

// The site behind the maker's web links of the program. Written here and
// nowhere else; a placeholder address. The score service has a host of its
// own, a build setting (VORLIX_SCORE_HOST).
inline constexpr std::string_view kSiteHost = "vorlix.example";
inline constexpr std::string_view kSiteAddress = "https://vorlix.example";

namespace web_link {

// The site's address followed by a path, as one zero-terminated text made
// when the program is compiled.
template <size_t PathSize>
constexpr std::array<char, kSiteAddress.size() + PathSize> site_link(const char (&path)[PathSize]) {
  std::array<char, kSiteAddress.size() + PathSize> link{};
  for (size_t i = 0; i < kSiteAddress.size(); ++i) link[i] = kSiteAddress[i];
  for (size_t i = 0; i < PathSize; ++i) link[kSiteAddress.size() + i] = path[i];
  return link;
}

inline constexpr auto kHomeLinkText = site_link("/?r=vxl");
inline constexpr auto kPostcardLinkText = site_link("/flash_postcard?r=vxl");

}  // namespace web_link

// The maker's home page ("More games", the maker's name, the help screen's
// web button) and its postcard page. Fixed texts of the program: nothing
// read from a file or a setting ever becomes a link.
inline constexpr const char* HomeLink = web_link::kHomeLinkText.data();
inline constexpr const char* PostcardLink = web_link::kPostcardLinkText.data();

// Formats the message by printf rules, cut to 1023 characters, and shows it
// in a task-modal box with an OK button and an empty caption. Returns the
// box's result; the callers decide whether the program goes on.
[[gnu::format(printf, 1, 2)]] int ReportError(const char* format, ...);

// Hands a link of the program's own site to the system's opener. Anything
// else is dropped: the text must never reach a shell or open a local file.
// Nothing waits for the browser and a failure goes unreported.
void ShellOpen(const char* link);

namespace web_link {

// An http or https link to kSiteHost or to the score service's host whose path and query use letters,
// digits and "-._~/?#=&%" only (no spaces, controls, quotes, shell
// characters or bytes above 127).
bool is_own_link(std::string_view link);

}  // namespace web_link
