#pragma once
// Tolb's options: the options page with its three sub-dialogs ("Kontra",
// "Bock und Ramsch", "Um Geld spielen"), the computer characters file
// "ch.txt", the risk bias of the opponents, the network game's settings and
// the network rule gates.
//
// The options page is read and written by element through TTolbOptionsDialog;
// the dialog layer implements it on the real page, TTolbStandInDialog keeps
// the elements in memory (headless runs and tests).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// Elements of the options page and its sub-dialogs. A radio or check box is
// read with checked(), a choice list with topIndex() (1-based), an edit or
// name field with caption(). The *Dialog entries stand for a whole sub-dialog.
enum TTolbOptionElement : int {
  // Page.
  toeStandardRules = 1,  // check box "Internationale Tolbordnung (ITbO)"
  toeRulesStandard,      // radio "Internationale Tolbordnung"
  toeRulesOwn,           // radio "Eigene"
  toeList3, toeList36, toeList72, toeListOwn,  // "1 Runde (3 Spiele)" .. "Eigene:"
  toeListEdit,           // the edit field ("10")
  toeListLabel,          // "Spiele"
  toeDealer1, toeDealer2, toeDealer3, toeDealerRandom,
  toeScoring1, toeScoring2, toeScoring3, toeScoring4,
  toeRum, toeSpitze, toeGrand20, toeKontraOn, toeBockRamschOn, toeMoney,
  toeKontraButton, toeBockButton, toeMoneyButton,  // the three "Optionen" buttons
  toeGiveUpAllowed,      // "Schenken erlauben"
  toeSkill,              // the skill choice registered for the page
  toeName2, toeRandom2, toeCharacter2, toeRisk2, toeSkill2,  // "Linker Spieler"
  toeName3, toeRandom3, toeCharacter3, toeRisk3, toeSkill3,  // "Rechter Spieler"
  // "Kontra".
  toeKontraDialog, toeKontraOnly, toeKontraRe, toeKontraAll, toeKontraAfterDeclaration, toeKontraAfterFirstTrick,
  // "Bock und Ramsch".
  toeBockDialog,
  toeBockIfPassed, toeBockIfKontraLost, toeBockIfGrandHandWon, toeBockIfGrandHandLost,
  toeBockIf6060, toeBockIfOver100, toeBockIfSchneider, toeBockAtListEnd,
  toeBockRounds, toeRamschRounds,  // lists: 1 "Keine" .. 5 "Drei Runden"
  toePushJacks, toeJungfrauAllowed, toeRamschGrandHand, toeDurchmarsch,
  toeWidowToMostAugen, toeWidowToLastTrick, toeRamschIfNoBid, toeOnlyRamsch,
  // "Um Geld spielen".
  toeMoneyDialog, toeRate1, toeRate2, toeRate3, toeRate4,
  toeElementCount
};

class TTolbOptionsDialog {
 public:
  virtual ~TTolbOptionsDialog() = default;
  virtual bool checked(int element) = 0;
  virtual void setChecked(int element, bool on) = 0;
  virtual int32_t topIndex(int element) = 0;
  virtual void setTopIndex(int element, int32_t index) = 0;
  virtual std::string caption(int element) = 0;
  virtual void setCaption(int element, std::string_view text) = 0;
  virtual void setEnabled(int element, bool on) = 0;
};

// The page in memory, with the state a fresh page shows.
class TTolbStandInDialog final : public TTolbOptionsDialog {
 public:
  TTolbStandInDialog();
  bool checked(int element) override { return checks[element]; }
  void setChecked(int element, bool on) override { checks[element] = on; }
  int32_t topIndex(int element) override { return tops.count(element) ? tops[element] : 1; }
  void setTopIndex(int element, int32_t index) override { tops[element] = index; }
  std::string caption(int element) override { return captions[element]; }
  void setCaption(int element, std::string_view text) override { captions[element] = std::string(text); }
  void setEnabled(int element, bool on) override { enabled[element] = on; }
  // Checks one radio of a group and clears the others.
  void pick(std::initializer_list<int> group, int element);

  std::map<int, bool> checks;
  std::map<int, int32_t> tops;
  std::map<int, std::string> captions;
  std::map<int, bool> enabled;
};

// The page the options routines work on (a stand-in until the dialog layer sets one).
TTolbOptionsDialog& tolbOptionsPage();
void setTolbOptionsPage(TTolbOptionsDialog* page);  // nullptr: the stand-in

void tolbReadOptions();
void tolbDefaultOptions();
void tolbWriteOptions();
void tolbOptionsDialog();

// ---- Computer characters ("ch.txt") ------------------------------------------

// One field of a record of the characters file (records and fields as the file
// counts them, from 1 and from 0); false when the file or the field is missing.
bool readCharacterValue(const std::string& file, int record, int field, std::string& out);
// The seven values of a skill, in file order: reizen, reizenr, wahrs, wahr0,
// kont, wafe, krafe. A file that is missing, short or malformed gives the
// built-in characters (and one log line); a skill without a record takes the
// nearest record.
struct TTolbCharacterRecord { int32_t v[7]; };
TTolbCharacterRecord tolbCharacterFor(int skill);
// The characters file in the user data folder, copied from the shipped one
// when missing there.
std::string tolbCharacterFile();

// The bidding bias of a computer opponent: -2 .. +2 (seat 0: the seat on turn).
int tolbRiskBias(int seat);

// ---- Network -------------------------------------------------------------------

// The network game's Tolb settings, each a 1-based choice.
struct TTolbNetSettings {
  int32_t listLength = 36;
  int32_t kontra = 1;
  int32_t ramschIfNoBid = 1;
  int32_t bock = 1;
  int32_t ramschRounds = 1;
  int32_t variant = 1;
};
// Fills the options from the network game's settings instead of the page.
void tolbApplyNetOptions(const TTolbNetSettings& net);

bool netPeersAtLeast133();
bool netPeersAtLeast141(bool offlineDefault);
bool netPeersAtLeast142(bool offlineDefault);
bool netPeersAtLeast150(bool offlineDefault);
bool netPeersAtLeast160(bool offlineDefault);
