/*
 * Builds the options dialogs of ten card games and keeps the element numbers of their settings in
 * global variables. Each builder opens a dialog through TOptionsBuild, adds elements in a fixed
 * order, stores the returned numbers and has the layout step put the elements on a tab control.
 * The order of the add calls matters, because elements are numbered as they are added.
 * fillStakeLists works later on the finished Blackjack and "17 und 4" dialogs through the stored
 * numbers and rewrites their money texts when the currency calls for it.
 */
#include "app/secondhalfoptions.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "core/cardhooks.h"
#include "core/chips.h"
#include "framework/dialogcalls.h"
#include "games/blackjack/blackjack.h"
#include "platform/text.h"

// These hold element numbers within a game's options dialog, not the chosen settings. 0 means the
// element has not been built.
int32_t schnapsenOptTarget, schnapsenOptPointsPerBummerl, schnapsenOptCloseTalon, schnapsenOptTrumpSwap;
int32_t sechsundsechzigOptTarget, sechsundsechzigOptPointsPerBummerl, sechsundsechzigOptCloseTalon,
    sechsundsechzigOptTrumpSwap;
int32_t blackjackOptDecks, blackjackOptStartMoney, blackjackOptCurrency, blackjackOptMinBet, blackjackOptMaxBet,
    blackjackOptSecondCard, blackjackOptSoft17, blackjackOptShuffle, blackjackOptDouble, blackjackOptRounds;
int32_t siebzehnOptDecks, siebzehnOptStartMoney, siebzehnOptCurrency, siebzehnOptMinBet, siebzehnOptMaxBet,
    siebzehnOptDealerChange, siebzehnOptTwoAces, siebzehnOptShuffle, siebzehnOptRounds;
int32_t jassOptRounds, jassOptTarget, jassOptWeis, jassOptStoeck, jassOptOrder, jassOptObenabe, jassOptUndenufe,
    jassOptSlalom;
int32_t heartsOptRounds, heartsOptTarget, heartsOptShootSun;
int32_t gofishOptRounds, gofishOptTarget, gofishOptHandSize, gofishOptPairs, gofishOptPool, gofishOptEmptyHand;
int32_t oldmaidOptRounds, oldmaidOptTarget, oldmaidOptSuitPairs, oldmaidOptMaidCard, oldmaidOptDrawFrom;
int32_t warOptRounds, warOptTarget, warOptJokerWar, warOptWin3, warOptWin6, warOptWin9, warOptWinAll;
int32_t ginOptRounds, ginOptTarget, ginOptSortBy, ginOptOklahoma, ginOptLayOffKnock, ginOptLayOffGin;

// Sets every number declared above back to 0, so that none points into a dialog that is gone. The
// list is kept by hand: a new option variable has to be added here as well. After this call
// fillStakeLists returns early until the dialogs are built again.
void clearSecondHalfOptionIds() {
  for (int32_t* id :
       {&schnapsenOptTarget, &schnapsenOptPointsPerBummerl, &schnapsenOptCloseTalon, &schnapsenOptTrumpSwap,
        &sechsundsechzigOptTarget, &sechsundsechzigOptPointsPerBummerl, &sechsundsechzigOptCloseTalon,
        &sechsundsechzigOptTrumpSwap, &blackjackOptDecks, &blackjackOptStartMoney, &blackjackOptCurrency,
        &blackjackOptMinBet, &blackjackOptMaxBet, &blackjackOptSecondCard, &blackjackOptSoft17,
        &blackjackOptShuffle, &blackjackOptDouble, &blackjackOptRounds, &siebzehnOptDecks, &siebzehnOptStartMoney,
        &siebzehnOptCurrency, &siebzehnOptMinBet, &siebzehnOptMaxBet, &siebzehnOptDealerChange,
        &siebzehnOptTwoAces, &siebzehnOptShuffle, &siebzehnOptRounds, &jassOptRounds, &jassOptTarget,
        &jassOptWeis, &jassOptStoeck, &jassOptOrder, &jassOptObenabe, &jassOptUndenufe, &jassOptSlalom,
        &heartsOptRounds, &heartsOptTarget, &heartsOptShootSun, &gofishOptRounds, &gofishOptTarget,
        &gofishOptHandSize, &gofishOptPairs, &gofishOptPool, &gofishOptEmptyHand, &oldmaidOptRounds,
        &oldmaidOptTarget, &oldmaidOptSuitPairs, &oldmaidOptMaidCard, &oldmaidOptDrawFrom, &warOptRounds,
        &warOptTarget, &warOptJokerWar, &warOptWin3, &warOptWin6, &warOptWin9, &warOptWinAll, &ginOptRounds,
        &ginOptTarget, &ginOptSortBy, &ginOptOklahoma, &ginOptLayOffKnock, &ginOptLayOffGin})
    *id = 0;
}

