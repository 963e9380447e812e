/*
 * Helpers the shell's screens have in common, from bid stepping and network state to text wording,
 * card swaps and button lookup. Most work through the services passed in and the global dialog and
 * element ids, where an id of 0 stands for an element that is not there. The bid stepper keeps its
 * position between calls in a global. The text filter runs every wording table through one replace
 * routine, so the order of the tables and of their rows decides the result.
 */
#include "app/shellhelpers.h"

#include "app/dialogids.h"
#include "app/shellservices.h"
#include "core/cardhooks.h"
#include "core/piles.h"
#include "platform/text.h"

// A position in the bid list, not the bid's value; bidStep brings it back into range at each call.
int32_t shownBid = 0;

void bidStep(TShellServices& s, int32_t step) {
  const TShellServices::TBidList bids = s.tolbBids();
  // Positions outside 1 to 100 read as 0, so a position that has run off the list does not index
  // outside the values.
  const auto valueAt = [&](int32_t i) { return i >= 1 && i <= 100 ? bids.values[i] : 0; };
  shownBid += step;
  // The last position is length - 1: with length 5, a step up from 4 gives 5 and is set back to 4.
  // The lower limit is applied afterwards and wins if the two conflict.
  if (shownBid >= bids.length) shownBid = bids.length - 1;
  if (shownBid < bids.lowest) shownBid = bids.lowest;
  // No bid above 120 is ever offered.
  while (valueAt(shownBid) > 120 && shownBid > 1) --shownBid;

  const std::string v = std::to_string(valueAt(shownBid));
  const std::string bid = s.getFragment("f_tolb_bid");
  std::string caption;
  // Question 49 takes the holding wording, with "Bis" once the position is above the lowest bid.
  if (s.view().question == 49) {
    caption = (shownBid == bids.lowest ? "! " : "! Bis ") + bid + v + s.getFragment("f_tolb_halten");
  } else {
    caption = "! " + bid + v + s.getFragment("f_tolb_reizen");
  }
  if (answerYesId) s.setCaption(ingameDlg, answerYesId, caption);
  // Each arrow disappears at the end of the range it would step past, matching the limits applied
  // above.
  if (bidDownId) s.setVisible(ingameDlg, bidDownId, shownBid > bids.lowest);
  if (bidUpId) s.setVisible(ingameDlg, bidUpId, shownBid < bids.length - 1);
}

bool tolbBidStepOn(TShellServices& s) { return s.peersAtLeast(141, true) && !s.view().tutorialRunning; }
bool tolbHoldStepOn(TShellServices& s) { return s.peersAtLeast(160, true) && !s.view().tutorialRunning; }

bool netActive(TShellServices& s) { return s.netHosting() || s.netClient(); }
bool netBusy(TShellServices& s) { return netActive(s) || s.netConnecting(); }

void showIngameBar(TShellServices& s, bool show) {
  // On hiding, a shown ingameDlg is put on top before lastTrickDlg goes; on showing, the dialog
  // order is left alone.
  if (!show && s.isDialogShown(ingameDlg)) s.setTopDialog(ingameDlg);
  s.setDialogShown(lastTrickDlg, show);
}

void leaveNetGame(TShellServices& s, uint8_t& modalActive) {
  modalActive = 0;
  s.hideDialog(ipanelDlg);
  s.hideDialog(textPanelDlg);
  // The flag is cleared and the panels hidden even without a network game. A connection still
  // being set up does not count as active, so it is not closed here.
  if (!netActive(s)) return;
  if (s.netHosting()) s.closeHost();
  else if (s.netClient()) s.closeClient();
}

bool replaceWord(std::string& text, std::string_view word, std::string_view replacement) {
  // An empty word is found at every position, so the loop below would never end.
  if (word.empty()) return false;
  bool replaced = false;
  // A replacement that contains the word would be found again forever; the
  // search then goes on behind it.
  const bool selfContaining = replacement.find(word) != std::string_view::npos;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(word, from);
    if (at == std::string::npos) break;
    size_t len = word.size();
    // An "n" right behind the word goes with it, which covers German plurals: "Zwei Damen" with
    // "Dame" to "Ober" gives "Zwei Ober", not "Zwei Obern".
    if (at + len < text.size() && text[at + len] == 'n') ++len;
    text.replace(at, len, replacement);
    replaced = true;
    // Starting over also catches a word that the replacement has just formed: removing "ab" from
    // "aabb" leaves "ab", which goes in the next round.
    from = selfContaining ? at + replacement.size() : 0;
  }
  return replaced;
}

