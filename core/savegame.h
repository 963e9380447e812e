#pragma once
// Saved games: one raw record of the game object (header, gs, chip snapshot)
// and two companion files, the info panel's dialog image and the computer
// player's memory.
//
// Every file goes through a temporary file and a rename, and a saved game is
// checked completely before it replaces the running game.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/gamestate.h"

constexpr size_t kChipSnapshotSize = 256;
constexpr size_t kDialogImageSize = 66424;

// What saving and loading need from the application, the dialogs and the games.
// Each hook has a stand-in, so the core saves and loads headless.
struct TSaveGameHooks {
  // The file code of a game kind (first three characters are used).
  std::function<std::string(int kind)> gameCode;
  // The info panel's raw dialog image, kDialogImageSize bytes. The stand-in
  // keeps one image in memory.
  std::function<std::vector<uint8_t>()> saveDialogImage;
  std::function<bool(const std::vector<uint8_t>& image)> loadDialogImage;
  // Checked before anything of a loaded game is put in place.
  std::function<bool(const std::vector<uint8_t>& image)> dialogImageValid;
  // Chip stacks (the 256-byte snapshot).
  std::function<void(uint8_t snapshot[kChipSnapshotSize])> saveChipStacks;
  std::function<void(const uint8_t snapshot[kChipSnapshotSize])> loadChipStacks;
  // Module state kept outside gs (meld container, trick games, Tolb).
  std::function<void(TGameState& gs)> moduleStateToGs;
  std::function<void(const TGameState& gs)> moduleStateFromGs;
  // After the load: the poker view and the panels of a finished game.
  std::function<void()> pokerRestoreView;
  std::function<void()> hideGamePanels;  // "#farbpanel", "#buttonpanel", "#ingamedialog"
  // Message 7 (overwrite?) with the shown name; 6 is yes.
  std::function<int(const std::string& shownName)> askOverwrite;
  // Message 8 after a save that is not quiet.
  std::function<void(const std::string& shownName)> confirmSaved;
  // A file that cannot be loaded: why.
  std::function<void(const std::string& text)> refuse;
};
TSaveGameHooks& saveGameHooks();
// Points the dialog-image hooks at dialog `dialog` of a dialog model (the info panel).
class TFXLDialogModel;
void useDialogModelImage(TFXLDialogModel& model, int dialog);
void resetSaveGameHooks();

// The path of a saved game: directory parts dropped, in the saved-games
// folder when that exists. Loading falls back to the name unchanged when the
// saved game is not in the folder.
std::filesystem::path saveGamePath(const std::string& name);
// The three file names for the game kind in play: "." + code, "._" + code, ".x" + code.
struct TSaveGameFiles {
  std::filesystem::path game, dialog, ai;
};
TSaveGameFiles saveGameFiles(const std::filesystem::path& base, int kind);

// Writes the three files into the saved-games folder (made when missing).
// True when saving FAILED (the computer player's
// memory included); false when it worked or when the player declined to
// overwrite (the callers' meaning).
bool saveGame(const std::string& name, const std::string& shownName, bool quiet);
// Reads them back: a name with a folder part from exactly there, a bare name
// from the saved-games folder. True on success; false (with a message through `refuse`)
// when the files are missing or not a valid saved game of the current kind,
// in which case the running game is untouched.
bool loadGame(const std::string& name);

// The same with the three files named exactly (tools, tests, snapshots).
// The game record is renamed into place last and carries a check value of its
// companions, so a load refuses companions of another save.
bool saveGameTo(const TSaveGameFiles& files, const std::string& shownName, bool quiet);
bool loadGameFrom(const TSaveGameFiles& files);

// Checks a saved-game record (kSaveGameSize bytes) for the running game
// kind; the empty text when it is sound, otherwise the reason.
std::string checkSavedGame(const std::vector<uint8_t>& record, int currentKind);

// The saved-game record of the running game as a save writes it
// (kSaveGameSize bytes; the companions' check left 0, as in a record without companions).
std::vector<uint8_t> currentGameRecord();
// The same into `into`, whose storage is reused (for callers that save often).
void currentGameRecord(std::vector<uint8_t>& into);
// Puts a record that checkSavedGame accepts in place of the running game as a
// load does; the dialog image, when given, is loaded too. A running tutorial
// keeps running.
void putGameRecord(const std::vector<uint8_t>& record, const std::vector<uint8_t>* dialogImage = nullptr);
