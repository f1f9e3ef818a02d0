// Pictures loaded by the mark-up: JPEG files, the first frame of a sprite
// container, and the red square for whatever cannot be or must not be
// read.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/image/picture_budget.h"
#include "engine/image/picture_limits.h"
#include "tests/widgets/widgets_test_util.h"
#include "tools/clp/clp_writer.h"
#include "widgets/markup_pictures.h"

namespace {

using namespace widgets_test;
using test_pixels::get;

clp::Picture picture(int width, int height, uint32_t rgb) {
  clp::Picture p;
  p.width = width;
  p.height = height;
  for (int i = 0; i < width * height; ++i) {
    p.bgr.push_back(static_cast<uint8_t>(rgb));
    p.bgr.push_back(static_cast<uint8_t>(rgb >> 8));
    p.bgr.push_back(static_cast<uint8_t>(rgb >> 16));
  }
  return p;
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class Pictures : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    scratch = std::make_unique<ScratchDirectory>("pictures");
    write_bytes("photo.jpg", clp::encode_jpeg(picture(33, 17, 0x3070B0)));
    {
      clp::ContainerWriter w;
      w.add_raw(picture(12, 8, 0x00C000));
      w.add_raw(picture(5, 5, 0x0000C0));
      w.write_file("frames.clp");
    }
    {  // two animations: the first shows stored frame 1
      clp::ContainerWriter w;
      w.add_raw(picture(7, 9, 0xC00000));
      w.add_raw(picture(4, 6, 0x00C0C0));
      w.add_animation();
      w.add_animation();
      w.place(0, clp::Placement{0, 0, 1});
      w.place(1, clp::Placement{0, 0, 0});
      w.write_file("group.clp");
    }
    {  // loads, but has no frame to show
      clp::ContainerWriter w;
      w.write_file("empty.clp");
      w.add_raw(picture(4, 4, 0));
      w.add_animation();
      w.add_animation();
      w.place(1, clp::Placement{0, 0, 0});
      w.write_file("no_first.clp");
    }
    std::filesystem::create_directory("sub");
    std::filesystem::copy_file("frames.clp", "sub/inner.clp");
    ASSERT_EQ(::mkfifo("pipe.jpg", 0600), 0);
    std::filesystem::create_symlink("/dev/zero", "zero.clp");
    std::filesystem::create_directory("folder.jpg");
  }
  void TearDown() override {
    scratch.reset();
    WidgetsTest::TearDown();
  }

  // The picture the tag loads under "p".
  const OBitmap* Load(const std::string& tag) {
    text = make_text(200);
    text->ParseMarkup(tag, TextAlign::Left, false);
    const auto found = text->m_Pictures.find("p");
    return found == text->m_Pictures.end() ? nullptr : found->second;
  }

  static bool IsRedSquare(const OBitmap* b) {
    return b && b->Width() == 10 && b->Height() == 10 && get(*b, 0, 0) == 0xFF0000u && get(*b, 9, 9) == 0xFF0000u;
  }

  std::unique_ptr<ScratchDirectory> scratch;
  std::unique_ptr<AScrollText> text;
};

TEST_F(Pictures, JpegFilesLoadAtTheirSize) {
  const OBitmap* p = Load("<add_jpeg_p_photo.jpg>");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Width(), 33);
  EXPECT_EQ(p->Height(), 17);
  EXPECT_EQ(text->m_OwnedPictures.size(), 1u);
}

TEST_F(Pictures, ContainersGiveTheirFirstFrame) {
  const OBitmap* p = Load("<add_clip_p_frames.clp>");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Width(), 12);
  EXPECT_EQ(get(*p, 3, 3), 0x00C000u);
  p = Load("<add_clip_p_group.clp>");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Width(), 4) << "the first frame of the first animation";
  EXPECT_EQ(get(*p, 1, 1), 0x00C0C0u);
  p = Load("<add_clip_p_sub\\inner.clp>");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Width(), 12) << "backslashes separate folders";
}

TEST_F(Pictures, WhatCannotBeReadIsARedSquare) {
  for (const char* tag :
       {"<add_jpeg_p_missing.jpg>", "<add_clip_p_missing.clp>", "<add_jpeg_p_frames.clp>", "<add_clip_p_photo.jpg>",
        "<add_clip_p_empty.clp>", "<add_clip_p_no_first.clp>", "<add_jpeg_p_>", "<add_clip_p_>"}) {
    EXPECT_TRUE(IsRedSquare(Load(tag))) << tag;
  }
}

