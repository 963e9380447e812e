#pragma once
// What the computer players of the two four-seat party games do alike: the
// game's answers to the knowledge built from its region, the answer to an
// offered question, and the card chooser's reading of the sides and its
// leading cards. Each game keeps its own rating of the cards it follows with
// and its own lead as the soloist.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/cardorder.h"
#include "core/cardtypes.h"
#include "core/central.h"
#include "games/trickparty/trickparty.h"

// The answers every game region of the two games gives alike: its trick,
// playable cards, memory, party views and soloist, the order of the cards and
// the seat on turn. Region& (*regionOf)() is the game's region.
template <class Region, Region& (*regionOf)()>
class TTrickPartyRegionGame : public TTrickPartyGame {
 public:
  int32_t orderValue(TCard card) const override {
    return card.t >= 1 && card.t <= 8 && card.f >= 1 && card.f <= 4 ? cardorder.at(card.f, card.t) : 0;
  }
  const THand& trick() const override { return regionOf().trickList; }
  const THand& playable() const override { return regionOf().playable; }
  TAiMemory& memory() override { return regionOf().ai; }
  TPartyView* views() override { return regionOf().partyView; }
  int seatOnTurn() const override { return std::clamp<int>(cg.gs.akspieler, 1, 4); }
  int soloist() const override { return regionOf().soloist; }
};

// The game's one set of answers, and the knowledge its computer players build on them.
template <class Parties>
Parties& trickPartiesOf() {
  static Parties p;
  return p;
}
template <class Parties>
TTrickKnowledge& trickKnowledgeOf() {
  static TTrickKnowledge k(trickPartiesOf<Parties>());
  return k;
}

// ---- Answers ---------------------------------------------------------------------------------

// A number below n from the game's random stream (0 for n of 1 or less).
int trickRandomBelow(int n);
float trickRandomReal();
// The seat's skill, 1..3.
int trickSkillOf(int seat);
// Answers the question on the table with its entry (1-based); false for an entry not offered.
bool trickAnswerEntry(int entry);
// The entry that offers the answer code, 0 for none.
int trickEntryOfCode(int code);
// Answers with the entry; where nothing was decided (an entry not offered)
// the first answer goes, and the log names the seat and the question.
void trickAnswerOrFirst(int entry, int seat, const std::string& who);
// Lays the chosen card from the playable cards; where it is not among them
// the first playable card goes, and the log says so.
void trickLayChosenCard(const THand& playable, TCard card, const std::string& who);

// ---- The memory after a card -----------------------------------------------------------------

// What a card laid by the seat on turn (b: its place in the hand) teaches:
// the trick's lessons, and while a party is open in a game of parties the
// guesses about it. True, with the card, where the game may guess on.
bool trickLearnFromCard(TTrickKnowledge& k, uint8_t kind, int b, TCard& card);

// ---- Choosing a card -------------------------------------------------------------------------

class TTrickCardChooser {
 public:
  virtual ~TTrickCardChooser() = default;

 protected:
  // next: the seat after the chooser, across: the one after that.
  TTrickCardChooser(TTrickKnowledge& k, int next, int across, int skill, bool hasPartner)
      : k_(k), s_(k.seat), next_(next), across_(across), skill_(skill), solo_(k.solo), hasPartner_(hasPartner) {}

  // The game's own: the seat after one, the lead as the soloist, the win chance of a lead.
  virtual int nextSeat(int seat) const = 0;
  virtual int leadSoloist() = 0;
  virtual float leadChance(TCard c) { return k_.winChance(c); }
  // Unseen cards that rank above the card.
  virtual int higherUnknown(TCard c) const = 0;

  TTrickPartyGame& game() const { return k_.game(); }
  int cls(TCard c) const { return k_.cardClass(c); }
  // The seat plays surely, or (with guesses) at least believed, on the chooser's side.
  bool sureSide(int x);
  bool side(int x);
  // The seat does not beat the winning card W of a trick led with L.
  float notBeat(int x, TCard L, TCard W) const;

  // The chance that the chooser's side takes the trick that seat w now wins
  // with W (led with L), in a game of parties; before the skill's noise.
  float partyPlayChance(int w, TCard W, TCard L);
  // The chance blurred by the skill (Profi: as it is).
  float noisy(float p) const;
  // What playing a trump costs with `higher` unseen trumps above it.
  static int trumpCostOf(int higher);
  // The points of the unseen cards the card ranks above, per unseen card.
  float beatenPointsOf(TCard c) const;
  // A likely trick's score for the points the card beats (chance above one half only).
  static int64_t beatenScore(float chance, float stake, float beatenPoints);

  // The lead, an index into the legal cards; fallback is a beginner's random pick.
  int lead(int fallback);
  int leadCheapest(bool trumpPenalty);
  int leadHighest();
  int leadLowest();
  int leadWeighted();
  int sureWinners();
  int leadForPartner();
  // The last legal card with as many unseen cards above it as the chosen one.
  int lastAlike(int chosen) const;

  // The legal card of the highest score(i), the first of equals; a beginner
  // plays the fallback three times in ten.
  template <class Score>
  int bestScored(int fallback, Score score) {
    if (skill_ == 1 && trickRandomReal() <= 0.3f) return fallback;
    int bestIndex = fallback;
    int64_t best = -10000;
    for (int i = 1; i <= k_.legal.anz; ++i) {
      const int64_t s = score(i);
      if (s > best) {
        best = s;
        bestIndex = i;
      }
    }
    return bestIndex;
  }

  TTrickKnowledge& k_;
  int s_ = 1, next_ = 2, across_ = 3, skill_ = 2;
  bool solo_ = false, hasPartner_ = false;
  // A lead for the believed partner only when the chooser has one.
  bool partnerLeadNeedsPartner_ = false;
};