namespace {

using kt::cp;
using TEntries = std::vector<std::string>;

// One options dialog under construction.
struct TOptionsBuild {
  // Both references must outlive the builder. d is 0 until open has run, and a further open moves
  // the builder on to the next dialog, which is how one object serves several games.
  TFXLDialogCalls& ui;
  const TDialogBuildHooks& hooks;
  int32_t d = 0;

  // The menu look: window style 10, no border, title scale 1.8.
  void open(int game) {
    d = ui.addStandardDialog(1, gameDisplayNames[game]);
    TFXLDialog& dl = ui.dialog(d);
    dl.style = 10;
    dl.border = 0;
    const std::string title = dl.title.str();
    // Element 1 carries the title. It is enlarged only when there is a title text that does not
    // begin with '#'.
    if (dl.elementCount >= 1 && !title.empty() && title.front() != '#') dl.el(1).scale = 1.8f;
    // The add calls below name no dialog and go to the selected one, so this has to come before
    // any of them.
    ui.selectDialog(d);
    // fillStakeLists finds the dialog again through this entry.
    optionsDlgIds[game] = d;
  }
  // Passes the caption on without cp, unlike the helpers below, so a caption with umlauts would
  // have to be converted by the caller.
  int32_t iconButton(int x, int y, int w, int h, std::string_view caption) {
    return ui.addPictureEx(ekPicture, x, y, w, h, 8, caption, "", 0, 0, 0, 0, 1.0f);
  }
  // Elements 2 and 3 of every options dialog.
  // The two buttons stand inside the tab frame, wide enough for their captions.
  void startAndStandard(int game) {
    iconButton(355, 460, 140, 40, "Spiel Starten");
    // Clear of the tab frame's right rim, which it touched at x 395.
    stdRulesButtonIds[game] = iconButton(383, 397, 196, 45, "Standardregeln");
  }
  // Captions are written in the source's encoding, and cp turns them into the program's code page.
  // A text that is already converted must not come through these helpers.
  int32_t label(int x, int y, std::string_view caption) { return ui.addDefaultElement(ekLabel, x, y, cp(caption)); }
  int32_t check(int x, int y, std::string_view caption) {
    return ui.addDefaultElement(ekCheckBox, x, y, cp(caption));
  }
  // Blackjack's check boxes: 20 high, the width following the caption.
  int32_t smallCheck(int x, int y, std::string_view caption) {
    return ui.addElement(ekCheckBox, x, y, cp(caption), 170, 20, 0.02f, 1.0f);
  }
  int32_t frame(int x, int y, int w, int h, std::string_view caption) {
    return ui.addElement(ekFrame, x, y, cp(caption), w, h, 0.0f, 1.0f);
  }
  // A choice list of the style "HorList2" (arrows and entry label follow as its children).
  int32_t choice(int x, int y, int w, const TEntries& entries) {
    const int32_t e = ui.addElement(ekChoiceList, x, y, "HorList2", w, 20, 0.0f, 1.0f);
    for (const std::string& s : entries) ui.addstring(e, cp(s), 0);
    return e;
  }
  // Runs after the elements are added, since the tab control is made from what the dialog holds by
  // then. Selecting the dialog again lets a builder go on adding elements afterwards, as buildWar
  // does. Returns the number of the tab control.
  int32_t layout() {
    const int32_t tab = maketabcon(ui, d, hooks);
    ui.selectDialog(d);
    return tab;
  }
};

// Turns numbers into list entries, with the singular only for 1: {1, 2} with "Runde" and "Runden"
// gives "1 Runde", "2 Runden" and, while open is true, a final "Keine Grenze". The entry's
// position is what a list reports, so inserting a number shifts the meaning of all later
// positions.
TEntries counted(std::initializer_list<int> numbers, const char* one, const char* many, bool open = true) {
  TEntries v;
  for (int n : numbers) v.push_back(std::to_string(n) + " " + (n == 1 ? one : many));
  if (open) v.push_back("Keine Grenze");
  return v;
}
// Fifteen numbers and the open end make sixteen entries. Only the highest number can be changed,
// so the positions mean the same in all games but for the fifteenth, which is 200 in Jass and 100
// elsewhere.
TEntries roundsEntries(int last = 100) {
  return counted({1, 2, 3, 6, 9, 10, 12, 15, 18, 20, 25, 30, 36, 50, last}, "Runde", "Runden");
}
// Uses the plural for both forms, as the smallest number passed in this file is 10.
TEntries pointsEntries(std::initializer_list<int> numbers) { return counted(numbers, "Punkte", "Punkte"); }

// Schnapsen and Sechsundsechzig: the same elements, only the card the trump
// card may be exchanged with differs.
void buildSchnapsenLike(TOptionsBuild& b, int game) {
  const bool sechsundsechzig = game == gkSechsundsechzig;
  b.open(game);
  b.startAndStandard(game);                                                           // 2, 3
  b.label(35, 255, "Bummerl/Partie");                                                 // 4
  const int32_t target =
      b.choice(145, 260, 140, counted({1, 2, 3, 6, 9, 10, 12, 15, 18, 20, 25, 30, 36, 50, 100}, "Bummerl", "Bummerl"));
  b.label(10, 290, "Punkte/Bummerl");                                                 // 9
  const int32_t points = b.choice(120, 295, 140, {"7 Punkte", "11 Punkte"});           // 10
  const int32_t close = b.check(90, 150, "Sperren des Talons (Zudrehen) erlaubt ");  // 14
  const int32_t swap = b.check(90, 190, sechsundsechzig
                                            ? "Tauschen der Atout-Karte (Trumpfkarte) mit Atout-Neun erlaubt  "
                                            : "Tauschen der Atout-Karte (Trumpfkarte) mit Atout-Bube erlaubt  ");
  // The elements are built once for both games, and only here are their numbers sorted into the
  // variables of the game at hand.
  if (sechsundsechzig) {
    sechsundsechzigOptTarget = target;
    sechsundsechzigOptPointsPerBummerl = points;
    sechsundsechzigOptCloseTalon = close;
    sechsundsechzigOptTrumpSwap = swap;
  } else {
    schnapsenOptTarget = target;
    schnapsenOptPointsPerBummerl = points;
    schnapsenOptCloseTalon = close;
    schnapsenOptTrumpSwap = swap;
  }
  b.layout();
}

// Gives the stake texts in list order, with choice counting from 1 like the list positions.
// Blackjack gets six minimum stakes, and five maximum stakes plus the unlimited entry; "17 und 4",
// the variant, gets five of each and no unlimited entry.
TEntries stakeTexts(int currency, bool variant, bool maximum, const TDialogBuildHooks& hooks) {
  TEntries v;
  const int n = maximum ? 5 : (variant ? 5 : 6);
  for (int choice = 1; choice <= n; ++choice)
    v.push_back(moneyTextIn(currency, maximum ? blackjackMaxBet(choice, variant, 0) : blackjackMinBet(choice, variant, 0)));
  // Without a fragment hook the built-in word is used, so the list has the same length either way.
  if (maximum && !variant) v.push_back(hooks.fragment ? hooks.fragment("f_unbegrenzt") : std::string("Unbegrenzt"));
  return v;
}

// Four amounts in units, written out in the given currency. The length does not depend on the
// currency, so fillStakeLists can replace the texts one for one.
TEntries startMoneyTexts(int currency) {
  TEntries v;
  for (int32_t units : {100, 200, 400, 800}) v.push_back(moneyTextIn(currency, units));
  return v;
}

// Blackjack and "17 und 4": the same rows up to the check boxes.
void buildBlackjackLike(TOptionsBuild& b, int game) {
  const bool variant = game == gkSiebzehnUndVier;
  // The lists of "17 und 4" are 8 narrower; the rows themselves stand at the same heights, 32
  // apart.
  const int w = variant ? 188 : 196;
  b.open(game);
  b.startAndStandard(game);
  b.label(120, 112, "Kartenblatt");
  const int32_t decks = b.choice(265, 115, w, variant ? TEntries{"1 Satz (32 Karten)", "2 Sätze (64 Karten)", "3 Sätze (96 Karten)"}
                                                      : TEntries{"1 Satz (52 Karten)", "2 Sätze (104 Karten)", "3 Sätze (156 Karten)"});
  b.label(120, 144, "Startguthaben");
  // The money texts of the units each seat is given, as the table pays them out.
  const int32_t money = b.ui.addElement(ekChoiceList, 265, 147, "HorList2", w, 20, 0.0f, 1.0f);
  for (const std::string& s : startMoneyTexts(chipCurrency())) b.ui.addstring(money, s, 0);
  b.label(120, 176, "Spielwährung");
  // The three entries are currencies 1 to 3, the range fillStakeLists accepts from this list.
  const int32_t currency = b.choice(265, 179, w, {"Euromünzen", "Chips (Euro)", "Chips (Dollar)"});
  b.label(120, 208, "Mindesteinsatz");
  // The money texts are already in the program's code page.
  const int32_t minBet = b.ui.addElement(ekChoiceList, 265, 211, "HorList2", w, 20, 0.0f, 1.0f);
  // Nothing has been chosen in the new dialog yet, so the texts start out in the table's current
  // currency. fillStakeLists replaces them later.
  for (const std::string& s : stakeTexts(chipCurrency(), variant, false, b.hooks)) b.ui.addstring(minBet, s, 0);
  b.label(120, 240, "Höchsteinsatz");
  const int32_t maxBet = b.ui.addElement(ekChoiceList, 265, 243, "HorList2", w, 20, 0.0f, 1.0f);
  for (const std::string& s : stakeTexts(chipCurrency(), variant, true, b.hooks)) b.ui.addstring(maxBet, s, 0);
  // From here on the two games add different elements, so the numbers match only up to the list of
  // maximum stakes and the label after it.
  if (variant) {
    b.label(120, 272, "Dealer wechselt");
    siebzehnOptDealerChange =
        b.choice(265, 275, w, {"Nur wenn D. pleite ist", "Alle 3 Runden", "Alle 5 Runden", "Alle 10 Runden"});
    siebzehnOptTwoAces = b.smallCheck(140, 313, "Zwei Asse gewinnen doppelt   ");
    siebzehnOptShuffle = b.smallCheck(140, 343, "Stapel vor jedem Spiel mischen   ");
    b.label(35, 255, "Rundenzahl");
    siebzehnOptRounds = b.choice(145, 260, 140, roundsEntries());
    siebzehnOptDecks = decks, siebzehnOptStartMoney = money, siebzehnOptCurrency = currency;
    siebzehnOptMinBet = minBet, siebzehnOptMaxBet = maxBet;
  } else {
    b.label(120, 272, "Zweite Karte");
    blackjackOptSecondCard = b.choice(265, 275, w, {"Bei allen offen", "Bei Dealer verdeckt", "Bei allen verdeckt"});
    blackjackOptSoft17 = b.smallCheck(132, 313, "Dealer zieht bei \"Soft 17\" (As und 6) keine weitere Karte   ");
    blackjackOptShuffle = b.smallCheck(132, 343, "Stapel vor jedem Spiel mischen   ");
    blackjackOptDouble = b.smallCheck(132, 373, "Verdoppeln erlaubt  ");
    b.label(35, 255, "Rundenzahl");
    blackjackOptRounds = b.choice(145, 260, 140, roundsEntries());
    blackjackOptDecks = decks, blackjackOptStartMoney = money, blackjackOptCurrency = currency;
    blackjackOptMinBet = minBet, blackjackOptMaxBet = maxBet;
  }
  b.layout();
}

void buildJass(TOptionsBuild& b) {
  b.open(gkJass);
  b.startAndStandard(gkJass);
  b.label(310, 130, "Rundenzahl");
  jassOptRounds = b.choice(450, 135, 140, roundsEntries(200));
  b.label(310, 170, "Spielen bis");
  jassOptTarget = b.choice(450, 175, 140, pointsEntries({500, 750, 1000, 1500, 2000, 2500, 3000, 5000}));
  // The frame reaches from y 120 to 270 and the next one from 280 to 392, which leaves 5 above the
  // "Standardregeln" button at y 397.
  b.frame(58, 120, 528, 150, "Weis und Stöck");
  jassOptWeis = b.check(90, 162, "Mit Weisen ");
  jassOptStoeck = b.check(90, 194, "Mit Stöcken ");
  b.label(65, 226, "Reihenfolge bei Spielausgang");
  // A little right of its place, clear of its long label on wide screens.
  jassOptOrder = b.choice(305, 231, 160, {"Stöck-Weis-Stich", "Stöck-Stich-Weis", "Stich-Stöck-Weis"});
  // As wide as the frame above and low enough for "Standardregeln" under
  // it: its three boxes stand in two columns.
  b.frame(58, 280, 528, 112, "Spielrichtungen");
  jassOptObenabe = b.check(90, 322, "Obenabe - Spiele erlaubt ");
  jassOptUndenufe = b.check(330, 322, "Undenufe - Spiele erlaubt ");
  jassOptSlalom = b.check(90, 354, "Slalom - Spiele erlaubt ");
  b.layout();
}

// The head every family game shares: "Rundenzahl" with its list (4, 5) and
// "Bis Punktzahl" with its list (9, 10).
void familyHead(TOptionsBuild& b, int game, int32_t& rounds, int32_t& target, const TEntries& points) {
  b.open(game);
  b.startAndStandard(game);
  b.check(35, 255, "Rundenzahl");
  rounds = b.choice(145, 260, 140, roundsEntries());
  b.check(10, 290, "Bis Punktzahl");
  target = b.choice(120, 295, 140, points);
}

void buildHearts(TOptionsBuild& b) {
  familyHead(b, gkHearts, heartsOptRounds, heartsOptTarget,
             pointsEntries({80, 90, 100, 110, 120, 150, 200, 250, 300, 350, 400, 450, 500, 1000}));
  heartsOptShootSun = b.check(65, 135, "Mit Sonderregel \"Die Sonne abschießen\"");
  b.layout();
}

// Nine targets shared by Go Fish, Old Maid and War. pointsEntries adds "Keine Grenze" as the tenth
// entry.
const std::initializer_list<int> kSmallTargets = {10, 20, 30, 40, 50, 75, 100, 150, 200};

void buildGoFish(TOptionsBuild& b) {
  familyHead(b, gkGoFish, gofishOptRounds, gofishOptTarget, pointsEntries(kSmallTargets));
  b.label(60, 120, "Startkarten");
  // Passing false leaves out "Keine Grenze", since a starting hand needs a definite size. The five
  // entries stand for 5 to 9 cards, so position 1 means 5 cards.
  gofishOptHandSize = b.choice(160, 126, 150, counted({5, 6, 7, 8, 9}, "Karte", "Karten", false));
  gofishOptPairs = b.check(75, 165, "Paare statt Quartette auslegen");
  // The box is still created although it is taken off its page and hidden below. That keeps the
  // numbers of the elements after it unchanged and gofishOptPool a valid element.
  gofishOptPool = b.check(75, 200, "Karten aus einer Kartenmenge statt von einem Stapel ziehen");
  b.label(62, 197, "Wenn ein Spieler keine Karten mehr hat:");
  gofishOptEmptyHand =
      b.choice(75, 235, 250, {"Nicht nachziehen", "1 Karte nachziehen", "Startkartensatz nachziehen", "Spiel ist beendet"});
  b.layout();
  // The pool is not offered: its box would lie on the label above the
  // empty-hand list.
  b.ui.selectPage(b.d, gofishOptPool, -1);
  b.ui.setVisibleNow(b.d, gofishOptPool, false);
}

void buildOldMaid(TOptionsBuild& b) {
  familyHead(b, gkOldMaid, oldmaidOptRounds, oldmaidOptTarget, pointsEntries(kSmallTargets));
  // Does not use check, because the order of the two conversions matters: cp works on the source
  // text first, and the suit symbols are put in for the s_ names afterwards, so they do not pass
  // through cp.
  oldmaidOptSuitPairs = b.ui.addDefaultElement(
      ekCheckBox, 75, 208,
      b.ui.insertSuitSymbols(cp("Bei einem Paar müssen die Farben passen (s_kreuz+s_pik,s_herz+s_karo)")));
  b.label(62, 127, "Old Maid Karte");
  // The lists stand clear of their labels on wide screens.
  oldmaidOptMaidCard = b.choice(205, 132, 200, {"Pik Dame", "Joker"});
  b.label(62, 162, "Karte ziehen von");
  oldmaidOptDrawFrom = b.choice(205, 167, 200, {"Rechtem Spieler", "Beliebigem Spieler"});
  b.layout();
}

void buildWar(TOptionsBuild& b) {
  familyHead(b, gkWar, warOptRounds, warOptTarget, pointsEntries(kSmallTargets));
  warOptJokerWar = b.check(100, 322, "Automatischer War bei einer Jokerkarte");
  // The tab number is needed below: elements added after the layout have to be put into their
  // group and onto their page by hand.
  const int32_t tab = b.layout();
  // The match-end frame lies beyond the layout's ids, on the rules page.
  const int32_t frame = b.frame(105, 115, 420, 180, "Spielgewinn bei");
  // The frame belongs to the tab control and the four boxes to the frame, so the nesting is built
  // from the outside in.
  b.ui.addToGroup(tab, frame);
  b.ui.selectPage(b.d, frame, 2);
  // The four boxes stand 32 apart from y 165 to 261, inside the frame that ends at y 295. The
  // joker box at y 322 lies below it.
  warOptWin3 = b.check(135, 165, "3 Wars");
  warOptWin6 = b.check(135, 197, "6 Wars");
  warOptWin9 = b.check(135, 229, "9 Wars");
  warOptWinAll = b.check(135, 261, "Spielen, bis einer keine Karten mehr hat");
  for (int32_t e : {warOptWin3, warOptWin6, warOptWin9, warOptWinAll}) {
    b.ui.addToGroup(frame, e);
    // Rules of the rules page: "Standardregeln" reloads the elements of page 2.
    b.ui.selectPage(b.d, e, 2);
  }
}

void buildGinRummy(TOptionsBuild& b) {
  familyHead(b, gkGinRummy, ginOptRounds, ginOptTarget,
             pointsEntries({20, 40, 60, 80, 100, 150, 200, 300, 500, 1000}));
  b.label(68, 243, "Sortieren nach");
  ginOptSortBy = b.choice(205, 247, 150, {"Kartenfarbe", "Kartenwert"});  // clear of its label
  ginOptOklahoma = b.check(80, 135, "Oklahoma Gin");
  ginOptLayOffKnock = b.check(80, 168, "Zweiter Spieler darf Karten an Hand des Klopfers anlegen");
  ginOptLayOffGin = b.check(80, 201, "Zweiter Spieler darf Karten an Gin-Hand des Klopfers anlegen");
  b.layout();
}

}  // namespace