// Only readable regular files below the working directory: a device or a
// pipe would block before the first frame, and the text must not reach
// files elsewhere.
TEST_F(Pictures, OnlyFilesBelowTheWorkingDirectoryAreRead) {
  const std::string here = std::filesystem::current_path().string();
  for (const std::string& tag : std::vector<std::string>{
           "<add_jpeg_p_pipe.jpg>", "<add_jpeg_p_/dev/stdin>", "<add_clip_p_zero.clp>", "<add_jpeg_p_folder.jpg>",
           "<add_clip_p_" + here + "/frames.clp>", "<add_clip_p_\\" + here.substr(1) + "\\frames.clp>",
           "<add_clip_p_../frames.clp>", "<add_clip_p_sub/../frames.clp>", "<add_clip_p_sub\\..\\frames.clp>",
           "<add_clip_p_./sub/../../x/frames.clp>"}) {
    EXPECT_TRUE(IsRedSquare(Load(tag))) << tag;
  }
  EXPECT_TRUE(markup::picture_path_allowed("frames.clp"));
  EXPECT_TRUE(markup::picture_path_allowed("./sub/inner.clp"));
  EXPECT_FALSE(markup::picture_path_allowed("sub/..inner/../inner.clp"));
  EXPECT_FALSE(markup::picture_path_allowed(""));
}

// A help text may name one picture under any number of names: the file is
// read once and every name shows the same pixels, so that the text costs
// one picture's memory and one read however often it names it.
TEST_F(Pictures, AFileNamedAgainIsReadOnce) {
  const int64_t before = picture_budget::in_use();
  text = make_text(200);
  text->ParseMarkup("<add_jpeg_a_photo.jpg>", TextAlign::Left, false);
  const int64_t one = picture_budget::in_use() - before;
  ASSERT_GT(one, 0);
  std::string markup;
  for (int i = 0; i < 50; ++i) {
    const std::string n = std::to_string(i);
    markup.append("<add_jpeg_j").append(n).append("_photo.jpg><add_clip_c").append(n).append("_frames.clp>");
  }
  markup += "<add_jpeg_x_frames.clp>";
  text = make_text(200);
  text->ParseMarkup(markup, TextAlign::Left, false);
  ASSERT_EQ(text->m_Pictures.size(), 101u);
  const OBitmap* jpeg = text->m_Pictures.at("j0");
  const OBitmap* clip = text->m_Pictures.at("c0");
  for (int i = 1; i < 50; ++i) {
    const std::string n = std::to_string(i);
    const OBitmap* j = text->m_Pictures.at(std::string("j").append(n));
    const OBitmap* c = text->m_Pictures.at(std::string("c").append(n));
    EXPECT_EQ(j->Pixels(), jpeg->Pixels());
    EXPECT_EQ(c->Pixels(), clip->Pixels());
    EXPECT_EQ(j->Width(), 33);
    EXPECT_EQ(get(*c, 3, 3), 0x00C000u);
  }
  EXPECT_TRUE(IsRedSquare(text->m_Pictures.at("x"))) << "a file read another way is read again, and fails as that";
  // The container's frame is shared by the clip that was read, which went:
  // only the JPEG's pixels and the container's frame stay counted.
  EXPECT_LT(picture_budget::in_use() - before, 3 * one);
  text.reset();
  EXPECT_EQ(picture_budget::in_use(), before) << "the shared pixels go with the last name";
}

