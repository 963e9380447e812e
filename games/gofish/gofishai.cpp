// Go Fish's computer players. Every seat remembers, for every seat and rank,
// how many cards of that rank it believes the seat holds, learned from the
// cards handed over, received and asked for in vain; on its turn it asks for
// a rank it holds many of, preferring the seat it believes holds it.
#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "core/ai.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/piles.h"
#include "core/sound.h"
#include "framework/messagebox.h"
#include "games/gofish/gofish.h"
#include "games/gofish/gofishai.h"
#include "platform/rng.h"
#include "platform/text.h"

namespace {

// Far larger than any number of cards, so cards received later cannot lift a belief lowered by it
// back to a normal value.
constexpr int32_t kNeverAgain = 100000;

// The clamp keeps every seat loop inside the seven rows of the memory.
int seatCount() { return std::clamp<int>(playerCount, 1, kGoFishMemorySeats); }
bool isSeat(int s) { return s >= 1 && s <= seatCount(); }
int countOf(int p) { return pileAt(p).count; }

}  // namespace

// ---- The seat players ---------------------------------------------------------------

TFishPlayer::TFishPlayer(int seat, int level) : TAIPlayer(seat), level_(level) { logCreated(); }

void TFishPlayer::getTypeName(std::string& text) const {
  text = level_ == 1 ? "TFishPlayer (normal)" : "TFishPlayer (beginner)";
}

// Index 0 stays unused so that ranks index the array directly; codes outside 1 to 13 are left out.
std::array<int, 14> TFishPlayer::countRanks() const {
  std::array<int, 14> counts{};
  const TSpieler& hand = pileAt(seat());
  for (int i = 1; i <= hand.count; ++i) {
    const int r = pileCardAt(hand, i).code.t;
    if (r >= 1 && r <= kGoFishRanks) ++counts[r];
  }
  return counts;
}

// Returns the first matching position, counted from 1, or 0 when the hand has no such card.
int TFishPlayer::slotForRank(int rank) const {
  const TSpieler& hand = pileAt(seat());
  for (int i = 1; i <= hand.count; ++i)
    if (pileCardAt(hand, i).code.t == rank) return i;
  return 0;
}

// Counts must not be negative. If all are 0, every rank ties and a random one comes back, so the
// caller has to check the count of the result.
int fishChooseRank(const std::array<int, 14>& counts) {
  int best = 0;
  for (int r = 1; r <= kGoFishRanks; ++r) best = std::max(best, counts[r]);
  std::vector<int> ties;
  for (int r = 1; r <= kGoFishRanks; ++r)
    if (counts[r] == best) ties.push_back(r);
  return ties[kt::gameRandom().below(static_cast<int>(ties.size()))];
}

// The incoming seat must be valid, as its belief is the one to beat. The bar rises with each move,
// so the scan ends at the highest belief and a tie keeps the earlier choice: from seat 2 with
// beliefs 1, 2, 2 for seats 2 to 4 it ends at seat 3.
void fishChooseSeat(const TGoFishMemory& memory, int rank, int& seat) {
  for (int s = 1; s <= seatCount(); ++s) {
    if (s == cg.gs.akspieler || countOf(s) == 0) continue;
    if (memory.at(seat, rank) < memory.at(s, rank)) seat = s;
  }
}

