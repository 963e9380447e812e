#pragma once
// Pluggable computer players. Hearts, Go Fish and Old Maid decide for their
// computer seats through one object per game (TAbstractCardAIImpl); the other
// games use their ComputerMove member. randommove is the generic move that
// stands in for any seat.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cardtypes.h"

class ICardAI {
 public:
  virtual ~ICardAI() = default;
  virtual void cleanup() = 0;                                     // forget everything
  virtual void karte_bewegt(int fromPile, int toPile, TCard card) = 0;  // a card moved
  virtual void play() = 0;                                        // decide for the seat on turn
  virtual bool isGameType(uint8_t kind) const = 0;
  virtual void log(const std::string& text) = 0;
  virtual void getName(std::string& text) const = 0;
};

class TAbstractCardAIImpl : public ICardAI {
 public:
  TAbstractCardAIImpl(std::string name, uint8_t gameKind) : name_(std::move(name)), gameKind_(gameKind) {}
  void karte_bewegt(int, int, TCard) override {}
  virtual bool saveToFile(const std::string& /*fileName*/) { return true; }
  virtual bool loadFromFile(const std::string& /*fileName*/) { return true; }
  // The base player makes the generic move.
  void play() override;
  bool isGameType(uint8_t kind) const override { return kind == gameKind_; }
  void log(const std::string& text) override;
  void getName(std::string& text) const override { text = name_; }
  uint8_t gameKind() const { return gameKind_; }

 private:
  std::string name_;
  uint8_t gameKind_;
};

// One seat's strategy inside a computer player.
class TAIPlayer {
 public:
  explicit TAIPlayer(int seat);
  virtual ~TAIPlayer() = default;
  virtual void getTypeName(std::string& text) const { text = "TAIPlayer"; }
  void describe(std::string& text) const;
  void log(const std::string& text) const;
  int seat() const { return seat_; }

 protected:
  // Subclasses log their own type name once they are built.
  void logCreated() const;

 private:
  int seat_;
};

// The computer-player objects; the list owns them. At most one object per
// game kind lives in it: a new deal reuses the object of its kind, so the
// memory of the cards seen lasts across the games of a match.
std::vector<std::unique_ptr<TAbstractCardAIImpl>>& aiList();
void createCardAI();
void freeCardAIs();
TAbstractCardAIImpl* getCardAIByType(int kind);

// The generic move for the seat on turn (human: the local player's automatic move).
void randommove(bool human);
