// The text tables against the program.
//
// Every text the program shows comes by key from data/local/fragments.txt or by
// number from data/local/messages.txt. These tests read both tables (with a
// small reader of the table format of their own) and check:
//   - the tables end cleanly and stay within their 501 and 46 slots;
//   - every key and message number the program asks for is there, the keys the
//     program's sources name as well as the keys it builds at run time;
//   - each text carries exactly the "%" placeholders its callers fill, in both
//     language columns;
//   - each text fits the field that shows it (a 128-character fragment, a
//     26-character button caption, a 32-character message caption ...).
// The source scan walks the program's folders, so it grows with the code: a new
// getFragment("f_...") or showMessage(n, ...) without its text fails here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/texttables.h"
#include "platform/text.h"
#include "testsupport/xsession.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::size_t kFragmentSlots = 501;
constexpr std::size_t kMessageSlots = 46;
constexpr std::size_t kKeyWidth = 32;
constexpr std::size_t kFragmentWidth = 128;
constexpr std::size_t kCaptionWidth = 32;
constexpr std::size_t kMessageWidth = 255;

// ---------------------------------------------------------------------------
// The program's vocabulary: every fragment key it asks for. Keys live here in
// UTF-8; the tables hold cp1252.

const std::vector<std::string> kVocabulary = {
    // framework: buttons, message boxes, error dialog
    "f_dialog_ok", "f_dialog_ja", "f_dialog_nein", "f_dialog_weiter", "f_weiter2", "f_weiter3",
    "f_dialog_ende", "f_ende", "f_dialog_fertig", "f_errorin", "f_unknownerror",
    // star keys: words shared with the dialogs
    "*Zurück", "*Name", "*Anfänger", "*Normal", "*Profi", "*Schwierigkeit", "*Keine",
    // game core: names, places, winner sentences, results
    "f_dialog_spieler", "f_spieler", "f_1st", "f_2nd", "f_3rd", "f_xth",
    "f_resultmessage_gewinnt", "f_resultmessage_gewinnen", "f_resultmessage_und",
    "f_dialog_gewinnt", "f_dialog_gewinnen", "f_dialog_und", "f_dialog_gewinntspiel",
    "f_dialog_verliertspiel", "f_dialog_gewinntmit", "f_dialog_verliertmit", "f_dialog_gewinner",
    "f_dialog_underhält", "f_dialog_von", "f_dialog_punkt", "f_dialog_punkte",
    "f_dialog_abrechnung", "f_crazyeights_nowingame", "f_dialog_spielergebnis",
    "f_dialog_spielpunkte", "f_dialog_spielgewinn", "f_dialog_spielgewinn2",
    "f_dialog_punktestände", "f_dialog_gewinnverlust", "f_dialog_gewinn", "f_dialog_summe",
    "f_blackjack_result", "f_dialog_highscoreliste_na", "f_dialog_glückwunsch",
    "f_dialog_hs_habenplatz", "f_dialog_hs_platz",
    // score sheet, standings and status lines
    "f_dialog_platz", "f_spiel", "f_cash", "f_ausgeschieden", "f_ausgeschieden2", "f_dealerpleite",
    "f_dialog_spielgespielt", "f_dialog_spielegespielt", "f_dialog_spiellisterunde1",
    "f_dialog_spiellisterunden1", "f_dialog_spiellistepunkte", "f_dialog_spielliste_unbegrenzt",
    "f_dialog_spiele", "f_dialog_spielerhat",
    // highscores
    "f_highscore_name", "f_highscore_platz", "f_highscore_punkte", "f_highscore_player",
    "f_highscore_leer", "f_highscore_maumau_unter", "f_highscore_maumau_über",
    "f_highscore_romme_unter", "f_highscore_romme_über", "f_highscore_tolb_itbo",
    "f_highscore_tolb_nichtitbo", "f_highscore_tolb_über", "f_highscore_canasta_zweier",
    "f_highscore_canasta_einzel", "f_highscore_canasta_über", "f_highscore_blackjack_anfänger",
    "f_highscore_blackjack_standard", "f_highscore_blackjack_profi",
    // hints of the button bars and sort buttons
    "f_label_exitbtn", "f_label_menubtn", "f_label_helpbtn", "f_label_chatbtn", "f_label_namebtn",
    "f_label_mininimizebtn", "f_label_sizebtn", "f_label_movebtn", "f_label_sortclubsbtn",
    "f_label_sortspadesbtn", "f_label_sortheartsbtn", "f_label_sortdiamondsbtn",
    "f_label_sortgrandbtn", "f_label_sortnullbtn", "f_label_sortbysuitbtn", "f_label_sortbyrankbtn",
    // shell: menus, help, tutorial, options pages
    "f_menu_quitgame", "f_Zurück2", "f_Zurücktut", "f_spielbeenden", "f_tutbeenden",
    "f_tutorialtitel", "f_helpcaption", "f_eulacaption", "f_keinethemen", "f_unbegrenzt",
    "f_maumauoption1", "f_maumauoption2",
    // game names
    "f_maumau_name", "f_tolb_name", "f_romme_name", "f_canasta_name", "f_blackjack_name",
    "f_hearts_name", "f_ginrummy_name", "f_war_name", "f_gofish_name", "f_oldmaid_name",
    // suit and rank names of the naming sets
    "f_franz_farbname_kreuz", "f_franz_farbname_pik", "f_franz_farbname_herz",
    "f_franz_farbname_karo", "f_franz_bube", "f_franz_dame", "f_franz_könig", "f_franz_as",
    "f_franz_joker", "f_de_farbname_kreuz", "f_de_farbname_pik", "f_de_farbname_herz",
    "f_de_farbname_karo", "f_de_bube", "f_de_dame", "f_de_könig", "f_de_as", "f_de_joker",
    "f_en_bube", "f_en_dame", "f_en_könig", "f_en_as", "f_en_joker", "f_plural_bube",
    "f_plural_dame", "f_plural_könig", "f_plural_as", "f_plural_joker",
    // answers shared by several games
    "f_dialog_spielkein", "f_dialog_aussetzen", "f_saylastcard", "f_dialog_draw",
    "f_dialog_ziehen", "f_dialog_bet", "f_dialog_setzen", "f_dialog_karteziehen",
    "f_dialog_keinekarte", "f_dialog_verdoppeln",
    // Tolb (Doppelkopf and Schafkopf share some of its answers)
    "f_tolb_bid", "f_tolb_reizen", "f_tolb_call", "f_tolb_halten", "f_tolb_passen",
    "f_tolb_passe", "f_tolb_tolbnehmen", "f_tolb_handspiel", "f_tolb_ohnerum", "f_tolb_rum",
    "f_tolb_tolbschieben", "f_tolb_einpassen", "f_tolb_nichtssagen", "f_tolb_schneider",
    "f_tolb_schwarz", "f_tolb_ouvert", "f_tolb_null", "f_tolb_nullouv", "f_tolb_kontra",
    "f_tolb_keinkontra", "f_tolb_re", "f_tolb_keinre", "f_tolb_sup", "f_tolb_keinsup",
    "f_tolb_hirsch", "f_tolb_keinhirsch", "f_tolb_grandhand", "f_tolb_jungfrausagen",
    "f_tolb_jungfrau", "f_tolb_nimmttolbauf", "f_tolb_schiebt", "f_tolb_rumsag", "f_tolb_normal",
    "f_tolb_schneiderangesagt", "f_tolb_schwarzangesagt", "f_tolb_offen", "f_tolb_spielansagen",
    "f_tolb_gesund", "f_tolb_vorbehalt", "f_tolb_augen", "f_tolb_verliertramsch",
    "f_tolb_verliertjungfrau", "f_tolb_schieberamsch", "f_tolb_ramsch",
    "f_tolb_gewinntdurchmarsch", "f_tolb_durchmarsch", "f_tolb_geschoben",
    "f_tolb_hat_jungfrau_angesagt", "f_tolb_istjungfrau", "f_tolb_jungfrau_angesagt",
    "f_tolb_tolb", "f_tolb_hatüberreizt", "f_tolb_gewinntnullspiel", "f_tolb_verliertnullspiel",
    "f_tolb_spitzefalsch", "f_tolb_gereizt", "f_tolb_nullhand", "f_tolb_nullhandoffen",
    "f_tolb_nulloffen", "f_tolb_spieleingepasst", "f_tolb_eingepasst", "f_tolb_mit",
    "f_tolb_ohne", "f_tolb_spiel", "f_tolb_hand", "f_tolb_spitze", "f_tolb_rumliste",
    "f_tolb_mal", "f_tolb_ergibt", "f_tolb_verloren", "f_tolb_bbock", "f_tolb_spielegespielt",
    "f_tolb_spielgespielt", "f_tolb_sonderspiele", "f_tolb_keine", "f_tolb_neuesbockspiel",
    "f_tolb_neuebockspiele", "f_tolb_neuesramschspiel", "f_tolb_neueramschspiele",
    "f_tolb_grandhandwin", "f_tolb_grandhandlose", "f_tolb_spielüber", "f_tolb_unentschieden",
    "f_tolb_spielerschneider", "f_tolb_spielabschluss",
    // Canasta
    "f_canasta_melden", "f_canasta_neubeginnen", "f_canasta_fertig", "f_canasta_mindestpunkt",
    "f_canasta_bitte_legen", "f_canasta_spielende", "f_canasta_fertiggemacht",
    "f_canasta_handausgemacht", "f_canasta_punkte", "f_canasta_hand", "f_canasta_ausgelegt",
    "f_canasta_canasta", "f_canasta_dreier", "f_canasta_handausmachen", "f_canasta_fertigmachen",
    "f_canasta_team",
    // Rommé and Gin Rummy
    "f_romme_auslegen", "f_romme_fertig", "f_romme_mindestpunktzahl", "f_romme_gewinnthand",
    "f_romme_romme", "f_romme_rommehand", "f_ginrummy_drawupcard", "f_ginrummy_pass",
    "f_ginrummy_passe", "f_ginrummy_klopfen", "f_ginrummy_klopft", "f_ginrummy_saygin",
    "f_ginrummy_punkte", "f_ginrummy_restpunkte", "f_ginrummy_restpunktemöglich",
    "f_ginrummy_needed", "f_ginrummy_difference", "f_ginrummy_undercutbonus",
    "f_ginrummy_ginbonus", "f_ginrummy_nogame", "f_ginrummy_inclbonus", "f_ginrummy_boxbonus",
    "f_ginrummy_gamebonus", "f_ginrummy_shutoutbonus",
    // Blackjack
    "f_blackjack_blackjack", "f_blackjack_bust", "f_blackjack_dealer", "f_blackjack_dealerhat",
    "f_blackjack_karte", "f_blackjack_keinekarte", "f_blackjack_verdoppelt", "f_blackjack_setzt",
    "f_blackjack_win", "f_blackjack_lose", "f_blackjack_unentschieden",
    // Hearts, Go Fish, Old Maid, War, Mau-Mau
    "f_hearts_links", "f_hearts_rechts", "f_hearts_gegenueber", "f_hearts_3waehlen",
    "f_hearts_durchmarsch", "f_hearts_sonne", "f_gofish_drawcard", "f_gofish_frage",
    "f_gofish_givecard", "f_gofish_givecards", "f_gofish_paircomplete", "f_oldmaid_ablegen",
    "f_say_gofish", "f_war_wars", "f_war_wars2", "f_maumau_mausagen", "f_maumau_maumausagen",
    "f_maumau_maumauvergessen", "f_maumau_setztaus", "f_maumau_zerokarte", "f_maumau_ziehtkarte",
    "f_maumau_ziehtkarten",
    // network: captions, dialogs, lobby
    "f_netzwerkspiel", "f_internetspiel", "f_einl1", "f_einl2", "f_sspiel", "f_bittespielname",
    "f_lochost", "f_locip", "f_internetip", "f_ipauslesen", "f_leer", "f_removeplayer",
    "f_multiplayerinfo1", "f_multiplayerinfo2", "f_gamestarts", "f_sek", "f_spielers",
    "f_netzscan", "f_feldleer", "f_verbindunghs", "f_willkommen", "f_spielernamen",
    "f_verbindenhaupt", "f_verbindenmit", "f_teilnehmenan", "f_raeume", "f_raumakt",
    "f_raumlesen", "f_raumbetreten", "f_spieleakt", "f_spiellist", "f_spieleprivat",
    "f_spielevon", "f_teilnehmen", "f_open", "f_aktualisieren", "f_einl3", "f_einleiten",
    "f_verlassen", "f_trennen",
};

