#include "engine/config/keyed_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "generated/vorlix_keys.h"
#include "plat/rand.h"
#include "tests/engine/codec/cipher_test_util.h"
#include "tests/support/child_process.h"

using namespace cipher_test;

namespace {

constexpr char kKey[] = "Tumbleray";

// Each test works in a fresh folder of its own, as the game works in its
// working directory.
class KeyedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vorlix-config-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd_);
    std::error_code ignored;
    std::filesystem::permissions(folder_ / "locked", std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }

  static std::vector<uint8_t> bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void put_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Reads with a sentinel in the out text, which a failed read must leave.
  static bool read_keeps_sentinel_on_failure(const std::string& path, std::string_view key = kKey) {
    std::string text = "sentinel";
    const bool ok = ReadKeyedFile(path, text, key);
    if (!ok) {
      EXPECT_EQ(text, "sentinel");
    }
    return ok;
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_))
      names.push_back(entry.path().lexically_relative(folder_).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path folder_;
  std::filesystem::path old_cwd_;
};

TEST_F(KeyedFileTest, RoundTripsAndFileSizes) {
  for (const size_t n : {0u, 1u, 7u, 8u, 9u, 13u, 16u, 100003u}) {
    const std::string text = sample_text(n);
    ASSERT_TRUE(WriteKeyedFile("file.dat", text, kKey)) << n;
    EXPECT_EQ(std::filesystem::file_size("file.dat"), n - n % 8 + 8 + 4) << n;
    std::string back = "sentinel";
    ASSERT_TRUE(ReadKeyedFile("file.dat", back, kKey)) << n;
    EXPECT_EQ(back, text) << n;
  }
}

// Cipher text as standard DES-CBC gives it through the bit exchange (see
// the cipher tests), then the CRC-32/BZIP2 of the text, little-endian.
TEST_F(KeyedFileTest, ExactBytesOfAFile) {
  ASSERT_TRUE(WriteKeyedFile("exact.dat", "Vorlix keyed file test!", "KeyText!"));
  const std::vector<uint8_t> bytes = bytes_of("exact.dat");
  EXPECT_EQ(to_hex(bytes.data(), bytes.size()),
            "B091CA3013B948300D133301A6EB58472171DCEEDB0E935C"
            "D2DE182A");
}

TEST_F(KeyedFileTest, EmptyTextIsOneFillerBlockAndAZeroCrc) {
  ASSERT_TRUE(WriteKeyedFile("empty.dat", "", kKey));
  const std::vector<uint8_t> bytes = bytes_of("empty.dat");
  ASSERT_EQ(bytes.size(), 12u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.end()), std::vector<uint8_t>(4, 0));
  std::string back = "sentinel";
  ASSERT_TRUE(ReadKeyedFile("empty.dat", back, kKey));
  EXPECT_EQ(back, "");
}

TEST_F(KeyedFileTest, OnlyWholeBlockTextsDifferFromWriteToWrite) {
  for (const size_t n : {0u, 5u, 8u, 13u, 24u}) {
    const std::string text = sample_text(n);
    ASSERT_TRUE(WriteKeyedFile("a.dat", text, kKey));
    ASSERT_TRUE(WriteKeyedFile("b.dat", text, kKey));
    EXPECT_EQ(bytes_of("a.dat") != bytes_of("b.dat"), n % 8 == 0) << n;
  }
}

TEST_F(KeyedFileTest, ShortFilesReadAsEmptyOnlyWithAZeroTrailer) {
  for (size_t size = 0; size < 12; ++size) {
    std::vector<uint8_t> bytes(size, 0x5A);
    put_bytes("short.dat", bytes);
    EXPECT_FALSE(read_keeps_sentinel_on_failure("short.dat")) << size;
    if (size < 4) continue;
    std::fill(bytes.end() - 4, bytes.end(), 0);
    put_bytes("short.dat", bytes);
    std::string back = "sentinel";
    EXPECT_TRUE(ReadKeyedFile("short.dat", back, kKey)) << size;
    EXPECT_EQ(back, "") << size;
  }
}

