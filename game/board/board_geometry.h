#pragma once

// Where the board lies on the main screen and how its grid is laid out.
// Cell (r, c) of the grid has its cube at x = BoardLeft + BorderW +
// CellInset + c * the cube sprite's width, and likewise for y.

// The grid: 13 x 13 cells, the outer ring being the launch edge. Fixed: a
// replay header states the size but never changes it.
inline constexpr int GridColumns = 13;
inline constexpr int GridRows = 13;
inline constexpr int GridCells = GridColumns * GridRows;
inline constexpr int FirstInner = 1;
inline constexpr int LastInner = 11;
inline constexpr int InnerCells = (LastInner - FirstInner + 1) * (LastInner - FirstInner + 1);

// The board area on the main screen.
inline constexpr int BoardLeft = 8;
inline constexpr int BoardTop = 8;
inline constexpr int BoardRight = 591;
inline constexpr int BoardBottom = 592;
// From the inside of the border to the first cell's cube.
inline constexpr int CellInset = 11;
