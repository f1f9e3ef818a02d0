/*
 * Fills a text box from a file, by one of two loaders chosen by whether the key is empty. Each
 * loader turns a failure into a notice, records the file name and key, and passes the text to
 * SetText with the style and shadow the box already has. A later call to either loader replaces
 * what the view shows.
 */
#include "widgets/file_view.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/config/keyed_file.h"
#include "plat/files.h"

namespace {

constexpr char kInvalidFile[] = "Invalid file";
constexpr char kInvalidFileName[] = "Invalid file name";

// White space as the C runtime's stream input knows it.
bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// unique_ptr calls this only for a non-null pointer, so a failed open never reaches fclose.
struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// The words of the file, each followed by one blank.
std::string read_words(FILE* file) {
  std::string text;
  std::string word;
  // An empty word adds nothing, so a run of white space leaves a single blank. The first word
  // tested is a backslash and an n as two characters, since a real newline only separates words:
  // "a <br> b" becomes "a", two blanks, a newline, a blank, "b" and a blank.
  auto end_word = [&] {
    if (word.empty()) return;
    text += (word == "\\n" || word == "<br>") ? std::string(" \n") : word;
    text += ' ';
    word.clear();
  };
  // c stays an int so that a byte of 0xFF is not taken for EOF.
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    if (is_space(c)) {
      end_word();
    } else {
      word += static_cast<char>(c);
    }
  }
  // The last word may end at the end of the file with no white space after it.
  end_word();
  return text;
}

}  // namespace

AFileView::AFileView(OEngine* owner, int x, int y, int z, int width, const OClip* up, const OClip* down,
                     const OClip* thumb, const OClip* track, const OClip* frame, const std::string& fileName,
                     const std::string& key, const TextStyle* style, TextAlign align, bool shadow, int shadowColour,
                     int marginTop, int marginLeft, int marginBottom, int marginRight, bool trackBetweenButtons)
    : ATextBox(owner, x, y, z, width, up, down, thumb, track, frame, "", style, align, shadow, shadowColour,
               marginTop, marginLeft, marginBottom, marginRight, trackBetweenButtons) {
  // The base is built with empty text first, because the loaders read the style and shadow back
  // from m_Text.
  if (!key.empty()) {
    LoadKeyedFile(fileName, key);
  } else {
    LoadPlainFile(fileName);
  }
  m_PixelScroll = true;
}

AFileView::~AFileView() = default;

void AFileView::LoadKeyedFile(const std::string& fileName, const std::string& key) {
  m_FileName = fileName;
  m_Key = key;
  std::string text;
  // The notice takes the place of the text only; m_FileName and m_Key keep what was asked for,
  // unlike a failed plain load.
  if (!ReadKeyedFile(fileName, text, key)) text = kInvalidFile;
  std::replace(text.begin(), text.end(), '\n', ' ');
  // A copy taken before ClearAll, so the style passed on does not depend on what clearing does to
  // m_Text.
  const TextStyle style = m_Text->m_Style;
  m_Text->ClearAll();
  SetText(text, TextAlign::Justify, style, m_Text->m_Shadow, m_Text->m_ShadowStyle.m_TextColour);
}

void AFileView::LoadPlainFile(const std::string& fileName) {
  // An empty name is not opened at all and ends in the same notice as a failed open.
  std::unique_ptr<FILE, FileCloser> file(fileName.empty() ? nullptr : plat::open_file(fileName, "r"));
  std::string text;
  if (!file) {
    m_FileName = kInvalidFileName;
    text = kInvalidFileName;
  } else {
    text = read_words(file.get());
    // Closes the file before the text is laid out instead of at the end of the method.
    file.reset();
    m_FileName = fileName;
  }
  // Cleared on failure too, so a key from an earlier keyed load does not linger.
  m_Key.clear();
  const TextStyle style = m_Text->m_Style;
  SetText(text, TextAlign::Justify, style, m_Text->m_Shadow, m_Text->m_ShadowStyle.m_TextColour);
}

TextStyle AFileView::HelpStyle() {
  TextStyle style;
  // Blue is the low byte of both colours: here red and green are 0x0A and blue is 0xD2.
  style.m_TextColour = 0x0A0AD2;
  style.m_BackColour = 0x3F8BE9;
  style.m_Flags = 0;
  style.m_CharSet = 1;
  style.m_PointSize = 14;
  text_style::set_face_name(style, "arial");
  return style;
}
