#pragma once

// Settings texts and saves at the size limits of the keyed file: texts that
// ask the most memory of the parser per byte, and saves a few bytes short of
// the cap that the next save would push past it. The program's tests, the
// benchmark and the fuzz seeds take them as they are or enciphered.

#include <cstddef>
#include <string>

namespace hostile {

// The costliest settings texts per byte, about `bytes` long: one key
// repeated ("k=1") inside a block whose name is as long as a key may be,
// or keys that all differ there ("k0=1", "k1=1", ...).
std::string repeated_key_text(size_t bytes);
std::string distinct_keys_text(size_t bytes);

// A save of the running game's kind and mode as the game writes it, with
// autosave on and a new game due, one Top-10 record of `player` (500
// points in table 0) and a last finished game of `old_game_bytes` bytes of
// move-log text.
std::string save_text(const std::string& player, size_t old_game_bytes);

}  // namespace hostile