// Keys the program builds at run time, so no source names them whole.
const std::vector<std::string> kBuiltAtRunTime = {
    // TNetz.notice: "f_" + the notice's key number, with "s"/"h" for relayed games
    "f_1", "f_1s", "f_2", "f_2s", "f_3", "f_4", "f_4h", "f_5", "f_6", "f_7", "f_8", "f_9", "f_99",
    "f_101", "f_102", "f_103",
    // the plural rank names: "f_plural_" + the rank's number
    "f_plural_2", "f_plural_3", "f_plural_4", "f_plural_5", "f_plural_6", "f_plural_7",
    "f_plural_8", "f_plural_9", "f_plural_10",
    // tutorial texts: "%b" .. "%d" give "f_b" .. "f_d" (female voices) or "f_e" .. "f_g" (male)
    "f_b", "f_c", "f_d", "f_e", "f_f", "f_g",
};

// Texts with "%" placeholders, by the number of values their callers fill in.
// Every other fragment has none.
const std::map<std::string, int> kPlaceholders = {
    {"f_dialog_spielpunkte", 1},       {"f_dialog_spielgewinn", 1},
    {"f_dialog_spielgewinn2", 1},      {"f_blackjack_result", 2},
    {"f_dialog_spiellisterunde1", 2},  {"f_dialog_spiellisterunden1", 2},
    {"f_dialog_spiellistepunkte", 2},  {"f_dialog_spielerhat", 2},
    {"f_tolb_spielegespielt", 1},      {"f_tolb_spielgespielt", 1},
    {"f_tolb_spielabschluss", 1},
    {"f_ginrummy_needed", 1},          {"f_gofish_paircomplete", 1},
    {"f_oldmaid_ablegen", 1},          {"f_maumau_zerokarte", 1},
    {"f_maumau_ziehtkarte", 1},        {"f_maumau_ziehtkarten", 1},
    {"f_9", 1},
};

