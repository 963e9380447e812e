// Schafkopf's cards, trumps, legal cards, tricks, declarations and options.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/cardnames.h"
#include "core/cardorder.h"
#include "core/cardrefusal.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/piles.h"
#include "games/schafkopf/schafkopf.h"
#include "games/trickparty/trickpartysteps.h"
#include "platform/text.h"

// The region lies in the game state as raw bytes; the record is packed, so
// it may be laid over them as it stands.
static_assert(sizeof(TSchafkopfRegion) == kSchafkopfRegionSize && alignof(TSchafkopfRegion) == 1);
// The reference points into the live state, so a write through it changes the running game at
// once.
TSchafkopfRegion& schafkopfRegion() { return *reinterpret_cast<TSchafkopfRegion*>(cg.gs.sk); }

// The single options page of the program. Changes to it reach the game only when
// schafkopfReadOptions copies them into the region.
TSchafkopfOptionsPage& schafkopfOptionsPage() {
  static TSchafkopfOptionsPage page;
  return page;
}

namespace {

TSchafkopfRegion& region() { return schafkopfRegion(); }

}  // namespace

int schafkopfCardPoints(TCard card) { return trickCardPoints(card); }

int schafkopfHandPoints(const THand& hand) { return trickHandPoints(hand); }

void schafkopfClearGame(TSchafkopfGame& g) {
  g.type = g.suit = g.reserved = g.tout = 0;
  g.caption.set("");
}

// Builds the card ranking and the trump list from currentGame. It has to run again whenever the
// game changes, because schafkopfIsTrump, and with it following and beating, relies on that list.
void schafkopfCardOrder() {
  TSchafkopfRegion& r = region();
  const int type = r.currentGame.type;
  const int suit = r.currentGame.suit;
  bool ober = true, unter = true;
  // Suit 3 stays trump, with Ober and Unter above it, for each type the switch doesn't list, such
  // as Rufspiel and Ramsch.
  int trumpSuit = 3;
  switch (type) {
    case sgSie: trumpSuit = 0; break;
    case sgSolo: trumpSuit = suit; break;
    case sgWenz: ober = false, trumpSuit = 0; break;
    case sgGeier: unter = false, trumpSuit = 0; break;
    case sgFarbwenz: ober = false, trumpSuit = suit; break;
    case sgFarbgeier: unter = false, trumpSuit = suit; break;
    case sgBettel: ober = unter = false, trumpSuit = 0; break;
    default: break;
  }
  if (trumpSuit < 0 || trumpSuit > 4) trumpSuit = 0;
  // The table must be emptied first: give skips every card that already has a value, so leftovers
  // would keep their old rank.
  cardorder = TCardOrderTable{};
  handclear(r.trumps);
  // Values count down from 32, so each of the 32 cards gets one of its own and an earlier call to
  // give means a higher card.
  int value = 32;
  auto give = [&](int rank, int s, bool trump) {
    // Zero means not yet placed. This lets the loops below run over whole suits without moving an
    // Ober or Unter that was ranked as a trump.
    if (cardorder.at(s, rank) != 0) return;
    cardorder.at(s, rank) = value--;
    if (trump) handaddk(r.trumps, makecard(rank, s));
  };
  // In a Rufspiel the Ober get 32 to 29 in suit order, the Unter 28 to 25, and the six other cards
  // of suit 3 follow with 24 to 19.
  if (ober)
    for (int s = 1; s <= 4; ++s) give(rkQueen, s, true);
  if (unter)
    for (int s = 1; s <= 4; ++s) give(rkJack, s, true);
  if (trumpSuit > 0)
    for (int rank : {rkAce, rkTen, rkKing, rkQueen, rkJack, rkNine, rkEight, rkSeven}) give(rank, trumpSuit, true);
  // Ranks what is left as plain cards. An Ober in a Wenz thus falls between King and Nine, and in
  // a Bettel the Ten drops below the Unter.
  for (int s = 1; s <= 4; ++s) {
    if (type == sgBettel)
      for (int rank : {rkAce, rkKing, rkQueen, rkJack, rkTen, rkNine, rkEight, rkSeven}) give(rank, s, false);
    else
      for (int rank : {rkAce, rkTen, rkKing, rkQueen, rkJack, rkNine, rkEight, rkSeven}) give(rank, s, false);
  }
}

bool schafkopfIsTrump(TCard card) { return trickHolds(region().trumps, card); }

