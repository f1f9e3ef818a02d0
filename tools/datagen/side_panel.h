#pragma once

// Where the main screen's background draws its side panel. The program
// puts its two links ("More games" and the maker's name) at fixed places
// near the screen's bottom-right corner, starting a little left of the
// panel's column and ending two rows above the screen's bottom: the
// panel's lower part reaches left over the board frame's corner and runs
// on under the screen's bottom edge, so that the links stand on plain
// panel, not on the seam beside the frame nor on a rim.

namespace datagen::side_panel {

// The column down the right-hand side, [left, right) x [top, bottom):
// its bottom is the screen's, its lower corners lie beyond it.
inline constexpr int kLeft = 598;
inline constexpr int kTop = 38;
inline constexpr int kRight = 797;
inline constexpr int kBottom = 600;
inline constexpr int kRadius = 16;
// Its colours run from the top to here, where the board frame ends too.
inline constexpr int kShadeBottom = 597;

// Its lower part, as wide as the column plus the reach to the left.
inline constexpr int kFootLeft = 578;
inline constexpr int kFootTop = 535;

// The quiet rule above the links: one row, [kRuleLeft, kRuleRight).
inline constexpr int kRuleY = 544;
inline constexpr int kRuleLeft = 586;
inline constexpr int kRuleRight = 784;

}  // namespace datagen::side_panel
