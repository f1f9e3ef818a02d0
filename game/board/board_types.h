#pragma once

// The board's enumerations, held as plain ints because they are stored and
// logged as numbers.

// The kind: how the sides' colours change.
struct GameRules {
  static constexpr int Unicolor = 0;     // all four sides offer one colour
  static constexpr int Quadcolor = 1;    // four colours, all changing after each move
  static constexpr int SmartMix = 2;     // only the side used changes
  static constexpr int AdvancedMix = 3;  // only the side used changes, and only its next colour is new
};

// The mode: how score, time and misses count.
struct PlayMode {
  static constexpr int Strategy = 0;
  static constexpr int Arcade = 1;    // the coefficient falls while the player waits
  static constexpr int Sniper = 2;    // launches score, explosions do not
  static constexpr int Shootout = 3;  // a fixed allowance of misses, no waves after misses
};

struct SkillLevel {
  static constexpr int Easyride = 0;  // colours 1 to 3 only
  static constexpr int Novice = 1;
  static constexpr int Expert = 2;
  static constexpr int Master = 3;
};

// The edge a cube is launched from; 0 means all sides in the colour
// operations.
struct BoardSide {
  static constexpr int All = 0;
  static constexpr int Down = 1;   // travels up
  static constexpr int Up = 2;     // travels down
  static constexpr int Right = 3;  // travels left
  static constexpr int Left = 4;   // travels right
};

// 0 an empty cell, 1 to 6 a cube's colour.
struct CubeColour {
  static constexpr int Empty = 0;
  static constexpr int First = 1;
  static constexpr int Last = 6;
  static constexpr int LastEasy = 3;  // the last colour at level 0
};

inline constexpr bool is_cube_colour(int c) { return c >= CubeColour::First && c <= CubeColour::Last; }
