#pragma once

// The colours the whole set shares, so that screens, dialogs and sprites
// belong together: a deep blue night with warm gold for what can be
// clicked.

#include <array>

#include "tools/datagen/canvas.h"

namespace datagen::palette {

// Cube colours 1 to 6. The first three are the most distinct in hue and in
// lightness (Easyride plays with them alone).
inline constexpr std::array<Rgb, 6> kCube = {
    0xE23B3B,  // 1 red
    0x3CC452,  // 2 green
    0x2F6FE8,  // 3 blue
    0xF5C518,  // 4 yellow: also the sparkle of pressed texts
    0x9B4FD9,  // 5 purple
    0xF5822A,  // 6 orange
};
inline Rgb cube(int colour) { return kCube[static_cast<size_t>(colour - 1)]; }

// Night blues, darkest first.
inline constexpr Rgb kInk = 0x0B1126;       // outlines of letters and icons
inline constexpr Rgb kDeep = 0x101A36;      // wells and grooves
inline constexpr Rgb kNight = 0x172546;     // board floor
inline constexpr Rgb kDusk = 0x22355F;      // panels
inline constexpr Rgb kSlate = 0x2F4878;     // raised rims
inline constexpr Rgb kMist = 0x6F8FC4;      // thin highlights
inline constexpr Rgb kFrost = 0xC8DAF5;     // painted captions

// Warm accents.
inline constexpr Rgb kGold = 0xFFD35A;
inline constexpr Rgb kAmber = 0xF39A2B;

// Fixed by the program: the intro's fill, the name field's well, the colour
// key of the intro picture, and the help text's style: its letters, their
// shadow and its background, which is also the colour key of the text's
// canvas, so the help frame shows wherever no letter is.
inline constexpr Rgb kIntroFill = 0x131F3B;
inline constexpr Rgb kNameWell = 0x2066D8;
inline constexpr Rgb kIntroKey = 0x004129;
inline constexpr Rgb kHelpText = 0x0A0AD2;
inline constexpr Rgb kHelpShadow = 0x326FBA;
inline constexpr Rgb kHelpPanel = 0x3F8BE9;

// The page of the help frame, behind the keyed text: the letters stand on
// it, and the headings' letters (drawn in the background colour on a bar of
// the text colour, under "<inverse>") show it through. Light enough for
// both to read at 4.5 : 1 or better.
inline constexpr Rgb kHelpPage = 0xD4E4FA;

}  // namespace datagen::palette
