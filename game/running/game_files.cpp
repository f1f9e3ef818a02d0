// The generic part of a game's two files: the save file of its kind and
// mode (options, score, Top-10 tables and whatever the derived game adds)
// and the options file of the whole game (skins, speed, explosion effect).
// Both are keyed files holding settings-document text.

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "engine/config/keyed_file.h"
#include "game/board/board_types.h"
#include "game/flags/game_flags.h"
#include "game/host/game_host.h"
#include "game/running/game_wnd.h"
#include "generated/vorlix_keys.h"
#include "plat/files.h"

namespace {

constexpr const char* kSaveFolder = "save";

constexpr const char* kAutosaveKey = "Game.Options.Autosave";
constexpr const char* kLevelKey = "Game.Options.Level";
constexpr const char* kScoreKey = "Game.Options.Score";
constexpr const char* kNewGameKey = "Game.Options.NewGameNeeded";
constexpr const char* kTableKey = "Game.Scores.Table";
constexpr const char* kSkinCountKey = "Game.Options.SkinsQuantity";
constexpr const char* kSpeedKey = "Game.Options.Speed";
constexpr const char* kExplodeKey = "Game.Options.ExplodeEffect";
// What a save lets go when it would be larger than a keyed file may be:
// first the last finished game, then the running game (its move log and
// its board: the next start plays a new game).
constexpr const char* kOldGameKey = "Game.OldGame";
constexpr const char* kRunningGameKeys[] = {"Game.CurrentGameReplay", "Game.GameField."};

std::string skin_key(size_t index) { return "Game.Options.Skin_" + std::to_string(index); }

bool in_range(int value, int low, int high) { return value >= low && value <= high; }

void erase_keys_from(OConfig& document, std::string_view prefix) {
  auto it = document.m_Values.lower_bound(prefix);
  while (it != document.m_Values.end() && it->first.starts_with(prefix)) it = document.m_Values.erase(it);
}

// The document of a keyed file; empty when the file cannot be read or its
// text needs more memory than there is. True when the file was read and
// its text parsed to its end.
bool read_document(const std::string& path, OConfig& document) {
  std::string text;
  const bool read = ReadKeyedFile(path, text, vorlix_keys::kSettings);
  if (!read) text.clear();
  const bool parse_error = document.Parse(text);
  return read && !parse_error;
}

}  // namespace

std::string AGameWnd::SaveFileName() const {
  char numbers[32];
  std::snprintf(numbers, sizeof numbers, "%d_%d", m_Kind, m_Mode);
  return std::string(kSaveFolder) + "/" + m_GameName + "_" + numbers + ".sav";
}

std::string AGameWnd::OptionsFileName() const { return std::string(kSaveFolder) + "/" + m_GameName + ".sav"; }

void AGameWnd::EndDemoOrReplay() {
  if (m_Demo) EndDemo(m_GameStarted != 0);
  if (m_Replaying) EndReplay(true);
}

void AGameWnd::SaveGame() {
  EndDemoOrReplay();
  WriteSaveFiles(m_Score);
}

// The results of the writes are not reported: a save that cannot be
// written leaves the old file as it was.
void AGameWnd::WriteSaveFiles(int score) {
  m_Autosave = m_Screen->m_GlobalAutosave;
  m_GameConfig.SetInt(kAutosaveKey, m_Autosave);
  m_GameConfig.SetInt(kLevelKey, m_Level);
  m_GameConfig.SetInt(kScoreKey, score);
  m_GameConfig.SetInt(kNewGameKey, NewGameRequested);
  std::string table;
  m_Scores.ToText(table);
  m_GameConfig.SetString(kTableKey, table);
  std::string text = m_GameConfig.ToText();
  // The reader refuses a file past the cap, and with it the Top-10 tables:
  // the games go first. A table that alone is too large keeps the old file.
  if (!config::fits_keyed_file(text.size())) {
    erase_keys_from(m_GameConfig, kOldGameKey);
    text = m_GameConfig.ToText();
  }
  if (!config::fits_keyed_file(text.size())) {
    for (const char* key : kRunningGameKeys) erase_keys_from(m_GameConfig, key);
    m_GameConfig.SetInt(kNewGameKey, 1);
    text = m_GameConfig.ToText();
  }
  plat::make_directory(kSaveFolder);
  WriteKeyedFile(SaveFileName(), text, vorlix_keys::kSettings);
  WriteOptionsFile();
}

