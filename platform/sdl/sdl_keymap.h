#pragma once

// SDL keys and modifier states in the terms the game's window procedure
// expects: virtual-key codes and KeyMods.

#include <SDL_keyboard.h>
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include "plat/input.h"

namespace plat::sdl {

// The virtual-key code of a key as the current layout names it; 0 when the
// key has none. Keypad keys depend on NumLock the way the game's system
// reports them: digits and the decimal point with it on, navigation keys
// with it off.
int keycode_to_vk(SDL_Keycode key, bool numlock);

// The code a US layout gives the key at this position: used for keys whose
// layout symbol is not Latin (Cyrillic, Greek, accented punctuation), so
// that letters and punctuation keep the codes the game's system would give.
int scancode_to_vk(SDL_Scancode scancode);

// Layout first, position as the fallback.
int keysym_to_vk(const SDL_Keysym& keysym);

// Alt means Alt without AltGr; SDL reports AltGr as the mode key.
KeyMods key_mods_from_sdl(Uint16 mod);

}  // namespace plat::sdl
