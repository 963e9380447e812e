/*
 * Carries the rule options between the options page and the shared options record, and works out
 * which page controls are enabled. Reading fills the record from the page; writing puts the record
 * on the page and then runs the dialog update, which reads the page back. During a network game
 * reading does nothing, and the record is filled from the network settings instead. The computer
 * players' characters come from "ch.txt", with built-in values as the fallback, and are stored per
 * seat while the options are read. The version gates at the end also decide some of the network
 * round settings.
 */
#include "games/tolb/tolboptions.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "games/tolb/tolbenv.h"
#include "platform/text.h"
#include "platform/userfiles.h"

namespace fs = std::filesystem;

namespace {

TTolbStandInDialog g_standIn;
TTolbOptionsDialog* g_page = nullptr;

// The characters for skills 1..3 when the file cannot be used.
constexpr TTolbCharacterRecord kBuiltInCharacters[3] = {
    {{55, 55, 100, 0, 45, 15, 25}},  // Anfänger
    {{50, 50, 90, 0, 50, 8, 10}},    // Normal
    {{50, 48, 75, 0, 55, 0, 0}},     // Profi
};

// The characters file holds three short records; anything near this size is
// not a file the program wrote and is refused unread.
constexpr std::uintmax_t kMaxCharacterFileBytes = 64 * 1024;
// Records kept at most; a file with more is refused as malformed.
constexpr size_t kMaxCharacterRecords = 32;

bool readText(const std::string& file, std::string& out) {
  std::error_code ec;
  // The error_code overload makes a missing file an ordinary false instead of an exception, and
  // the size is known before anything is read.
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec || size > kMaxCharacterFileBytes) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

std::string_view trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The text of field `field` (0 the label) of record `record` (from 1): records
// end at ";", every field ends at ",".
bool fieldOf(std::string_view text, int record, int field, std::string& out) {
  if (record < 1 || field < 0) return false;
  size_t pos = 0;
  // Skips one ";" for each record before the wanted one. In "A,1,2,;B,3,4," record 2 starts at
  // "B", and its field 1 is "3".
  for (int r = 1; r < record; ++r) {
    pos = text.find(';', pos);
    if (pos == std::string_view::npos) return false;
    ++pos;
  }
  std::string_view rec = text.substr(pos);
  // Cutting at the next ";" keeps the comma search from running into the following record. The
  // last record may lack its ";", because a failed find leaves the rest whole.
  rec = rec.substr(0, rec.find(';'));
  size_t start = 0;
  for (int f = 0; f < field; ++f) {
    const size_t comma = rec.find(',', start);
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
  const size_t comma = rec.find(',', start);
  // A field without its closing comma counts as missing, even at the end of the record.
  if (comma == std::string_view::npos) return false;
  out = std::string(rec.substr(start, comma - start));
  return true;
}

bool parseNumber(std::string_view s, int32_t& v) {
  s = trimmed(s);
  // from_chars takes a minus sign but no plus, so a leading plus is dropped first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up: "12" passes and "12a" fails. A failed parse can still have
  // stored the leading digits in v, so callers must not use v after false.
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Every record of the file, or nothing when the file is missing, short or
// malformed. Records are read up to the first blank one. One pass over the
// text: records end at ";", each of the eight fields (label, seven numbers)
// at ",", anything after the seventh number is ignored.
std::vector<TTolbCharacterRecord> parseCharacters(std::string_view text) {
  std::vector<TTolbCharacterRecord> records;
  size_t pos = 0;
  // The bound is inclusive so that a text ending right after ";" gives one last empty record,
  // which ends the loop in the blank test below.
  while (pos <= text.size()) {
    const size_t semi = text.find(';', pos);
    const std::string_view rec = text.substr(pos, semi == std::string_view::npos ? std::string_view::npos : semi - pos);
    size_t comma = rec.find(',');
    if (comma == std::string_view::npos) {
      // A trailing blank record (the line end after the last ";") ends the file.
      if (!trimmed(rec).empty()) return {};
      break;
    }
    // Tested before the push, so 32 records are accepted and a 33rd with a comma refuses the whole
    // file.
    if (records.size() == kMaxCharacterRecords) return {};
    TTolbCharacterRecord r{};
    // comma is the end of the previous field, at first that of the label, whose text is not
    // checked. Each turn reads the number between it and the next comma, and one bad number
    // discards the records already read.
    for (int f = 0; f < 7; ++f) {
      const size_t start = comma + 1;
      comma = rec.find(',', start);
      if (comma == std::string_view::npos || !parseNumber(rec.substr(start, comma - start), r.v[f])) return {};
    }
    records.push_back(r);
    if (semi == std::string_view::npos) break;
    pos = semi + 1;
  }
  return records;
}

// The characters of every skill: the file's, or the built-in ones.
std::vector<TTolbCharacterRecord> characterTable() {
  std::vector<TTolbCharacterRecord> records;
  // A damaged copy is set aside and the shipped file read in its place.
  const fs::path file = fs::path(tolbEnv().userDataDir()) / "ch.txt";
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // The callback stores its parse in records and reports success with an empty text, failure with
  // a message. If it runs again for another text, the later parse replaces the earlier one.
  kt::loadUserFile(file, tolbEnv().shippedCharacters(), [&](std::string_view text) {
    records = parseCharacters(text);
    return records.empty() ? std::string("no character records can be read") : std::string();
  }, kMaxCharacterFileBytes);
  // From here on the table has at least one record, which nearestRecord relies on.
  if (records.empty()) {
    tolbEnv().logLine("ch.txt fehlt oder ist fehlerhaft: eingebaute Spielercharaktere");
    records.assign(std::begin(kBuiltInCharacters), std::end(kBuiltInCharacters));
  }
  return records;
}

// Needs a table that is not empty, since clamp requires 1 <= n. With three records, skill 0 takes
// the first and skill 5 the third.
TTolbCharacterRecord nearestRecord(const std::vector<TTolbCharacterRecord>& table, int skill) {
  const int n = int(table.size());
  return table[size_t(std::clamp(skill, 1, n) - 1)];
}

void setCharacter(int seat, const TTolbCharacterRecord& rec) {
  // The seven values go to consecutive seat values from tcReizen on, so those indices must keep
  // the order of the file's fields.
  for (int i = 0; i < 7; ++i) tolbSeatValue(seat, tcReizen + i) = rec.v[i];
}

// A radio group: only the checked member writes its value.
void readRadios(TTolbOptionsDialog& d, std::initializer_list<std::pair<int, int32_t>> group, int32_t& field) {
  for (auto [element, value] : group)
    if (d.checked(element)) field = value;
}

uint8_t byteOf(bool b) { return b ? 1 : 0; }

// The list length typed into the edit field, kept within 1..999.
int32_t typedListLength(TTolbOptionsDialog& d) {
  const std::string typed = d.caption(toeListEdit);
  int32_t v = 0;
  const bool number = trimmed(typed).empty() || parseNumber(typed, v);
  // Drops digits that a failed parse may have left behind: "12a" becomes 0 and then 1, not 12.
  if (!number) v = 0;
  const int32_t clamped = std::clamp(v, int32_t(1), int32_t(999));
  // The edit field is corrected when the text was no number or the value had to move: "1200"
  // becomes "999" and an empty field becomes "1", while "10" stays as typed.
  if (clamped != v || !number) d.setCaption(toeListEdit, std::to_string(clamped));
  return clamped;
}

constexpr std::pair<int, int32_t> kDealerRadios[] = {{toeDealer1, 1}, {toeDealer2, 2}, {toeDealer3, 3}, {toeDealerRandom, 0}};
constexpr std::pair<int, int32_t> kScoringRadios[] = {{toeScoring1, 1}, {toeScoring2, 2}, {toeScoring3, 3}, {toeScoring4, 4}};
constexpr std::pair<int, int32_t> kRateRadios[] = {{toeRate1, 1}, {toeRate2, 2}, {toeRate3, 3}, {toeRate4, 4}};

// Pairs a check box with its option through a member pointer. Reading and writing loop over the
// same tables, so an added entry works in both directions.
struct TTriggerElement { int element; uint8_t TTolbOptions::*field; };
constexpr TTriggerElement kBockElements[] = {
    {toeBockIfPassed, &TTolbOptions::bockIfPassed},       {toeBockIfKontraLost, &TTolbOptions::bockIfKontraLost},
    {toeBockIfGrandHandWon, &TTolbOptions::bockIfGrandHandWon},
    {toeBockIfGrandHandLost, &TTolbOptions::bockIfGrandHandLost},
    {toeBockIf6060, &TTolbOptions::bockIf6060},           {toeBockIfOver100, &TTolbOptions::bockIfOver100},
    {toeBockIfSchneider, &TTolbOptions::bockIfSchneider}, {toeBockAtListEnd, &TTolbOptions::bockAtListEnd},
    {toePushJacks, &TTolbOptions::pushJacks},             {toeJungfrauAllowed, &TTolbOptions::jungfrauAllowed},
    {toeRamschGrandHand, &TTolbOptions::ramschGrandHand}, {toeDurchmarsch, &TTolbOptions::durchmarsch},
    {toeWidowToMostAugen, &TTolbOptions::widowToMostAugen}, {toeRamschIfNoBid, &TTolbOptions::ramschIfNoBid},
};
constexpr TTriggerElement kPageChecks[] = {
    {toeRum, &TTolbOptions::withRum},         {toeSpitze, &TTolbOptions::withSpitze},
    {toeGrand20, &TTolbOptions::grand20},     {toeKontraOn, &TTolbOptions::kontraOn},
    {toeBockRamschOn, &TTolbOptions::bockRamschOn}, {toeMoney, &TTolbOptions::forMoney},
};

}  // namespace

// ---- The page ------------------------------------------------------------------

TTolbStandInDialog::TTolbStandInDialog() {
  checks[toeStandardRules] = checks[toeRulesStandard] = true;
  checks[toeList36] = true;
  checks[toeDealerRandom] = true;
  checks[toeScoring1] = true;
  checks[toeKontraRe] = true;
  checks[toeKontraAfterDeclaration] = true;
  checks[toeWidowToMostAugen] = true;
  checks[toeRate4] = true;
  checks[toeRandom2] = checks[toeRandom3] = true;
  captions[toeListEdit] = "10";
  captions[toeName2] = captions[toeName3] = kt::cp("Zufällig");
  tops[toeSkill] = tops[toeSkill2] = tops[toeSkill3] = 2;
  tops[toeRisk2] = tops[toeRisk3] = 4;
}

void TTolbStandInDialog::pick(std::initializer_list<int> group, int element) {
  for (int e : group) checks[e] = e == element;
}

TTolbOptionsDialog& tolbOptionsPage() { return g_page ? *g_page : g_standIn; }
void setTolbOptionsPage(TTolbOptionsDialog* page) {
  g_page = page;
  if (!page) g_standIn = TTolbStandInDialog();
}

void tolbReadOptions() {
  // Keeps the settings from tolbApplyNetOptions: the page routines also run through here and would
  // otherwise replace them with the local page's rules.
  if (tolbEnv().netActive()) return;
  TTolbOptionsDialog& d = tolbOptionsPage();
  TTolbOptions& o = tolbOptions();

  // 1. Skills and characters of the three seats.
  const std::vector<TTolbCharacterRecord> characters = characterTable();
  for (int seat = 1; seat <= 3; ++seat) {
    const auto& perSeat = tolbEnv().seatSkillChoice;
    // A per-seat choice, when one is installed, takes precedence; otherwise all three seats share
    // the page's single skill. The stored skill then selects the character record.
    tolbSeatValue(seat, 0) = perSeat ? perSeat(seat) : d.topIndex(toeSkill);
    setCharacter(seat, nearestRecord(characters, tolbSeatValue(seat, 0)));
  }
  // 2. The opponents.
  for (int seat = 2; seat <= 3; ++seat) {
    // The offsets from base rely on the order of the elements in TTolbOptionElement, so the name,
    // random, character and risk entries must stay adjacent for both seats.
    const int base = seat == 2 ? toeName2 : toeName3;  // name, random, character, risk, skill
    TTolbOpponentChoice opp = tolbOpponent(seat);
    opp.name.set(d.caption(base));
    opp.fixedCharacter = d.checked(base + 1) ? 0 : 1;
    opp.character = d.topIndex(base + 2);
    opp.risk = d.topIndex(base + 3);
  }
  // 3.-5. Rules, list length, first dealer, scoring.
  o.standardRules = byteOf(d.checked(toeStandardRules));
  // The typed length is stored first and a checked fixed length then replaces it: with "10" typed
  // and the 36 radio checked the result is 36. With the own-length radio checked, no member of the
  // group matches and 10 stays.
  o.listLength = typedListLength(d);
  readRadios(d, {{toeList3, 3}, {toeList36, 36}, {toeList72, 72}}, o.listLength);
  o.ownLength = byteOf(d.checked(toeListOwn));
  readRadios(d, {kDealerRadios[0], kDealerRadios[1], kDealerRadios[2], kDealerRadios[3]}, o.firstDealer);
  readRadios(d, {kScoringRadios[0], kScoringRadios[1], kScoringRadios[2], kScoringRadios[3]}, o.scoring);
  // 6.-7. Check boxes and the Kontra dialog.
  for (const auto& c : kPageChecks) o.*c.field = byteOf(d.checked(c.element));
  // Derived from grand20, so it has to follow the loop that reads that box.
  o.grandBase = o.grand20 ? 20 : 24;
  o.kontraOnly = byteOf(d.checked(toeKontraOnly));
  o.kontraRe = byteOf(d.checked(toeKontraRe));
  o.kontraAll = byteOf(d.checked(toeKontraAll));
  o.kontraAfterDeclaration = byteOf(d.checked(toeKontraAfterDeclaration));
  // 8. Bock and Ramsch.
  for (const auto& c : kBockElements) o.*c.field = byteOf(d.checked(c.element));
  o.bockRounds = std::clamp(d.topIndex(toeBockRounds), int32_t(1), int32_t(5));
  o.ramschRounds = std::clamp(d.topIndex(toeRamschRounds), int32_t(1), int32_t(5));
  // The "only Ramsch" choice travels as an added 1000: list entry 3 becomes 1003. Writing the page
  // splits it again with % 1000 and > 999. The line above sets a fresh value on each read, so the
  // 1000 does not add up.
  if (d.checked(toeOnlyRamsch)) o.ramschRounds += 1000;
  // 9. Money.
  readRadios(d, {kRateRadios[0], kRateRadios[1], kRateRadios[2], kRateRadios[3]}, o.moneyRate);
}

void tolbDefaultOptions() {
  // Takes over the page first, so that the options not reset below keep what the user has chosen
  // there.
  tolbReadOptions();
  TTolbOptions& o = tolbOptions();
  // Together with the scoring, these are the rules that tolbOptionsDialog tests, so after the
  // write the standard rules box comes out checked.
  o.withRum = o.withSpitze = o.grand20 = o.kontraOn = o.bockRamschOn = 0;
  o.grandBase = 24;
  o.scoring = 1;
  tolbWriteOptions();
}

void tolbWriteOptions() {
  TTolbOptionsDialog& d = tolbOptionsPage();
  const TTolbOptions& o = tolbOptions();
  d.setChecked(toeRulesStandard, o.standardRules);
  d.setChecked(toeRulesOwn, !o.standardRules);
  // The fixed lengths also test ownLength, because an own length can be equal to one of them: an
  // own length of 36 must check the "own" radio and not the 36 one.
  d.setChecked(toeList3, o.listLength == 3 && !o.ownLength);
  d.setChecked(toeList36, o.listLength == 36 && !o.ownLength);
  d.setChecked(toeList72, o.listLength == 72 && !o.ownLength);
  d.setChecked(toeListOwn, o.ownLength);
  if (o.ownLength) d.setCaption(toeListEdit, std::to_string(o.listLength));
  for (auto [element, value] : kDealerRadios) d.setChecked(element, o.firstDealer == value);
  for (auto [element, value] : kScoringRadios) d.setChecked(element, o.scoring == value);
  for (const auto& c : kPageChecks) d.setChecked(c.element, o.*c.field);
  d.setChecked(toeKontraOnly, o.kontraOnly);
  d.setChecked(toeKontraRe, o.kontraRe);
  d.setChecked(toeKontraAll, o.kontraAll);
  d.setChecked(toeKontraAfterDeclaration, o.kontraAfterDeclaration);
  // This radio has no option of its own and is written as the opposite of its partner; the same
  // holds for toeWidowToLastTrick below.
  d.setChecked(toeKontraAfterFirstTrick, !o.kontraAfterDeclaration);
  for (const auto& c : kBockElements) d.setChecked(c.element, o.*c.field);
  d.setTopIndex(toeBockRounds, o.bockRounds);
  d.setTopIndex(toeRamschRounds, o.ramschRounds % 1000);
  d.setChecked(toeWidowToLastTrick, !o.widowToMostAugen);
  d.setChecked(toeOnlyRamsch, o.ramschRounds > 999);
  for (auto [element, value] : kRateRadios) d.setChecked(element, o.moneyRate == value);
  // Must stay last: outside a network game it reads the page back into the options, so anything
  // not yet written would be overwritten by the page's old state.
  tolbOptionsDialog();
}

void tolbOptionsDialog() {
  tolbReadOptions();
  TTolbOptionsDialog& d = tolbOptionsPage();
  const TTolbOptions& o = tolbOptions();
  for (int base : {int(toeName2), int(toeName3)}) {
    const bool random = d.checked(base + 1);
    d.setEnabled(base, !random);
    if (random) d.setCaption(base, kt::cp("Zufällig"));
  }
  // The box is derived from the rules and does not set them; choosing scoring 2 alone is enough to
  // clear it.
  const bool standard =
      !o.withRum && !o.withSpitze && !o.grand20 && !o.kontraOn && !o.bockRamschOn && o.scoring == 1;
  d.setChecked(toeStandardRules, standard);
  d.setEnabled(toeKontraButton, d.checked(toeKontraOn));
  d.setEnabled(toeBockButton, d.checked(toeBockRamschOn));
  d.setEnabled(toeMoneyButton, d.checked(toeMoney));
  // While playState is not 0, the three sub-dialogs and the own list length are disabled.
  const bool idle = tolbEnv().playState() == 0;
  const bool own = d.checked(toeListOwn) && idle;
  d.setEnabled(toeListEdit, own);
  d.setEnabled(toeListLabel, own);
  d.setEnabled(toeKontraDialog, idle);
  d.setEnabled(toeBockDialog, idle);
  d.setEnabled(toeMoneyDialog, idle);
}

// ---- Characters ------------------------------------------------------------------

bool readCharacterValue(const std::string& file, int record, int field, std::string& out) {
  std::string text;
  // The file is read again on each call, and out is left alone when the file or the field is
  // missing.
  return readText(file, text) && fieldOf(text, record, field, out);
}

TTolbCharacterRecord tolbCharacterFor(int skill) { return nearestRecord(characterTable(), skill); }

std::string tolbCharacterFile() {
  const fs::path file = fs::path(tolbEnv().userDataDir()) / "ch.txt";
  std::error_code ec;
  // A file already present is never overwritten here. The path is returned even if the copy
  // failed, so the file may still be missing; readCharacterValue answers false in that case.
  if (!fs::exists(file, ec)) {
    fs::create_directories(file.parent_path(), ec);
    fs::copy_file(tolbEnv().shippedCharacters(), file, ec);  // a failed copy is ignored
  }
  return file.string();
}

int tolbRiskBias(int seat) {
  if (tolbEnv().netActive()) return 0;
  if (seat == 0) seat = tolbAkspieler();
  // Opponent choices are read for seats 2 and 3; any other seat has no bias.
  if (seat != 2 && seat != 3) return 0;
  switch (tolbOpponent(seat).risk) {
    case 2: return -2;  // "Sehr vorsichtig"
    case 3: return -1;  // "Vorsichtig"
    case 5: return 1;   // "Risikobereit"
    case 6: return 2;   // "Sehr risikobereit"
    case 1: {           // "Zufällige Auswahl": changes per game, equal on every machine
      static constexpr int kByRemainder[5] = {0, -2, 2, 1, -1};
      // With 3 games played, seat 2 gives 21 + 80 = 101, remainder 1 and bias -2. Game counts 0 to
      // 4 give 0, 2, -1, -2 and 1, so five games in a row use each bias once. The count must not
      // be negative, or the index would be too.
      return kByRemainder[(tolbGamesPlayed() * 7 + seat * 40) % 5];
    }
    default: return 0;  // "Normal"
  }
}

// ---- Network ---------------------------------------------------------------------

void tolbApplyNetOptions(const TTolbNetSettings& net) {
  TTolbOptions& o = tolbOptions();
  // Starts from the defaults so that no rule from an earlier local game stays in force.
  o = TTolbOptions{};
  o.standardRules = 1;
  o.scoring = 1;
  o.ownLength = 1;
  o.listLength = std::clamp(net.listLength, int32_t(1), int32_t(999));
  o.firstDealer = 1;
  o.grandBase = 24;
  // The levels build on each other: choice 3 sets what choice 2 sets plus kontraRe, and choice 4
  // adds kontraAll as well.
  if (net.kontra >= 2) o.kontraOn = o.kontraOnly = o.kontraAfterDeclaration = 1;
  if (net.kontra >= 3) o.kontraRe = 1;
  if (net.kontra == 4) o.kontraAll = 1;
  if (net.ramschIfNoBid == 2) o.ramschIfNoBid = o.bockRamschOn = 1;
  // The trigger of a Bock or Ramsch row entry.
  auto setTrigger = [&o](int32_t choice) {
    switch (choice) {
      case 2: o.bockIf6060 = 1; break;
      case 3: o.bockIfKontraLost = 1; break;
      case 4: o.bockIfGrandHandWon = o.bockIfGrandHandLost = 1; break;
      case 5: o.bockIfOver100 = 1; break;
      default: break;
    }
  };
  if (net.bock >= 2) {
    o.bockRamschOn = 1;
    // The value is a position in the rounds list, where 1 stands for no rounds. Position 3 is used
    // when the version gate passes, otherwise 2.
    o.bockRounds = netPeersAtLeast142(false) ? 3 : 2;
    setTrigger(net.bock);
  }
  if (net.ramschRounds >= 2) {
    o.bockRamschOn = 1;
    o.ramschRounds = netPeersAtLeast142(false) ? 3 : 2;
    o.pushJacks = o.jungfrauAllowed = o.ramschGrandHand = o.durchmarsch = o.widowToMostAugen = 1;
    if (tolbEnv().netRow4Shown()) o.pushJacks = 0;
    setTrigger(net.ramschRounds);
  }
  // Has to come after the Ramsch row: variant 5 turns pushJacks on even if that row has just
  // cleared it, and variant 6 clears the widowToMostAugen that the row sets.
  switch (net.variant) {
    case 2: o.withRum = 1; break;
    case 3: o.withSpitze = 1; break;
    case 4: o.grand20 = 1, o.grandBase = 20; break;
    case 5: o.pushJacks = 1; break;
    case 6: o.widowToMostAugen = 0; break;
    default: break;
  }
}

namespace {

// A rule of a later program version: through a lobby server only when every
// human seat reported at least that version.
bool peersAtLeast(int32_t version, bool offlineDefault, bool otherNetworkGames) {
  const TTolbEnv& e = tolbEnv();
  if (!e.netActive()) return offlineDefault;
  if (!e.isRelayGame()) return otherNetworkGames;
  // Seats with status 0 are skipped. If the others report 150 and 141, a gate of 141 passes and
  // one of 142 fails.
  for (int seat = 1; seat <= 3; ++seat)
    if (e.netSeatStatus(seat) != 0 && e.netSeatVersion(seat) < version) return false;
  return true;
}

}  // namespace

// Unlike the gates below, this one is also false in network games that do not run through the
// relay, and it takes no offline default from the caller.
bool netPeersAtLeast133() { return peersAtLeast(133, false, false); }
bool netPeersAtLeast141(bool offlineDefault) { return peersAtLeast(141, offlineDefault, true); }
bool netPeersAtLeast142(bool offlineDefault) { return peersAtLeast(142, offlineDefault, true); }
bool netPeersAtLeast150(bool offlineDefault) { return peersAtLeast(150, offlineDefault, true); }
bool netPeersAtLeast160(bool offlineDefault) { return peersAtLeast(160, offlineDefault, true); }
