#include "engine/codec/des.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "plat/le_bytes.h"
#include "plat/rand.h"

namespace {

// Bit numbers as FIPS 46 gives them: bit 1 is the most significant bit of
// byte 0. The tables below are the standard ones; everything that makes
// this cipher differ from DES lies in how blocks are loaded (see des.h).
using BitList64 = std::array<uint8_t, 64>;

constexpr BitList64 kInitialPermutation = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,  //
                                           62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,  //
                                           57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,  //
                                           61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

constexpr uint8_t kPermutedChoice1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,  //
                                          10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,  //
                                          63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,  //
                                          14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr uint8_t kPermutedChoice2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,  //
                                          23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,   //
                                          41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,  //
                                          44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

constexpr uint8_t kKeyRotations[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr uint8_t kPermutationP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                       2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// Row-major: entry row * 16 + column.
constexpr uint8_t kSBoxes[8][64] = {{14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  //
                                     0,  15, 7,  4, 14, 2,  13, 1,  10, 6,  12, 11, 9,  5,  3, 8,  //
                                     4,  1,  14, 8, 13, 6,  2,  11, 15, 12, 9,  7,  3,  10, 5, 0,  //
                                     15, 12, 8,  2, 4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6, 13},
                                    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10,  //
                                     3,  13, 4,  7,  15, 2,  8,  14, 12, 0, 1,  10, 6,  9, 11, 5,   //
                                     0,  14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,  9,  3, 2,  15,  //
                                     13, 8,  10, 1,  3,  15, 4,  2,  11, 6, 7,  12, 0,  5, 14, 9},
                                    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,  //
                                     13, 7,  0,  9,  3, 4,  6,  10, 2,  8,  5,  14, 12, 11, 15, 1,  //
                                     13, 6,  4,  9,  8, 15, 3,  0,  11, 1,  2,  12, 5,  10, 14, 7,  //
                                     1,  10, 13, 0,  6, 9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
                                    {7,  13, 14, 3, 0,  6,  9,  10, 1,  2, 8, 5,  11, 12, 4,  15,  //
                                     13, 8,  11, 5, 6,  15, 0,  3,  4,  7, 2, 12, 1,  10, 14, 9,   //
                                     10, 6,  9,  0, 12, 11, 7,  13, 15, 1, 3, 14, 5,  2,  8,  4,   //
                                     3,  15, 0,  6, 10, 1,  13, 8,  9,  4, 5, 11, 12, 7,  2,  14},
                                    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0, 14, 9,   //
                                     14, 11, 2,  12, 4,  7,  13, 1,  5,  0,  15, 10, 3,  9, 8,  6,   //
                                     4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,  6,  3, 0,  14,  //
                                     11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4, 5,  3},
                                    {12, 1,  10, 15, 9, 2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11,  //
                                     10, 15, 4,  2,  7, 12, 9,  5,  6,  1,  13, 14, 0,  11, 3,  8,   //
                                     9,  14, 15, 5,  2, 8,  12, 3,  7,  0,  4,  10, 1,  13, 11, 6,   //
                                     4,  3,  2,  12, 9, 5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
                                    {4,  11, 2,  14, 15, 0, 8,  13, 3,  12, 9, 7,  5,  10, 6, 1,  //
                                     13, 0,  11, 7,  4,  9, 1,  10, 14, 3,  5, 12, 2,  15, 8, 6,  //
                                     1,  4,  11, 13, 12, 3, 7,  14, 10, 15, 6, 8,  0,  5,  9, 2,  //
                                     6,  11, 13, 8,  1,  4, 10, 7,  9,  5,  0, 15, 14, 2,  3, 12},
                                    {13, 2,  8,  4, 6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,  //
                                     1,  15, 13, 8, 10, 3,  7,  4,  12, 5,  6,  11, 0,  14, 9,  2,  //
                                     7,  11, 4,  1, 9,  12, 14, 2,  0,  6,  10, 13, 15, 3,  5,  8,  //
                                     2,  1,  14, 7, 4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Blocks are held as 64-bit integers loaded little-endian from their 8
// bytes; FIPS bit b then sits at this integer bit.
constexpr int integer_bit(int fips_bit) {
  const int k = fips_bit - 1;
  return 8 * (k / 8) + 7 - k % 8;
}

constexpr BitList64 inverse(const BitList64& permutation) {
  BitList64 out{};
  for (int j = 0; j < 64; ++j) out[permutation[j] - 1] = static_cast<uint8_t>(j + 1);
  return out;
}

// For each of the 16 nibbles of the input and each of its 16 values, the
// output bits those four input bits set; a permutation is then 16 lookups
// ORed together.
using PermTable = std::array<std::array<uint64_t, 16>, 16>;

constexpr PermTable DesBuildPermTable(const BitList64& permutation) {
  PermTable table{};
  for (int j = 0; j < 64; ++j) {
    const int from = integer_bit(permutation[j]);
    const uint64_t to = uint64_t{1} << integer_bit(j + 1);
    for (int value = 0; value < 16; ++value)
      if ((value >> (from % 4)) & 1) table[from / 4][value] |= to;
  }
  return table;
}

// S-box and P permutation in one: the entry for box b and 6-bit input g is
// the S-box output already moved to where P puts it. The 32-bit words hold
// FIPS bit 1 in their most significant bit.
using SpTable = std::array<std::array<uint32_t, 64>, 8>;

constexpr SpTable DesBuildSpTable() {
  SpTable table{};
  for (int box = 0; box < 8; ++box) {
    for (int g = 0; g < 64; ++g) {
      const int row = ((g >> 4) & 2) | (g & 1);
      const int column = (g >> 1) & 15;
      const uint32_t before_p = uint32_t{kSBoxes[box][row * 16 + column]} << (28 - 4 * box);
      uint32_t after_p = 0;
      for (int j = 0; j < 32; ++j)
        if ((before_p >> (32 - kPermutationP[j])) & 1) after_p |= uint32_t{1} << (31 - j);
      table[box][g] = after_p;
    }
  }
  return table;
}

constexpr PermTable kInitialTable = DesBuildPermTable(kInitialPermutation);
constexpr PermTable kFinalTable = DesBuildPermTable(inverse(kInitialPermutation));
constexpr SpTable kSpTable = DesBuildSpTable();

inline uint64_t DesPermute(uint64_t block, const PermTable& table) {
  uint64_t out = 0;
  for (int n = 0; n < 16; ++n) out |= table[n][(block >> (4 * n)) & 15];
  return out;
}

// f(h, K): the expansion comes from rotations, each 6-bit group meets its
// key group and indexes the combined table; the eight words hold disjoint
// bits.
inline uint32_t DesCipherFunction(uint32_t h, const uint8_t* key) {
  const uint32_t rt = std::rotr(h, 1);
  return kSpTable[0][((rt >> 26) ^ key[0]) & 63] | kSpTable[1][((rt >> 22) ^ key[1]) & 63] |
         kSpTable[2][((rt >> 18) ^ key[2]) & 63] | kSpTable[3][((rt >> 14) ^ key[3]) & 63] |
         kSpTable[4][((rt >> 10) ^ key[4]) & 63] | kSpTable[5][((rt >> 6) ^ key[5]) & 63] |
         kSpTable[6][((rt >> 2) ^ key[6]) & 63] | kSpTable[7][(std::rotl(h, 1) ^ key[7]) & 63];
}

// One Feistel round without the exchange: the halves stay in their
// variables and the rounds alternate which one they change.
inline void DesRound(uint32_t& changed, uint32_t other, const uint8_t* key) {
  changed ^= DesCipherFunction(other, key);
}

uint64_t encrypt_block(const DesKeySchedule& schedule, uint64_t block) {
  const uint64_t permuted = DesPermute(block, kInitialTable);
  uint32_t left = static_cast<uint32_t>(permuted);
  uint32_t right = static_cast<uint32_t>(permuted >> 32);
  for (int i = 0; i < 16; i += 2) {
    DesRound(left, right, schedule.m_RoundKeys[i]);
    DesRound(right, left, schedule.m_RoundKeys[i + 1]);
  }
  // The final exchange: the right half goes first.
  return DesPermute(right | uint64_t{left} << 32, kFinalTable);
}

// The halves are exchanged on the way in, and the rounds run backwards,
// each undoing its counterpart; no exchange on the way out.
uint64_t decrypt_block(const DesKeySchedule& schedule, uint64_t block) {
  const uint64_t permuted = DesPermute(block, kInitialTable);
  uint32_t left = static_cast<uint32_t>(permuted >> 32);
  uint32_t right = static_cast<uint32_t>(permuted);
  for (int i = 15; i > 0; i -= 2) {
    DesRound(right, left, schedule.m_RoundKeys[i]);
    DesRound(left, right, schedule.m_RoundKeys[i - 1]);
  }
  return DesPermute(left | uint64_t{right} << 32, kFinalTable);
}

int key_bit(const uint8_t* key, int fips_bit) { return (key[(fips_bit - 1) / 8] >> (7 - (fips_bit - 1) % 8)) & 1; }

uint32_t rotate28(uint32_t half, int count) { return ((half << count) | (half >> (28 - count))) & 0x0FFFFFFF; }

}  // namespace

DesKeySchedule DesSetKey(std::string_view key) {
  uint8_t bytes[8] = {};
  if (!key.empty()) std::memcpy(bytes, key.data(), std::min<size_t>(key.size(), 8));
  uint32_t c = 0, d = 0;
  for (int i = 0; i < 28; ++i) {
    c = c << 1 | key_bit(bytes, kPermutedChoice1[i]);
    d = d << 1 | key_bit(bytes, kPermutedChoice1[28 + i]);
  }
  DesKeySchedule schedule{};
  for (int round = 0; round < 16; ++round) {
    c = rotate28(c, kKeyRotations[round]);
    d = rotate28(d, kKeyRotations[round]);
    const uint64_t cd = uint64_t{c} << 28 | d;  // FIPS bit 1 of C-D at integer bit 55
    for (int j = 0; j < 48; ++j) {
      const int bit = static_cast<int>((cd >> (56 - kPermutedChoice2[j])) & 1);
      schedule.m_RoundKeys[round][j / 6] = static_cast<uint8_t>(schedule.m_RoundKeys[round][j / 6] << 1 | bit);
    }
  }
  return schedule;
}

void DesEncryptBlock(const DesKeySchedule& schedule, uint8_t* block) {
  le_bytes::store64(block, encrypt_block(schedule, le_bytes::load64(block)));
}

void DesDecryptBlock(const DesKeySchedule& schedule, uint8_t* block) {
  le_bytes::store64(block, decrypt_block(schedule, le_bytes::load64(block)));
}

size_t DesCbcEncrypt(const uint8_t* plain, size_t n, uint8_t* out, size_t capacity, std::string_view key) {
  const size_t c = n - n % 8 + 8;
  if (capacity < c) return c;
  const DesKeySchedule schedule = DesSetKey(key);
  // The working block keeps the previous cipher block, whose bytes end up
  // as the filler of a partial last block (zeros for a text under 8 bytes).
  uint8_t work[8] = {};
  uint64_t chain = 0;
  for (size_t offset = 0; offset < n; offset += 8) {
    const size_t count = std::min<size_t>(8, n - offset);
    std::memcpy(work, plain + offset, count);
    if (count < 8) work[7] = static_cast<uint8_t>(count);
    chain = encrypt_block(schedule, le_bytes::load64(work) ^ chain);
    le_bytes::store64(work, chain);
    le_bytes::store64(out + offset, chain);
  }
  if (n % 8 == 0) {
    for (int i = 0; i < 7; ++i) work[i] = static_cast<uint8_t>(plat::crt_rand());
    work[7] = 0;
    chain = encrypt_block(schedule, le_bytes::load64(work) ^ chain);
    le_bytes::store64(out + c - 8, chain);
  }
  return c;
}

int64_t DesCbcDecrypt(const uint8_t* cipher, size_t m, uint8_t* out, size_t capacity, std::string_view key) {
  const size_t r = m - m % 8;
  if (r < 8) return 0;
  if (capacity < r) return -1;
  const DesKeySchedule schedule = DesSetKey(key);
  uint64_t chain = 0;
  for (size_t offset = 0; offset < r; offset += 8) {
    const uint64_t block = le_bytes::load64(cipher + offset);
    le_bytes::store64(out + offset, decrypt_block(schedule, block) ^ chain);
    chain = block;
  }
  return static_cast<int64_t>(r) - 8 + static_cast<int8_t>(out[r - 1]);
}

int64_t DesCbcPlainLength(const uint8_t* cipher, size_t m, std::string_view key) {
  const size_t r = m - m % 8;
  if (r < 8) return 0;
  const uint64_t chain = r >= 16 ? le_bytes::load64(cipher + r - 16) : 0;
  const uint64_t last = decrypt_block(DesSetKey(key), le_bytes::load64(cipher + r - 8)) ^ chain;
  // The block's last byte, as DesCbcDecrypt stores it (little-endian).
  return static_cast<int64_t>(r) - 8 + static_cast<int8_t>(last >> 56);
}