// Scores pairs of seat and rank by believed cards plus own cards, then answers the open question.
// The fullest other hand is the fallback target if no pair qualifies.
void TFishPlayer::decide(const TGoFishMemory& memory, bool beginner) {
  const int own = seat(), n = seatCount();
  // 1. The first other seat with the most cards.
  int target = 0, rank = 0, best = 0;
  for (int s = 1; s <= n; ++s)
    if (s != own && (target == 0 || countOf(s) > countOf(target))) target = s;
  // 2. The other seats in a shuffled order.
  std::vector<int> order(n);
  // The shuffled numbers are offsets from the own seat, not seats. With own = 2 and n = 4, offset
  // 1 gives seat 3 and offset 4 gives seat 2 itself, which is skipped.
  for (int i = 0; i < n; ++i) order[i] = i + 1;
  for (int i = 0; i < n; ++i) std::swap(order[i], order[kt::gameRandom().below(n)]);
  // 3., 4. One rank per own card (a beginner: one per seat); a rank's count
  // drops as it is considered and stays lowered for the later seats.
  std::array<int, 14> counts = countRanks();
  const int cards = countOf(own);
  for (int k = 0; k < n; ++k) {
    const int t = (own + order[k] - 1) % n + 1;
    if (t == own) continue;
    for (int rep = 0; rep < cards; ++rep) {
      const int r = fishChooseRank(counts);
      int s = t;
      fishChooseSeat(memory, r, s);
      // fishChooseRank returns a highest count, so a value below 1 means that all own cards have
      // been considered.
      if (counts[r] < 1) continue;
      const int32_t score = memory.at(s, r) + counts[r];
      // While best is 0 any score is taken, even one far below zero, so a rank is found even if
      // every belief is bad. The card check is needed because s may still be the starting seat t,
      // which fishChooseSeat does not test.
      if ((score > best || best == 0) && countOf(s) > 0) {
        best = score;
        target = s;
        rank = r;
      }
      // Three queens and one seven are considered as queens at 3, queens at 2, then a random
      // choice between the two ranks at 1.
      --counts[r];
      if (beginner) break;
    }
  }
  const TQuestionBlock& q = cg.gs.computerQuestion;
  if (q.question == kGoFishAsk) {
    if (target >= 1 && countOf(target) == 0) messageBox("Player " + std::to_string(target) + " has no cards");
    if (target == own) messageBox("Player asks himself");
    // One call answers one part of the ask: the seat when multiSelect is set, otherwise a card
    // from the own hand that shows the rank.
    if (q.multiSelect) {
      cg.applyDecision(dkAnswer, 0, target);
    } else {
      int slot = slotForRank(rank);
      if (slot == 0) {
        log("snh: card of type not found!");
        slot = 1;
      }
      cg.applyDecision(dkPlayCard, 0, slot);
    }
  } else if (q.optionCount > 0) {
    cg.applyDecision(dkAnswer, 0, q.codeAt(1));
  }
}

TFishProPlayer::TFishProPlayer(int seat) : TFishPlayer(seat, 0) {}

void TFishProPlayer::getTypeName(std::string& text) const { text = "TFishProPlayer"; }

void TFishProPlayer::decide(const TGoFishMemory& memory, bool) {
  ++counter_;
  // Nine of ten decisions use the shared memory at beginner strength; the beginner argument passed
  // in is ignored.
  if (counter_ % 10 != 0) {
    TFishPlayer::decide(memory, true);
    return;
  }
  // Every tenth decision looks at the real hands.
  TGoFishMemory seen{};
  for (int s = 1; s <= seatCount(); ++s)
    for (int r = 1; r <= kGoFishRanks; ++r) {
      bool has = false;
      for (int i = 1; i <= countOf(s) && !has; ++i) has = pileCardAt(pileAt(s), i).code.t == r;
      // One held card is enough for belief 1, however many there are. A missing rank gets the
      // large negative value, so a seat that really holds the rank wins whenever one is compared.
      seen.at(s, r) = has ? 1 : -kNeverAgain;
    }
  TFishPlayer::decide(seen, true);
}

// ---- The game's computer player ------------------------------------------------------

TGoFishAI::TGoFishAI() : TAbstractCardAIImpl("Go Fish KI", gkGoFish) {
  log("creating");
  for (int s = 1; s <= seatCount(); ++s) {
    const int skill = cg.gs.seatOptions[s].skill;
    // Players are added in seat order because play() finds them at index seat - 1. Seat 1 gets the
    // normal player even at skill 3 or more.
    if (skill <= 1) players_.push_back(std::make_unique<TFishPlayer>(s, 0));
    else if (skill == 2 || s == 1) players_.push_back(std::make_unique<TFishPlayer>(s, 1));
    else players_.push_back(std::make_unique<TFishProPlayer>(s));
  }
  memory_ = TGoFishMemory{};
  log("creation done");
}

