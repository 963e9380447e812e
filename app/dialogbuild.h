#pragma once
// The construction of every application dialog: positions, captions, list
// entries, groups and tab pages, in the fixed creation order that numbers
// the dialogs and so names their state files ("di_" + number + ".dco").
// It runs on the dialog layer alone (no window, no game object), so the
// default-state tool builds exactly what the program builds.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/nametables.h"

class TFXLDialogCalls;

struct TDialogBuildHooks {
  TFragmentSource fragment;  // text by key; unset: empty texts
  // Loads a picture of the data folder ("\data\bilder\dran.jpg") into the
  // texture variable; a variable already holding that picture keeps it.
  std::function<void(int32_t& texture, std::string_view file)> loadTexture;
  // The framework's title picture, shown by the main menu.
  int32_t titleTexture = 0;
  // The main menu's title before a game is configured.
  std::string applicationTitle = "Kartentisch";
  // Makes a game the current one (game kind and menu game, opponents' names).
  std::function<void(int game)> chooseGame;
  // The window's caption in the single-game configuration.
  std::function<void(const std::string& title)> setWindowTitle;
};

// Builds the application's dialogs after the framework's own.
void buildApplicationDialogs(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks);

// "highscore" or "tutorial"; any other name builds nothing and returns 0.
int32_t buildFixedDialog(TFXLDialogCalls& ui, std::string_view name, const TDialogBuildHooks& hooks);

// The options-dialog layout: tab pages, the common rows and the page buttons.
// Returns the tab frame.
int32_t maketabcon(TFXLDialogCalls& ui, int32_t dialog, const TDialogBuildHooks& hooks);
int32_t getRundenElem(int game);
// The page of the options dialog that holds the own edition's computer rows.
int opponentRowsPage(int game);
int32_t getPunkteElem(int game);
// Moves the elements of the larger titled dialogs down under the title.
void ziehrunter(TFXLDialogCalls& ui);
// The late geometry fixes of the help, score-list and lobby dialogs.
void adjustDialogGeometry(TFXLDialogCalls& ui);
// Titles of the two standard shapes get a fixed place and fit their width.
void fitStartTexts(TFXLDialogCalls& ui);
// A menu's title set anew (the in-game menu takes the game's name): back to
// `scale`, shrunk until it fits the menu's width.
void fitMenuTitle(TFXLDialogCalls& ui, int d, float scale);
// Appends the credits' lines to the credits text of the dialog being built.
void buildCredits(TFXLDialogCalls& ui, int32_t edition);
constexpr int32_t kCreditsLineCount = 74;

// Makes a game current and opens its start menu (element: the main-menu
// button pressed, which picks the poker betting variant).
void selectGame(TFXLDialogCalls& ui, int game, int32_t element, const TDialogBuildHooks& hooks);

// The speaker names of the voice lists: "Zufällig", then one per voice.
std::vector<std::string> voiceListEntries(int voiceGame, int currentGame);
