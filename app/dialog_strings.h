#pragma once

// The texts the dialogs build, by role: each at depth -10, flying in, with
// the press sparkles; a title in the title font without hover wobble; a
// button text in the button font, clickable; any other text as its font
// says, without hover wobble. The dialog owns what it is given.

#include <string_view>

class AClipString;
class AFramedWnd;
class OClip;

namespace dialog_strings {

constexpr int kDepth = -10;

// Made and set as the dialog's title.
AClipString* add_title(AFramedWnd& dialog, int x, int y, std::string_view text);
// Made, clickable, and added to the dialog's strings.
AClipString* add_button(AFramedWnd& dialog, int x, int y, std::string_view text);
// Made without hover wobble and added to the dialog's strings.
AClipString* add_text(AFramedWnd& dialog, OClip* font, int x, int y, std::string_view text);

}  // namespace dialog_strings
