#pragma once
// Hearts' computer players: one ICardAI object for the game holding a seat
// player per seat, whose class follows the seat's skill. The rookie plays
// its first legal card; the normal player follows a few rules about the
// queen of spades and the penalty cards; the pro player, leading with seven
// cards or fewer, plays out every line of its leads over the real hands.
#include <memory>
#include <string>
#include <vector>

#include "core/ai.h"
#include "core/cardtypes.h"

// Key of a card for the players' sorts: rank value + 10 x suit value
// (clubs 0, diamonds 1, hearts 2, spades 3).
int heartsAiKey(TCard card);

class THeartsAIPlayer : public TAIPlayer {
 public:
  explicit THeartsAIPlayer(int seat);
  void getTypeName(std::string& text) const override { text = "THeartsAIPlayer (rookie)"; }
  virtual int skill() const { return 1; }
  // The hand slot of the card to play.
  virtual int playCard();
  // Fills the three cards to pass (nr = hand slot).
  void choosePass(THand& pass);

 protected:
  // The seat's legal cards in hand order, nr = hand slot.
  THand legalCards() const;
};

class THeartsProAIPlayer : public THeartsAIPlayer {
 public:
  explicit THeartsProAIPlayer(int seat) : THeartsAIPlayer(seat) {}
  void getTypeName(std::string& text) const override { text = "THeartsProAIPlayer (normal)"; }
  int skill() const override { return 2; }
  int playCard() override;
};

class THeartsUltraProAIPlayer : public THeartsProAIPlayer {
 public:
  explicit THeartsUltraProAIPlayer(int seat) : THeartsProAIPlayer(seat) {}
  void getTypeName(std::string& text) const override { text = "THeartsUltraProAIPlayer (pro)"; }
  int skill() const override { return 3; }
  int playCard() override;
};

// The score the leading seat collects over every line of play that starts
// with it leading `card`, the winner of each trick leading each of its cards
// in turn and the others following with their first card of the led suit.
// hands[0..3] are seats 1..4.
int64_t heartsSimulateLead(const THand hands[4], int leader, TCard card, int64_t& tricks);

class THeartsAIImpl final : public TAbstractCardAIImpl {
 public:
  THeartsAIImpl();
  void cleanup() override;
  void play() override;

 private:
  THeartsAIPlayer& playerFor(int seat);
  std::vector<std::unique_ptr<THeartsAIPlayer>> players_;
};
