// Doppelkopf's cards, trumps, legal cards, tricks, names and options.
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
#include "games/doppelkopf/doppelkopf.h"
#include "games/trickparty/trickpartysteps.h"

// The region lies in the game state as raw bytes; the record is packed, so
// it may be laid over them as it stands.
static_assert(sizeof(TDoppelkopfRegion) == kDoppelkopfRegionSize && alignof(TDoppelkopfRegion) == 1);
// The reference points straight into cg.gs, so a write through it changes the game state at once.
TDoppelkopfRegion& doppelkopfRegion() { return *reinterpret_cast<TDoppelkopfRegion*>(cg.gs.dk); }

// One page for the whole run of the program. It holds the choices as set; a deal follows them only
// after doppelkopfReadOptions has copied them into the region.
TDoppelkopfOptionsPage& doppelkopfOptionsPage() {
  static TDoppelkopfOptionsPage page;
  return page;
}

namespace {

TDoppelkopfRegion& region() { return doppelkopfRegion(); }

constexpr int kRanksHighFirst[6] = {rkAce, rkTen, rkKing, rkQueen, rkJack, rkNine};

}  // namespace

int doppelkopfCardPoints(TCard card) { return trickCardPoints(card); }

int doppelkopfHandPoints(const THand& hand) { return trickHandPoints(hand); }

// Suits are numbered clubs 1, spades 2, hearts 3, diamonds 4. These three tests look at the card
// alone; whether a fox counts in the current game is for doppelkopfFoxRule to say.
bool doppelkopfIsFox(TCard c) { return c.t == rkAce && c.f == 4; }
bool doppelkopfIsDulle(TCard c) { return c.t == rkTen && c.f == 3; }
bool doppelkopfIsQueenOfClubs(TCard c) { return c.t == rkQueen && c.f == 1; }

// Ranks the cards and lists the trumps for the current game type. It has to run again whenever the
// type changes, because doppelkopfIsTrump, and with it following suit and winning a trick, reads
// the list built here.
void doppelkopfCardOrder() {
  TDoppelkopfRegion& r = region();
  int type = r.gameType;
  // A type outside the known games is ordered like the normal game.
  if (type < dgNormal || type > dgJackQueenSolo) type = dgNormal;
  const bool suitGame = type <= dgDiamondsSolo;
  const bool dulle = suitGame;
  const bool queens = suitGame || type == dgQueenSolo || type == dgJackQueenSolo;
  const bool jacks = suitGame || type == dgJackSolo || type == dgJackQueenSolo;
  // Diamonds are trump in the normal game and the chosen suit in a suit solo; 0 means that no suit
  // is trump as a whole.
  const int trumpSuit = type == dgNormal ? 4 : suitGame ? type : 0;
  cardorder = TCardOrderTable{};
  handclear(r.trumps);
  // Six ranks in four suits make 24 different cards, so the values run from 24 down to 1 without a
  // repeat.
  int value = 24;
  auto give = [&](int rank, int suit, bool trump) {
    // The first place a card gets is final. That is how the ten of hearts stays on top in a hearts
    // solo, and how the plain suits at the end skip the trumps.
    if (cardorder.at(suit, rank) != 0) return;
    cardorder.at(suit, rank) = value--;
    if (trump) handaddk(r.trumps, makecard(rank, suit));
  };
  // The calls must go from high to low. In the normal game the ten of hearts gets 24, the queens
  // 23 to 20, the jacks 19 to 16 and the diamonds 15 to 12; the ace of clubs follows with 11.
  if (dulle) give(rkTen, 3, true);
  if (queens)
    for (int s = 1; s <= 4; ++s) give(rkQueen, s, true);
  if (jacks)
    for (int s = 1; s <= 4; ++s) give(rkJack, s, true);
  if (trumpSuit > 0)
    for (int rank : {rkAce, rkTen, rkKing, rkNine}) give(rank, trumpSuit, true);
  for (int s = 1; s <= 4; ++s)
    for (int rank : kRanksHighFirst) give(rank, s, false);
}

bool doppelkopfIsTrump(TCard card) { return trickHolds(region().trumps, card); }