namespace {

struct WordPair {
  const char* word;
  const char* replacement;
};

// Pairs run in table order on the same text, so a later pair also sees what earlier ones wrote.
template <size_t N>
void replaceAll(std::string& text, const WordPair (&pairs)[N]) {
  for (const auto& p : pairs) replaceWord(text, kt::cp(p.word), kt::cp(p.replacement));
}

// Yields one raw byte, not a UTF-8 sequence, plus the separator that stood behind the suit word,
// so that it survives the replacement.
std::string symbol(int code, char after) { return std::string(1, static_cast<char>(code)) + after; }

}  // namespace

std::string filtertext(std::string text, uint8_t gameKind, int32_t namingSet, bool pokerGermanTerms) {
  if (gameKind == gkPoker) {
    const std::pair<const char*, std::string> suits[] = {
        {"Kreuz ", symbol(152, ' ')}, {"Pik ", symbol(153, ' ')}, {"Herz ", symbol(154, ' ')},
        {"Karo ", symbol(155, ' ')},  {"Kreuz,", symbol(152, ',')}, {"Pik,", symbol(153, ',')},
        {"Herz,", symbol(154, ',')},  {"Karo.", symbol(155, '.')}};
    for (const auto& [word, repl] : suits) replaceWord(text, word, repl);
    static constexpr WordPair englishActions[] = {{"@call2", "Call"},   {"@fold2", "Fold"},
                                                  {"@raise2", "Raise"}, {"@bet2", "Bet"},
                                                  {"@check2", "Check"}, {"@allin2", "All-In"}};
    static constexpr WordPair germanActions[] = {{"@call", "Mitgehen"}, {"@fold", "Passen"},
                                                 {"@raise", "Erhöhen"}, {"@bet", "Setzen"},
                                                 {"@check", "Weiter"},  {"@allin", "Alles setzen"}};
    // Plain tags follow the chosen language and tags ending in 2 give the other one: with German
    // terms "@call" becomes "Mitgehen" and "@call2" "Call".
    if (pokerGermanTerms) {
      // The tags ending in 2 must go first: "@call" also matches inside "@call2" and would leave
      // "Mitgehen2".
      replaceAll(text, englishActions);
      replaceAll(text, germanActions);
      static constexpr WordPair rest[] = {
          {"@straight2", "Straight"},      {"@straight", "Straße"},
          {"Two Pairs", "Zwei Paare"},     {"Pair", "Paar"},
          {"Four Of A Kind", "Poker"},     {"Three Of A Kind", "Drilling"},
          {"High Card", "Höchste Karte"},  {"(Zwei Paare)", "(Two Pairs)"},
          {"(Paar)", "(Pair)"},            {"(Poker)", "(Four Of A Kind)"},
          {"(Drilling)", "(Three Of A Kind)"}, {"(Höchste Karte)", "(High Card)"}};
      // The bracketed pairs come last and undo the translation inside brackets: "Pair (Pair)"
      // first becomes "Paar (Paar)", then "Paar (Pair)".
      replaceAll(text, rest);
    } else {
      static constexpr WordPair straight[] = {{"@straight2", "Straße"}, {"@straight", "Straight"}};
      static constexpr WordPair german2[] = {{"@call2", "Mitgehen"}, {"@fold2", "Passen"},
                                             {"@raise2", "Erhöhen"}, {"@bet2", "Setzen"},
                                             {"@check2", "Weiter"},  {"@allin2", "Alles setzen"}};
      static constexpr WordPair english[] = {{"@call", "Call"},   {"@fold", "Fold"},   {"@raise", "Raise"},
                                             {"@bet", "Bet"},     {"@check", "Check"}, {"@allin", "All-In"}};
      replaceAll(text, straight);
      replaceAll(text, german2);
      replaceAll(text, english);
    }
    return text;
  }
  // "Herz" has no pair in the table and stays as it is; Canasta keeps all its suit and picture
  // names.
  if ((namingSet == 2 || namingSet == 4 || namingSet == 5) && gameKind != gkCanasta) {
    static constexpr WordPair german[] = {
        {"Kreuz", "Eichel"}, {"Pik", "Grün"}, {"Karo", "Schellen"}, {"Bube", "Unter"}, {"Dame", "Ober"}};
    replaceAll(text, german);
  }
  return text;
}