// A 13-byte text has no random block, so every change below is certain to
// be caught (for a text of whole blocks, a change in the filler block that
// leaves its last plain byte 0 would go unnoticed about once in 256).
TEST_F(KeyedFileTest, DamageAnywhereFailsAndLeavesTheTextAlone) {
  ASSERT_TRUE(WriteKeyedFile("good.dat", sample_text(13), kKey));
  const std::vector<uint8_t> good = bytes_of("good.dat");
  ASSERT_EQ(good.size(), 20u);
  for (size_t i = 0; i < good.size(); ++i) {
    for (const uint8_t flip : std::initializer_list<uint8_t>{0x01, 0x80}) {
      std::vector<uint8_t> bad = good;
      bad[i] ^= flip;
      put_bytes("bad.dat", bad);
      EXPECT_FALSE(read_keeps_sentinel_on_failure("bad.dat")) << "byte " << i << " flip " << int{flip};
    }
  }
  for (size_t size = 0; size < good.size(); ++size) {
    put_bytes("cut.dat", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(size)));
    EXPECT_FALSE(read_keeps_sentinel_on_failure("cut.dat")) << size;
  }
}

TEST_F(KeyedFileTest, WrongKeyFails) {
  for (const size_t n : {0u, 13u, 64u, 1000u}) {
    ASSERT_TRUE(WriteKeyedFile("keyed.dat", sample_text(n), kKey));
    EXPECT_FALSE(read_keeps_sentinel_on_failure("keyed.dat", "Tumblerb")) << n;
    EXPECT_FALSE(read_keeps_sentinel_on_failure("keyed.dat", vorlix_keys::kHelp)) << n;
  }
}

TEST_F(KeyedFileTest, MissingFileOrFolderFails) {
  EXPECT_FALSE(read_keeps_sentinel_on_failure("missing.dat"));
  std::filesystem::create_directory("folder.dat");
  EXPECT_FALSE(read_keeps_sentinel_on_failure("folder.dat"));
  EXPECT_FALSE(WriteKeyedFile("no/such/folder/file.dat", "text", kKey));
  EXPECT_FALSE(WriteKeyedFile("folder.dat", "text", kKey));
  EXPECT_TRUE(std::filesystem::is_directory("folder.dat"));
}

// Game paths use backslashes and were made for a case-insensitive disk.
TEST_F(KeyedFileTest, GamePathsReachTheExistingFile) {
  std::filesystem::create_directory("save");
  ASSERT_TRUE(WriteKeyedFile("save/Vorlix_0_0.sav", "old", kKey));
  ASSERT_TRUE(WriteKeyedFile("SAVE\\vorlix_0_0.SAV", "new", kKey));
  EXPECT_EQ(entries(), (std::vector<std::string>{"save", "save/Vorlix_0_0.sav"}));
  std::string back;
  ASSERT_TRUE(ReadKeyedFile("save\\VORLIX_0_0.sav", back, kKey));
  EXPECT_EQ(back, "new");
}

