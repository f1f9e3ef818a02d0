#pragma once

// A scrolling text box whose text comes from a file: a keyed file read with
// its key (the help text), or a plain text file read word by word. It
// scrolls by pixels. A file that cannot be read shows a short notice
// instead; the view is never empty.

#include <string>

#include "widgets/text_box.h"

class AFileView : public ATextBox {
 public:
  // An empty key reads a plain file. Both loaders lay the text out
  // justified, whatever the alignment given.
  AFileView(OEngine* owner, int x, int y, int z, int width, const OClip* up, const OClip* down, const OClip* thumb,
            const OClip* track, const OClip* frame, const std::string& fileName, const std::string& key,
            const TextStyle* style, TextAlign align, bool shadow, int shadowColour, int marginTop, int marginLeft,
            int marginBottom, int marginRight, bool trackBetweenButtons);
  ~AFileView() override;

  // Newlines of the text become blanks: lines break where the mark-up says.
  void LoadKeyedFile(const std::string& fileName, const std::string& key);
  // The file's words, each followed by a blank; the words "\n" and "<br>"
  // break the line.
  void LoadPlainFile(const std::string& fileName);

  // The help text's look: 14-pt Arial, dark blue on the help page's blue.
  static TextStyle HelpStyle();

  std::string m_FileName;  // after a failed plain load: "Invalid file name"
  std::string m_Key;       // empty for a plain file
};
