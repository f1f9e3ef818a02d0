#pragma once

// The characters clip-drawn text draws, and the font animation of each.
// A font clip holds one animation per glyph; frame 0 of it is the picture.

struct ClipGlyph {
  static constexpr int Digit0 = 0;    // '0' to '9': 0 to 9
  static constexpr int LetterA = 10;  // 'A' to 'Z', case ignored: 10 to 35
  static constexpr int Minus = 36;
  static constexpr int Exclamation = 37;
  static constexpr int Question = 38;
  static constexpr int None = -1;

  // The glyph's animation, or None for a character outside the set. Text is
  // 8-bit: bytes above 127 are never letters.
  static constexpr int FromChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= '0' && u <= '9') return Digit0 + (u - '0');
    if (u >= 'A' && u <= 'Z') return LetterA + (u - 'A');
    if (u >= 'a' && u <= 'z') return LetterA + (u - 'a');
    if (u == '-') return Minus;
    if (u == '!') return Exclamation;
    if (u == '?') return Question;
    return None;
  }
};