TEST_F(KeyedFileTest, RewriteKeepsThePermissions) {
  ASSERT_TRUE(WriteKeyedFile("mode.dat", "one", kKey));
  ASSERT_EQ(::chmod("mode.dat", 0640), 0);
  ASSERT_TRUE(WriteKeyedFile("mode.dat", "two", kKey));
  struct stat st;
  ASSERT_EQ(::stat("mode.dat", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The outcome of WriteKeyedFile as a process exit code: 0 false, 1 true, 2
// and up for a test fault. Root writes into any folder, so as root the
// write runs in a child that gives up root first and shows that it can
// still read the old file (the folder is reachable, only not writable).
int write_as_ordinary_user(const char* path, const char* text) {
  if (::geteuid() != 0) return WriteKeyedFile(path, text, kKey) ? 1 : 0;
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    std::string old;
    if (!ReadKeyedFile(path, old, kKey)) ::_exit(3);
    ::_exit(WriteKeyedFile(path, text, kKey) ? 1 : 0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return 4;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 5;
}

TEST_F(KeyedFileTest, UnwritableFolderFailsAndKeepsTheOldFile) {
  ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
  std::filesystem::create_directory("locked");
  ASSERT_TRUE(WriteKeyedFile("locked/vorlix.cfg", "old settings", kKey));
  ASSERT_EQ(::chmod("locked", 0555), 0);
  EXPECT_EQ(write_as_ordinary_user("locked/vorlix.cfg", "new settings"), 0);
  std::string back;
  ASSERT_TRUE(ReadKeyedFile("locked/vorlix.cfg", back, kKey));
  EXPECT_EQ(back, "old settings");
  EXPECT_EQ(entries(), (std::vector<std::string>{"locked", "locked/vorlix.cfg"}));
}

// A write that fails half-way (here: the file size limit, as a full disk
// would) reports false, keeps the old file whole and leaves nothing behind.
TEST_F(KeyedFileTest, FailedWriteKeepsTheOldFileWhole) {
  ASSERT_TRUE(WriteKeyedFile("vorlix.cfg", "old settings", kKey));
  const std::vector<uint8_t> old_bytes = bytes_of("vorlix.cfg");

  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 100;
  const sighandler_t old_handler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = WriteKeyedFile("vorlix.cfg", sample_text(5000), kKey);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(written);
  EXPECT_EQ(bytes_of("vorlix.cfg"), old_bytes);
  EXPECT_EQ(entries(), std::vector<std::string>{"vorlix.cfg"});
}

// A file of this size that occupies no disk: all of it a hole.
void make_sparse(const char* path, off_t size) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

TEST_F(KeyedFileTest, FilesOverTheCapFailLikeDamage) {
  const off_t cap = static_cast<off_t>(config::kMaxKeyedFileBytes);
  for (const off_t size : {cap + 1, off_t{3} << 30}) {
    SCOPED_TRACE(size);
    make_sparse("huge.dat", size);
    EXPECT_FALSE(read_keeps_sentinel_on_failure("huge.dat"));
  }
}

// The writer makes no file the reader would refuse: a text whose file
// would pass the cap fails and leaves the old file; one just within it is
// written and read back.
TEST_F(KeyedFileTest, TheWriterKeepsToTheReadersCap) {
  ASSERT_TRUE(WriteKeyedFile("save.sav", "old", kKey));
  const std::vector<uint8_t> before = bytes_of("save.sav");
  // Files are 4 bytes past a multiple of 8, so the largest is the cap less 4.
  const size_t largest = static_cast<size_t>(config::kMaxKeyedFileBytes) - 9;
  EXPECT_EQ(config::keyed_file_bytes(largest), config::kMaxKeyedFileBytes - 4);
  EXPECT_FALSE(WriteKeyedFile("save.sav", std::string(largest + 1, 'x'), kKey));
  EXPECT_EQ(bytes_of("save.sav"), before);
  EXPECT_EQ(entries(), std::vector<std::string>{"save.sav"});
  const std::string text(largest, 'y');
  ASSERT_TRUE(WriteKeyedFile("save.sav", text, kKey));
  EXPECT_EQ(bytes_of("save.sav").size(), config::kMaxKeyedFileBytes - 4);
  std::string back;
  ASSERT_TRUE(ReadKeyedFile("save.sav", back, kKey));
  EXPECT_EQ(back, text);
}

// Under an address-space limit the read must fail, not end the program
// with an exception no caller expects.
TEST_F(KeyedFileTest, MemoryThatCannotBeHadFailsTheRead) {
  if (test_child::kSanitized) GTEST_SKIP() << "the sanitizer cannot run under an address-space limit";
  make_sparse("large.dat", 48 << 20);
  const test_child::Outcome outcome = test_child::run([] {
    if (!test_child::limit_address_space(16 << 20)) return 3;
    std::string text = "sentinel";
    if (ReadKeyedFile("large.dat", text, kKey)) return 1;
    return text == "sentinel" ? 0 : 2;
  });
  EXPECT_TRUE(outcome.exited) << "ended by a signal";
  EXPECT_EQ(outcome.value, 0);
}

TEST(KeyedFileMemory, EncodeAndDecodeAgreeWithTheFiles) {
  const std::vector<uint8_t> file = config::encode_keyed_file("Vorlix keyed file test!", "KeyText!");
  EXPECT_EQ(to_hex(file.data(), file.size()),
            "B091CA3013B948300D133301A6EB58472171DCEEDB0E935C"
            "D2DE182A");
  std::string text;
  ASSERT_TRUE(config::decode_keyed_file(file, text, "KeyText!"));
  EXPECT_EQ(text, "Vorlix keyed file test!");
}

}  // namespace