// Texts that only frame a value ("18" + " reizen", "" + "4" + " Karten ziehen") may
// be empty in one language.
const std::set<std::string> kMayBeEmpty = {"f_tolb_bid", "f_tolb_call", "f_dialog_draw",
                                           "f_dialog_bet"};

// Fields narrower than a fragment, by the widest text that still shows whole.
const std::map<std::string, std::size_t> kWidths = [] {
  std::map<std::string, std::size_t> w;
  // Message-box buttons draw "!" + the text in a 26-character caption.
  for (const char* k : {"f_dialog_ok", "f_dialog_ja", "f_dialog_nein", "f_dialog_weiter"}) w[k] = 25;
  // Button captions and hints of 26 characters.
  for (const char* k : {"*Zurück", "*Name", "*Anfänger", "*Normal", "*Profi", "*Keine", "f_ende",
                        "f_dialog_ende", "f_weiter2", "f_removeplayer", "f_Zurück2", "f_Zurücktut",
                        "f_spielbeenden", "f_tutbeenden", "f_menu_quitgame", "f_teilnehmen",
                        "f_open", "f_aktualisieren", "f_raumbetreten"})
    w[k] = 26;
  // Highscore list buttons carry the category names.
  for (const char* k :
       {"f_highscore_maumau_unter", "f_highscore_maumau_über", "f_highscore_romme_unter",
        "f_highscore_romme_über", "f_highscore_tolb_itbo", "f_highscore_tolb_nichtitbo",
        "f_highscore_tolb_über", "f_highscore_canasta_zweier", "f_highscore_canasta_einzel",
        "f_highscore_canasta_über", "f_highscore_blackjack_anfänger",
        "f_highscore_blackjack_standard", "f_highscore_blackjack_profi"})
    w[k] = 26;
  // The countdown mark, its code and a blank stand before it on a 26-character button.
  w["f_weiter3"] = 23;
  // Answer buttons: "! " + the text.
  for (const char* k :
       {"f_dialog_fertig", "f_dialog_spielkein", "f_dialog_aussetzen", "f_saylastcard",
        "f_dialog_karteziehen", "f_dialog_keinekarte", "f_dialog_verdoppeln", "f_tolb_passen",
        "f_tolb_tolbnehmen", "f_tolb_handspiel", "f_tolb_ohnerum", "f_tolb_rum",
        "f_tolb_tolbschieben", "f_tolb_einpassen", "f_tolb_nichtssagen", "f_tolb_schneider",
        "f_tolb_schwarz", "f_tolb_ouvert", "f_tolb_null", "f_tolb_nullouv", "f_tolb_kontra",
        "f_tolb_keinkontra", "f_tolb_re", "f_tolb_keinre", "f_tolb_sup", "f_tolb_keinsup",
        "f_tolb_hirsch", "f_tolb_keinhirsch", "f_tolb_grandhand", "f_tolb_jungfrausagen",
        "f_tolb_spielansagen", "f_tolb_gesund", "f_tolb_vorbehalt", "f_canasta_melden",
        "f_canasta_neubeginnen", "f_canasta_fertig", "f_romme_auslegen", "f_romme_fertig",
        "f_ginrummy_drawupcard", "f_ginrummy_pass", "f_ginrummy_klopfen", "f_hearts_links",
        "f_hearts_rechts", "f_hearts_gegenueber", "f_gofish_drawcard", "f_gofish_givecard",
        "f_gofish_givecards", "f_gofish_frage"})
    w[k] = 24;
  // Answer captions built around a value: room for "Bis ", a bid or an amount.
  for (const char* k : {"f_tolb_bid", "f_tolb_reizen", "f_tolb_call", "f_tolb_halten",
                        "f_dialog_draw", "f_dialog_ziehen", "f_dialog_bet", "f_dialog_setzen"})
    w[k] = 16;
  // Display names are kept to 50 characters.
  for (const char* k : {"f_maumau_name", "f_tolb_name", "f_romme_name", "f_canasta_name",
                        "f_blackjack_name", "f_hearts_name", "f_ginrummy_name", "f_war_name",
                        "f_gofish_name", "f_oldmaid_name"})
    w[k] = 50;
  // The host's suggested game name: 21 characters of the player's name and this, in 28.
  w["f_sspiel"] = 7;
  return w;
}();