// One builder object serves all five dialogs. Each build function starts with open, which replaces
// d, so none of them adds to the dialog before it.
void buildTrickAndChipOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks) {
  TOptionsBuild b{ui, hooks};
  buildSchnapsenLike(b, gkSchnapsen);
  buildBlackjackLike(b, gkBlackjack);
  buildBlackjackLike(b, gkSiebzehnUndVier);
  buildSchnapsenLike(b, gkSechsundsechzig);
  buildJass(b);
}

// Works like buildTrickAndChipOptions, with the five games that share familyHead.
void buildFamilyGameOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks) {
  TOptionsBuild b{ui, hooks};
  buildHearts(b);
  buildGoFish(b);
  buildOldMaid(b);
  buildWar(b);
  buildGinRummy(b);
}

// Rewrites the minimum, maximum and starting money texts in the currency chosen in the dialog.
// Entries are replaced in place and none is added or removed, so a position already chosen still
// stands for the same number of units.
void fillStakeLists(TFXLDialogCalls& ui, bool variant, const TDialogBuildHooks& hooks) {
  const int32_t d = optionsDlgIds[variant ? gkSiebzehnUndVier : gkBlackjack];
  const int32_t lists[2] = {variant ? siebzehnOptMinBet : blackjackOptMinBet,
                            variant ? siebzehnOptMaxBet : blackjackOptMaxBet};
  // Does nothing when the dialog has not been built, its numbers have been cleared or the dialog
  // number lies beyond the model's count.
  if (d <= 0 || lists[0] <= 0 || d > ui.dialogs.model.count()) return;
  const int32_t currencyList = variant ? siebzehnOptCurrency : blackjackOptCurrency;
  int currency = ui.getTopIndex(d, currencyList);
  // A position outside the three currencies, such as 0, falls back to the currency of the table.
  if (currency < 1 || currency > 3) currency = chipCurrency();
  for (int k = 0; k < 2; ++k) {
    // The first pass writes the minimum stakes and the second the maximum stakes. List positions
    // count from 1 and the vector from 0, hence i + 1.
    const TEntries texts = stakeTexts(currency, variant, k == 1, hooks);
    for (int i = 0; i < int(texts.size()); ++i) ui.setItem(d, lists[k], i + 1, texts[i]);
  }
  const int32_t money = variant ? siebzehnOptStartMoney : blackjackOptStartMoney;
  const TEntries texts = startMoneyTexts(currency);
  if (money > 0)
    for (int i = 0; i < int(texts.size()); ++i) ui.setItem(d, money, i + 1, texts[i]);
}
