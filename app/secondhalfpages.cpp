// The pages the option readers of Schnapsen, Sechsundsechzig, Blackjack,
// "17 und 4", Jass, Hearts, Go Fish, Old Maid, War and Gin Rummy see, filled from their
// options dialogs; and what a click changes inside these dialogs.
#include <algorithm>
#include <memory>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/secondhalfoptions.h"
#include "core/cardhooks.h"
#include "framework/dialogcalls.h"
#include "games/blackjack/bjoptions.h"
#include "games/gofish/gofish.h"
#include "games/hearts/hearts.h"
#include "games/jass/jass.h"
#include "games/oldmaid/oldmaid.h"
#include "games/romme/ginoptions.h"
#include "games/schnapsen/schnapsen.h"
#include "games/war/war.h"

namespace {

// Reads one options dialog; an element the dialog does not hold reads as
// unchecked, entry 0 and no text, and a reader keeps its page's value then.
struct TDialogReader {
  TFXLDialogCalls& ui;
  // Numbered from 1. A dialog not yet built, or a number beyond the model's count, makes has()
  // false, and all reads below then give their defaults.
  int32_t d;

  // The order of the tests matters: d is checked before ui.dialog(d) looks the dialog up, so an
  // unbuilt dialog is never asked for its element count.
  bool has(int32_t e) const {
    return d > 0 && d <= ui.dialogs.model.count() && e > 0 && e <= ui.dialog(d).elementCount;
  }
  bool checked(int32_t e) const { return has(e) && ui.isChecked(d, e); }
  int32_t entry(int32_t e) const { return has(e) ? ui.getTopIndex(d, e) : 0; }
  // The chosen entry is checked first, because a list without a choice has entry 0 and so no item
  // whose text could be fetched.
  std::string text(int32_t e) const { return has(e) && entry(e) >= 1 ? ui.getItemText(d, e) : std::string(); }
  // The two-argument forms write only a real choice: no text, or entry 0, leaves the page's
  // earlier value standing.
  void text(int32_t e, std::string& into) const {
    if (std::string t = text(e); !t.empty()) into = t;
  }
  void entry(int32_t e, int& into) const {
    if (const int32_t i = entry(e); i >= 1) into = i;
  }
};

// Reads the dialog afresh at each call instead of copying it, so a choice counts as soon as it is
// made. It holds a reference to the dialog calls, which must live until
// bindBlackjackPages(nullptr).
class TBlackjackDialogPage final : public TBlackjackOptionsPage {
 public:
  TBlackjackDialogPage(TFXLDialogCalls& ui, bool variant) : ui_(ui), variant_(variant) {}
  int playersChoice() override {
    const int kind = variant_ ? gkSiebzehnUndVier : gkBlackjack;
    return std::max(0, reader().entry(playerCountListIds[kind]));
  }
  // The page's element numbers are the dialog's.
  bool checked(int element) override { return reader().checked(element); }
  // A missing list or one without a choice counts as entry 1 here, while itemText gives an empty
  // text in the same case.
  int32_t topIndex(int element) override { return std::max(1, reader().entry(element)); }
  std::string itemText(int element) override { return reader().text(element); }

 private:
  // The dialog number is looked up at each call, so a page bound before its dialog is built finds
  // it later.
  TDialogReader reader() const { return {ui_, optionsDlgIds[variant_ ? gkSiebzehnUndVier : gkBlackjack]}; }
  TFXLDialogCalls& ui_;
  bool variant_;
};

// Owns the pages, index 0 for Blackjack and 1 for "17 und 4"; the options code only gets the plain
// pointer.
std::unique_ptr<TBlackjackDialogPage> blackjackPages[2];

// The "Rundenzahl" box decides which of the two limits counts.
template <class Page>
void readFamilyHead(const TDialogReader& r, int32_t rounds, int32_t target, Page& page) {
  // The box is the element right before its list: a rounds list numbered 7 has its box at 6.
  // Without the list the page keeps its setting.
  if (r.has(rounds)) page.roundsChecked = r.checked(rounds - 1);
  r.text(rounds, page.roundsText);
  r.text(target, page.pointsText);
}

}  // namespace

void bindBlackjackPages(TFXLDialogCalls* ui) {
  for (int v = 0; v < 2; ++v) {
    if (ui) blackjackPages[v] = std::make_unique<TBlackjackDialogPage>(*ui, v == 1);
    setBlackjackOptionsPage(v == 1, ui ? blackjackPages[v].get() : nullptr);
    // Freed only after the reader has been pointed elsewhere, so it is not left with a pointer to
    // a destroyed page.
    if (!ui) blackjackPages[v].reset();
  }
}

