// Any bytes as a keyed file: reading must fail cleanly or give a text that
// fits the file, never touch memory it should not, and leave the out text
// alone on failure. The deciphering routine alone gets the same bytes with
// the output sizes its callers use. And any bytes as a text must come back
// unchanged through the container.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/codec/des.h"
#include "engine/config/keyed_file.h"
#include "generated/vorlix_keys.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

using fuzz::check;
using fuzz::InputFile;

void read_as_file(const InputFile& file, const uint8_t* data, size_t size) {
  file.write({data, size});

  std::string text = "sentinel";
  const bool ok = ReadKeyedFile(file.path(), text, vorlix_keys::kSettings);
  if (!ok) check(text == "sentinel");
  if (ok) check(size >= 4 && text.size() <= (size - 4) / 8 * 8);

  std::string in_memory = "sentinel";
  check(config::decode_keyed_file(std::span(data, size), in_memory, vorlix_keys::kSettings) == ok);
  if (ok) check(in_memory == text);
}

void decipher(const uint8_t* data, size_t size) {
  const size_t r = size / 8 * 8;
  for (const size_t capacity : {r, size + 8, size + 10}) {
    std::vector<uint8_t> out(capacity);
    const int64_t length = DesCbcDecrypt(data, size, out.data(), out.size(), vorlix_keys::kClip);
    if (r < 8)
      check(length == 0);
    else
      check(length >= static_cast<int64_t>(r) - 8 - 128 && length <= static_cast<int64_t>(r) - 8 + 127);
  }
}

void round_trip(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<uint8_t> file = config::encode_keyed_file(text, vorlix_keys::kHelp);
  check(file.size() == size - size % 8 + 12);
  std::string back;
  check(config::decode_keyed_file(file, back, vorlix_keys::kHelp));
  check(back == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const InputFile file("keyed");
  read_as_file(file, data, size);
  decipher(data, size);
  round_trip(data, size);
  return 0;
}