// The same holds whatever the spelling of the file's path: it is known by
// its identity, not by the text that names it. Another file with the same
// bytes is another picture.
TEST_F(Pictures, AFileUnderManySpellingsOfItsPathIsReadOnce) {
  std::filesystem::copy_file("photo.jpg", "twin.jpg");
  std::filesystem::create_symlink("frames.clp", "link.clp");
  const std::vector<std::string> jpegs = {"photo.jpg",    "./photo.jpg", ".//photo.jpg", "././/photo.jpg",
                                          ".\\photo.jpg", "PHOTO.JPG",   "./Photo.jpg"};
  const std::vector<std::string> clips = {"frames.clp", "./frames.clp", "././frames.clp", ".///frames.clp", "link.clp"};
  std::string markup;
  for (size_t i = 0; i < jpegs.size(); ++i)
    markup.append("<add_jpeg_j").append(std::to_string(i)).append("_").append(jpegs[i]).append(">");
  for (size_t i = 0; i < clips.size(); ++i)
    markup.append("<add_clip_c").append(std::to_string(i)).append("_").append(clips[i]).append(">");
  markup += "<add_jpeg_twin_twin.jpg>";
  // Spellings that reach outside are refused even when the file was read.
  const std::string here = std::filesystem::current_path().string();
  markup.append("<add_clip_root_").append(here).append("/frames.clp><add_clip_up_./sub/../frames.clp>");
  std::filesystem::create_directory("sub");
  text = make_text(200);
  text->ParseMarkup(markup, TextAlign::Left, false);
  const OBitmap* jpeg = text->m_Pictures.at("j0");
  const OBitmap* clip = text->m_Pictures.at("c0");
  ASSERT_EQ(jpeg->Width(), 33);
  ASSERT_EQ(get(*clip, 3, 3), 0x00C000u);
  for (size_t i = 1; i < jpegs.size(); ++i) {
    EXPECT_EQ(text->m_Pictures.at(std::string("j").append(std::to_string(i)))->Pixels(), jpeg->Pixels()) << jpegs[i];
  }
  for (size_t i = 1; i < clips.size(); ++i) {
    EXPECT_EQ(text->m_Pictures.at(std::string("c").append(std::to_string(i)))->Pixels(), clip->Pixels()) << clips[i];
  }
  const OBitmap* twin = text->m_Pictures.at("twin");
  EXPECT_EQ(twin->Width(), 33);
  EXPECT_NE(twin->Pixels(), jpeg->Pixels()) << "another file is read on its own";
  EXPECT_TRUE(IsRedSquare(text->m_Pictures.at("root")));
  EXPECT_TRUE(IsRedSquare(text->m_Pictures.at("up")));
}

TEST(PicturePaths, PlainPathDropsOnlyWhatNamesNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"c", "c"},       {"./c", "c"},          {".//c", "c"},        {"././/c", "c"},
      {".\\.\\c", "c"}, {"a//b/./c", "a/b/c"}, {"/./a", "/a"},       {"\\a", "/a"},
      {"../c", "../c"}, {"a/../c", "a/../c"},  {".c/..c", ".c/..c"}, {"", ""},
  };
  for (const auto& [path, plain] : cases) EXPECT_EQ(markup::plain_path(path), plain) << path;
}

// The help's pictures may not spend the run's decoding allowance below
// half, which stays for the containers the program cannot do without.
TEST_F(Pictures, TheHelpLeavesHalfTheRunsDecodingToTheContainers) {
  const int64_t photo = 2 * 33 * 17;  // its output and its one scan
  for (const bool room : {false, true}) {
    picture_budget::reset_run_work(picture_limits::kHelpKeepsWorkFree + (room ? photo : photo - 1));
    text = make_text(200);
    text->ParseMarkup("<add_jpeg_a_photo.jpg>", TextAlign::Left, false);
    EXPECT_EQ(IsRedSquare(text->m_Pictures.at("a")), !room) << room;
  }
  picture_budget::reset_run_work(picture_limits::kHelpKeepsWorkFree);
  OClip clip;
  EXPECT_TRUE(clip.Load("frames.clp")) << "a container may spend the rest";
  picture_budget::clear_run_work();
}

TEST_F(Pictures, NamesAndPrefixes) {
  text = make_text(400);
  text->ParseMarkup("<add_clip_a_frames.clp><ADD_CLIP_B_frames.clp><Add_Jpeg_c_photo.jpg><add_jpeg_noname>",
                    TextAlign::Left, false);
  EXPECT_EQ(text->m_Pictures.size(), 2u);
  EXPECT_EQ(text->m_Pictures.count("a"), 1u);
  EXPECT_EQ(text->m_Pictures.count("B"), 1u) << "names keep their case";
  ASSERT_EQ(text->m_Lines.size(), 1u);
  EXPECT_EQ(describe(*text->m_Lines[0]), "'':0|<Add_Jpeg_c_photo.jpg>:242 w264 h25 i0 g11 Left FL C");

  // Picture words are found anywhere in a word; a name is compared as
  // written.
  auto dot = solid(6, 6, 0);
  text = make_text(400);
  text->AddPicture(dot.get(), "_x");
  text->AddPicture(dot.get(), "");
  text->ParseMarkup("a<<pic_up_x> <pic_up_> <pic_down_b>", TextAlign::Left, false);
  EXPECT_EQ(describe(*text->m_Lines[0]), "a:11|#_x:6|#'':6|NO_SUCH_PICTURE:165 w232 h25 i0 g11 Left FL U+");
}

}  // namespace