void readSecondHalfOptionPage(TFXLDialogCalls& ui, int kind) {
  // The per-game tables are indexed by kind, so the range check has to come before the first
  // lookup.
  if (kind < 0 || kind >= 19) return;
  const TDialogReader r{ui, optionsDlgIds[kind]};
  // Boxes are assigned outright below, and an absent one reads as unchecked. Without this check,
  // an unbuilt dialog would clear every such setting on the page.
  if (!r.has(2)) return;
  const int players = r.entry(playerCountListIds[kind]);
  switch (kind) {
    case gkSchnapsen:
    case gkSechsundsechzig: {
      // Both dialogs are read with the Schnapsen element ids.
      TSchnapsenOptionsPage& page = schnapsenOptionsPage(kind == gkSechsundsechzig);
      r.text(schnapsenOptTarget, page.limitText);
      r.text(schnapsenOptPointsPerBummerl, page.pointsText);
      page.closing = r.checked(schnapsenOptCloseTalon);
      page.exchange = r.checked(schnapsenOptTrumpSwap);
      break;
    }
    case gkJass: {
      TJassOptionsPage& page = jassOptionsPage();
      r.text(jassOptRounds, page.roundsText);
      r.text(jassOptTarget, page.targetText);
      page.weis = r.checked(jassOptWeis);
      page.stoeck = r.checked(jassOptStoeck);
      r.entry(jassOptOrder, page.countingOrder);
      page.obenabe = r.checked(jassOptObenabe);
      page.undenufe = r.checked(jassOptUndenufe);
      page.slalom = r.checked(jassOptSlalom);
      break;
    }
    case gkHearts: {
      THeartsOptionsPage& page = heartsOptionsPage();
      readFamilyHead(r, heartsOptRounds, heartsOptTarget, page);
      page.sonne = r.checked(heartsOptShootSun);
      break;
    }
    case gkGoFish: {
      TGoFishOptionsPage& page = gofishOptionsPage();
      readFamilyHead(r, gofishOptRounds, gofishOptTarget, page);
      page.players = players;
      r.text(gofishOptHandSize, page.handSizeText);
      page.pairs = r.checked(gofishOptPairs);
      page.spreadDraw = r.checked(gofishOptPool);
      r.entry(gofishOptEmptyHand, page.emptyHand);
      break;
    }
    case gkOldMaid: {
      TOldMaidOptionsPage& page = oldmaidOptionsPage();
      readFamilyHead(r, oldmaidOptRounds, oldmaidOptTarget, page);
      page.players = players;
      page.colourPairs = r.checked(oldmaidOptSuitPairs);
      r.entry(oldmaidOptMaidCard, page.oldMaidCard);
      r.entry(oldmaidOptDrawFrom, page.drawFrom);
      break;
    }
    case gkWar: {
      TWarOptionsPage& page = warOptionsPage();
      readFamilyHead(r, warOptRounds, warOptTarget, page);
      page.jokers = r.checked(warOptJokerWar);
      page.win3 = r.checked(warOptWin3);
      page.win6 = r.checked(warOptWin6);
      page.win9 = r.checked(warOptWin9);
      break;
    }
    case gkGinRummy: {
      TGinOptionsPage& page = ginOptionsPage();
      readFamilyHead(r, ginOptRounds, ginOptTarget, page);
      // Entry 2 sorts by rank and entry 1 does not; with nothing chosen (0) the page keeps its
      // order.
      if (const int32_t sort = r.entry(ginOptSortBy); sort >= 1) page.sortByRank = sort == 2;
      page.oklahoma = r.checked(ginOptOklahoma);
      page.layOffOnKnocker = r.checked(ginOptLayOffKnock);
      page.layOffOnGinHand = r.checked(ginOptLayOffGin);
      break;
    }
    default: break;
  }
}

// The clicked element plays no part: each call derives the state from the whole dialog, so opening
// it and clicking anywhere take the same path.
void secondHalfOptionsChanged(TFXLDialogCalls& ui, int game, int32_t element, const TDialogBuildHooks& hooks) {
  if (game < 0 || game >= 19) return;
  const int32_t d = optionsDlgIds[game];
  const TDialogReader r{ui, d};
  if (!r.has(2)) return;
  switch (game) {
    case gkJass: {
      // The counting order matters only while Weis or Stöck is played: the
      // list with its label and arrows follows the two boxes.
      const bool on = r.checked(jassOptWeis) || r.checked(jassOptStoeck);
      // Runs from the label before the list to three elements after it: with the list at 12,
      // elements 11 to 15.
      for (int32_t e = jassOptOrder - 1; e <= jassOptOrder + 3; ++e)
        if (r.has(e)) ui.setEnabled(d, e, on);
      break;
    }
    // Six hands of 8 take 48 cards, but six of 9 would need 54. With entry 5 chosen in both lists,
    // the hand size therefore falls back to entry 4.
    case gkGoFish: {
      // 52 cards serve six hands of at most eight.
      if (r.entry(playerCountListIds[gkGoFish]) == 5 && r.entry(gofishOptHandSize) == 5)
        ui.setTopIndex(d, gofishOptHandSize, 4);
      if (r.has(gofishOptPool)) {
        // The box is hidden, not removed: it still counts as an element, so
        // readSecondHalfOptionPage goes on reading it into spreadDraw.
        ui.selectPage(d, gofishOptPool, -1);
        ui.setVisibleNow(d, gofishOptPool, false);
      }
      break;
    }
    case gkBlackjack:
    case gkSiebzehnUndVier: fillStakeLists(ui, game == gkSiebzehnUndVier, hooks); break;
    default: break;
  }
  (void)element;
}