void AGameWnd::WriteOptionsFile() {
  OConfig options;
  options.SetInt(kSkinCountKey, static_cast<int>(m_Skins.size()));
  for (size_t i = 0; i < m_Skins.size(); ++i) options.SetInt(skin_key(i), m_Skins[i]);
  options.SetInt(kSpeedKey, m_Speed);
  options.SetInt(kExplodeKey, m_ExplodeEffect);
  WriteKeyedFile(OptionsFileName(), options.ToText(), vorlix_keys::kSettings);
}

// A damaged file, or one saved without autosave, leaves the board to a new
// game; the level, the score shown, the tables and the options are taken
// from it all the same.
void AGameWnd::LoadGame(bool /*options_only*/) {
  m_Mode = m_Screen->m_GameMode;
  bool damaged = !read_document(SaveFileName(), m_GameConfig);
  m_Level = m_GameConfig.GetInt(kLevelKey, 0);
  damaged = damaged || m_GameConfig.m_NotFound;
  // The level chooses the board's tables and names a label: a value no
  // save writes counts as damage.
  if (!in_range(m_Level, SkillLevel::Easyride, game_wnd::kLastLevel)) {
    m_Level = SkillLevel::Easyride;
    damaged = true;
  }
  m_Score = m_GameConfig.GetInt(kScoreKey, 0);
  damaged = damaged || m_GameConfig.m_NotFound;
  NewGameRequested = m_GameConfig.GetInt(kNewGameKey, 1) != 0 ? 1 : 0;
  m_Autosave = m_GameConfig.GetInt(kAutosaveKey, 0) != 0 ? 1 : 0;
  damaged = damaged || m_GameConfig.m_NotFound;
  m_Autosave = m_Autosave && m_Screen->m_GlobalAutosave ? 1 : 0;
  m_Scores.Clear();
  // A table that needs more memory than there is is lost like a damaged one.
  try {
    m_Scores.ParseText(m_GameConfig.GetString(kTableKey, ""));
  } catch (const std::bad_alloc&) {
    m_Scores.Clear();
    damaged = true;
  }
  if (damaged || !m_Autosave) NewGameRequested = 1;
  ReadOptionsFile();
  RebuildNameLabels();
  if (m_Mode == PlayMode::Arcade && m_Autosave) Pause();
}

// Values no save writes are mended rather than trusted: only the skin
// entries the game has are read, a skin outside 0 to 4 is skin 0 and a
// speed outside 0 to 5 is the default; the next save writes them so.
void AGameWnd::ReadOptionsFile() {
  OConfig options;
  read_document(OptionsFileName(), options);
  const size_t entries = m_Skins.empty() ? m_SkinCount : m_Skins.size();
  const int stored = options.GetInt(kSkinCountKey, static_cast<int>(m_SkinCount));
  const size_t count = stored < 0 ? 0 : std::min(static_cast<size_t>(stored), entries);
  m_SkinCount = static_cast<unsigned>(count);
  for (size_t i = 0; i < count; ++i) {
    int skin = options.GetInt(skin_key(i), 0);
    if (!in_range(skin, 0, game_wnd::kLastSkin)) skin = 0;
    if (i < m_Skins.size())
      m_Skins[i] = skin;
    else
      m_Skins.push_back(skin);
  }
  m_Speed = options.GetInt(kSpeedKey, game_wnd::kDefaultSpeed);
  if (!in_range(m_Speed, 0, game_wnd::kLastSpeed)) m_Speed = game_wnd::kDefaultSpeed;
  m_ExplodeEffect = options.GetInt(kExplodeKey, 1) != 0 ? 1 : 0;
}
