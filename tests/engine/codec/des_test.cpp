/*
 * Checks the DES block functions against known standard results, then the CBC layer built on them:
 * cipher length, padding, and the plain length read back. Block tests go from hex through the bit
 * exchange and back to hex, while the padding tests encrypt a text and undo the chaining by hand,
 * so that filler and count can be seen. The last plain byte ties the CBC tests together:
 * encryption stores there how many text bytes the last block holds, and decryption works out its
 * result from it. Tests that depend on filler from the runtime's generator must seed it before
 * they encrypt.
 */
#include "engine/codec/des.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "plat/rand.h"
#include "tests/engine/codec/cipher_test_util.h"

using namespace cipher_test;

namespace {

// Built from a range and not from a C string, because a key may hold a zero byte, as
// DA00F7A0F939980F does in its second place.
std::string key_text(const std::string& hex) {
  const std::vector<uint8_t> bytes = from_hex(hex);
  return std::string(bytes.begin(), bytes.end());
}

// Standard DES through the exchange: E(x) = pi(DES(pi(x))), with the key
// bytes as they are.
std::string standard_des_through_exchange(const std::string& key_hex, const std::string& plain_hex) {
  std::vector<uint8_t> block = from_hex(plain_hex);
  // The exchange swaps bits in pairs, so applying it twice gives the byte back and one function
  // serves both sides: 0x81 becomes 0x42, and 0x42 becomes 0x81.
  for (auto& b : block) b = exchange_bits(b);
  DesEncryptBlock(DesSetKey(key_text(key_hex)), block.data());
  for (auto& b : block) b = exchange_bits(b);
  return to_hex(block.data(), 8);
}

// Each field is 16 hex digits, one block or key. The cipher is compared as text, so it must be in
// upper case, as to_hex writes it.
struct Vector {
  const char* key;
  const char* plain;
  const char* cipher;  // standard DES
};

// The FIPS 46 worked example, then random vectors checked against OpenSSL.
constexpr Vector kVectors[] = {
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"DA00F7A0F939980F", "06E7A2655F0732F9", "E2C36307E02D8792"},
    {"667729BFB5E999D5", "54DFF4EBBC7D2AAD", "B82EB24FBD82A56D"},
    {"CBAA3B23C8D98DAD", "452F6B3BC8D7237F", "3B714D729FAEFD97"},
    {"9A4E8B4A40751E43", "F404B747C576D8D1", "EC286A0A280166DB"},
    {"043D95660E1166E9", "BD486F7FF4376DB8", "2B4C5628639B791F"},
};

TEST(DesBlock, IsStandardDesWithBitsExchangedInEveryByte) {
  for (const Vector& v : kVectors) EXPECT_EQ(standard_des_through_exchange(v.key, v.plain), v.cipher) << v.key;
}

// Keeps the test above meaningful: the first vector without the exchange must give something other
// than the standard cipher block.
TEST(DesBlock, WithoutTheExchangeItIsNotStandardDes) {
  std::vector<uint8_t> block = from_hex("0123456789ABCDEF");
  DesEncryptBlock(DesSetKey(key_text("133457799BBCDFF1")), block.data());
  EXPECT_NE(to_hex(block.data(), 8), "85E813540F0AB405");
}

TEST(DesBlock, DecryptUndoesEncrypt) {
  uint32_t state = 7;
  // A small generator of its own with a fixed start, so each run tries the same 64 keys and
  // blocks. The state is captured by reference and carries on from round to round.
  auto next = [&state] { return static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 16); };
  for (int round = 0; round < 64; ++round) {
    std::string key(8, '\0');
    for (auto& c : key) c = static_cast<char>(next());
    std::array<uint8_t, 8> block, original;
    for (auto& b : block) b = next();
    original = block;
    const DesKeySchedule schedule = DesSetKey(key);
    DesEncryptBlock(schedule, block.data());
    // Without this check, a pair of functions that both left the block alone would pass.
    EXPECT_NE(block, original);
    DesDecryptBlock(schedule, block.data());
    EXPECT_EQ(block, original);
  }
}

TEST(DesKey, UsesTheFirstEightBytesWithoutParityBits) {
  const auto encrypt = [](std::string_view key) {
    std::array<uint8_t, 8> block = {1, 2, 3, 4, 5, 6, 7, 8};
    DesEncryptBlock(DesSetKey(key), block.data());
    return block;
  };
  EXPECT_EQ(encrypt("Tumbleray"), encrypt("Tumblera"));
  EXPECT_EQ(encrypt("Tumblera"), encrypt("Utlcmds`"));  // each byte's lowest bit flipped
  // 'a' is 0x61 and 'b' is 0x62, so they differ in bit 1 as well as in the ignored lowest bit.
  EXPECT_NE(encrypt("Tumblera"), encrypt("Tumblerb"));
  // A short key is filled up with zero bytes. The length 8 is given because a view made from the
  // literal alone would end at the first zero.
  EXPECT_EQ(encrypt("abc"), encrypt(std::string_view("abc\0\0\0\0\0", 8)));
}

