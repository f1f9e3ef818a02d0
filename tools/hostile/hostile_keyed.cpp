/*
 * Builds settings texts that fill a given byte budget with very short entries under one very long
 * block name, and a save whose old game is padded to a chosen size. The two text builders share
 * the same opening block and leave it unclosed; the save goes through OConfig, so its layout is
 * whatever ToText writes.
 */
#include "tools/hostile/hostile_keyed.h"

#include "engine/config/config.h"

namespace hostile {

namespace {

// The six bytes left under the key limit hold a dot, the k and up to four digits.
std::string long_block() { return std::string(OConfig::kMaxKeyBytes - 6, 'b') + " = {\n"; }

}  // namespace

std::string repeated_key_text(size_t bytes) {
  std::string text = long_block();
  text.reserve(bytes + 4);
  while (text.size() + 4 <= bytes) text += "k=1\n";
  return text;
}

std::string distinct_keys_text(size_t bytes) {
  std::string text = long_block();
  text.reserve(bytes + 16);
  for (size_t i = 0;; ++i) {
    const std::string number = std::to_string(i);
    // The 4 counts the k and "=1\n", so entry 10 needs six bytes; an entry that would pass the
    // budget is left out whole.
    if (text.size() + number.size() + 4 > bytes) break;
    text += 'k';
    text += number;
    text += "=1\n";
  }
  return text;
}

std::string save_text(const std::string& player, size_t old_game_bytes) {
  OConfig save;
  save.SetInt("Game.Options.Autosave", 1);
  save.SetInt("Game.Options.Level", 0);
  save.SetInt("Game.Options.Score", 0);
  save.SetInt("Game.Options.NewGameNeeded", 1);
  save.SetString("Game.Scores.Table", "1-2-103\t" + player + "\t0\t500\n");
  std::string old_game;
  // Padding goes in two-byte steps, so an odd size such as 7 gives 6 bytes.
  old_game.reserve(old_game_bytes + 2);
  while (old_game.size() + 2 <= old_game_bytes) old_game += "1 ";
  save.SetString("Game.OldGame", old_game);
  return save.ToText();
}

}  // namespace hostile