bool doppelkopfFollows(TCard card, TCard led) { return trickFollows(card, led, doppelkopfIsTrump); }

TCard doppelkopfLedCard() { return trickLedCard(region().trickList, region().trickPos); }

// Answers from the stored list, so that list must have been computed for the seat to move.
bool doppelkopfIsPlayable(TCard card) { return trickHolds(region().playable, card); }

bool doppelkopfLegalCard(TCard card) { return cg.gs.phase == phPlay && doppelkopfIsPlayable(card); }

std::string doppelkopfRefusedCardText(TCard card) {
  const TCard led = doppelkopfLedCard();
  // A led card of rank 0 means the trick is empty, so no suit has to be followed.
  if (cg.gs.phase != phPlay || led.t == 0 || doppelkopfIsPlayable(card)) return {};
  // Trump is passed as 0, because a led queen of clubs asks for trump and not for clubs.
  return mustFollowText(doppelkopfIsTrump(led) ? 0 : led.f);
}

bool doppelkopfMayPlayOn(TCard card, TCard led) { return cg.gs.phase == phPlay && doppelkopfFollows(card, led); }

// The result is cleared before the hand is read, so out must not be the same object as hand.
void doppelkopfPlayableOf(const THand& hand, const THand& trick, THand& out) {
  handclear(out);
  if (trick.anz > 0) {
    const TCard led = handAt(trick, 1);
    for (int i = 1; i <= hand.anz; ++i)
      if (doppelkopfFollows(handAt(hand, i), led)) handaddk(out, handAt(hand, i));
  }
  // Nothing led, or nothing that follows: the whole hand may be played.
  if (out.anz == 0) out = hand;
}

void doppelkopfComputePlayable(THand& out) {
  const int seat = std::clamp<int>(cg.gs.akspieler, 1, 4);
  TSpieler& pile = pileAt(seat);
  // Sorting has to come before the numbering below, which records each card's place in the sorted
  // pile.
  if (pile.count > 1) sortpile(pile, 1, pile.count, false);
  piletohand(pile);
  THand hand = pile.hand;
  // In this list nr is the slot in the pile, so a chosen card can be found again; in a trick the
  // same field holds the seat.
  for (int i = 1; i <= hand.anz; ++i) handAt(hand, i).nr = static_cast<uint16_t>(i);
  doppelkopfPlayableOf(hand, region().trickList, out);
}

bool doppelkopfBeats(TCard card, TCard best) {
  // The second of two trump Dullen takes the first where the options say so.
  if (doppelkopfIsTrump(best) && doppelkopfIsDulle(card) && doppelkopfIsDulle(best) && region().options.secondDulleHigher)
    return true;
  return trickBeats(card, best, doppelkopfIsTrump);
}

int doppelkopfTrickWinner(const THand& trick) { return trickWinnerSeat(trick, doppelkopfBeats, doppelkopfNextSeat); }

TCard doppelkopfWinningCard(const THand& trick) { return trickWinningCard(trick, doppelkopfBeats); }

bool doppelkopfHoldsBothQueens(int seat) {
  const THand h = doppelkopfSeatHand(seat);
  // Looks at the cards still held, so the answer turns false once one of the two queens has been
  // played.
  return handcountk(h, makecard(rkQueen, 1)) >= 2;
}

bool doppelkopfKontraParty(int seat) {
  const TDoppelkopfRegion& r = region();
  if (seat < 1 || seat > 4) return false;
  if (r.gameType > dgNormal && r.gameType <= dgJackQueenSolo) return seat != r.soloist;
  // A seat that has already played its queen of clubs no longer shows it in hand; the second test
  // still keeps it out of the Kontra party.
  return !handhask(doppelkopfSeatHand(seat), makecard(rkQueen, 1)) &&
         beliefOf(r.partyView[0], seat) != kPartyDeclarer;
}