// A text of 23 bytes fills its last block with 7 text bytes and the count
// 7, so the whole cipher text follows from standard DES-CBC (checked with
// OpenSSL) through the exchange.
TEST(DesCbc, MatchesStandardCbcThroughTheExchange) {
  const std::string text = "Vorlix keyed file test!";
  std::vector<uint8_t> out(text.size() + 8);
  const size_t c =
      DesCbcEncrypt(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out.data(), out.size(), "KeyText!");
  ASSERT_EQ(c, 24u);
  EXPECT_EQ(to_hex(out.data(), c), "B091CA3013B948300D133301A6EB58472171DCEEDB0E935C");
}

TEST(DesCbc, CipherLengthForEveryRemainder) {
  struct Case {
    size_t n, c;
  };
  // The length is rounded down to whole blocks and one more block is added: 13 gives 8 + 8 = 16,
  // and 16 gives 16 + 8 = 24. Even an empty text therefore takes 8 bytes.
  for (const Case k : {Case{0, 8}, {1, 8}, {7, 8}, {8, 16}, {9, 16}, {13, 16}, {16, 24}, {1001, 1008}}) {
    const std::string text = sample_text(k.n);
    std::vector<uint8_t> out(k.n + 8);
    EXPECT_EQ(DesCbcEncrypt(reinterpret_cast<const uint8_t*>(text.data()), k.n, out.data(), out.size(), "k"), k.c);
  }
}

TEST(DesCbc, TooSmallOutputGetsNothing) {
  const std::string text = sample_text(13);
  std::vector<uint8_t> out(15, 0xAA);
  // The return value is the size needed, 16, even though the 15-byte buffer is left untouched.
  EXPECT_EQ(DesCbcEncrypt(reinterpret_cast<const uint8_t*>(text.data()), 13, out.data(), out.size(), "k"), 16u);
  EXPECT_EQ(out, std::vector<uint8_t>(15, 0xAA));
}

// Deciphered by hand, block by block, to look at the padding itself.
std::vector<uint8_t> plain_blocks(const std::vector<uint8_t>& cipher, std::string_view key) {
  // Each block is deciphered and combined with the cipher block before it, the first with zeros.
  // The cipher must be a whole number of blocks, since 8 bytes are read at every step.
  const DesKeySchedule schedule = DesSetKey(key);
  std::vector<uint8_t> plain(cipher.size());
  for (size_t offset = 0; offset < cipher.size(); offset += 8) {
    uint8_t block[8];
    std::copy_n(cipher.begin() + static_cast<ptrdiff_t>(offset), 8, block);
    DesDecryptBlock(schedule, block);
    for (int i = 0; i < 8; ++i) plain[offset + i] = block[i] ^ (offset ? cipher[offset - 8 + i] : 0);
  }
  return plain;
}

std::vector<uint8_t> encrypt(const std::string& text, std::string_view key) {
  // Padding adds at most 8 bytes, so this is always enough room; the result is then cut to the
  // length used, for 13 bytes of text from 21 to 16.
  std::vector<uint8_t> out(text.size() + 8);
  out.resize(DesCbcEncrypt(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out.data(), out.size(), key));
  return out;
}

TEST(DesCbc, PartialBlockCarriesItsCountAndThePreviousCipherBytes) {
  const std::string text = sample_text(13);
  const std::vector<uint8_t> cipher = encrypt(text, "padkey!!");
  const std::vector<uint8_t> plain = plain_blocks(cipher, "padkey!!");
  EXPECT_EQ(std::string(plain.begin(), plain.begin() + 13), text);
  // The last block holds text bytes 8 to 12, then filler, then the count 13 - 8 = 5. The filler
  // repeats the cipher byte 8 places earlier, so 13 matches 5 and 14 matches 6.
  EXPECT_EQ(plain[13], cipher[5]);
  EXPECT_EQ(plain[14], cipher[6]);
  EXPECT_EQ(plain[15], 5);
}

TEST(DesCbc, WholeBlocksGetAFillerBlockFromTheRuntimeGenerator) {
  plat::crt_srand(1234);
  uint32_t state = 1234;  // the runtime's generator, written out
  std::vector<uint8_t> expected;
  expected.reserve(8);
  // Each filler byte is the low eight bits of one draw. The eighth byte is the count, 0, as no
  // text falls in this block.
  for (int i = 0; i < 7; ++i) expected.push_back(static_cast<uint8_t>((state = state * 214013u + 2531011u) >> 16));
  expected.push_back(0);
  const std::vector<uint8_t> plain = plain_blocks(encrypt(sample_text(8), "fillkey!"), "fillkey!");
  ASSERT_EQ(plain.size(), 16u);
  EXPECT_EQ(std::vector<uint8_t>(plain.begin() + 8, plain.end()), expected);
}