// Message boxes by number: yes/no or OK, and the "%n" values their callers fill.
struct MessageUse {
  std::string kind;
  std::set<int> values;
};
const std::map<int, MessageUse> kMessages = {
    {1, {"mb_yesno", {}}},      // reset the highscores?
    {6, {"mb_ok", {}}},         // highscores reset
    {7, {"mb_yesno", {1}}},     // replace the saved game %1?
    {8, {"mb_ok", {1}}},        // saved as %1
    {27, {"mb_ok", {}}},        // direct connection from the lobby failed
    {28, {"mb_ok", {}}},        // no lobby server reachable
    {29, {"mb_ok", {}}},        // a peer's settings disagree
    {30, {"mb_ok", {1, 4}}},    // %1 peers disagree, checksums in %4
    {32, {"mb_ok", {}}},        // connection broken during a game
    {33, {"mb_ok", {}}},        // help of the host dialog
    {35, {"mb_yesno", {}}},     // quit?
    {36, {"mb_yesno", {1}}},    // delete the saved game %1?
    {37, {"mb_ok", {1}}},       // %1 deleted
    {38, {"mb_ok", {}}},        // hosting a LAN game failed
    {39, {"mb_yesno", {}}},     // banned: read the terms?
    {40, {"mb_ok", {1}}},       // music file %1 missing
    {41, {"mb_ok", {1}}},       // Canasta partner %1
};

// ---------------------------------------------------------------------------
// Reading the tables: fields end at "#" or a carriage return, line feeds are
// dropped, an entry is a fixed number of fields, and the table must end right
// after the last field of its last entry.

struct Table {
  std::vector<std::vector<std::string>> entries;
  std::string error;  // empty when the whole file read cleanly
};

Table readTable(const std::string& bytes, std::size_t fieldsPerEntry) {
  Table t;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::vector<std::string> entry;
    for (std::size_t f = 0; f < fieldsPerEntry; ++f) {
      if (pos >= bytes.size()) {
        t.error = "table ends inside entry " + std::to_string(t.entries.size() + 1);
        return t;
      }
      std::string field;
      while (pos < bytes.size()) {
        char c = bytes[pos++];
        if (c == '#' || c == '\r') break;
        if (c != '\n') field += c;
      }
      entry.push_back(std::move(field));
    }
    t.entries.push_back(std::move(entry));
  }
  return t;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Fragment {
  std::string key, number, text[2];
};
struct Message {
  std::string kind, id, caption[2], text[2];
};
struct Tables {
  std::vector<Fragment> fragments;
  std::vector<Message> messages;
  std::string error;
};

Tables parseTables(const std::string& fragmentBytes, const std::string& messageBytes) {
  Tables t;
  Table f = readTable(fragmentBytes, 4);
  Table m = readTable(messageBytes, 6);
  if (!f.error.empty()) t.error += "fragments.txt: " + f.error + "\n";
  if (!m.error.empty()) t.error += "messages.txt: " + m.error + "\n";
  for (auto& e : f.entries) t.fragments.push_back({e[0], e[1], {e[2], e[3]}});
  for (auto& e : m.entries) t.messages.push_back({e[0], e[1], {e[2], e[4]}, {e[3], e[5]}});
  return t;
}

fs::path sourceDir() { return fs::path(KT_SOURCE_DIR); }

Tables shippedTables() {
  const fs::path dir = sourceDir() / "data" / "local";
  return parseTables(readFile(dir / "fragments.txt"), readFile(dir / "messages.txt"));
}

std::string show(const std::string& cp) { return kt::cp1252ToUtf8(cp); }

int countPercent(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '%')); }

