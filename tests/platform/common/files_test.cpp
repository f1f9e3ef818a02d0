#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "plat/files.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// Each test runs in a fresh directory of its own, which is also the working
// directory, since the game names its files relative to it.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = fs::current_path();
    std::string name = (fs::temp_directory_path() / "vorlix-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root_ = fs::canonical(name);
    fs::current_path(root_);
  }
  void TearDown() override {
    fs::current_path(old_cwd_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  static void write(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string read_all(FILE* file) {
    std::string content;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, n);
    return content;
  }

  fs::path old_cwd_;
  fs::path root_;
};

// --- find_files ----------------------------------------------------------

TEST_F(FilesTest, FindFilesListsMatchingRegularFilesOnly) {
  write("music/b.MID", "b");
  write("music/a.mid", "a");
  write("music/c.midi", "c");
  fs::create_directory("music/d.mid");
  EXPECT_EQ(plat::find_files("music", "*.mid"), (Names{"a.mid", "b.MID"}));
}

TEST_F(FilesTest, FindFilesFollowsSymlinksToFilesOnly) {
  write("target.bin", "x");
  fs::create_directory("music");
  fs::create_directory("elsewhere");
  fs::create_symlink("../target.bin", "music/linked.mid");
  fs::create_symlink("../missing.bin", "music/dangling.mid");
  fs::create_directory_symlink("../elsewhere", "music/folder.mid");
  EXPECT_EQ(plat::find_files("music", "*.mid"), (Names{"linked.mid"}));
}

TEST_F(FilesTest, FindFilesAcceptsTheGameSpellingsOfTheDirectory) {
  write("x/music/a.mid", "a");
  const std::string absolute = root_.string() + "\\X\\Music\\";
  const std::string dirs[] = {"x/music", "x\\music", "x\\music\\", "x/music/", "X\\MUSIC", absolute};
  for (const std::string& dir : dirs) {
    SCOPED_TRACE(dir);
    EXPECT_EQ(plat::find_files(dir, "*.mid"), (Names{"a.mid"}));
  }
}

// NTFS orders a listing by upper-cased name, so '_' (after 'Z') sorts after
// the letters; folding to lower case would put it before them.
TEST_F(FilesTest, FindFilesSortsByUpperCasedName) {
  for (const char* name : {"ab.mid", "B.mid", "a_b.mid", "a.mid", "C.MID"}) write(name, "");
  EXPECT_EQ(plat::find_files(".", "*.mid"), (Names{"a.mid", "ab.mid", "a_b.mid", "B.mid", "C.MID"}));
}

TEST_F(FilesTest, FindFilesWildcards) {
  for (const char* name : {"a.mid", "ab.mid", "[1].mid", "1.mid", "readme", "x.txt"}) write(name, "");
  struct Case {
    const char* pattern;
    Names expected;
  };
  const Case cases[] = {
      {"?.mid", {"1.mid", "a.mid"}},
      {"[1].mid", {"[1].mid"}},  // brackets are literal in the game's wildcards
      {"*.*", {"1.mid", "a.mid", "ab.mid", "readme", "x.txt", "[1].mid"}},  // '[' sorts after 'Z'
      {"*", {"1.mid", "a.mid", "ab.mid", "readme", "x.txt", "[1].mid"}},
      {"README", {"readme"}},
      {"*.wav", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(plat::find_files("", c.pattern), c.expected);
  }
}

TEST_F(FilesTest, FindFilesInAMissingDirectoryIsEmpty) {
  EXPECT_TRUE(plat::find_files("nowhere", "*").empty());
}

// --- native_path --------------------------------------------------------

TEST_F(FilesTest, NativePathResolvesSeparatorsAndCase) {
  write("x/music/a.mid", "a");
  write("Data/one.txt", "1");
  write("data/one.txt", "1");
  const std::string root = root_.string();
  struct Case {
    std::string in, expected;
  };
  const Case cases[] = {
      {"x\\music\\a.mid", "x/music/a.mid"},
      {"X\\MUSIC\\A.MID", "x/music/a.mid"},
      {"./X/Music/a.mid", "./x/music/a.mid"},
      {"x\\music\\", "x/music/"},
      {root + "\\X\\MUSIC\\A.MID", root + "/x/music/a.mid"},
      // A file about to be made: the directories are found, the name kept.
      {"X\\Music\\New.sav", "x/music/New.sav"},
      // Nothing after a missing component is looked up.
      {"nowhere\\MUSIC\\A.MID", "nowhere/MUSIC/A.MID"},
      // The exact name wins over another that differs only in case.
      {"Data\\one.txt", "Data/one.txt"},
      {"data\\one.txt", "data/one.txt"},
      // Wildcards in a name are not expanded.
      {"x\\*\\a.mid", "x/*/a.mid"},
      {"x\\music\\?.mid", "x/music/?.mid"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(plat::native_path(c.in), c.expected);
  }
}

// --- open_file, file_is_readable -------------------------------------------

TEST_F(FilesTest, OpenFileReadsThroughAGamePath) {
  write("clp/bg.clp", "frames");
  FILE* file = plat::open_file("CLP\\BG.clp", "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(read_all(file), "frames");
  std::fclose(file);
}

TEST_F(FilesTest, OpenFileRefusesDirectoriesAndMissingFiles) {
  fs::create_directory("save");
  for (const char* path : {"save", "SAVE\\", "missing.cfg"}) {
    for (const char* mode : {"rb", "r"}) {
      SCOPED_TRACE(std::string(path) + " " + mode);
      FILE* file = plat::open_file(path, mode);
      EXPECT_EQ(file, nullptr);
      if (file) std::fclose(file);
    }
  }
}

TEST_F(FilesTest, OpenFileForWritingUsesTheExistingDirectory) {
  fs::create_directory("save");
  FILE* file = plat::open_file("SAVE\\Vorlix.sav", "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("saved", file);
  std::fclose(file);
  EXPECT_TRUE(fs::is_regular_file("save/Vorlix.sav"));
  EXPECT_FALSE(fs::exists("SAVE"));
}

TEST_F(FilesTest, FileIsReadable) {
  write("help.dat", "h");
  fs::create_directory("wav");
  EXPECT_TRUE(plat::file_is_readable("help.dat"));
  EXPECT_TRUE(plat::file_is_readable("HELP.DAT"));
  EXPECT_FALSE(plat::file_is_readable("wav"));
  EXPECT_FALSE(plat::file_is_readable("missing.dat"));
}

// --- make_directory, current_directory ----------------------------------------

// One file whatever the spelling of its path (case, separators, "./",
// doubled slashes, a link), another file for another name; nothing for
// what is not a regular file.
TEST_F(FilesTest, FileIdentityIsTheFilesWhateverItsPathsSpelling) {
  write("sub/a.bin", "a");
  write("sub/b.bin", "a");
  fs::create_symlink("sub/a.bin", "link.bin");
  plat::FileIdentity a;
  ASSERT_TRUE(plat::file_identity("sub/a.bin", a));
  for (const char* spelling : {"./sub/a.bin", ".//sub//a.bin", "././sub/./a.bin", "SUB\\A.BIN", "link.bin"}) {
    plat::FileIdentity same;
    ASSERT_TRUE(plat::file_identity(spelling, same)) << spelling;
    EXPECT_EQ(same, a) << spelling;
  }
  plat::FileIdentity b;
  ASSERT_TRUE(plat::file_identity("sub/b.bin", b));
  EXPECT_NE(b, a);
  plat::FileIdentity none;
  EXPECT_FALSE(plat::file_identity("sub", none));
  EXPECT_FALSE(plat::file_identity("sub/missing.bin", none));
  ASSERT_EQ(::mkfifo("pipe", 0666), 0);
  EXPECT_FALSE(plat::file_identity("pipe", none)) << "at once, without a writer";
}

TEST_F(FilesTest, MakeDirectory) {
  EXPECT_TRUE(plat::make_directory("save"));
  EXPECT_TRUE(fs::is_directory("save"));
  EXPECT_TRUE(plat::make_directory("save"));   // already there
  EXPECT_TRUE(plat::make_directory("SAVE\\"));  // the same one, in another case
  EXPECT_FALSE(fs::exists("SAVE"));
  write("vorlix.cfg", "");
  EXPECT_FALSE(plat::make_directory("vorlix.cfg"));
  EXPECT_FALSE(plat::make_directory("no\\parent"));
}

TEST_F(FilesTest, CurrentDirectoryIsTheWorkingDirectory) {
  EXPECT_EQ(plat::current_directory(), root_.string());
}

// --- read_file -----------------------------------------------------------------

TEST_F(FilesTest, ReadFileHoldsTheWholeFileThroughAGamePath) {
  // Longer than one read chunk, so that the pieces must join up.
  std::string content(200000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 251);
  write("snd/Boom.wav", content);
  std::vector<uint8_t> bytes{1, 2, 3};
  ASSERT_TRUE(plat::read_file("SND\\BOOM.WAV", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
  write("empty.wav", "");
  ASSERT_TRUE(plat::read_file("empty.wav", bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST_F(FilesTest, ReadFileRefusesMissingFilesDirectoriesAndFilesOverTheCap) {
  write("four.bin", "1234");
  fs::create_directory("dir.bin");
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(plat::read_file("four.bin", bytes, 4));
  EXPECT_EQ(bytes.size(), 4u);
  struct Case {
    const char* path;
    uint64_t cap;
  };
  for (const Case& c : {Case{"four.bin", 3}, Case{"dir.bin", UINT64_MAX}, Case{"missing.bin", UINT64_MAX}}) {
    SCOPED_TRACE(c.path);
    bytes.assign(5, 0);
    EXPECT_FALSE(plat::read_file(c.path, bytes, c.cap));
    EXPECT_TRUE(bytes.empty());
  }
}

// --- replace_file ----------------------------------------------------------------

bool replace(const std::string& path, std::string_view content) {
  return plat::replace_file(path, {reinterpret_cast<const uint8_t*>(content.data()), content.size()});
}

std::string content_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Names folder_entries(const fs::path& folder) {
  Names names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The id of a process that has ended (and, just reaped, is not reused yet).
pid_t ended_process() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(FilesTest, ReplaceFileRefusesAFileThatMayNotBeWritten) {
  write("vorlix.cfg", "old");
  ASSERT_EQ(::chmod("vorlix.cfg", 0444), 0);
  EXPECT_FALSE(replace("vorlix.cfg", "new"));
  EXPECT_EQ(content_of("vorlix.cfg"), "old");
  EXPECT_EQ(folder_entries("."), Names{"vorlix.cfg"});
  // Any write permission at all lets it be replaced, keeping its mode.
  ASSERT_EQ(::chmod("vorlix.cfg", 0640), 0);
  EXPECT_TRUE(replace("vorlix.cfg", "new"));
  EXPECT_EQ(content_of("vorlix.cfg"), "new");
}

TEST_F(FilesTest, ReplaceFileWritesThroughSymbolicLinks) {
  write("data/real.cfg", "old");
  fs::create_symlink("data/real.cfg", "vorlix.cfg");
  fs::create_symlink("../vorlix.cfg", "data/chain.cfg");  // a link to the link
  fs::create_symlink("data/later.cfg", "dangling.cfg");
  ASSERT_TRUE(replace("vorlix.cfg", "through one link"));
  EXPECT_TRUE(fs::is_symlink("vorlix.cfg"));
  EXPECT_EQ(content_of("data/real.cfg"), "through one link");
  ASSERT_TRUE(replace("data/chain.cfg", "through two"));
  EXPECT_TRUE(fs::is_symlink("data/chain.cfg"));
  EXPECT_TRUE(fs::is_symlink("vorlix.cfg"));
  EXPECT_EQ(content_of("data/real.cfg"), "through two");
  // A link to a file not made yet makes it where the link points.
  ASSERT_TRUE(replace("dangling.cfg", "made"));
  EXPECT_TRUE(fs::is_symlink("dangling.cfg"));
  EXPECT_EQ(content_of("data/later.cfg"), "made");
  EXPECT_EQ(folder_entries("data"), (Names{"chain.cfg", "later.cfg", "real.cfg"}));
  // A read-only file behind a link is refused like one without.
  ASSERT_EQ(::chmod("data/real.cfg", 0444), 0);
  EXPECT_FALSE(replace("vorlix.cfg", "refused"));
  EXPECT_EQ(content_of("data/real.cfg"), "through two");
}

TEST_F(FilesTest, ReplaceFileFailsOnALoopOfLinks) {
  fs::create_symlink("b.cfg", "a.cfg");
  fs::create_symlink("a.cfg", "b.cfg");
  EXPECT_FALSE(replace("a.cfg", "x"));
  EXPECT_EQ(folder_entries("."), (Names{"a.cfg", "b.cfg"}));
}

// A writer killed between making its temporary file and renaming it leaves
// the file; the next write to the same target removes it, and only it.
TEST_F(FilesTest, ReplaceFileRemovesTheTemporaryFilesOfEndedWriters) {
  const std::string dead = std::to_string(ended_process());
  const std::string live = std::to_string(::getppid());
  write("save/Vorlix_0_0.sav", "old");
  const Names leftovers = {"Vorlix_0_0.sav.tmp" + dead + "_0", "Vorlix_0_0.sav.tmp" + dead + "_17"};
  const Names kept = {"Vorlix_0_0.sav.tmp" + live + "_3",   // a writer still at work
                      "Vorlix_0_0.sav.tmp" + dead + "_",    // not a name this writer makes
                      "Vorlix_0_0.sav.tmpx" + dead + "_1",  // nor this
                      "Vorlix_1_0.sav.tmp" + dead + "_1",   // another target's
                      "Vorlix_0_0.sav.tmp0_1"};             // no process has id 0
  for (const std::string& name : leftovers) write("save/" + name, "cut off");
  for (const std::string& name : kept) write("save/" + name, "cut off");
  ASSERT_TRUE(replace("save/Vorlix_0_0.sav", "new"));
  Names expected = kept;
  expected.push_back("Vorlix_0_0.sav");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_entries("save"), expected);
  EXPECT_EQ(content_of("save/Vorlix_0_0.sav"), "new");
}

// --- MappedFile ----------------------------------------------------------------

TEST_F(FilesTest, MappedFileHoldsTheWholeFile) {
  const std::string content("\x00\x01\xFFsprite", 9);
  write("clp/a.clp", content);
  plat::MappedFile mapped;
  ASSERT_TRUE(mapped.open("CLP\\A.CLP"));
  const auto bytes = mapped.bytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
  mapped.close();
  EXPECT_TRUE(mapped.bytes().empty());
}

TEST_F(FilesTest, MappedFileRefusesEmptyFilesDirectoriesAndMissingFiles) {
  write("empty.clp", "");
  fs::create_directory("dir.clp");
  for (const char* path : {"empty.clp", "dir.clp", "missing.clp"}) {
    SCOPED_TRACE(path);
    plat::MappedFile mapped;
    EXPECT_FALSE(mapped.open(path));
    EXPECT_TRUE(mapped.bytes().empty());
  }
}

TEST_F(FilesTest, MappedFileRefusesAFileOverItsCap) {
  write("four.clp", "1234");
  plat::MappedFile mapped;
  EXPECT_TRUE(mapped.open("four.clp", 4));
  EXPECT_EQ(mapped.bytes().size(), 4u);
  EXPECT_FALSE(mapped.open("four.clp", 3));
  EXPECT_TRUE(mapped.bytes().empty());
}

TEST_F(FilesTest, MappedFileReopenReplacesTheOldMapping) {
  write("one.clp", "first");
  write("two.clp", "second!");
  write("empty.clp", "");
  plat::MappedFile mapped;
  ASSERT_TRUE(mapped.open("one.clp"));
  ASSERT_TRUE(mapped.open("two.clp"));
  EXPECT_EQ(std::string(mapped.bytes().begin(), mapped.bytes().end()), "second!");
  // A failed open still lets the old mapping go.
  EXPECT_FALSE(mapped.open("empty.clp"));
  EXPECT_TRUE(mapped.bytes().empty());
}

// The mapping is private and outlives the descriptor: removing the file
// afterwards does not take the bytes away.
TEST_F(FilesTest, MappedFileOutlivesTheFileName) {
  write("gone.clp", "still here");
  plat::MappedFile mapped;
  ASSERT_TRUE(mapped.open("gone.clp"));
  fs::remove("gone.clp");
  EXPECT_EQ(std::string(mapped.bytes().begin(), mapped.bytes().end()), "still here");
}

}  // namespace

// --- FIFOs, devices and sockets ---------------------------------------------------

// What fn answers, run in a child that is given two seconds: a reader that
// waits on a FIFO for a writer that never comes would otherwise hang the
// test. "hung" when the child did not end by itself.
std::string answer_within_two_seconds(const std::function<bool()>& fn) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(2);
    ::_exit(fn() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "hung";
  return WEXITSTATUS(status) == 1 ? "read" : "refused";
}

class FilesOtherThanFilesTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    ASSERT_EQ(::mkfifo("pipe.cfg", 0666), 0);
    fs::create_symlink("pipe.cfg", "to_pipe.cfg");
    // Only read, never written: the system's own device is not touched.
    fs::create_symlink("/dev/null", "to_null.cfg");
    socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (root_ / "socket.cfg").c_str());
    ASSERT_EQ(::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  }
  void TearDown() override {
    ::close(socket_);
    FilesTest::TearDown();
  }

  int socket_ = -1;
};

TEST_F(FilesOtherThanFilesTest, ReadersRefuseThemAtOnce) {
  for (const char* path : {"pipe.cfg", "to_pipe.cfg", "to_null.cfg", "socket.cfg"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(answer_within_two_seconds([&] {
                FILE* file = plat::open_file(path, "rb");
                if (file) std::fclose(file);
                return file != nullptr;
              }),
              "refused");
    EXPECT_EQ(answer_within_two_seconds([&] {
                std::vector<uint8_t> bytes;
                return plat::read_file(path, bytes, 1 << 20);
              }),
              "refused");
    EXPECT_EQ(answer_within_two_seconds([&] {
                plat::MappedFile file;
                return file.open(path);
              }),
              "refused");
    EXPECT_FALSE(plat::file_is_readable(path));
  }
  // A FIFO with a writer at its other end is refused all the same.
  const int writer_end = ::open("pipe.cfg", O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer_end, 0);
  ASSERT_EQ(::write(writer_end, "Music=0\n", 8), 8);
  EXPECT_EQ(answer_within_two_seconds([] {
              std::vector<uint8_t> bytes;
              return plat::read_file("pipe.cfg", bytes, 1 << 20);
            }),
            "refused");
  ::close(writer_end);
  // Regular files still open for reading and writing as before.
  write("real.cfg", "abc");
  EXPECT_EQ(answer_within_two_seconds([] {
              std::vector<uint8_t> bytes;
              return plat::read_file("real.cfg", bytes, 1 << 20) && bytes.size() == 3;
            }),
            "read");
}

TEST_F(FilesOtherThanFilesTest, TheWriterLeavesThemAsTheyAre) {
  for (const char* path : {"pipe.cfg", "to_pipe.cfg", "socket.cfg"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(answer_within_two_seconds([&] { return replace(path, "Music=0\n"); }), "refused");
    EXPECT_EQ(answer_within_two_seconds([&] {
                FILE* file = plat::open_file(path, "wb");
                if (file) std::fclose(file);
                return file != nullptr;
              }),
              "refused");
  }
  EXPECT_TRUE(fs::is_fifo("pipe.cfg"));
  EXPECT_TRUE(fs::is_symlink("to_pipe.cfg"));
  EXPECT_TRUE(fs::is_fifo("to_pipe.cfg"));
  EXPECT_TRUE(fs::is_socket("socket.cfg"));
  EXPECT_EQ(folder_entries("."), (Names{"pipe.cfg", "socket.cfg", "to_null.cfg", "to_pipe.cfg"}));
}
