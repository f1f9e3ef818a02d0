// Hostile settings files, saves and containers met by the whole program:
// vorlix-headless as a child process in a fresh folder on the generated data
// set. Each is refused or read as damaged, with the program's message or the
// defaults, and leaves the files the way the program's rules say. The files
// are made here (tools/hostile), never stored.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/config/config.h"
#include "engine/config/keyed_file.h"
#include "generated/vorlix_keys.h"
#include "tests/app/app_test_util.h"
#include "tests/support/child_process.h"
#include "tools/hostile/hostile_keyed.h"
#include "tools/hostile/hostile_sizes.h"

namespace {

namespace fs = std::filesystem;
using app_test::DataFolder;
using app_test::run_headless;
using app_test::RunResult;

constexpr const char* kSave = "save/Vorlix_0_0.sav";
constexpr const char* kReinstall = "message-box \"\" \"Error: some files was not found! Please reinstall.\"";
// The intro closed by a click, a moment of play, the state, and the end.
constexpr const char* kScript = "click 10 100\nwait 300\nstate s\n";

std::string field_of(const RunResult& r, const std::string& key) { return app_test::line_field(r, "state s", key); }

// The document a keyed file holds as the program reads it; nullopt-like
// empty map with ok false when it cannot be read.
struct Read {
  bool ok = false;
  std::map<std::string, std::string, std::less<>> values;
};

Read read_document(const std::string& path) {
  Read out;
  std::string text;
  if (!ReadKeyedFile(path, text, vorlix_keys::kSettings)) return out;
  OConfig document;
  out.ok = !document.Parse(text);
  out.values = document.m_Values;
  return out;
}

void put_keyed(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  const std::vector<uint8_t> bytes = config::encode_keyed_file(text, vorlix_keys::kSettings);
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  std::fclose(file);
}

// A file of this size that occupies no disk.
void put_sparse(const std::string& path, off_t size) {
  fs::create_directories(fs::path(path).parent_path());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

void put_fifo(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0) << path;
}

void put_link(const std::string& path, const std::string& to) {
  fs::create_directories(fs::path(path).parent_path());
  fs::create_symlink(to, path);
}

const std::string kCapText = hostile::repeated_key_text(config::kMaxKeyedFileBytes - 16);

// A settings file or save that is refused or read as damaged: the program
// starts with the defaults (music on, level 0, no score) and at exit writes
// a good file in its place.
TEST(HostileFilesProgram, DamagedSettingsAndSavesGiveTheDefaultsAndAreWrittenAnew) {
  struct Case {
    const char* name;
    const char* path;
    std::function<void(const std::string&)> plant;
  };
  const off_t old_cap = off_t{64} << 20;
  const Case cases[] = {
      {"settings of 64 MB", "vorlix.cfg", [&](const std::string& p) { put_sparse(p, old_cap); }},
      {"settings one byte past the cap", "vorlix.cfg",
       [](const std::string& p) { put_sparse(p, static_cast<off_t>(config::kMaxKeyedFileBytes) + 1); }},
      {"settings at the cap, one key repeated", "vorlix.cfg", [](const std::string& p) { put_keyed(p, kCapText); }},
      {"settings at the cap, keys that differ", "vorlix.cfg",
       [](const std::string& p) { put_keyed(p, hostile::distinct_keys_text(config::kMaxKeyedFileBytes - 16)); }},
      {"save of 64 MB", kSave, [&](const std::string& p) { put_sparse(p, old_cap); }},
      {"save at the cap, one key repeated", kSave, [](const std::string& p) { put_keyed(p, kCapText); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataFolder folder;
    // The other file holds what the defaults are not, so a mix-up shows.
    if (std::string(c.path) == kSave) put_keyed(folder.file("vorlix.cfg"), "Music=0\n");
    c.plant(folder.file(c.path));
    const RunResult r = run_headless(folder.path(), kScript);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(field_of(r, "music"), std::string(c.path) == kSave ? "0" : "1");
    EXPECT_EQ(field_of(r, "level"), "0");
    EXPECT_EQ(field_of(r, "score"), "0");
    const Read settings = read_document(folder.file("vorlix.cfg"));
    EXPECT_TRUE(settings.ok);
    EXPECT_EQ(settings.values.size(), 13u);
    const Read save = read_document(folder.file(kSave));
    EXPECT_TRUE(save.ok);
    EXPECT_TRUE(save.values.contains("Game.CurrentGameReplay"));
  }
}

// A FIFO, or a link to one, where a settings file, a save or a container is
// expected: refused at once (a reader waiting for a writer would hang the
// start for ever), and left as it was. A link to the system's null device
// stands for a device: only as a container, which the program never
// writes.
TEST(HostileFilesProgram, FifosAndDevicesAreRefusedAtOnceAndLeftAsTheyWere) {
  struct Case {
    const char* name;
    const char* path;
    bool link_to_fifo;
    const char* link_to;
    int exit_code;
  };
  const Case cases[] = {
      {"settings FIFO", "vorlix.cfg", false, nullptr, 0},
      {"settings link to a FIFO", "vorlix.cfg", true, nullptr, 0},
      {"save FIFO", kSave, false, nullptr, 0},
      {"save link to a FIFO", kSave, true, nullptr, 0},
      {"options FIFO", "save/Vorlix.sav", false, nullptr, 0},
      {"container FIFO", "clp/bg.clp", false, nullptr, 255},
      {"container link to a FIFO", "clp/bg.clp", true, nullptr, 255},
      {"container link to the null device", "clp/bg.clp", false, "/dev/null", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool container = c.exit_code == 255;
    DataFolder folder(container ? std::vector<std::string>{c.path} : std::vector<std::string>{});
    const std::string path = folder.file(c.path);
    const std::string fifo = folder.file("pipe");
    if (c.link_to != nullptr) {
      put_link(path, c.link_to);
    } else if (c.link_to_fifo) {
      put_fifo(fifo);
      put_link(path, fifo);
    } else {
      put_fifo(path);
    }
    const RunResult r = run_headless(folder.path(), kScript);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    if (container) {
      EXPECT_EQ(r.lines, std::vector<std::string>{kReinstall});
    } else {
      EXPECT_EQ(field_of(r, "music"), "1");
      EXPECT_EQ(field_of(r, "level"), "0");
    }
    if (c.link_to != nullptr) {
      EXPECT_TRUE(fs::is_symlink(path));
      EXPECT_EQ(fs::read_symlink(path), c.link_to);
    } else if (c.link_to_fifo) {
      EXPECT_TRUE(fs::is_symlink(path));
      EXPECT_TRUE(fs::is_fifo(fifo));
    } else {
      EXPECT_TRUE(fs::is_fifo(path));
    }
  }
}

// A save half a kilobyte short of the cap: the game's own save at exit
// (the new game's log and board on top) would pass it, and a file past the
// cap is refused at the next start with its Top-10 tables. The save lets
// the last finished game go instead, and the table stays.
TEST(HostileFilesProgram, ASaveNearTheCapKeepsItsTop10AndLetsTheOldGameGo) {
  DataFolder folder;
  put_keyed(folder.file(kSave), hostile::save_text("Ann", config::kMaxKeyedFileBytes - 512));
  const RunResult r = run_headless(folder.path(), kScript);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_LE(fs::file_size(folder.file(kSave)), config::kMaxKeyedFileBytes);
  const Read save = read_document(folder.file(kSave));
  ASSERT_TRUE(save.ok);
  EXPECT_EQ(save.values.at("Game.Scores.Table"), "\"1-2-103\\tAnn\\t0\\t500\\n\"");
  EXPECT_FALSE(save.values.contains("Game.OldGame"));
  EXPECT_TRUE(save.values.contains("Game.CurrentGameReplay"));
  // The next start reads it whole.
  const RunResult again = run_headless(folder.path(), kScript);
  EXPECT_EQ(again.exit_code, 0) << again.err;
  const Read after = read_document(folder.file(kSave));
  ASSERT_TRUE(after.ok);
  EXPECT_EQ(after.values.at("Game.Scores.Table"), save.values.at("Game.Scores.Table"));
}

// Under an address-space limit of 1 GB: the costliest settings text and
// save the old 64 MB cap let in give the defaults, never an abort, and the
// start after is clean.
TEST(HostileFilesProgram, UnderAMemoryLimitTheLargestFilesGiveTheDefaultsAndTheNextStartIsClean) {
  if (test_child::kSanitized) GTEST_SKIP() << "the sanitizer cannot run under an address-space limit";
  DataFolder folder;
  const std::string text = hostile::repeated_key_text((size_t{64} << 20) - 64);
  put_keyed(folder.file("vorlix.cfg"), text);
  put_keyed(folder.file(kSave), text);
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &old_limit), 0);
  rlimit limit = old_limit;
  limit.rlim_cur = rlim_t{1} << 30;
  // The child inherits the limit; this process has it only while it starts
  // the child.
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
  const RunResult r = run_headless(folder.path(), kScript);
  const RunResult again = run_headless(folder.path(), kScript);
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &old_limit), 0);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(field_of(r, "music"), "1");
  EXPECT_EQ(field_of(r, "level"), "0");
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(again.err, "");
  EXPECT_TRUE(read_document(folder.file("vorlix.cfg")).ok);
  EXPECT_TRUE(read_document(folder.file(kSave)).ok);
}

