#pragma once
// The main window's actions on saved games, help, hints, highscores and the
// developer panels, and what fills those dialogs when they open. The plain
// routines (file names, line counts, wrapping, table rows) are free functions
// so they can be checked without a window.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Tglapp;

// ---------------- saved games ----------------
// The three-letter code of the game in play ("tlz" for Tolb); empty without a game.
std::string currentGameCode();
// A name the user may save under: something besides blanks, no folder part,
// no control characters.
bool usableSaveName(std::string_view name);
// folder / name + "." + code exists (never for an unusable name).
bool savedGameExists(const std::filesystem::path& folder, std::string_view name, const std::string& code);
// Deletes name + "." / "._" / ".x" + code; true when any of them was deleted.
bool deleteSavedGame(const std::filesystem::path& folder, std::string_view name, const std::string& code);
// The saved games of one code in a folder, by name.
std::vector<std::string> savedGameNames(const std::filesystem::path& folder, const std::string& code);

// The same in the saved-games folder for the game in play.
bool candeletegame(std::string_view name);
bool deletegame(std::string_view name);

// ---------------- hint window ----------------
// The hint label's width as built (a row holds width / 1.22 characters).
constexpr int kHintLabelWidth = 70;
// The hint box's height for that many rows of text, a margin round them;
// text drawn `scale` times its size keeps its rows as much closer.
int32_t hintBoxHeight(int32_t rows, double scale = 1.0);
// The hint for a question, without the line breaks around it in the file.
std::string hintChapterText(int32_t question);

// ---------------- help text ----------------
// The rows of a chapter text wrapped at `limit` (as measured by lineWidth);
// every row begins with a blank, and an empty row " " ends the text.
std::vector<std::string> wrapHelpText(std::string_view text, const std::function<double(std::string_view)>& lineWidth,
                                      double limit);
// The row with every match of word (any case) replaced by "#"; empty when
// nothing matches.
std::string searchMask(std::string_view row, std::string_view word);

// ---------------- highscores ----------------
using TTextOf = std::function<std::string(std::string_view key)>;
// The category names of a game kind (none for a single unnamed table).
std::vector<std::string> highscoreCategoryNames(int kind, const TTextOf& fragment);
// The rows of one table, five cells each: header, places 1..10, an empty row.
std::vector<std::array<std::string, 5>> highscoreRows(int kind, int category, const TTextOf& fragment);

// ---------------- the window's routines ----------------
void slrefresh(Tglapp& app);
void showladen(Tglapp& app, bool noOpen);
void showspeichern(Tglapp& app, bool noOpen);
void showinnerhelp(Tglapp& app);
// Moves the shown hint box off what it has come to hide since it was shown:
// a card landed under it, a plate or bubble shown there.
void keepHintClearOfTable(Tglapp& app);
// The hint box sized to its text and placed where it hides least of the
// table, narrower beside the cards where that hides clearly less.
void fitHintBox(Tglapp& app);
// Empties the hint box: at once when it is not on the screen, else once it
// has faded out (dropFadedHintText, every frame, does it then).
void clearHintText(Tglapp& app);
void dropFadedHintText(Tglapp& app);
void buildhelp(Tglapp& app, const std::string& fileName);
void writehelptext(Tglapp& app, int32_t list, const std::string& title, const std::string& subtitle,
                   const std::string& text, const std::string& search);
void buildhighscore(Tglapp& app, int32_t category);
// A new game without the options dialog (Tolb and Rommé only); while a game
// runs only when forced.
void start_neuesspiel(Tglapp& app, int kind, bool force);
// The local player's name from a name field: one leading blank dropped, an
// empty name replaced by "Spieler 1"; the field shows the result, caret at its end.
std::string setPlayerName(Tglapp& app, int32_t dialog, int32_t element);

// Developer panel: the card count of the deck's 52 cards over the stock and
// the seats' hands; a card found twice adds 100, any other count itself.
struct TCardCount {
  int32_t expected = 52, actual = 0;
};
TCardCount countCards(int seats);

// Installs the actions of the save, load, help, hint, highscore and developer
// dialogs.
void installFileActions(Tglapp& app);
// Points the help, hint, highscore and saved-game hooks of the core at this
// window; called once its dialogs are built.
void bindFileHooks(Tglapp& app);
// Lets go of the window's dialog model before the window goes.
void unbindFileHooks(const Tglapp& app);