bool isNumber(const std::string& s) {
  if (s.empty()) return false;
  std::size_t i = s[0] == '-' ? 1 : 0;
  return i < s.size() && std::all_of(s.begin() + i, s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The values %1 .. %4 a message text carries.
std::set<int> valuesIn(const std::string& s) {
  std::set<int> values;
  for (std::size_t p = s.find('%'); p != std::string::npos; p = s.find('%', p + 1))
    if (p + 1 < s.size() && s[p + 1] >= '1' && s[p + 1] <= '4') values.insert(s[p + 1] - '0');
  return values;
}

// ---------------------------------------------------------------------------
// Checking the tables on their own: capacity, fields, vocabulary, placeholders.

std::vector<std::string> checkTables(const Tables& t) {
  std::vector<std::string> problems;
  if (!t.error.empty()) problems.push_back(t.error);
  if (t.fragments.size() > kFragmentSlots)
    problems.push_back("fragments.txt holds " + std::to_string(t.fragments.size()) + " entries, room for " +
                       std::to_string(kFragmentSlots));
  if (t.messages.size() > kMessageSlots)
    problems.push_back("messages.txt holds " + std::to_string(t.messages.size()) + " entries, room for " +
                       std::to_string(kMessageSlots));

  std::map<std::string, const Fragment*> byKey;
  for (const Fragment& f : t.fragments) {
    const std::string key = show(f.key);
    if (!byKey.emplace(f.key, &f).second) problems.push_back("key " + key + " appears twice");
    if (f.key.size() > kKeyWidth) problems.push_back("key " + key + " is longer than 32 characters");
    if (!f.number.empty() && !isNumber(f.number)) problems.push_back("key " + key + ": number field is not a number");
    const auto width = kWidths.find(key);
    const std::size_t limit = width == kWidths.end() ? kFragmentWidth : width->second;
    const auto ph = kPlaceholders.find(key);
    const int wanted = ph == kPlaceholders.end() ? 0 : ph->second;
    for (int col = 0; col < 2; ++col) {
      const std::string where = key + " (column " + std::to_string(col + 1) + ")";
      if (f.text[col].size() > limit)
        problems.push_back(where + " is " + std::to_string(f.text[col].size()) + " characters, its field holds " +
                           std::to_string(limit));
      if (countPercent(f.text[col]) != wanted)
        problems.push_back(where + " has " + std::to_string(countPercent(f.text[col])) + " placeholders, callers fill " +
                           std::to_string(wanted));
      if (f.text[col].empty() && !kMayBeEmpty.contains(key)) problems.push_back(where + " is empty");
    }
  }
  for (const auto* list : {&kVocabulary, &kBuiltAtRunTime})
    for (const std::string& key : *list)
      if (!byKey.contains(kt::cp(key))) problems.push_back("key " + key + " is missing");

  std::map<std::string, const Message*> byId;
  for (const Message& m : t.messages) {
    const std::string id = m.id;
    if (!isNumber(id)) problems.push_back("message id \"" + id + "\" is not a number");
    if (!byId.emplace(id, &m).second) problems.push_back("message " + id + " appears twice");
    if (m.kind != "mb_ok" && m.kind != "mb_okeula" && m.kind != "mb_yesno")
      problems.push_back("message " + id + ": unknown kind \"" + m.kind + "\"");
    const auto use = isNumber(id) ? kMessages.find(std::stoi(id)) : kMessages.end();
    for (int col = 0; col < 2; ++col) {
      const std::string where = "message " + id + " (column " + std::to_string(col + 1) + ")";
      if (m.caption[col].size() > kCaptionWidth) problems.push_back(where + ": caption longer than 32 characters");
      if (m.text[col].size() > kMessageWidth) problems.push_back(where + ": text longer than 255 characters");
      if (m.caption[col].empty() || m.text[col].empty()) problems.push_back(where + " is empty");
      // The caption takes only %1; the text %1 to %4, each once.
      std::set<int> values;
      bool stray = countPercent(m.caption[col]) != 0 && m.caption[col].find("%1") == std::string::npos;
      const std::string& s = m.text[col];
      for (std::size_t p = s.find('%'); p != std::string::npos; p = s.find('%', p + 1)) {
        if (p + 1 < s.size() && s[p + 1] >= '1' && s[p + 1] <= '4' && values.insert(s[p + 1] - '0').second) continue;
        stray = true;
      }
      if (stray) problems.push_back(where + " holds a \"%\" that is not a value %1 .. %4");
      if (use != kMessages.end() && values != use->second.values)
        problems.push_back(where + " does not carry exactly the values its callers fill");
    }
    if (use != kMessages.end() && m.kind != use->second.kind)
      problems.push_back("message " + id + " must be " + use->second.kind);
  }
  for (const auto& [id, use] : kMessages)
    if (!byId.contains(std::to_string(id))) problems.push_back("message " + std::to_string(id) + " is missing");
  return problems;
}

// ---------------------------------------------------------------------------
// Scanning the program's sources for the keys and message numbers they use.

struct Use {
  std::string key;  // cp1252; empty for a message
  int message = 0;
  int values = -1;  // placeholders a getFragment call fills; -1 when not seen
  std::optional<std::set<int>> messageValues;  // the %n a showMessage call fills
  std::string where;
};

struct Literal {
  std::string value;
  std::size_t begin, end;  // offsets of the opening and behind the closing quote
};

// String literals of a C++ source with comments blanked out, so that keys named
// in comments do not count. Escapes \" \\ \xNN and \NNN are decoded.
std::vector<Literal> literals(std::string& src) {
  std::vector<Literal> out;
  std::size_t i = 0;
  while (i < src.size()) {
    if (src.compare(i, 2, "//") == 0) {
      while (i < src.size() && src[i] != '\n') src[i++] = ' ';
    } else if (src.compare(i, 2, "/*") == 0) {
      std::size_t e = src.find("*/", i + 2);
      e = e == std::string::npos ? src.size() : e + 2;
      for (; i < e; ++i)
        if (src[i] != '\n') src[i] = ' ';
    } else if (src[i] == 'R' && i + 1 < src.size() && src[i + 1] == '"' &&
               (i == 0 || !(std::isalnum(static_cast<unsigned char>(src[i - 1])) || src[i - 1] == '_'))) {
      std::size_t open = src.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
      std::size_t e = src.find(close, open);
      if (e == std::string::npos) break;
      out.push_back({src.substr(open + 1, e - open - 1), i + 1, e + close.size()});
      i = e + close.size();
    } else if (src[i] == '\'') {
      ++i;
      while (i < src.size() && src[i] != '\'') i += src[i] == '\\' ? 2 : 1;
      ++i;
    } else if (src[i] == '"') {
      Literal lit{"", i, 0};
      ++i;
      while (i < src.size() && src[i] != '"') {
        char c = src[i++];
        if (c != '\\' || i >= src.size()) {
          lit.value += c;
          continue;
        }
        char e = src[i++];
        if (e == 'x') {
          int v = 0;
          for (; i < src.size() && std::isxdigit(static_cast<unsigned char>(src[i])); ++i)
            v = v * 16 + (std::isdigit(static_cast<unsigned char>(src[i])) ? src[i] - '0' : (src[i] | 0x20) - 'a' + 10);
          lit.value += static_cast<char>(v);
        } else if (e >= '0' && e <= '7') {
          int v = e - '0';
          for (int n = 0; n < 2 && i < src.size() && src[i] >= '0' && src[i] <= '7'; ++n) v = v * 8 + (src[i++] - '0');
          lit.value += static_cast<char>(v);
        } else {
          lit.value += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        }
      }
      lit.end = ++i;
      out.push_back(std::move(lit));
    } else {
      ++i;
    }
  }
  return out;
}

bool validUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    const int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (more < 0 || i + more >= s.size() + (more == 0)) return false;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += more + 1;
  }
  return true;
}