void TGoFishAI::cleanup() {
  log("Cleaning up ...");
  players_.clear();
  log("Cleaning up done!");
}

// Learns from the table's events, which are told apart by their pile numbers. A from of 101 or
// more is an ask by seat from - 100 and only logged; -1 to -1 is a restart and clears the beliefs
// of all seats in play.
void TGoFishAI::karte_bewegt(int from, int to, TCard card) {
  const int r = card.t;
  const bool rankOk = r >= 1 && r <= kGoFishRanks;
  if (from >= 101) {
    log("Spieler " + std::to_string(from - 100) + " fragt Spieler " + std::to_string(to) + " nach Karte vom Rang " +
        coreServices().shell.rankName(r));
    return;
  }
  if (from == -1 && to == -1) {
    for (int s = 1; s <= seatCount(); ++s)
      for (int k = 1; k <= kGoFishRanks; ++k) memory_.at(s, k) = 0;
    log("Neustart");
    return;
  }
  // A hand-over arrives as two moves, hand to table and table to hand. The first lowers the
  // giver's belief by one and the second raises the receiver's, so the card moves in memory as
  // well.
  if (isSeat(from) && to == kGoFishTable) {
    if (rankOk) memory_.at(from, r) -= 1;
    comment(from, 0, -2, -1, 60);
    log("Spieler" + std::to_string(from) + " gibt Karte an Spieler" + std::to_string(gofishRegion().gfAsker));
  } else if (isSeat(to) && from == kGoFishTable) {
    if (rankOk) memory_.at(to, r) += 1;
    comment(to, 0, 2, 1, 60);
    log("Spieler" + std::to_string(to) + kt::cp(" erhält Karte von ") + std::to_string(gofishRegion().gfAskedSeat));
  } else if (isSeat(from) && to == gofishBookPile(from)) {
    log("Spieler" + std::to_string(from) + " legt Karte aus.");
    comment(from, 0, 3, 0, 50);
  } else if (isSeat(from) && card.f == kGoFishNoCardSuit) {
    if (rankOk) {
      memory_.at(from, r) = 0;
      // With the stock empty the seat cannot draw this rank any more. Setting 0 first keeps
      // repeated notices from adding up.
      if (countOf(kGoFishStock) == 0) memory_.at(from, r) -= kNeverAgain;
    }
    log("Spieler" + std::to_string(from) + " hat keine Karte vom Typ " + coreServices().shell.rankName(r));
  }
  if (from == kGoFishStock) log("Spieler" + std::to_string(to) + " zieht Karte vom Talon");
}

bool TGoFishAI::saveToFile(const std::string& fileName) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  uint8_t bytes[sizeof(TGoFishMemory)];
  memory_.toBytes(bytes);
  out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  return bool(out);
}

// The memory changes only after all 364 bytes have been read; a missing or shorter file returns
// false and leaves it as it was.
bool TGoFishAI::loadFromFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  uint8_t bytes[sizeof(TGoFishMemory)];
  if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return false;
  memory_.fromBytes(bytes);
  return true;
}

void TGoFishAI::play() {
  const int seat = cg.gs.akspieler;
  log("cg.gs.akspieler = " + std::to_string(seat) + "count: " + std::to_string(players_.size()));
  // After cleanup() the list is empty, so every seat ends here with a random move.
  if (seat < 1 || seat > static_cast<int>(players_.size())) {
    randommove(false);
    return;
  }
  players_[seat - 1]->decideForLevel(memory_);
}

std::unique_ptr<TAbstractCardAIImpl> gofishCreateAI() { return std::make_unique<TGoFishAI>(); }
