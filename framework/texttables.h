#pragma once
// The two text tables every visible text comes from: fragments (short texts by
// key, with "%" placeholders) and messages (message boxes by number). Each file
// holds two language columns; the column chosen before loading is kept.
//
// File format (cp1252): a field runs up to the next "#" or carriage return, line
// feeds are dropped everywhere; fragments have four fields per entry (key,
// number, column-1 text, column-2 text), messages six (kind keyword, number,
// caption and text of column 1, caption and text of column 2).
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include <string_view>

struct TFXLFragment {
  std::string key;        // at most 32 characters
  int32_t number = 0;     // -1 when the field was empty; kept, never looked up
  std::string text;       // at most 128 characters, the chosen column
  std::string alternate;  // column-1 text when column 2 is chosen, else empty
};

struct TFXLMessage {
  int32_t id = 0;     // -1 when the field was empty
  int32_t kind = 0;   // TFXLMessageKind: 0 "mb_ok", 2 "mb_okeula", 4 "mb_yesno"
  std::string caption;  // at most 32 characters
  std::string text;     // at most 255 characters
};

class TFXLTextTables {
 public:
  static constexpr int kFragmentSlots = 501;
  static constexpr int kMessageSlots = 46;
  static constexpr size_t kKeyLen = 32, kFragmentTextLen = 128, kCaptionLen = 32, kMessageTextLen = 255;

  // Stores the language; the loaders read the column. Changes nothing loaded.
  void setLanguage(std::string_view name, int column);
  const std::string& languageName() const { return languageName_; }
  int languageColumn() const { return languageColumn_; }

  // The tables live in the user folder; a missing one is first copied there from
  // the defaults folder. A table missing in both places throws std::runtime_error.
  // Entries past the table's slots, and an unfinished last entry, are logged and
  // dropped; a final line break is allowed. A table with a number field that is
  // not a decimal integer is set aside as "<name>.bad" and the default is read.
  void loadFragments();
  void loadMessages();
  // Read a table from its bytes. The empty text when it was taken over; else
  // the reason, and the loaded table is unchanged.
  std::string readFragments(std::string_view bytes);
  std::string readMessages(std::string_view bytes);
  // Where the tables are read: the user folder and the folder of the shipped
  // defaults (by default kt::userDataDir() and the data folder's "local").
  void setFolders(std::filesystem::path userDir, std::filesystem::path defaultsDir);

  // The fragment's text with the first "%" replaced by s1, the next by s2 ...
  // (each search restarts at the beginning); an unknown key gives "".
  std::string getFragment(std::string_view key, std::string_view s1 = "", std::string_view s2 = "",
                          std::string_view s3 = "", std::string_view s4 = "",
                          bool alternate = false) const;
  // The entry with that id, or an empty entry (id 0, kind 0).
  TFXLMessage getMessage(int id) const;

  int fragmentCount() const { return fragmentCount_; }
  int messageCount() const { return messageCount_; }
  const TFXLFragment& fragment(int slot) const { return fragments_.at(slot); }
  const TFXLMessage& message(int slot) const { return messages_.at(slot); }

  // Developer switch: while on, both lookups yield empty results.
  bool simulationMode = false;

 private:
  void loadTable(const char* name, std::string (TFXLTextTables::*read)(std::string_view));
  // The keys (fragments) or numbers (messages) of the table as last read.
  std::vector<std::string> tableKeys(bool fragments) const;

  std::array<TFXLFragment, kFragmentSlots> fragments_{};
  std::array<TFXLMessage, kMessageSlots> messages_{};
  int fragmentCount_ = 0;
  bool quietParse_ = false;  // reading the shipped table for its keys: no log lines
  int messageCount_ = 0;
  std::string languageName_;
  int languageColumn_ = 1;
  std::filesystem::path userDir_, defaultsDir_;
  bool foldersSet_ = false;
};

// Suit words become the font's suit glyph codes: "s_kreuz" 20, "s_pik" 21,
// "s_herz" 22, "s_karo" 23; an "n" right after the word goes too ("s_herzn").
std::string insertSuitSymbols(std::string_view text);
