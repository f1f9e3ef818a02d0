#pragma once

// Text sprites on the synthetic font (16 points: 11 pixels a letter or
// blank, 12 in bold, a 25-pixel cell), pictures of given sizes, and lines
// written out as one string each, so that a layout reads as a short list.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/image/bitmap.h"
#include "engine/image/text_style.h"
#include "platform/headless/headless.h"
#include "tests/support/pixels.h"
#include "widgets/scroll_text.h"

namespace widgets_test {

namespace hl = plat::headless;

constexpr int kBack = 0xFFFFFF;
constexpr int kInk = 0x000080;
constexpr int kShadow = 0x80A0C0;

// Plain 16-point text: 11 pixels a letter on the synthetic font.
inline TextStyle plain16() {
  TextStyle style;
  style.m_TextColour = kInk;
  style.m_BackColour = kBack;
  style.m_Flags = 0;
  style.m_PointSize = 16;
  text_style::set_face_name(style, "Arial");
  return style;
}

inline std::unique_ptr<AScrollText> make_text(int width, int height = 200, const TextStyle& style = plain16(),
                                              int shadow_colour = kShadow) {
  return std::make_unique<AScrollText>(&style, 0, 0, width, height, "", TextAlign::Left, false, shadow_colour);
}

inline std::unique_ptr<OBitmap> solid(int width, int height, int colour) {
  auto b = std::make_unique<OBitmap>();
  b->Create(width, height, colour);
  return b;
}

inline const char* align_name(TextAlign align) {
  switch (align) {
    case TextAlign::Left: return "Left";
    case TextAlign::Justify: return "Justify";
    case TextAlign::Center: return "Center";
    case TextAlign::LeftClip: return "LeftClip";
    case TextAlign::Right: return "Right";
    case TextAlign::RightClip: return "RightClip";
    case TextAlign::Characters: return "Characters";
  }
  return "?";
}

inline char placement_letter(PicturePlacement p) {
  return p == PicturePlacement::Up ? 'U' : p == PicturePlacement::Down ? 'D' : 'C';
}

// "text:width" per word ('' an empty word, #name a picture, \t a tab, s a
// shadowed word), then width, height, indent, gap, alignment, first and
// last flags, placement and + when the pictures are placed.
inline std::string describe(const AScrollString& line) {
  std::ostringstream out;
  for (size_t i = 0; i < line.m_Words.size(); ++i) {
    const AScrollWord& w = *line.m_Words[i];
    if (i) out << '|';
    if (w.m_Kind == WordKind::Picture) out << '#';
    if (w.m_Text.empty()) {
      out << "''";
    } else if (w.m_Text == "\t") {
      out << "\\t";
    } else if (w.m_Text == "\n") {
      out << "\\n";
    } else {
      out << w.m_Text;
    }
    out << ':' << w.m_Width << (w.m_Shadow ? "s" : "");
  }
  out << " w" << line.m_Width << " h" << line.m_Height << " i" << line.m_Indent << " g" << line.m_Gap << ' '
      << align_name(line.m_Align) << ' ' << (line.m_FirstInParagraph ? 'F' : '-')
      << (line.m_LastInParagraph ? 'L' : '-') << ' ' << placement_letter(line.m_Placement)
      << (line.m_PlacePictures ? "+" : "");
  return out.str();
}

inline std::vector<std::string> describe(const AScrollText& text) {
  std::vector<std::string> out;
  for (const auto& line : text.m_Lines) out.push_back(describe(*line));
  return out;
}

// The headless backend reset, the synthetic font on, the current style
// back to its start.
class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hl::reset();
    hl::use_synthetic_font(true);
    CurrentTextStyle = TextStyle{};
  }
  void TearDown() override { hl::use_synthetic_font(false); }
};

// A fresh scratch folder made the working directory for the test's life.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& name) : old_(std::filesystem::current_path()) {
    path_ = std::filesystem::temp_directory_path() /
            ("vorlix-widgets-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(old_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path old_;
  std::filesystem::path path_;
};

}  // namespace widgets_test