bool schafkopfFollows(TCard card, TCard led) { return trickFollows(card, led, schafkopfIsTrump); }

TCard schafkopfLedCard() { return trickLedCard(region().trickList, region().trickPos); }

// Reads the stored list only, so the answer is as current as the last time region().playable was
// filled.
bool schafkopfIsPlayable(TCard card) { return trickHolds(region().playable, card); }

bool schafkopfLegalCard(TCard card) { return cg.gs.phase == phPlay && schafkopfIsPlayable(card); }

// Explains a refusal by checking the rules in turn: leading the called suit, following suit, and
// last the called ace. It returns an empty text outside play or for a card that is allowed.
std::string schafkopfRefusedCardText(TCard card) {
  if (cg.gs.phase != phPlay || schafkopfIsPlayable(card)) return {};
  const TSchafkopfRegion& r = region();
  const TCard led = schafkopfLedCard();
  // Ober and Unter of the called suit are trumps and don't count as part of it.
  const bool calledSuit = r.currentGame.type == sgRufspiel && card.f == r.currentGame.suit && !schafkopfIsTrump(card);
  // The holder of the called ace leads its suit only with the ace itself.
  if (led.t == 0) return calledSuit ? kt::cp("Die gerufene Farbe spielen Sie nur mit dem gerufenen Ass aus.") : "";
  const TSpieler& pile = pileAt(std::clamp<int>(cg.gs.akspieler, 1, 4));
  bool canFollow = false;
  // Searches the whole hand, because a seat with nothing to follow may play what it likes and must
  // not be told to follow.
  for (int i = 1; i <= pile.count; ++i) canFollow = canFollow || schafkopfFollows(pileCardAt(pile, i).code, led);
  if (canFollow && !schafkopfFollows(card, led)) return mustFollowText(schafkopfIsTrump(led) ? 0 : led.f);
  // Whoever cannot follow may play everything, so a refused card that gets this far does follow,
  // and only the duty to play the called ace can stand against it.
  return kt::cp("Kommt die gerufene Farbe, müssen Sie das gerufene Ass spielen.");
}

// Checks only whether the card follows the led one. Neither the called ace nor a hand without a
// following card is considered.
bool schafkopfMayPlayOn(TCard card, TCard led) { return cg.gs.phase == phPlay && schafkopfFollows(card, led); }

// Collects in out the cards that hand may play to trick. The trump list must fit the current game,
// and out must not be the same object as hand, since it is cleared before hand is read.
void schafkopfPlayableOf(const THand& hand, const THand& trick, THand& out) {
  const TSchafkopfRegion& r = region();
  const bool ruf = r.currentGame.type == sgRufspiel;
  const int called = r.currentGame.suit;
  const TCard ace = makecard(rkAce, called);
  handclear(out);
  if (trick.anz == 0) {
    out = hand;
    if (ruf && handhask(hand, ace)) {
      // With ace, ten and seven of the called suit the count is 3, so ten and seven may not be led
      // while the ace and all other cards may. With a fourth card the whole hand stays open.
      int inSuit = 0;
      for (int i = 1; i <= hand.anz; ++i) inSuit += handAt(hand, i).f == called && !schafkopfIsTrump(handAt(hand, i));
      if (inSuit <= 3) {
        // The called suit may be led only with the ace itself (a "Davonlaufen" needs four).
        handclear(out);
        for (int i = 1; i <= hand.anz; ++i) {
          const TCard c = handAt(hand, i);
          if (c.f == called && !schafkopfIsTrump(c) && c.t != rkAce) continue;
          handaddk(out, c);
        }
      }
    }
    return;
  }
  const TCard led = handAt(trick, 1);
  for (int i = 1; i <= hand.anz; ++i)
    if (schafkopfFollows(handAt(hand, i), led)) handaddk(out, handAt(hand, i));
  // Nothing follows the led card, so the seat is free to play any card, the called ace included.
  if (out.anz == 0) {
    out = hand;
    return;
  }
  // The called ace is no trump, so it can be among the following cards only when its own suit was
  // led, and then it is the one card allowed.
  if (ruf) {
    for (int i = 1; i <= out.anz; ++i)
      if (sameCard(handAt(out, i), ace)) {
        // The ace is copied first, because clearing out removes the entry it is read from.
        const TCard only = handAt(out, i);
        handclear(out);
        handaddk(out, only);
        return;
      }
  }
}