// A literal that names a fragment: "f_" + a word (a bare prefix such as "f_tolb_"
// only starts a key built at run time), or "*" + a capitalised word.
std::optional<std::string> asKey(const std::string& raw) {
  std::string s = validUtf8(raw) ? kt::utf8ToCp1252(raw) : raw;
  // No key holds a blank, a field separator or a placeholder ("f_%d" is a format).
  if (s.find_first_of(" \r\n\t#%") != std::string::npos) return std::nullopt;
  if (s.size() > 2 && s.compare(0, 2, "f_") == 0 && s.back() != '_') return s;
  if (s.size() > 1 && s[0] == '*') {
    unsigned char c = s[1];
    if ((c >= 'A' && c <= 'Z') || c == 0xC4 || c == 0xD6 || c == 0xDC) return s;
  }
  return std::nullopt;
}

std::size_t skipBlanksBack(const std::string& s, std::size_t p) {  // p: one past the position to test
  while (p > 0 && std::isspace(static_cast<unsigned char>(s[p - 1]))) --p;
  return p;
}

// The identifier that ends just before position p (one past its last character).
std::string identifierBefore(const std::string& s, std::size_t p, std::size_t& start) {
  start = p;
  while (start > 0 && (std::isalnum(static_cast<unsigned char>(s[start - 1])) || s[start - 1] == '_')) --start;
  return s.substr(start, p - start);
}