void endis(TShellServices& s, int32_t dialog) {
  s.setEnabled(dialog, 1, true);
  const int32_t count = s.elementCount(dialog);
  // The test against 0 keeps dialog 0 from matching an options dialog whose number is still 0.
  const bool romme = dialog != 0 && dialog == optionsDlgIds[gkRomme];
  const bool poker = dialog != 0 && dialog == optionsDlgIds[gkPoker];
  for (int32_t e = 2; e <= count; ++e) {
    if (s.elementValue(dialog, e) == 777) {
      s.setVisible(dialog, e, false);
      continue;
    }
    if (s.getCaption(dialog, e) == kt::cp("Zurück")) continue;
    // From the element before this list onward, everything keeps its present state: with the list
    // at 20, elements 19 and up are skipped.
    if (romme && rommeOptSortBy && e >= rommeOptSortBy - 1) continue;
    if (poker && pokerOptEnglishTerms && e >= pokerOptEnglishTerms - 1) continue;
    s.setEnabled(dialog, e, true);
  }
}

// Finds both cards first and writes afterwards, so a card that is in no hand leaves the cards as
// they were. If a card occurs twice, the last one found is swapped.
void ktausch(int32_t playerCount, TCard cardA, TCard cardB) {
  int32_t seatA = 0, posA = 0, seatB = 0, posB = 0;
  for (int32_t seat = 1; seat <= playerCount; ++seat) {
    TSpieler& pile = pileAt(seat);
    piletohand(pile);
    for (int32_t i = 1; i <= pile.hand.anz; ++i) {
      const TCard c = handAt(pile.hand, i);
      if (c.t == cardA.t && c.f == cardA.f) seatA = seat, posA = i;
      if (c.t == cardB.t && c.f == cardB.f) seatB = seat, posB = i;
    }
  }
  if (!seatA || !seatB) return;
  handAt(pileAt(seatA).hand, posA) = cardB;
  handAt(pileAt(seatB).hand, posB) = cardA;
  // Writes every seat's hand back to its pile, as the search unpacked all of them.
  for (int32_t seat = 1; seat <= playerCount; ++seat) handtopile(pileAt(seat));
}

bool isinga(int32_t id, const int32_t (&table)[19]) {
  for (int32_t v : table)
    if (v == id) return true;
  return false;
}

// 18 is both the last game and the answer for an unknown id. isinga can tell these apart, but it
// returns false for the second and third poker buttons.
int32_t getga(int32_t id, const int32_t (&table)[19]) {
  for (int32_t g = 0; g < 19; ++g)
    if (table[g] == id) return g;
  // The second and third poker buttons stand right after the first.
  if (id == table[gkPoker] + 1 || id == table[gkPoker] + 2) return gkPoker;
  return 18;
}

int32_t answerPosition(int32_t element) {
  // Caught first, because an answer id that is still 0 would otherwise match.
  if (element == 0) return 0;
  if (element == answerContinueId || element == answerYesId) return 1;
  if (element == answerNoId) return 2;
  // 8 lies beyond the longest row, which has seven buttons, so it cannot be mistaken for a row
  // position.
  if (element == answerQueryId) return 8;
  // Each row of buttons counts its buttons from position 1.
  const auto in = [element](const int32_t* ids, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
      if (ids[i] == element) return i + 1;
    return 0;
  };
  for (int32_t p : {in(answerThreeIds, 3), in(answerSuitIds, 4), in(answerFiveIds, 5), in(answerSixIds, 6),
                    in(answerGameTypeIds, 7)})
    if (p) return p;
  return 0;
}
