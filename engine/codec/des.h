#pragma once

// The block cipher of the keyed files and of the sprite containers' JPEG
// frames: DES (FIPS 46) with the two 32-bit halves after the initial
// permutation loaded little-endian. That is the same as exchanging bits
// inside every byte (0x80<->0x02, 0x40<->0x01, 0x20<->0x08, 0x10<->0x04)
// before and after standard DES, so standard DES does not read these files.
// Used in CBC mode with an all-zero starting block.
//
// The lookup tables are constants built at compile time and the round keys
// live in the caller's DesKeySchedule, so these calls share no state and are
// safe on any thread.

#include <cstddef>
#include <cstdint>
#include <string_view>

struct DesKeySchedule {
  // Sixteen round keys, each as eight 6-bit groups, one per S-box.
  uint8_t m_RoundKeys[16][8];
};

// The round keys from the first 8 bytes of the key text (parity bits
// ignored, later bytes ignored, a shorter text padded with zero bytes).
DesKeySchedule DesSetKey(std::string_view key);

// Transform one 8-byte block in place.
void DesEncryptBlock(const DesKeySchedule& schedule, uint8_t* block);
void DesDecryptBlock(const DesKeySchedule& schedule, uint8_t* block);

// Enciphers n plain bytes, padded as the keyed files are: full 8-byte groups
// as they are; a partial last group gets its byte count in position 7; when
// n is a multiple of 8 (0 included) one more block follows of 7 filler bytes
// from the runtime's generator and a 0. Returns c = n - n % 8 + 8, the bytes
// written to out; with a capacity below c nothing is written and c is still
// returned.
size_t DesCbcEncrypt(const uint8_t* plain, size_t n, uint8_t* out, size_t capacity, std::string_view key);

// Deciphers the whole 8-byte blocks of m cipher bytes (r = m rounded down to
// 8) into out and returns the plain length the padding claims:
// r - 8 + (the last plain byte as a signed value). Nothing is checked here: a
// wrong key or damaged data gives some number, possibly negative or beyond r,
// which the callers must test. Returns 0 with nothing written when r < 8,
// and -1 with nothing written when the capacity is below r. out may equal
// cipher.
int64_t DesCbcDecrypt(const uint8_t* cipher, size_t m, uint8_t* out, size_t capacity, std::string_view key);

// The plain length DesCbcDecrypt gives for the same bytes, from the last two
// blocks alone: a reader can test the padding's claim before it allocates
// for, or deciphers, the rest.
int64_t DesCbcPlainLength(const uint8_t* cipher, size_t m, std::string_view key);
