// The program end to end: vorlix-headless as a child process in a fresh
// folder on the generated data set; what it prints, its exit code and the
// files it leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/config/config.h"
#include "engine/config/keyed_file.h"
#include "engine/window/error_box.h"
#include "generated/vorlix_keys.h"
#include "tests/app/app_test_util.h"

namespace {

using app_test::DataFolder;
using app_test::line_starting;
using app_test::run_headless;
using app_test::RunResult;

// "window L t=.. x=.. y=.. w=.. h=.. ..." without the label and the time.
std::string window_of(const RunResult& r, const std::string& label) {
  const std::string line = line_starting(r, "window " + label + " ");
  const size_t at = line.find(" x=");
  return at == std::string::npos ? "" : line.substr(at + 1);
}

std::string screen_of(const RunResult& r, const std::string& label) {
  const std::string line = line_starting(r, "state " + label + " ");
  const size_t at = line.find("screen=");
  if (at == std::string::npos) return "";
  return line.substr(at + 7, line.find(' ', at) - at - 7);
}

std::string field_of(const RunResult& r, const std::string& what, const std::string& label, const std::string& key) {
  return app_test::line_field(r, what + " " + label, key);
}

int int_field(const RunResult& r, const std::string& label, const std::string& key) {
  const std::string value = field_of(r, "state", label, key);
  return value.empty() || value == "-" ? -1 : std::stoi(value);
}

const char* const kSettingKeys[] = {"Music",           "Sound",          "DirectSound", "WindowMode",  "Animation",
                                    "PlayerName",      "GlobalAutosave", "SoundVolume", "MusicVolume", "GameIndex",
                                    "BackgroundLight", "GameKind",       "GameMode"};

// "vorlix.cfg" as the program's own reader takes it; empty when it cannot
// be read.
std::map<std::string, std::string, std::less<>> read_settings(const DataFolder& folder) {
  std::string text;
  if (!ReadKeyedFile(folder.file("vorlix.cfg"), text, vorlix_keys::kSettings)) return {};
  OConfig settings;
  EXPECT_FALSE(settings.Parse(text)) << text;
  return settings.m_Values;
}

void write_settings(const DataFolder& folder, const std::string& text) {
  ASSERT_TRUE(WriteKeyedFile(folder.file("vorlix.cfg"), text, vorlix_keys::kSettings));
}

// Where the data set puts the board's edge buttons and the frame buttons.
struct Geometry {
  int border_w = 0;  // a vertical border clip's width
  int edge_w = 0;    // a horizontal border clip's size: the top and bottom buttons
  int edge_h = 0;
  int frame_w[7] = {};  // the frame buttons, exit first, in the order they stand from the right
  int frame_h = 0;
};

int clip_width(const char* name, int* height = nullptr) {
  OClip clip;
  EXPECT_TRUE(clip.Load(std::string(VORLIX_DATA_DIR) + "/clp/" + name)) << name;
  if (height != nullptr) *height = clip.m_Height;
  return clip.m_Width;
}

const Geometry& geometry() {
  static const Geometry g = [] {
    Geometry out;
    out.border_w = clip_width("gbv5_0.clp");
    out.edge_w = clip_width("gbh5_0.clp", &out.edge_h);
    const char* frames[] = {"but7.clp", "but10.clp", "but8.clp", "but9.clp", "but12.clp", "but11.clp", "but13.clp"};
    for (int i = 0; i < 7; ++i) out.frame_w[i] = clip_width(frames[i], &out.frame_h);
    return out;
  }();
  return g;
}

// A click at the middle of the bottom edge button of position p (1 to 11).
std::string click_bottom_edge(int p) {
  const Geometry& g = geometry();
  const int x = 8 + g.border_w + 12 + g.edge_w * p + g.edge_w / 2;
  const int y = 592 - g.edge_h / 2;
  return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A click at the middle of frame button i (0 exit, 1 window mode, 2
// minimise, 3 help, 4 new game, 5 options, 6 postcard).
std::string click_frame_button(int i) {
  const Geometry& g = geometry();
  int right = 800;
  for (int k = 0; k < i; ++k) right -= g.frame_w[k];
  if (i == 6) right -= 3;
  const int x = right - g.frame_w[i] / 2;
  return "click " + std::to_string(x) + " " + std::to_string(4 + g.frame_h / 2) + "\n";
}

// Eleven launches from the bottom edge, each given time to settle.
std::string play_bottom_row() {
  std::string script;
  for (int p = 1; p <= 11; ++p) script += click_bottom_edge(p) + "wait 1500\n";
  return script;
}

TEST(HeadlessProgram, TheIntroShowsInTheMiddleThenTheMainScreenTakesOver) {
  DataFolder folder;
  const RunResult r = run_headless(folder.path(),
                                   "window start\n"
                                   "wait 7000\nstate at7000\nwindow at7000\n"
                                   "wait 30\nstate at7030\nwindow at7030\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(window_of(r, "start"), "x=440 y=312 w=400 h=400 fullscreen=0 minimised=0");
  EXPECT_EQ(screen_of(r, "at7000"), "intro");
  EXPECT_EQ(window_of(r, "at7000"), "x=440 y=312 w=400 h=400 fullscreen=0 minimised=0");
  EXPECT_EQ(screen_of(r, "at7030"), "main");
  EXPECT_EQ(field_of(r, "state", "at7030", "main"), "3");
  EXPECT_EQ(field_of(r, "state", "at7000", "kind"), "-");
  EXPECT_EQ(field_of(r, "state", "at7030", "kind"), "0");
  EXPECT_EQ(field_of(r, "state", "at7030", "mode"), "0");
  EXPECT_EQ(window_of(r, "at7030"), "x=240 y=212 w=800 h=600 fullscreen=0 minimised=0");
}

TEST(HeadlessProgram, AKeyOrAClickClosesTheIntroButF1DoesNot) {
  struct Case {
    const char* input;
    const char* screen;
    const char* music;
  };
  for (const Case c : {Case{"click 200 200", "main", "1"}, Case{"key Space", "main", "1"}, Case{"key F4", "main", "1"},
                       Case{"key F1", "intro", "0"}, Case{"rclick 200 200", "intro", "1"}}) {
    DataFolder folder;
    const RunResult r = run_headless(folder.path(), std::string("wait 100\n") + c.input + "\nwait 40\nstate s\nwindow w\n");
    EXPECT_EQ(r.exit_code, 0) << c.input << r.err;
    EXPECT_EQ(screen_of(r, "s"), c.screen) << c.input;
    EXPECT_EQ(field_of(r, "state", "s", "music"), c.music) << c.input;
    // F4 during the intro is the intro's key: no full screen.
    EXPECT_EQ(field_of(r, "window", "w", "fullscreen"), "0") << c.input;
  }
}

TEST(HeadlessProgram, WindowKeysAfterTheIntro) {
  DataFolder folder;
  const RunResult r = run_headless(folder.path(),
                                   "click 10 100\nwait 30\n"
                                   "key F4\nwait 30\nwindow full\nkey F4\nwait 30\nwindow back\n"
                                   "key F1\nwait 30\nstate music\n"
                                   "key F3\nwait 30\nwindow small\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(field_of(r, "window", "full", "fullscreen"), "1");
  EXPECT_EQ(window_of(r, "back"), "x=240 y=212 w=800 h=600 fullscreen=0 minimised=0");
  EXPECT_EQ(field_of(r, "state", "music", "music"), "0");
  EXPECT_EQ(field_of(r, "window", "small", "minimised"), "1");
}

// A small desktop puts the main screen's corner off it, by half the
// difference.
TEST(HeadlessProgram, TheWindowIsCentredOnTheDesktopItIsGiven) {
  DataFolder folder;
  const RunResult r =
      run_headless(folder.path(), "window intro\nclick 5 100\nwait 30\nwindow main\n", {"--desktop", "600x500"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(window_of(r, "intro"), "x=100 y=50 w=400 h=400 fullscreen=0 minimised=0");
  EXPECT_EQ(window_of(r, "main"), "x=-100 y=-50 w=800 h=600 fullscreen=0 minimised=0");
}

// The top strip drags the window: the first tick after the pointer moved
// moves the window by as much, and then nothing moves until the button is
// up, whether the window hears of the release or not. A pointer moved
// after the release leaves the window where it is.
TEST(HeadlessProgram, DraggingTheTopStripMovesTheWindowOnceAndAReleaseAnywhereEndsIt) {
  for (const bool silent_release : {false, true}) {
    DataFolder folder;
    const std::string release = silent_release ? "release\n" : "up 350 40\n";
    const RunResult r = run_headless(folder.path(),
                                     "click 10 100\nwait 60\n"
                                     "down 300 2\nwait 30\nmove 350 40\nwait 30\nwindow dragged\n"
                                     "wait 300\nwindow still\n" +
                                         release + "wait 30\ncursor 500 300\nwait 300\nwindow after\nstate s\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(window_of(r, "dragged"), "x=290 y=250 w=800 h=600 fullscreen=0 minimised=0") << silent_release;
    EXPECT_EQ(window_of(r, "still"), window_of(r, "dragged"));
    EXPECT_EQ(window_of(r, "after"), window_of(r, "dragged"));
    EXPECT_EQ(screen_of(r, "s"), "main");
  }
}

TEST(HeadlessProgram, APressBelowTheTopStripDragsNothing) {
  DataFolder folder;
  const RunResult r = run_headless(folder.path(),
                                   "click 10 100\nwait 60\ndown 300 5\nwait 30\nmove 350 40\nwait 60\nwindow w\n"
                                   "up 350 40\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(window_of(r, "w"), "x=240 y=212 w=800 h=600 fullscreen=0 minimised=0");
}

TEST(HeadlessProgram, OneScriptRunTwicePrintsTheSameAndDrawsTheSameBytes) {
  const std::string script = "wait 500\nhash intro\nshot intro\nclick 100 100\nwait 90\nhash main\nshot main\n" +
                             click_bottom_edge(3) + "wait 800\nmove 790 10\nwait 300\nhash hover\n" +
                             "key F4\nwait 60\nhash full\nstate s\nwindow w\n";
  std::vector<RunResult> runs;
  std::vector<std::string> pictures;
  for (int i = 0; i < 2; ++i) {
    DataFolder folder;
    runs.push_back(run_headless(folder.path(), script, {"--out", "shots"}));
    pictures.push_back(app_test::read_bytes(folder.file("shots/intro.png")) +
                       app_test::read_bytes(folder.file("shots/main.png")));
  }
  EXPECT_EQ(runs[0].exit_code, 0) << runs[0].err;
  EXPECT_EQ(runs[0].out, runs[1].out);
  EXPECT_EQ(runs[0].lines.size(), 6u);
  EXPECT_EQ(int_field(runs[0], "s", "moves"), 1);
  EXPECT_GT(pictures[0].size(), 1000u);
  EXPECT_EQ(pictures[0], pictures[1]);
  EXPECT_NE(line_starting(runs[0], "hash intro"), "");
}

// A start that fails leaves the settings file as it was: it is written
// only by a main screen that has read it.
TEST(HeadlessProgram, AMissingStartFileIsNamedAndEndsTheProgramWith255) {
  const std::string reinstall = "message-box \"\" \"Error: some files was not found! Please reinstall.\"";
  struct Case {
    const char* missing;
    std::string box;
  };
  const Case cases[] = {
      {"clp/i1.clp", "message-box \"\" \"File i1.clp not found!!!\""},
      {"clp/bt5.clp", "message-box \"\" \"Error: file clp/bt5.clp not found!\""},
      {"clp/alph.clp", "message-box \"\" \"Error: file clp/alph.clp not found!\""},
      {"clp/alph2.clp", "message-box \"\" \"Error: file clp/alph2.clp not found!\""},
      {"clp/alph3.clp", "message-box \"\" \"Error: file clp/alph3.clp not found!\""},
      {"clp/gst.clp", "message-box \"\" \"Error: file clp/gst.clp not found!\""},
      {"clp/lc.clp", "message-box \"\" \"Error: file clp/lc.clp not found!\""},
      {"clp/bg.clp", reinstall},
      {"clp/clp1.clp", reinstall},
      {"clp/but9.clp", reinstall},
      {"clp/but13.clp", reinstall},
  };
  for (const Case& c : cases) {
    DataFolder folder({c.missing});
    write_settings(folder, "PlayerName=\"Kept\"\nGameIndex=2\nMusic=0\n");
    const std::string before = app_test::read_bytes(folder.file("vorlix.cfg"));
    const RunResult r = run_headless(folder.path(), "state never\n");
    EXPECT_EQ(r.exit_code, 255) << c.missing;
    EXPECT_EQ(r.lines, std::vector<std::string>{c.box}) << c.missing;
    EXPECT_EQ(app_test::read_bytes(folder.file("vorlix.cfg")), before) << c.missing;
  }
}

TEST(HeadlessProgram, MissingSoundsAndMusicAreNoReasonToStop) {
  DataFolder no_sounds({"wav/i0.wav"});
  DataFolder no_music({"music"});
  DataFolder empty_music;
  empty_music.empty_folder("music");
  for (const DataFolder* folder : {&no_sounds, &no_music, &empty_music}) {
    const RunResult r = run_headless(folder->path(), "wait 100\nclick 10 10\nwait 100\nstate s\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(screen_of(r, "s"), "main");
  }
  const RunResult silent = run_headless(no_sounds.path(), "click 10 10\nwait 100\nstate s\n", {"--no-sound"});
  EXPECT_EQ(silent.exit_code, 0) << silent.err;
  EXPECT_EQ(screen_of(silent, "s"), "main");
}

TEST(HeadlessProgram, ABadScriptLineStopsEverythingBeforeItStarts) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"state a\njump 1 2\n", "script line 2: unknown command 'jump'\n"},
      {"# comment\n\nclick 1\n", "script line 3: expects X Y\n"},
      {"key F13\n", "script line 1: unknown key 'F13'\n"},
      {"shot ../x\n", "script line 1: a shot takes a plain file name\n"},
      {"wait -5\n", "script line 1: expects a time in ms\n"},
  };
  for (const Case& c : cases) {
    DataFolder folder;
    const RunResult r = run_headless(folder.path(), c.script);
    EXPECT_EQ(r.exit_code, 2) << c.script;
    EXPECT_EQ(r.out, "") << c.script;
    EXPECT_EQ(r.err, c.error) << c.script;
  }
  DataFolder folder;
  const RunResult r = run_headless(folder.path(), "", {"--desktop", "big"});
  EXPECT_EQ(r.exit_code, 2);
}

TEST(HeadlessProgram, CloseButtonAndAltF4EndAtOnceAndTheTimeLimitEndsALoop) {
  DataFolder folder;
  for (const char* ending : {"close", "quit"}) {
    const RunResult r = run_headless(folder.path(), std::string("wait 50\n") + ending + "\nwait 100\nstate late\n");
    EXPECT_EQ(r.exit_code, 0) << ending;
    EXPECT_EQ(r.out, "") << ending;
  }
  const RunResult r = run_headless(folder.path(), "wait 100000\nstate late\n", {"--time-limit", "3000"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
}

// --- the main screen and its game -------------------------------------------------

// First start: the thirteen keys at their defaults. The next start goes on
// with the same game; F4 and F1 of that run come back in the third.
TEST(HeadlessProgram, AGameByEdgeClicksIsSavedWithTheSettingsAndComesBack) {
  DataFolder folder;
  const RunResult first =
      run_headless(folder.path(), "click 200 200\nwait 100\n" + play_bottom_row() + "state played\n");
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_GT(int_field(first, "played", "moves"), 0);
  const int score = int_field(first, "played", "score");
  const auto settings = read_settings(folder);
  std::vector<std::string> keys;
  for (const auto& [key, value] : settings) keys.push_back(key);
  std::vector<std::string> expected_keys(std::begin(kSettingKeys), std::end(kSettingKeys));
  std::sort(expected_keys.begin(), expected_keys.end());
  EXPECT_EQ(keys, expected_keys);
  const std::map<std::string, std::string> defaults = {
      {"Music", "1"},          {"Sound", "1"},     {"DirectSound", "1"},
      {"WindowMode", "0"},     {"Animation", "1"}, {"PlayerName", "\"Anonymous\""},
      {"GlobalAutosave", "1"}, {"GameIndex", "0"}, {"BackgroundLight", "4"},
      {"GameKind", "0"},       {"GameMode", "0"}};
  for (const auto& [key, value] : defaults) {
    const auto it = settings.find(key);
    ASSERT_NE(it, settings.end()) << key;
    EXPECT_EQ(it->second, value) << key;
  }

  const RunResult second =
      run_headless(folder.path(), "click 200 200\nwait 60\nstate again\nkey F4\nkey F1\nwait 60\n");
  ASSERT_EQ(second.exit_code, 0) << second.err;
  EXPECT_EQ(int_field(second, "again", "kind"), 0);
  EXPECT_EQ(int_field(second, "again", "mode"), 0);
  EXPECT_EQ(int_field(second, "again", "score"), score);

  const RunResult third = run_headless(folder.path(), "click 200 200\nwait 60\nstate s\nwindow w\n");
  EXPECT_EQ(field_of(third, "window", "w", "fullscreen"), "1");
  EXPECT_EQ(field_of(third, "state", "s", "music"), "0");
  EXPECT_EQ(int_field(third, "s", "score"), score);
}

TEST(HeadlessProgram, AHandMadeSettingsFileStartsItsKindAndMode) {
  DataFolder folder;
  write_settings(folder, "GameIndex=2\nGameMode=3\n");
  const RunResult r = run_headless(folder.path(), "click 200 200\nwait 60\nstate s\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(field_of(r, "state", "s", "kind"), "2");
  EXPECT_EQ(field_of(r, "state", "s", "mode"), "3");
}

// Values that would index past a table are brought into range; the game's
// files are named after the kind and mode really played.
TEST(HeadlessProgram, SettingsOutsideTheirRangeStartKind0InStrategy) {
  struct Case {
    const char* text;
    const char* kind;
    const char* mode;
  };
  for (const Case c : {Case{"GameIndex=260\nGameMode=7\nBackgroundLight=12\nGameKind=9\n", "0", "0"},
                       Case{"GameIndex=-5\nGameMode=-1\nBackgroundLight=-3\n", "0", "0"},
                       Case{"GameIndex=200\nGameMode=4\n", "0", "0"}, Case{"GameIndex=3\nGameMode=2\n", "3", "2"}}) {
    DataFolder folder;
    write_settings(folder, c.text);
    const RunResult r = run_headless(folder.path(), "click 200 200\nwait 60\nstate s\n");
    EXPECT_EQ(r.exit_code, 0) << c.text << r.err;
    EXPECT_EQ(field_of(r, "state", "s", "kind"), c.kind) << c.text;
    EXPECT_EQ(field_of(r, "state", "s", "mode"), c.mode) << c.text;
    const auto settings = read_settings(folder);
    EXPECT_EQ(settings.at("GameMode"), c.mode) << c.text;
    EXPECT_EQ(settings.at("GameIndex"), c.kind) << c.text;
    const int light = std::stoi(settings.at("BackgroundLight"));
    EXPECT_TRUE(light >= 0 && light <= 9) << c.text;
    const int kind = std::stoi(settings.at("GameKind"));
    EXPECT_TRUE(kind >= -1 && kind <= 3) << c.text;
    EXPECT_TRUE(app_test::read_bytes(folder.file(std::string("save/Vorlix_") + c.kind + "_" + c.mode + ".sav")).size() >
                0)
        << c.text;
  }
}

// A file that fails its checks counts as none: the defaults, no message, and
// a whole file at the end; the saves of other kinds and modes stay as they
// were.
TEST(HeadlessProgram, ADamagedSettingsFileGivesTheDefaultsAndIsWrittenWhole) {
  DataFolder folder;
  write_settings(folder, "GameIndex=2\nGameMode=1\nMusic=0\n");
  ASSERT_EQ(run_headless(folder.path(), "click 200 200\nwait 100\n" + click_bottom_edge(4) + "wait 1500\n").exit_code,
            0);
  const std::string other_save = app_test::read_bytes(folder.file("save/Vorlix_2_1.sav"));
  ASSERT_FALSE(other_save.empty());
  std::string bytes = app_test::read_bytes(folder.file("vorlix.cfg"));
  bytes.back() = static_cast<char>(bytes.back() ^ 0x01);  // the CRC's last byte
  {
    std::ofstream out(folder.file("vorlix.cfg"), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  const RunResult r = run_headless(folder.path(), "click 200 200\nwait 60\nstate s\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(line_starting(r, "message-box"), "");
  EXPECT_EQ(field_of(r, "state", "s", "kind"), "0");
  EXPECT_EQ(field_of(r, "state", "s", "mode"), "0");
  EXPECT_EQ(field_of(r, "state", "s", "music"), "1");
  EXPECT_EQ(read_settings(folder).size(), std::size(kSettingKeys));
  EXPECT_EQ(app_test::read_bytes(folder.file("save/Vorlix_2_1.sav")), other_save);
}

// A good container whose text breaks off keeps the keys read before the
// break; the others take their defaults.
TEST(HeadlessProgram, SettingsTextThatBreaksOffKeepsTheKeysBeforeTheBreak) {
  DataFolder folder;
  write_settings(folder, "Music=0\nGameIndex=1\n= broken\nGameMode=2\n");
  const RunResult r = run_headless(folder.path(), "click 200 200\nwait 60\nstate s\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(field_of(r, "state", "s", "music"), "0");
  EXPECT_EQ(field_of(r, "state", "s", "kind"), "1");
  EXPECT_EQ(field_of(r, "state", "s", "mode"), "0");
}

// Without a sound device or mixer there is no volume to tell at the end:
// the one the file held is written back, or none. A stored volume outside
// 0..65535 counts as missing.
TEST(HeadlessProgram, VolumesSurviveARunWithoutSoundAndNonsenseIsDropped) {
  DataFolder folder;
  write_settings(folder, "SoundVolume=40000\nMusicVolume=2000000000\n");
  const RunResult silent = run_headless(folder.path(), "click 200 200\nwait 60\n", {"--no-sound"});
  EXPECT_EQ(silent.exit_code, 0) << silent.err;
  auto settings = read_settings(folder);
  EXPECT_EQ(settings["SoundVolume"], "40000");
  EXPECT_EQ(settings.count("MusicVolume"), 0u);

  write_settings(folder, "SoundVolume=-1\nMusicVolume=30000\n");
  const RunResult sound = run_headless(folder.path(), "click 200 200\nwait 60\n");
  EXPECT_EQ(sound.exit_code, 0) << sound.err;
  settings = read_settings(folder);
  const int effects = std::stoi(settings["SoundVolume"]);
  EXPECT_TRUE(effects >= 0 && effects <= 65535) << effects;
  EXPECT_EQ(settings["MusicVolume"], "30000");
}

TEST(HeadlessProgram, TheExitButtonWithAutosaveOnQuitsAndSaves) {
  DataFolder folder;
  const RunResult r = run_headless(folder.path(), "click 200 200\nwait 100\n" + play_bottom_row() + "state before\n" +
                                                      click_frame_button(0) + "wait 60\nstate late\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(line_starting(r, "state before"), "");
  EXPECT_EQ(line_starting(r, "state late"), "");
  EXPECT_EQ(read_settings(folder).size(), std::size(kSettingKeys));
  const RunResult again = run_headless(folder.path(), "click 200 200\nwait 60\nstate s\n");
  ASSERT_GT(int_field(r, "before", "score"), 0);
  EXPECT_EQ(int_field(again, "s", "score"), int_field(r, "before", "score"));
}

TEST(HeadlessProgram, TheWindowModeButtonSwitchesFullScreenAndTheSettingFollows) {
  DataFolder folder;
  const RunResult r =
      run_headless(folder.path(), "click 200 200\nwait 100\n" + click_frame_button(1) + "wait 60\nwindow full\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(field_of(r, "window", "full", "fullscreen"), "1");
  EXPECT_EQ(read_settings(folder)["WindowMode"], "1");
}

// The new-game button at score 0 starts a new game at once.
TEST(HeadlessProgram, TheNewGameButtonAtScore0StartsANewGame) {
  DataFolder folder;
  const RunResult r =
      run_headless(folder.path(), "click 200 200\nwait 100\n" + click_bottom_edge(1) + "wait 1500\nstate played\n" +
                                      click_frame_button(4) + "wait 60\nstate new\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  ASSERT_EQ(int_field(r, "played", "score"), 0) << "the launch must explode nothing";
  EXPECT_EQ(int_field(r, "played", "moves"), 1);
  EXPECT_EQ(int_field(r, "new", "moves"), 0);
}

// Behind another window an Arcade game pauses; in Strategy it plays on.
TEST(HeadlessProgram, LosingTheFrontPausesAnArcadeGame) {
  for (const char* mode : {"1", "0"}) {
    DataFolder folder;
    write_settings(folder, std::string("GameMode=") + mode + "\n");
    // A new Arcade game waits paused: a click on the board starts it.
    const RunResult r = run_headless(folder.path(),
                                     "click 200 200\nwait 100\nclick 300 300\nwait 60\nstate front\n"
                                     "foreground 0\nwait 100\nstate back\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(field_of(r, "state", "front", "paused"), "0") << mode;
    EXPECT_EQ(field_of(r, "state", "back", "paused"), std::string(mode) == "1" ? "1" : "0") << mode;
  }
}

// The link texts open the maker's page once their press has faded; the
// postcard button opens its page at once.
TEST(HeadlessProgram, TheLinksOpenTheMakersPages) {
  DataFolder folder;
  const RunResult r = run_headless(folder.path(), "click 200 200\nwait 100\nclick 600 560\nstate pressed\nwait 3000\n" +
                                                      click_frame_button(6) + "wait 60\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> expected = {
      std::string("open-url \"") + HomeLink + "\"",
      std::string("open-url \"") + PostcardLink + "\"",
  };
  std::vector<std::string> opened;
  for (const std::string& line : r.lines) {
    if (line.rfind("open-url", 0) == 0) opened.push_back(line);
  }
  EXPECT_EQ(opened, expected);
  EXPECT_EQ(std::string(HomeLink), "https://vorlix.example/?r=vxl");
  EXPECT_EQ(std::string(PostcardLink), "https://vorlix.example/flash_postcard?r=vxl");
}

}  // namespace