std::string doppelkopfSoloName(int type, bool shortForm) {
  const int set = currentNamingSet();
  if (type >= 1 && type <= 4) return gameTypeNames[set][type];
  const std::string jack = rankNames[set][rkJack], queen = rankNames[set][rkQueen];
  std::string s;
  switch (type) {
    case dgJackSolo: s = jack; break;
    case dgQueenSolo: s = queen; break;
    case dgJackQueenSolo:
      // The short form keeps two letters of the first name: Bube and Dame would become "Bu.-Dame".
      if (shortForm) s = jack.substr(0, 2) + ".-" + queen;
      else s = jack + (set == 1 ? "n-" : "-") + queen;
      break;
    default: return {};
  }
  // This naming set needs a joining n, as in "Damen" before "solo".
  if (set == 1) s += "n";
  return s;
}

std::string doppelkopfGameName(int type) {
  if (type == dgFleischlos) return "Fleischloses Solo";
  if ((type >= 1 && type <= 6) || type == dgJackQueenSolo) return doppelkopfSoloName(type, false) + "solo";
  return {};
}

int doppelkopfNextSeat(int seat, int steps) {
  if (seat == -1) seat = cg.gs.akspieler;
  // The remainder of a negative number is negative in C++, so 4 is added before the second one:
  // one step back from seat 1 gives -1, then 3, and so seat 4.
  const int s = ((seat - 1 + steps) % 4 + 4) % 4;
  return s + 1;
}

int doppelkopfPrevSeat(int seat, int steps) { return doppelkopfNextSeat(seat, -steps); }

void doppelkopfBuildDeck() {
  THand deck{};
  // Two rounds of 24 cards give the 48 of the double deck.
  for (int round = 1; round <= 2; ++round)
    for (int rank : {rkNine, rkJack, rkQueen, rkKing, rkTen, rkAce})
      for (int suit = 1; suit <= 4; ++suit) handaddk(deck, makecard(rank, suit));
  coreServices().piles.setCards(kDoppelkopfDeck, deck);
  shufflepile(pileAt(kDoppelkopfDeck));
  // The hand is taken after shuffling, so it shows the new order.
  piletohand(pileAt(kDoppelkopfDeck));
}

int32_t doppelkopfParseLimit(const std::string& text) { return trickParseLimit(text); }

void doppelkopfReadOptions() {
  TDoppelkopfOptions& o = region().options;
  const TDoppelkopfOptionsPage& p = doppelkopfOptionsPage();
  // Starts from fresh options, so nothing of an earlier match remains.
  o = TDoppelkopfOptions{};
  o.roundsLimit = doppelkopfParseLimit(p.roundsText);
  // A limit of no games would end the match before it began.
  if (o.roundsLimit < 1) o.roundsLimit = 1;
  o.pointsLimit = p.pointsText == "Keine Grenze" ? 0 : doppelkopfParseLimit(p.pointsText);
  // 99999 also counts as no limit and is stored as 0.
  if (o.pointsLimit == 99999) o.pointsLimit = 0;
  o.firstDealer = std::clamp(p.firstDealer, 1, 5);
  o.allowFox = p.fox;
  o.allowDoppelkopf = p.doppelkopf;
  o.allowKarlchen = p.karlchen;
  o.leadInSolo = std::clamp(p.leadInSolo, 1, 3);
  o.allowJackQueenSolo = p.jackQueenSolo;
  o.secondDulleHigher = p.secondDulleHigher;
  for (int l = 0; l < 5; ++l) o.allowAnnouncement[l] = p.announcement[l];
  // The number of players is kept in two places, which have to agree.
  playerCount = 4;
  cg.header.savedPlayerCount = 4;
}

THand doppelkopfSeatHand(int seat) { return trickPileHand(seat); }

// The won cards lie in piles of their own, a fixed distance above the hands.
THand doppelkopfWonCards(int seat) { return doppelkopfSeatHand(seat + kDoppelkopfWonBase); }

int doppelkopfCardsInHands() { return trickCardsInHands(); }

bool doppelkopfIsNormalGame() { return region().gameType == dgNormal; }
// The option alone is not enough: this and the next two rules also require the normal game, so
// special points are off in solos.
bool doppelkopfFoxRule() { return doppelkopfIsNormalGame() && region().options.allowFox; }
bool doppelkopfDoppelkopfRule() { return doppelkopfIsNormalGame() && region().options.allowDoppelkopf; }
bool doppelkopfKarlchenRule() { return doppelkopfIsNormalGame() && region().options.allowKarlchen; }