TEST(DesCbcDecrypt, LengthComesFromTheLastPlainByteAsSigned) {
  struct Case {
    uint8_t last;
    int64_t length;
  };
  // The result is the cipher length less 8, plus the last byte taken as signed. For 16 bytes, 5
  // gives 8 + 5 = 13, 0xFF gives 8 - 1 = 7 and 0x80 gives 8 - 128 = -120.
  for (const Case k : {Case{0, 8}, {5, 13}, {7, 15}, {100, 108}, {0xFF, 7}, {0x80, -120}}) {
    std::array<uint8_t, 16> data = {};  // second block's plain text: zeros and the last byte
    data[15] = k.last;
    // CBC by hand with a zero start: c0 = E(p0), c1 = E(p1 ^ c0).
    const DesKeySchedule schedule = DesSetKey("lengths!");
    DesEncryptBlock(schedule, data.data());
    for (int i = 0; i < 8; ++i) data[8 + i] ^= data[i];
    DesEncryptBlock(schedule, data.data() + 8);
    std::vector<uint8_t> out(16);
    // The value can be negative or larger than the buffer, as with 108 here, so it is not a count
    // of the bytes written.
    EXPECT_EQ(DesCbcDecrypt(data.data(), data.size(), out.data(), out.size(), "lengths!"), k.length);
    EXPECT_EQ(out[15], k.last);
  }
}

TEST(DesCbcDecrypt, IgnoresTrailingBytesAndShortInput) {
  const std::vector<uint8_t> cipher = encrypt(sample_text(13), "trailing");
  std::vector<uint8_t> with_tail = cipher;
  // Seven extra bytes make 23, one short of another block, so the last whole block is still the
  // one with the count.
  with_tail.insert(with_tail.end(), {1, 2, 3, 4, 5, 6, 7});
  std::vector<uint8_t> out(with_tail.size() + 8);
  EXPECT_EQ(DesCbcDecrypt(with_tail.data(), with_tail.size(), out.data(), out.size(), "trailing"), 13);
  EXPECT_EQ(std::string(out.begin(), out.begin() + 13), sample_text(13));

  std::vector<uint8_t> untouched(8, 0xAA);
  EXPECT_EQ(DesCbcDecrypt(cipher.data(), 7, untouched.data(), untouched.size(), "trailing"), 0);
  EXPECT_EQ(untouched, std::vector<uint8_t>(8, 0xAA));
  // The room needed is that of the whole blocks, 16, not of the 13 text bytes; with less, the
  // result is -1 and nothing is written.
  EXPECT_EQ(DesCbcDecrypt(cipher.data(), 16, untouched.data(), untouched.size(), "trailing"), -1);
  EXPECT_EQ(untouched, std::vector<uint8_t>(8, 0xAA));
}

TEST(DesCbcDecrypt, WorksInPlace) {
  const std::string text = sample_text(300);
  std::vector<uint8_t> data = encrypt(text, "inplace!");
  // With one buffer for both, writing a plain block overwrites the cipher block that the next one
  // is combined with, so the cipher block has to be kept aside first. 300 bytes make 38 blocks,
  // enough to show a mistake in that.
  EXPECT_EQ(DesCbcDecrypt(data.data(), data.size(), data.data(), data.size(), "inplace!"), 300);
  EXPECT_EQ(std::string(data.begin(), data.begin() + 300), text);
}

// The length from the last blocks alone is the one the whole decipher
// gives: for one block and many, with trailing bytes, damaged or under
// another key, and nothing for less than a block.
TEST(DesCbcPlainLength, IsWhatDesCbcDecryptReturns) {
  std::vector<std::vector<uint8_t>> ciphers;
  for (const size_t n : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{13}, size_t{300}})
    ciphers.push_back(encrypt(sample_text(n), "lengths!"));
  // Read below with "lengths!", so its last byte comes out as some other value and the length need
  // not be 40.
  ciphers.push_back(encrypt(sample_text(40), "otherkey"));
  std::vector<uint8_t> with_tail = ciphers.back();
  with_tail.insert(with_tail.end(), {1, 2, 3});
  ciphers.push_back(with_tail);
  std::vector<uint8_t> damaged = ciphers[4];
  // This is byte 7 of 16, the end of the first cipher block. Chaining carries the flipped bit into
  // the last plain byte, so the count 5 becomes 0x45 and the length 8 + 69 = 77.
  damaged[damaged.size() - 9] ^= 0x40;
  ciphers.push_back(damaged);
  ciphers.push_back(std::vector<uint8_t>(64, 0));
  ciphers.push_back(std::vector<uint8_t>(7, 0));
  for (const std::vector<uint8_t>& cipher : ciphers) {
    SCOPED_TRACE(cipher.size());
    // As large as the cipher, so that the decipher does not fail for lack of room, a case the
    // length function has no buffer to know about.
    std::vector<uint8_t> out(cipher.size());
    EXPECT_EQ(DesCbcPlainLength(cipher.data(), cipher.size(), "lengths!"),
              DesCbcDecrypt(cipher.data(), cipher.size(), out.data(), out.size(), "lengths!"));
  }
}

}  // namespace
