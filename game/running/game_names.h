#pragma once

// The names of the kinds, modes and levels as the side labels show them
// (clip-drawn text ignores case, so the odd capitals do not show).

struct GameNameTables {
  static constexpr const char* kKinds[4] = {"Unicolor", "quadcolor", "smart mix", "adv mix"};
  static constexpr const char* kModes[4] = {"Strategy", "arcade", "Sniper", "Shootout"};
  static constexpr const char* kLevels[4] = {"Easyride", "Novice", "expert", "master"};

  // The name of a value 0 to 3; any other value has none (an empty text),
  // so a damaged setting or file never reads past a table.
  static const char* Kind(int kind) { return Lookup(kKinds, kind); }
  static const char* Mode(int mode) { return Lookup(kModes, mode); }
  static const char* Level(int level) { return Lookup(kLevels, level); }

 private:
  static const char* Lookup(const char* const (&names)[4], int value) {
    return value >= 0 && value < 4 ? names[value] : "";
  }
};