// --- containers and sounds past their caps -----------------------------------------

// A container or sound file as large as its one length field claims: a
// quarter or a whole gigabyte that is nearly all hole. The background is
// refused as a damaged container is (the program's message, exit 255); a
// sound as a missing one is (silent, not loaded: the program plays on),
// with sound buffers and without a sound device.
TEST(HostileFilesProgram, ContainersAndSoundsPastTheirCapsAreRefusedAsDamagedAndMissingOnes) {
  const std::vector<std::string> every_sound = {"wav/i0.wav", "wav/i1.wav", "wav/i2.wav", "wav/g0.wav",
                                                "wav/g1.wav", "wav/g2.wav", "wav/g3.wav"};
  const uint64_t k256MB = uint64_t{256} << 20;
  struct Row {
    const char* name;
    std::vector<std::string> files;
    uint64_t size;
    std::vector<std::string> arguments;
    int exit_code;
    const char* sounds;  // loaded, as the state line tells
  };
  const Row rows[] = {
      {"background of 256 MB", {"clp/bg.clp"}, k256MB, {}, 255, ""},
      {"background of 1 GB", {"clp/bg.clp"}, uint64_t{1} << 30, {}, 255, ""},
      {"a sound of 256 MB", {"wav/g3.wav"}, k256MB, {}, 0, "6"},
      {"a sound of 256 MB without a sound device", {"wav/g3.wav"}, k256MB, {"--no-sound"}, 0, "6"},
      {"every sound of 256 MB", every_sound, k256MB, {}, 0, "0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DataFolder folder(row.files);
    for (const std::string& file : row.files) {
      const bool container = file.ends_with(".clp");
      const hostile::Bytes head = container
                                      ? hostile::container_head_with_stored_length(static_cast<uint32_t>(row.size - 48))
                                      : hostile::wav_head_with_data_length(static_cast<uint32_t>(row.size - 44));
      ASSERT_TRUE(hostile::write_sparse(folder.file(file), head, row.size));
    }
    const RunResult r = run_headless(folder.path(), kScript, row.arguments);
    EXPECT_EQ(r.exit_code, row.exit_code) << r.err;
    if (row.exit_code != 0) {
      EXPECT_EQ(r.lines, std::vector<std::string>{kReinstall});
      EXPECT_FALSE(fs::exists(folder.file("vorlix.cfg")));
    } else {
      EXPECT_EQ(field_of(r, "screen"), "main");
      EXPECT_EQ(field_of(r, "sounds"), row.sounds);
      EXPECT_TRUE(read_document(folder.file("vorlix.cfg")).ok);
    }
  }
}

}  // namespace