// Also sorts the acting seat's pile, so slot numbers taken before this call may no longer fit. The
// hand is refreshed after the sort so that both have the same order.
void schafkopfComputePlayable(THand& out) {
  const int seat = std::clamp<int>(cg.gs.akspieler, 1, 4);
  TSpieler& pile = pileAt(seat);
  if (pile.count > 1) sortpile(pile, 1, pile.count, false);
  piletohand(pile);
  schafkopfPlayableOf(pile.hand, region().trickList, out);
}

bool schafkopfBeats(TCard card, TCard best) { return trickBeats(card, best, schafkopfIsTrump); }

int schafkopfTrickWinner(const THand& trick) { return trickWinnerSeat(trick, schafkopfBeats, schafkopfNextSeat); }

TCard schafkopfWinningCard(const THand& trick) { return trickWinningCard(trick, schafkopfBeats); }

// Ranks the bids without gaps. Tout lifts a solo by 5, so the lowest Tout (Farbgeier, 8) outbids
// the highest plain solo (7). Sie, Bettel and Rufspiel ignore tout, and types that cannot be bid
// give 0.
int schafkopfBidRankOf(int type, bool tout) {
  switch (type) {
    case sgSie: return 13;
    case sgSolo: return tout ? 12 : 7;
    case sgWenz: return tout ? 11 : 6;
    case sgGeier: return tout ? 10 : 5;
    case sgFarbwenz: return tout ? 9 : 4;
    case sgFarbgeier: return tout ? 8 : 3;
    case sgBettel: return 2;
    case sgRufspiel: return 1;
    default: return 0;
  }
}

int schafkopfBidRank(const TSchafkopfGame& g) { return schafkopfBidRankOf(g.type, g.tout != 0); }

// The short word is for names that already begin with the suit, as in schafkopfGameName; the long
// one stands alone.
std::string schafkopfTypeWord(int type, bool inSuitGame) {
  switch (type) {
    case sgSie: return "Sie";
    case sgSolo: return inSuitGame ? "Solo" : "Farbsolo";
    case sgWenz: return "Wenz";
    case sgGeier: return "Geier";
    case sgFarbwenz: return inSuitGame ? "Wenz" : "Farbwenz";
    case sgFarbgeier: return inSuitGame ? "Geier" : "Farbgeier";
    case sgBettel: return "Bettel";
    case sgRufspiel: return "Rufspiel";
    case sgRamsch: return "Ramsch";
    default: return "Fehler";
  }
}

std::string schafkopfSuitWord(int suit) {
  if (suit < 0 || suit > 30) return {};
  return gameTypeNames[currentNamingSet()][suit];
}

// A Farbwenz with Tout becomes the suit's word followed by "-Wenz-Tout". Rufspiel takes the
// default branch as well and so names the called suit.
std::string schafkopfGameName(const TSchafkopfGame& g) {
  std::string s;
  switch (g.type) {
    case sgSie:
    case sgWenz:
    case sgGeier:
    case sgBettel:
    case sgRamsch: s = schafkopfTypeWord(g.type, false); break;
    default: s = schafkopfSuitWord(g.suit) + "-" + schafkopfTypeWord(g.type, true); break;
  }
  if (g.tout) s += "-Tout";
  return s;
}

// Eight is the full count of Ober and Unter and also a whole hand, so a single other card rules
// Sie out.
bool schafkopfHasSie(const THand& hand) {
  int n = 0;
  for (int i = 1; i <= hand.anz; ++i) n += handAt(hand, i).t == rkQueen || handAt(hand, i).t == rkJack;
  return n == 8;
}

// Tells whether the top bid can no longer be beaten under the current options. The option checks
// match those in buildTypeQuestion, so a new game or option has to go into both.
bool schafkopfNothingHigher() {
  const TSchafkopfRegion& r = region();
  const TSchafkopfOptions& o = r.options;
  const int top = schafkopfBidRank(r.topGame);
  bool sieHeld = false;
  // Looks into all four hands and not only the bidder's, so the result depends on cards that the
  // players cannot see.
  for (int s = 1; s <= 4; ++s) sieHeld = sieHeld || schafkopfHasSie(schafkopfSeatHand(s));
  for (int type = 1; type <= 8; ++type) {
    if (type == sgSie && !(o.allowSie && sieHeld)) continue;
    if (type == sgBettel && !o.allowBettel) continue;
    if (type == sgFarbwenz && !o.allowFarbwenz) continue;
    if (type == sgFarbgeier && !o.allowFarbgeier) continue;
    if (schafkopfBidRankOf(type, false) > top) return false;
    if (o.allowTout && schafkopfBidRankOf(type, true) > top) return false;
  }
  return true;
}

