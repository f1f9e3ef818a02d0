// The program end to end: vorlix-headless as a child process in a fresh
// folder on the generated data set; what it prints, its exit code and the
// files it leaves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  const std::string line = line_starting(r, what + " " + label + " ");
  const size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return "";
  const size_t from = at + key.size() + 2;
  return line.substr(from, line.find(' ', from) - from);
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
  const std::string script =
      "wait 500\nhash intro\nshot intro\nclick 100 100\nwait 90\nhash main\nshot main\n"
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
  EXPECT_EQ(runs[0].lines.size(), 5u);
  EXPECT_GT(pictures[0].size(), 1000u);
  EXPECT_EQ(pictures[0], pictures[1]);
  EXPECT_NE(line_starting(runs[0], "hash intro"), "");
}

TEST(HeadlessProgram, AMissingStartFileIsNamedAndEndsTheProgramWith255) {
  struct Case {
    const char* missing;
    const char* box;
  };
  const Case cases[] = {
      {"clp/i1.clp", "message-box \"\" \"File i1.clp not found!!!\""},
      {"clp/bt5.clp", "message-box \"\" \"Error: file clp/bt5.clp not found!\""},
      {"clp/alph.clp", "message-box \"\" \"Error: file clp/alph.clp not found!\""},
      {"clp/alph3.clp", "message-box \"\" \"Error: file clp/alph3.clp not found!\""},
      {"clp/gst.clp", "message-box \"\" \"Error: file clp/gst.clp not found!\""},
      {"clp/lc.clp", "message-box \"\" \"Error: file clp/lc.clp not found!\""},
  };
  for (const Case& c : cases) {
    DataFolder folder({c.missing});
    const RunResult r = run_headless(folder.path(), "state never\n");
    EXPECT_EQ(r.exit_code, 255) << c.missing;
    EXPECT_EQ(r.lines, std::vector<std::string>{c.box}) << c.missing;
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

}  // namespace
