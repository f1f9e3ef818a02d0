// The file viewer: keyed files read with their key, plain files read word by
// word, and the notices shown for files that cannot be read.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/config/keyed_file.h"
#include "engine/screen/engine.h"
#include "tests/widgets/widgets_test_util.h"
#include "widgets/file_view.h"

namespace {

using namespace widgets_test;

// Writes small keyed and plain text files, opens them in a file viewer and compares the laid-out
// lines with exact descriptions. Open() builds a fresh viewer over the fixture's shared clips, and
// an empty key makes it read the file as plain text. Lines() then turns the viewer's text into one
// string a line, listing each word with its pixel width and then the line's own measures. Files
// that cannot be read are checked the same way, because their notice is laid out as ordinary text.
constexpr char kKey[] = "TestKey1";

OClip* leaf(int width, int height) {
  auto* clip = new OClip;
  auto* frame = new OBitmap;
  frame->Create(width, height, 0x808080);
  clip->AddFrame(frame);
  return clip;
}

// A viewer 250 wide with a 20-pixel scroll bar: a text area of 220 x 200.
class FileView : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    scratch = std::make_unique<ScratchDirectory>("file-view");
    owner = std::make_unique<OEngine>(nullptr, 0, 0, 300, 300);
    button.reset(leaf(20, 20));
    thumb.reset(leaf(16, 30));
    track.reset(leaf(20, 200));
  }
  void TearDown() override {
    // The viewer goes before the screen it was built on, and both go before the base class tears
    // down.
    view.reset();
    owner.reset();
    scratch.reset();
    WidgetsTest::TearDown();
  }

  void Open(const std::string& file, const std::string& key, TextAlign align = TextAlign::Left) {
    const TextStyle style = plain16();
    // A second call builds the new viewer before the assignment destroys the old one, so for a
    // moment both exist on the same owner.
    view = std::make_unique<AFileView>(owner.get(), 0, 0, 0, 250, button.get(), button.get(), thumb.get(),
                                       track.get(), nullptr, file, key, &style, align, true, kShadow, 0, 5, 0, 5,
                                       false);
  }

  std::vector<std::string> Lines() const { return describe(*view->m_Text); }

  std::unique_ptr<ScratchDirectory> scratch;
  std::unique_ptr<OEngine> owner;
  std::unique_ptr<OClip> button, thumb, track;
  std::unique_ptr<AFileView> view;
};

TEST_F(FileView, KeyedFileNewlinesAreBlanksAndTheMarkupStillBreaks) {
  ASSERT_TRUE(WriteKeyedFile("text.dat", "one\ntwo<br>three\r\nfour", kKey));
  Open("text.dat", kKey);
  EXPECT_TRUE(view->m_PixelScroll);
  EXPECT_EQ(view->m_FileName, "text.dat");
  EXPECT_EQ(view->m_Key, kKey);
  // A letter takes 11 pixels and a blank follows each word, the last one too: 33 + 11 + 33 + 11 =
  // 88. The carriage return stays in its word as a sixth character, hence 66.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one:33s|two:33s w88 h25 i0 g11 Justify FL C",
                                               "three\r:66s|four:44s w132 h25 i0 g11 Justify FL C"}));
}

TEST_F(FileView, AKeyedFileThatCannotBeReadShowsInvalidFile) {
  ASSERT_TRUE(WriteKeyedFile("text.dat", "secret", kKey));
  for (const char* key : {"WrongKey", kKey}) {
    // The wrong key is tried on the file that exists and the right key on a missing one; both must
    // end in the same notice.
    Open(key == std::string(kKey) ? "missing.dat" : "text.dat", key);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Invalid:77s|file:44s w143 h25 i0 g11 Justify FL C"}));
  }
}

TEST_F(FileView, PlainFilesBreakAtTheirWordsOnly) {
  // The doubled backslash puts the two characters \n into the file. Those and the br tag start new
  // lines in the view, while the real newline and the tab only separate words.
  std::ofstream("plain.txt") << "one two\nthree \\n four <br> five\tsix\n";
  Open("plain.txt", "", TextAlign::Center);
  EXPECT_EQ(view->m_FileName, "plain.txt");
  EXPECT_EQ(view->m_Key, "");
  // A break becomes a blank and a newline, and every word gets a blank
  // after it: the paragraph after a break starts with an empty word.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one:33s|two:33s|three:55s w154 h25 i0 g11 Justify FL C",
                                               "'':0s|four:44s w66 h25 i0 g11 Justify FL C",
                                               "'':0s|five:44s|six:33s w110 h25 i0 g11 Justify FL C"}));
}

TEST_F(FileView, APlainFileThatCannotBeOpenedShowsInvalidFileName) {
  std::filesystem::create_directory("folder");
  for (const char* name : {"", "missing.txt", "folder"}) {
    Open(name, "");
    // The name asked for is not kept: m_FileName holds the notice itself.
    EXPECT_EQ(view->m_FileName, "Invalid file name") << name;
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Invalid:77s|file:44s|name:44s w198 h25 i0 g11 Justify FL C"}));
  }
}

TEST_F(FileView, PicturesLoadedBeforeStayForAPlainFile) {
  std::ofstream("plain.txt") << "<pic_up_dot>";
  auto dot = solid(8, 8, 0);
  // A failed open still leaves a viewer whose text can take a picture before any real file is
  // loaded.
  Open("missing.txt", "");
  view->m_Text->AddPicture(dot.get(), "dot");
  view->LoadPlainFile("plain.txt");
  // The picture counts as a word 8 pixels wide after an empty one: 0 + 11 + 8 + 11 = 30.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"'':0s|#dot:8s w30 h25 i0 g11 Justify FL U+"}));
  ASSERT_TRUE(WriteKeyedFile("text.dat", "<pic_up_dot>", kKey));
  view->LoadKeyedFile("text.dat", kKey);
  EXPECT_TRUE(view->m_Text->m_Pictures.empty()) << "a keyed file starts with no pictures";
}

}  // namespace