// Seats run in a circle from 1, and a seat of -1 stands for the one whose turn it is. The second
// modulo handles negative steps: with four players, seat 1 and -1 step give -1, then 3, and so
// seat 4.
int schafkopfNextSeat(int seat, int steps) {
  if (seat == -1) seat = cg.gs.akspieler;
  const int n = std::clamp<int>(playerCount, 1, 4);
  int s = ((seat - 1 + steps) % n + n) % n;
  return s + 1;
}

int schafkopfPrevSeat(int seat, int steps) { return schafkopfNextSeat(seat, -steps); }

// The pile's hand copy is taken after the shuffle, so it shows the cards in their dealt order.
void schafkopfBuildDeck() {
  THand deck{};
  for (int rank = 1; rank <= 8; ++rank)
    for (int suit = 1; suit <= 4; ++suit) handaddk(deck, makecard(rank, suit));
  coreServices().piles.setCards(kSchafkopfDeck, deck);
  shufflepile(pileAt(kSchafkopfDeck));
  piletohand(pileAt(kSchafkopfDeck));
}

int32_t schafkopfParseLimit(const std::string& text) { return trickParseLimit(text); }

// Copies the options page into the game's region, limiting numbers to their valid ranges on the
// way. Later changes to the page have no effect until this runs again.
void schafkopfReadOptions() {
  TSchafkopfOptions& o = region().options;
  const TSchafkopfOptionsPage& p = schafkopfOptionsPage();
  o.roundsLimit = schafkopfParseLimit(p.roundsText);
  o.pointsLimit = p.pointsText == "Keine Grenze" ? 0 : schafkopfParseLimit(p.pointsText);
  o.firstDealer = std::clamp(p.firstDealer, 1, 5);
  o.tariffChoice = std::clamp(p.tariffChoice, 1, 7);
  static const int32_t cents[7] = {0, 1, 2, 5, 10, 20, 50};
  // The clamp above keeps the index between 0 and 6; choice 4, for example, gives 5.
  o.tariff = cents[o.tariffChoice - 1];
  o.allowTout = p.tout;
  o.allowFarbgeier = p.farbgeier;
  o.allowFarbwenz = p.farbwenz;
  o.allowBettel = p.bettel;
  o.allowSie = p.sie;
  o.allowKontra = p.kontra;
  o.allowRe = p.re;
  o.ramschIfAllPass = p.ramsch;
  o.countLaufende = p.laufende;
  o.allowOwnAce = p.ownAce;
  o.pad30[0] = o.pad30[1] = 0;
  o.soloValue = schafkopfParseLimit(p.soloValueText);
  // Only 4 and 5 are accepted as other values; whatever else the text yields becomes 2.
  if (o.soloValue != 4 && o.soloValue != 5) o.soloValue = 2;
  // schafkopfNextSeat counts with playerCount, so turn order depends on this being set.
  playerCount = 4;
  cg.header.savedPlayerCount = 4;
}

THand schafkopfSeatHand(int seat) { return trickPileHand(seat); }

// Each seat's won cards lie in a pile of their own, kSchafkopfWonBase places after its hand.
THand schafkopfWonCards(int seat) { return schafkopfSeatHand(seat + kSchafkopfWonBase); }

int schafkopfCardsInHands() { return trickCardsInHands(); }

bool schafkopfIsRamschOrBettel() {
  const int t = region().currentGame.type;
  return t == sgBettel || t == sgRamsch;
}

// A suit can be called when the hand holds at least one plain card of it and not its ace, unless
// ownAce allows that too. Ten and seven will do; a lone Ober of the suit will not.
bool schafkopfMayCall(const THand& hand, int suit, bool ownAce) {
  if (suit < 1 || suit > 4 || suit == 3) return false;
  bool held = false, ace = false;
  for (int i = 1; i <= hand.anz; ++i) {
    const TCard c = handAt(hand, i);
    // The suit's own cards, Ober and Unter (always trumps in a Rufspiel) apart.
    if (c.f != suit || c.t == rkQueen || c.t == rkJack) continue;
    held = true;
    ace = ace || c.t == rkAce;
  }
  return held && (!ace || ownAce);
}