// The arguments of a call behind its first one, which ends at pos: the call's text
// from pos to its closing parenthesis, split at the commas outside brackets and
// strings. Entry 0 is what stands between the first argument and the first comma.
struct CallRest {
  std::vector<std::string> args;
  std::size_t close;  // the call's closing parenthesis
};
std::optional<CallRest> restOfCall(const std::string& src, std::size_t pos) {
  std::vector<std::string> args;
  std::string cur;
  int depth = 0;
  bool inString = false;
  for (std::size_t i = pos; i < src.size(); ++i) {
    const char c = src[i];
    if (inString) {
      cur += c;
      if (c == '\\' && i + 1 < src.size()) cur += src[++i];
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    if (c == '(' || c == '{' || c == '[') ++depth;
    if ((c == ')' || c == '}' || c == ']') && depth-- == 0) {
      args.push_back(cur);
      return CallRest{args, i};
    }
    if (c == ',' && depth == 0) {
      args.push_back(cur);
      cur.clear();
      continue;
    }
    cur += c;
  }
  return std::nullopt;
}

// Whether an argument fills a placeholder: an empty string, {} or a bool does not.
bool fillsValue(const std::string& arg) {
  std::string v;
  for (char c : arg)
    if (!std::isspace(static_cast<unsigned char>(c))) v += c;
  return !(v.empty() || v == "\"\"" || v == "{}" || v == "std::string()" || v == "true" || v == "false");
}

// When the literal at [begin, end) is the first argument of a call such as
// getFragment("f_x", a, b) (possibly wrapped as getFragment(kt::cp("*Zurück"))),
// the number of further arguments that fill placeholders; -1 for any other use.
int filledValues(const std::string& src, std::size_t begin, std::size_t end) {
  std::size_t p = skipBlanksBack(src, begin);
  if (p == 0 || src[p - 1] != '(') return -1;
  std::size_t idStart;
  std::string callee = identifierBefore(src, skipBlanksBack(src, p - 1), idStart);
  if (callee == "cp" || callee == "utf8ToCp1252") {  // the key wrapped in the conversion helper
    const std::size_t close = src.find(')', end);
    if (close == std::string::npos) return -1;
    end = close + 1;
    std::size_t q = idStart;
    while (q > 0 && (src[q - 1] == ':' || std::isalnum(static_cast<unsigned char>(src[q - 1])) || src[q - 1] == '_')) --q;
    q = skipBlanksBack(src, q);
    if (q == 0 || src[q - 1] != '(') return -1;
    callee = identifierBefore(src, skipBlanksBack(src, q - 1), idStart);
  }
  auto lower = [](std::string id) {
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
    return id;
  };
  if (lower(callee).find("frag") == std::string::npos) return -1;
  const auto rest = restOfCall(src, end);
  if (!rest) return -1;
  const int filled = static_cast<int>(std::count_if(rest->args.begin() + 1, rest->args.end(), fillsValue));
  if (filled > 0) return filled;
  // The raw text handed to a helper that fills it: fill(frag("f_x"), value).
  const std::size_t q = skipBlanksBack(src, idStart);
  if (q == 0 || src[q - 1] != '(') return 0;
  std::size_t outerStart;
  if (lower(identifierBefore(src, skipBlanksBack(src, q - 1), outerStart)).find("fill") == std::string::npos) return 0;
  const auto outer = restOfCall(src, rest->close + 1);
  if (!outer) return 0;
  return static_cast<int>(std::count_if(outer->args.begin() + 1, outer->args.end(), fillsValue));
}

std::vector<Use> scanSource(std::string src, const std::string& name) {
  std::vector<Use> uses;
  auto lineOf = [&](std::size_t pos) { return name + ":" + std::to_string(1 + std::count(src.begin(), src.begin() + pos, '\n')); };
  for (const Literal& lit : literals(src)) {
    if (auto key = asKey(lit.value)) uses.push_back({*key, 0, filledValues(src, lit.begin, lit.end), std::nullopt, lineOf(lit.begin)});
  }
  // showMessage(n, ...) and getMessage(n, ...) with a number written in the call.
  for (const std::string call : {"showMessage", "getMessage"}) {
    for (std::size_t at = src.find(call); at != std::string::npos; at = src.find(call, at + 1)) {
      std::size_t p = at + call.size();
      while (p < src.size() && std::isspace(static_cast<unsigned char>(src[p]))) ++p;
      if (p >= src.size() || src[p] != '(') continue;
      do ++p; while (p < src.size() && std::isspace(static_cast<unsigned char>(src[p])));
      std::size_t digits = p;
      while (p < src.size() && std::isdigit(static_cast<unsigned char>(src[p]))) ++p;
      while (p < src.size() && std::isspace(static_cast<unsigned char>(src[p]))) ++p;
      if (p == digits || p >= src.size() || (src[p] != ',' && src[p] != ')')) continue;
      Use use{"", std::stoi(src.substr(digits, p - digits)), -1, std::nullopt, lineOf(at)};
      if (call == "showMessage") {
        if (const auto rest = restOfCall(src, p)) {
          use.messageValues.emplace();
          for (std::size_t a = 1; a < rest->args.size() && a <= 4; ++a)
            if (fillsValue(rest->args[a])) use.messageValues->insert(static_cast<int>(a));
        }
      }
      uses.push_back(std::move(use));
    }
  }
  return uses;
}

std::vector<Use> scanProgram() {
  std::vector<Use> uses;
  for (const char* folder : {"platform", "framework", "core", "table", "app", "games", "net"}) {
    const fs::path root = sourceDir() / folder;
    if (!fs::exists(root)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      const fs::path& p = e.path();
      const std::string rel = fs::relative(p, sourceDir()).generic_string();
      // Tests may name keys of their own fixtures.
      if (!e.is_regular_file() || rel.find("/tests/") != std::string::npos || rel.find("/bench/") != std::string::npos)
        continue;
      const std::string ext = p.extension().string();
      if (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".inc") continue;
      auto found = scanSource(readFile(p), rel);
      uses.insert(uses.end(), found.begin(), found.end());
    }
  }
  return uses;
}

std::vector<std::string> checkUses(const Tables& t, const std::vector<Use>& uses) {
  std::vector<std::string> problems;
  std::map<std::string, const Fragment*> byKey;
  for (const Fragment& f : t.fragments) byKey.emplace(f.key, &f);
  std::map<std::string, const Message*> byId;
  for (const Message& m : t.messages) byId.emplace(m.id, &m);
  for (const Use& u : uses) {
    if (u.key.empty()) {
      const auto m = byId.find(std::to_string(u.message));
      if (m == byId.end()) {
        problems.push_back(u.where + ": message " + std::to_string(u.message) + " is missing");
      } else if (u.messageValues) {
        for (int col = 0; col < 2; ++col)
          if (valuesIn(m->second->text[col]) != *u.messageValues) {
            problems.push_back(u.where + ": message " + std::to_string(u.message) +
                               " is shown with other values than its text (column " + std::to_string(col + 1) +
                               ") carries");
            break;
          }
      }
      continue;
    }
    auto f = byKey.find(u.key);
    if (f == byKey.end()) {
      problems.push_back(u.where + ": key " + show(u.key) + " is missing");
      continue;
    }
    if (u.values < 0) continue;
    for (int col = 0; col < 2; ++col)
      if (countPercent(f->second->text[col]) != u.values) {
        problems.push_back(u.where + ": " + show(u.key) + " is called with " + std::to_string(u.values) +
                           " values but its text (column " + std::to_string(col + 1) + ") has " +
                           std::to_string(countPercent(f->second->text[col])) + " placeholders");
        break;
      }
  }
  return problems;
}

// ---------------------------------------------------------------------------

TEST(TextTableCoverage, ShippedTablesHoldEveryKeyAndMessageInTheirFields) {
  const Tables t = shippedTables();
  ASSERT_FALSE(t.fragments.empty());
  ASSERT_FALSE(t.messages.empty());
  EXPECT_THAT(checkTables(t), IsEmpty());
}

TEST(TextTableCoverage, EverySourceUseIsInTheTables) {
  EXPECT_THAT(checkUses(shippedTables(), scanProgram()), IsEmpty());
}

TEST(TextTableCoverage, FindsRemovedKeysMessagesAndBrokenEntries) {
  const Tables shipped = shippedTables();

  Tables t = shipped;  // a key the program asks for is gone
  std::erase_if(t.fragments, [](const Fragment& f) { return f.key == "f_dialog_weiter"; });
  EXPECT_THAT(checkTables(t), testing::Contains(HasSubstr("f_dialog_weiter is missing")));

  t = shipped;  // a message is gone
  std::erase_if(t.messages, [](const Message& m) { return m.id == "35"; });
  EXPECT_THAT(checkTables(t), testing::Contains(HasSubstr("message 35 is missing")));

  t = shipped;  // a placeholder lost in one column, a text too long for its button
  for (Fragment& f : t.fragments) {
    if (f.key == "f_blackjack_result") f.text[1] = "You finish with %.";
    if (f.key == "f_dialog_ja") f.text[0] = std::string(30, 'J');
  }
  auto problems = checkTables(t);
  EXPECT_THAT(problems, testing::Contains(HasSubstr("f_blackjack_result (column 2) has 1 placeholders")));
  EXPECT_THAT(problems, testing::Contains(HasSubstr("f_dialog_ja (column 1) is 30 characters")));

  t = shipped;  // a message value the callers never fill
  for (Message& m : t.messages)
    if (m.id == "35") m.text[0] += " %2";
  EXPECT_THAT(checkTables(t), testing::Contains(HasSubstr("message 35 (column 1) does not carry exactly")));

  t = shipped;  // more entries than slots
  while (t.fragments.size() <= kFragmentSlots) t.fragments.push_back({"f_x" + std::to_string(t.fragments.size()), "", {"x", "x"}});
  EXPECT_THAT(checkTables(t), testing::Contains(HasSubstr("room for 501")));
}

// The score list's button says by its caption what a click does: "*Zurück" closes
// the list, "f_dialog_weiter" (or a caption ending with "f_weiter3", the network's
// countdown) starts the next game, any other caption ends the match. The network
// ends a broken game by captioning the button "f_ende" and clicking it.
TEST(TextTableCoverage, ScoreListCaptionsStayDistinct) {
  std::map<std::string, std::array<std::string, 2>> text;
  for (const Fragment& f : shippedTables().fragments) text[show(f.key)] = {f.text[0], f.text[1]};
  for (int col = 0; col < 2; ++col) {
    SCOPED_TRACE("column " + std::to_string(col + 1));
    const std::string back = text["*Zurück"][col], next = text["f_dialog_weiter"][col],
                      countdown = text["f_weiter3"][col];
    ASSERT_FALSE(countdown.empty());
    auto endsWithCountdown = [&](const std::string& s) { return s.ends_with(countdown); };
    EXPECT_NE(back, next);
    EXPECT_FALSE(endsWithCountdown(back));
    for (const char* end : {"f_dialog_ende", "f_ende"}) {
      SCOPED_TRACE(end);
      const std::string& s = text[end][col];
      EXPECT_NE(s, back);
      EXPECT_NE(s, next);
      EXPECT_FALSE(endsWithCountdown(s));
    }
  }
}

// Both tables through the framework's loader, in both language columns: every
// entry is found with the text of its column, and the other column waits as the
// alternate text.
TEST(TextTableCoverage, LoadThroughTheFrameworkInBothColumns) {
  const Tables shipped = shippedTables();
  // Another test run on the machine may load the tables at the same time.
  const e2e::TempFolder scratch("kt-texttables");
  const fs::path user = scratch.path() / "user";
  for (int col : {1, 2}) {
    SCOPED_TRACE("column " + std::to_string(col));
    fs::remove_all(user);
    TFXLTextTables tables;
    tables.setFolders(user, sourceDir() / "data" / "local");
    tables.setLanguage(col == 1 ? "deutsch" : "english", col);
    tables.loadFragments();
    tables.loadMessages();
    ASSERT_EQ(tables.fragmentCount(), static_cast<int>(shipped.fragments.size()));
    ASSERT_EQ(tables.messageCount(), static_cast<int>(shipped.messages.size()));
    for (const Fragment& f : shipped.fragments) {
      // Placeholders filled with marks show that each "%" is one the loader keeps.
      std::string want = f.text[col - 1];
      const char* marks[] = {"<1>", "<2>", "<3>", "<4>"};
      for (const char* m : marks) {
        const auto p = want.find('%');
        if (p == std::string::npos) break;
        want.replace(p, 1, m);
      }
      EXPECT_EQ(tables.getFragment(f.key, marks[0], marks[1], marks[2], marks[3]), want) << show(f.key);
      if (col == 2 && countPercent(f.text[0]) == 0) {
        EXPECT_EQ(tables.getFragment(f.key, "", "", "", "", true), f.text[0]) << show(f.key);
      }
    }
    for (const Message& m : shipped.messages) {
      const TFXLMessage got = tables.getMessage(std::stoi(m.id));
      EXPECT_EQ(got.id, std::stoi(m.id));
      EXPECT_EQ(got.kind, m.kind == "mb_yesno" ? 4 : m.kind == "mb_okeula" ? 2 : 0) << m.id;
      EXPECT_EQ(got.caption, m.caption[col - 1]) << m.id;
      EXPECT_EQ(got.text, m.text[col - 1]) << m.id;
    }
  }
  fs::remove_all(user);
}
TEST(TextTableCoverage, ReaderKeepsTheFileFormat) {
  // One line per entry, or one field per line, or a mix; line feeds vanish.
  Table ok = readTable("a#1#x#y\r\nb\r\n2\r\nz\r\nw", 4);
  EXPECT_EQ(ok.error, "");
  ASSERT_EQ(ok.entries.size(), 2u);
  EXPECT_EQ(ok.entries[1], (std::vector<std::string>{"b", "2", "z", "w"}));
  // A line break after the last entry starts an entry that never ends.
  EXPECT_THAT(readTable("a#1#x#y\r\n", 4).error, HasSubstr("inside entry 2"));
  EXPECT_THAT(readTable("a#1#x", 4).error, HasSubstr("inside entry 1"));
}

TEST(TextTableCoverage, ScannerSeesKeysCallsAndMessages) {
  const std::string src = R"SRC(
    // "f_only_in_a_comment" does not count
    std::string a = app.getFragment("f_dialog_weiter", "", "", "", "", false);
    std::string b = app.getFragment("f_blackjack_result", money, place);
    std::string c = app.getFragment(kt::cp("*Zurück"));
    std::string d = app.getFragment("f_dialog_spielpunkte");
    std::string g = fill(frag("f_oldmaid_ablegen"), fill(frag("f_gofish_paircomplete"), rank));
    std::string e = std::string("f_tolb_") + word;      // a prefix, not a key
    const char* f = "f_not_in_the_table";
    app.showMessage(35, "", "", "", "");
    app.showMessage(44, name, "", "", "");
    app.showMessage(30, std::to_string(n), "", "", text);
    app.showMessage(36, "", "", "", "");
  )SRC";
  const std::vector<Use> uses = scanSource(src, "demo.cpp");
  std::map<std::string, int> values;
  std::vector<int> messages;
  for (const Use& u : uses) {
    if (u.key.empty()) messages.push_back(u.message);
    else values[show(u.key)] = u.values;
  }
  EXPECT_EQ(values, (std::map<std::string, int>{{"f_dialog_weiter", 0},
                                                {"f_blackjack_result", 2},
                                                {"*Zurück", 0},
                                                {"f_dialog_spielpunkte", 0},
                                                {"f_oldmaid_ablegen", 1},
                                                {"f_gofish_paircomplete", 1},
                                                {"f_not_in_the_table", -1}}));
  EXPECT_EQ(messages, (std::vector<int>{35, 44, 30, 36}));

  const auto problems = checkUses(shippedTables(), uses);
  EXPECT_THAT(problems, testing::UnorderedElementsAre(HasSubstr("key f_not_in_the_table is missing"),
                                                      HasSubstr("message 44 is missing"),
                                                      HasSubstr("message 36 is shown with other values"),
                                                      HasSubstr("f_dialog_spielpunkte is called with 0 values")));
}

}  // namespace
