// The error box and the web link, checked through what the headless backend
// records.

#include "engine/window/error_box.h"

#include <gtest/gtest.h>

#include <string>

#include "generated/vorlix_score_service.h"
#include "plat/window.h"
#include "platform/headless/headless.h"

namespace {

namespace hl = plat::headless;

// Resetting the backend before each test means the records a test reads hold its own calls only.
// The link tests below run on this same fixture under another name.
class ErrorBox : public ::testing::Test {
 protected:
  void SetUp() override { hl::reset(); }
};

TEST_F(ErrorBox, ShowsTheFormattedTextTaskModalWithAnEmptyCaption) {
  // The return value is the button the headless backend answers with, passed back to the caller.
  EXPECT_EQ(ReportError("Error: file %s not found!", "clp/lc.clp"), plat::kIdOk);
  ASSERT_EQ(hl::records().message_boxes.size(), 1u);
  const hl::MessageBoxRecord& box = hl::records().message_boxes[0];
  EXPECT_EQ(box.text, "Error: file clp/lc.clp not found!");
  EXPECT_EQ(box.caption, "");
  EXPECT_EQ(box.flags, 0x2000u) << "task-modal, OK button, no icon";
}

TEST_F(ErrorBox, PrintfRulesApply) {
  // The widths show the padding: %5s puts three spaces before "ab", %-3d puts two after the 4, and
  // %% comes out as a single sign.
  ReportError("%d%%|%5s|%-3d|%x|%c", -7, "ab", 4, 255, 'z');
  ASSERT_EQ(hl::records().message_boxes.size(), 1u);
  EXPECT_EQ(hl::records().message_boxes[0].text, "-7%|   ab|4  |ff|z");
}

TEST_F(ErrorBox, LongMessagesAreCutTo1023Characters) {
  const std::string name(3000, 'n');
  // The text before the name takes 12 characters, so 1011 of the 3000 n's survive and the " not
  // found!" at the end is lost.
  ReportError("Error: file %s not found!", name.c_str());
  ASSERT_EQ(hl::records().message_boxes.size(), 1u);
  const std::string& text = hl::records().message_boxes[0].text;
  EXPECT_EQ(text.size(), 1023u);
  EXPECT_EQ(text, ("Error: file " + name).substr(0, 1023));

  // Boxes pile up in the records, so the list is emptied for at(0) to be the second box. The
  // reference text points into the cleared list and must not be read after this.
  hl::records().message_boxes.clear();
  // A text of exactly 1023 characters is the longest that passes whole.
  const std::string fits(1023, 'x');
  ReportError("%s", fits.c_str());
  EXPECT_EQ(hl::records().message_boxes.at(0).text, fits);
}

using WebLink = ErrorBox;

TEST_F(WebLink, OnlyTheProgramsOwnLinksAreOpened) {
  const std::string site(kSiteAddress);
  const struct {
    std::string link;
    bool opened;
  } cases[] = {
      {site + "?r=vxl", true},
      {site + "/flash_postcard?r=vxl", true},
      {site + "/cgi-bin/gameres.pl?g=vxg&e=0123456789", true},
      {site, true},
      {site + "/", true},
      {"http://" + std::string(kSiteHost) + "/page", true},
      {"https://VORLIX.Example/x", true},
      {site + "/a%20b", true},
      {"", false},
      {"ftp://" + std::string(kSiteHost) + "/", false},
      {"file:///etc/passwd", false},
      {"/etc/passwd", false},
      {"HTTPS://" + std::string(kSiteHost), false},
      {"https://other.example/", false},
      {"https://" + std::string(kSiteHost) + ".evil.example/", false},
      {"https://" + std::string(kSiteHost) + "@evil.example/", false},
      {"https://" + std::string(kSiteHost) + ":8080/", false},
      {"https://evil.example/" + site, false},
      {site + "/a b", false},
      {site + "/a\tb", false},
      {site + "/a\nb", false},
      {site + "/\"q\"", false},
      {site + "/a`id`", false},
      {site + "/$(id)", false},
      {site + "/a;b", false},
      {site + "/it's", false},
      {site + "/a\\b", false},
      {site + "/caf\xC3\xA9", false},
      {"-" + site, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    hl::records().opened_urls.clear();
    EXPECT_EQ(web_link::is_own_link(c.link), c.opened);
    // The predicate and the call that acts on it are checked on the same link, so the two cannot
    // drift apart unnoticed.
    ShellOpen(c.link.c_str());
    if (c.opened) {
      ASSERT_EQ(hl::records().opened_urls.size(), 1u);
      EXPECT_EQ(hl::records().opened_urls[0], c.link) << "handed on unchanged";
    } else {
      EXPECT_TRUE(hl::records().opened_urls.empty());
    }
  }
}

// The score service's host is taken exactly as the site is: the same
// schemes, the same end of the host, the same characters.
TEST_F(WebLink, TheScoreServiceHostIsTakenLikeTheSite) {
  const std::string host(vorlix_score_service::kHost);
  // A full score link up to its last parameter, so the cases can append either plain digits or a
  // character that must be refused.
  const std::string base = "https://" + host + "/cgi-bin/gameres.pl?g=vxg&e=";
  const struct {
    std::string link;
    bool opened;
  } cases[] = {
      {base + "182157226", true},
      {"http://" + host, true},
      {"https://" + host + "/", true},
      {base + "182 157", false},
      {base + "182;id", false},
      {"https://" + host + ".evil.example/", false},
      {"https://" + host + "@evil.example/", false},
      {"https://" + host + ":8080/", false},
      {"https://x" + host + "/", false},
      {"ftp://" + host + "/", false},
      {"https://evil.example/" + host, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    hl::records().opened_urls.clear();
    EXPECT_EQ(web_link::is_own_link(c.link), c.opened);
    ShellOpen(c.link.c_str());
    EXPECT_EQ(hl::records().opened_urls.size(), c.opened ? 1u : 0u);
  }
}

TEST_F(WebLink, ATextWithAnEmbeddedZeroEndsThere) {
  const std::string link = std::string(kSiteAddress) + "/ok";
  // The zero is appended as a string of length one, because a literal holding it would be cut
  // there when joined.
  const std::string text = link + std::string(1, '\0') + " rm -rf";
  ShellOpen(text.c_str());
  ASSERT_EQ(hl::records().opened_urls.size(), 1u);
  EXPECT_EQ(hl::records().opened_urls[0], link);
  EXPECT_FALSE(web_link::is_own_link(text)) << "a zero byte inside a view is no URL character";
  // A null link is ignored: the count stays at the one link opened above.
  ShellOpen(nullptr);
  EXPECT_EQ(hl::records().opened_urls.size(), 1u);
}

}  // namespace
