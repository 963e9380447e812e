// Every game in the real window under Xvfb, one case per game, driven only by
// real X input (xdotool). From a first start with an empty user folder: the
// game picked in the main menu's game grid, the table hurried in the display
// options, the game's options opened and a match started, and one whole deal
// played by clicks on cards, piles and answer buttons until its result and
// the score list show. The local player makes the decisions the game asks
// for: answers, bids and bets taken in turn so that each offered answer is
// clicked, cards selected before an answer, cards played, piles taken from,
// cards drawn from a neighbour's hand. Some games have a chooser of their
// own for the decisions a taken-in-turn walk would rarely reach: melds and
// lay-offs (Rommé, Canasta), the wild card, its wish and "Mau" (Mau-Mau),
// doubling (Blackjack), call, raise and all-in (Poker), knocking (Schwimmen,
// Gin Rummy) and going gin (Gin Rummy); such a case deals again, up to a
// bound, until each of its decisions was made once, with fixed deals where
// a random one would rarely offer them. Each case keeps the grid, the options, the dealt
// table, its first question and card, the decisions of its chooser, the
// result and the score list in screenshots/game_<name>_*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/kindname.h"
#include "app/tests/walkwindow.h"
#include "core/gamekinds.h"
#include "games/gofish/gofish.h"

namespace {

using namespace std::chrono_literals;
using namespace walk;

std::vector<int> everyKind() {
  std::vector<int> kinds;
  for (const TGameKindInfo& g : gameKinds()) kinds.push_back(g.kind);
  return kinds;
}

std::string shotPrefix(int kind) {
  std::string n(gameInternalName(kind));
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return "game_" + n + "_";
}

// A report's state a decision must change: the game line, the question, the
// hand with its selection, the dialogs on top.
std::string stateKey(const Report& r) {
  std::string k = r.top();
  for (int v : r.game) k += " " + std::to_string(v);
  k += " a" + std::to_string(r.ask.waiting) + std::to_string(r.ask.multiSelect) + std::to_string(r.ask.take) + " " +
       std::to_string(r.ask.answers) + " h" + std::to_string(r.handCount);
  for (const Card& c : r.cards) k += c.lifted ? "^" : ".";
  if (const Dialog* in = r.dialog("ingame"))
    for (const auto& [e, el] : in->elements) k += " " + std::to_string(e) + (el.enabled ? "+" : "-") + el.caption;
  return k;
}

class GameCase : public WalkWindow, public ::testing::WithParamInterface<int> {
 protected:
  GameCase() : WalkWindow(shotPrefix(GetParam())) {}
  // On a screen of this size, with the window grown to fill it; at least
  // `deals` deals are played.
  GameCase(const Screen& s, int deals)
      : WalkWindow("wide_" + shotPrefix(GetParam()), s.w, s.h), wide_(s), minDeals_(deals) {}

  int kind() const { return GetParam(); }
  int base() const { return runningKind(GetParam()); }

  void note(const std::string& decision) {
    decisions_.push_back(decision);
    std::printf("[game] %5.1f s    %s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count(), decision.c_str());
    std::fflush(stdout);
  }

  void step(const std::string& name) {
    shot(name);
    std::printf("[game] %5.1f s  %s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count(), name.c_str());
    std::fflush(stdout);
  }

  // The answer buttons shown now, answer 1 first, and those that can be clicked.
  std::vector<int> shownAnswers(const Report& r, bool enabledOnly) const {
    std::vector<int> out;
    const Dialog* in = r.dialog("ingame");
    // A question that takes no answer may leave the last one's row reported.
    if (!in || r.ask.answers <= 0 || r.value(kAnswers) != 1) return out;
    for (int e : r.ask.answerElements) {
      const auto el = in->elements.find(e);
      if (el != in->elements.end() && (!enabledOnly || el->second.enabled)) out.push_back(e);
    }
    return out;
  }

  // The table waits for the local player and shows everything a decision needs.
  bool decidable(const Report& r) const {
    if (r.value(kPlayState) != 1 || r.value(kSeat) != 1 || !r.ask.waiting || !r.handKnown()) return false;
    if (!shownAnswers(r, true).empty()) return true;
    // Cards are chosen for an answer, which the in-game dialog must show.
    if (r.ask.multiSelect) return r.dialog("ingame") != nullptr;
    // A playable card the pointer cannot reach is played with the keys.
    for (const Card& c : r.cards)
      if (r.value(kPlay) == 1 && c.playable) return true;
    for (const auto& [p, s] : r.piles)
      if (s.x >= 0) return true;
    return false;
  }
  bool ready(const Report& r) const {
    return r.top() == "message" || (r.top() == "scoreList") || decidable(r);
  }

  // Points at a place until the frame's picking finds `picked` there, then clicks.
  void clickCardAt(int x, int y, const std::function<bool(const Report&)>& picked, const std::string& what) {
    pointTo(x, y);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(until(picked, 20s)) << what << " at " << x << " " << y << " is not picked under the pointer\n"
                                    << tail();
    clickHere();
  }
  void clickHand(int slot) {
    const Card c = report().cards[size_t(slot - 1)];
    clickCardAt(c.x, c.y, [slot](const Report& r) { return r.hover == slot; }, "hand card " + std::to_string(slot));
  }
  void clickPile(int pile) {
    const PileSpot s = report().piles.at(pile);
    // The local seat's own pile (War) is picked as a hand card.
    clickCardAt(
        s.x, s.y,
        [pile, s](const Report& r) { return r.hoverPile == pile || (pile == 1 && r.hover == s.slot); },
        "pile " + std::to_string(pile));
  }
  // Tab walks the focus mark over the hand until it rests on a playable card,
  // Return plays it: the way to a card that lies hidden under others.
  void playCardByKeys() {
    pointAway();
    ASSERT_FALSE(HasFatalFailure());
    int chosen = 0;
    for (int i = 0; i < 60 && chosen == 0; ++i) {
      key("Tab");
      if (until([](const Report& n) {
                  return n.hover > 0 && n.handKnown() && n.hover <= int(n.cards.size()) &&
                         n.cards[size_t(n.hover - 1)].playable;
                },
                600ms))
        chosen = report().hover;
    }
    ASSERT_GT(chosen, 0) << "no Tab rested on a playable hand card\n" << tail();
    ++cards_;
    ++keyCards_;
    note("play card " + std::to_string(chosen) + " by keys");
    key("Return");
  }

  void answer(int e) {
    const std::string caption = report().caption("ingame", e);
    if (answers_++ == 0) step("question");
    ++answered_[caption];
    note("answer \"" + caption + "\"");
    click("ingame", e);
  }

  // While cards of the hand are chosen for Hearts' pass or Go Fish's ask, no
  // answer button and no question line lies over a card where a click would
  // pick it.
  void expectHandFree(const Report& r) {
    const bool choosing = (base() == gkHearts && r.ask.multiSelect) ||
                          (base() == gkGoFish && r.value(kQuestion) == kGoFishAsk && r.ask.waiting);
    const Dialog* in = r.dialog("ingame");
    if (!choosing || !in) return;
    for (const auto& [e, el] : in->elements) {
      // The report may still show the last question's row for a moment.
      if (base() == gkGoFish && el.caption.find("Frage an") == std::string::npos) continue;
      for (size_t s = 0; s < r.cards.size(); ++s) {
        const Card& c = r.cards[s];
        const bool over = c.x >= 0 && c.x >= px(el.x) && c.x < px(el.x + el.w) && c.y >= py(el.y) &&
                          c.y < py(el.y + el.h);
        EXPECT_FALSE(over) << "\"" << el.caption << "\" lies over hand card " << s + 1;
      }
    }
  }

  // One decision, as the headless walk of the games makes it, with the
  // answers taken in turn. False when nothing can be done yet.
  bool decide() {
    const Report r = report();
    expectHandFree(r);
    if (const Strategy* own = strategy(); own && own->choose && (this->*own->choose)(r)) return true;
    const std::vector<int> open = shownAnswers(r, true);
    const bool answers = !shownAnswers(r, false).empty();
    int lifted = 0;
    for (const Card& c : r.cards) lifted += c.lifted;
    // Go Fish: once a card is chosen (its rank), the seat is asked for it.
    // The card held up to ask with is down again before the player must draw.
    if (base() == gkGoFish && r.ask.take) {
      EXPECT_EQ(lifted, 0) << "the card asked with is still held up at the draw\n" << tail();
    }
    if (base() == gkGoFish && r.value(kQuestion) == kGoFishAsk && (lifted > 0 || chosenIn_ == kGoFishAsk) &&
        !open.empty()) {
      chosenIn_ = -1;
      answer(open.front());
      return true;
    }
    if (r.ask.multiSelect) {
      const int wanted = base() == gkHearts ? 3 : base() == gkGoFish ? 1 : 0;
      if (lifted < wanted) {
        for (size_t s = 0; s < r.cards.size(); ++s)
          if (!r.cards[s].lifted && r.cards[s].x >= 0) {
            if (selected_ == 0) step("selecting");
            ++selected_;
            note("select card " + std::to_string(s + 1));
            chosenIn_ = r.value(kQuestion);
            clickHand(int(s) + 1);
            return true;
          }
        ADD_FAILURE() << "no card to select\n" << tail();
        return false;
      }
      if (open.empty()) return false;
      // Rommé and Canasta: nothing laid out, the turn goes on to the discard.
      answer(base() == gkRomme || base() == gkCanasta ? open.back() : open.front());
      return true;
    }
    if (r.ask.drawFrom >= 2 && r.piles.count(r.ask.drawFrom) && r.piles.at(r.ask.drawFrom).x >= 0) {
      // Old Maid draws from the seat before in the play order: the hint
      // sends the player to the right (at the first draw every seat holds cards).
      if (base() == gkOldMaid && takes_ == 0) {
        EXPECT_GT(r.piles.at(r.ask.drawFrom).x, r.width / 2) << "seat " << r.ask.drawFrom << " is not on the right";
      }
      ++takes_;
      note("draw from seat " + std::to_string(r.ask.drawFrom));
      clickPile(r.ask.drawFrom);
      return true;
    }
    std::vector<int> playable;
    bool unreachable = false;  // a playable card no point of which the pointer can pick
    if (r.value(kPlay) == 1)
      for (size_t s = 0; s < r.cards.size(); ++s)
        if (r.cards[s].playable) {
          if (r.cards[s].x >= 0) playable.push_back(int(s) + 1);
          else unreachable = true;
        }
    if (playable.empty() && unreachable && (open.empty() || rng_() % 4 != 0)) {
      playCardByKeys();
      return true;
    }
    if (!playable.empty() && !(answers && !open.empty() && rng_() % 4 == 0)) {
      const int slot = playable[rng_() % playable.size()];
      if (cards_ == 0) {
        pointTo(r.cards[size_t(slot - 1)].x, r.cards[size_t(slot - 1)].y);
        step("card_pointed");
      }
      ++cards_;
      note("play card " + std::to_string(slot));
      clickHand(slot);
      return true;
    }
    // The first offer is always taken from the table, so the click on a pile
    // is made in every case; later ones are taken by either way.
    if (r.ask.take && (takes_ == 0 || !(answers && !open.empty() && rng_() % 2 == 0)))
      for (int pile : {r.ask.takeFrom, r.ask.takeFrom2})
        if (r.piles.count(pile) && r.piles.at(pile).x >= 0) {
          if (takes_ == 0) step("first_take");
          ++takes_;
          note("take from pile " + std::to_string(pile));
          clickPile(pile);
          return true;
        }
    if (!open.empty()) {
      // The answer clicked least so far, the first of those on a tie.
      int best = open.front();
      for (int e : open)
        if (answered_[r.caption("ingame", e)] < answered_[r.caption("ingame", best)]) best = e;
      answer(best);
      return true;
    }
    return false;
  }


  // ---- The games' own choices ----------------------------------------------------

  // A decision a game's chooser made: noted, and counted for the case's checks.
  void made(const std::string& tag, const std::string& what) {
    ++made_[tag];
    note(what);
  }

  // The answer shown now whose caption holds `text`; 0 when none.
  int answerHolding(const Report& r, const std::string& text, bool enabledOnly = true) const {
    for (int e : shownAnswers(r, enabledOnly))
      if (r.caption("ingame", e).find(text) != std::string::npos) return e;
    return 0;
  }
  // Answer `i` (1-based) of the open question, when shown and enabled.
  int answerAt(const Report& r, int i) const {
    const std::vector<int> shown = shownAnswers(r, false), open = shownAnswers(r, true);
    if (i < 1 || i > int(shown.size())) return 0;
    const int e = shown[size_t(i - 1)];
    return std::find(open.begin(), open.end(), e) != open.end() ? e : 0;
  }
  void answerAs(const std::string& tag, int e) {
    ++made_[tag];
    answer(e);
  }
  // The question line over the answers holds `text`.
  static bool lineHolding(const Report& r, const std::string& text) {
    const Dialog* in = r.dialog("ingame");
    if (!in) return false;
    for (const auto& [e, el] : in->elements)
      if (std::find(r.ask.answerElements.begin(), r.ask.answerElements.end(), e) == r.ask.answerElements.end() &&
          el.caption.find(text) != std::string::npos)
        return true;
    return false;
  }
  // A click on a dimmed answer button, which must leave the table as it was.
  void clickDimmed(int e, const std::string& caption) {
    const Element el = report().dialog("ingame")->elements.at(e);
    note("click the dimmed \"" + caption + "\"");
    // The pointer first rests on the button: the card it leaves may sink back.
    pointTo(px(el.x + el.w / 2.0), py(el.y + el.h / 2.0));
    ASSERT_FALSE(HasFatalFailure());
    until([](const Report& n) { return n.handKnown(); }, 5s);
    const std::string before = stateKey(report());
    clickHere();
    std::string after;
    EXPECT_FALSE(until(
        [&](const Report& n) {
          after = stateKey(n);
          return after != before;
        },
        1500ms))
        << "the dimmed \"" << caption << "\" did something:\n" << before << "\n" << after << "\n" << tail();
  }

  static std::string codes(const std::vector<Card>& cards) {
    std::vector<int> c;
    for (const Card& k : cards) c.push_back(k.suit * 100 + k.rank);
    std::sort(c.begin(), c.end());
    std::string out;
    for (int v : c) out += std::to_string(v) + " ";
    return out;
  }
  static std::string cardName(const Card& c) {
    static const char* suits[] = {"?", "clubs", "spades", "hearts", "diamonds"};
    static const char* ranks[] = {"?", "7", "8", "9", "J", "Q", "K", "10", "A", "2", "3", "4", "5", "6", "joker"};
    if (c.rank == 14) return "joker";
    return std::string(ranks[std::clamp(c.rank, 0, 14)]) + " of " + suits[std::clamp(c.suit, 0, 4)];
  }
  static std::string cardNames(const std::vector<Card>& cards) {
    std::string out;
    for (const Card& c : cards) out += (out.empty() ? "" : ", ") + cardName(c);
    return out;
  }

  // Selects the next card of `plan` not held up yet (cards of equal codes
  // counted apart); false once the whole plan is held up.
  bool selectNext(const Report& r, const std::vector<Card>& plan) {
    std::vector<bool> taken(r.cards.size());
    std::vector<Card> missing;
    for (const Card& want : plan) {
      bool found = false;
      for (size_t s = 0; s < r.cards.size() && !found; ++s)
        if (!taken[s] && r.cards[s].lifted && r.cards[s].suit == want.suit && r.cards[s].rank == want.rank)
          taken[s] = found = true;
      if (!found) missing.push_back(want);
    }
    for (const Card& want : missing)
      for (size_t s = 0; s < r.cards.size(); ++s)
        if (!taken[s] && !r.cards[s].lifted && r.cards[s].x >= 0 && r.cards[s].suit == want.suit &&
            r.cards[s].rank == want.rank) {
          ++selected_;
          note("select card " + std::to_string(s + 1) + " (" + cardName(r.cards[s]) + ")");
          clickHand(int(s) + 1);
          return true;
        }
    return false;
  }
  // Lowers a held-up card that belongs to no plan.
  bool lowerOne(const Report& r) {
    for (size_t s = 0; s < r.cards.size(); ++s)
      if (r.cards[s].lifted && r.cards[s].x >= 0) {
        note("lower card " + std::to_string(s + 1));
        clickHand(int(s) + 1);
        return true;
      }
    return false;
  }
  // Drops the held-up cards on a meld of the table.
  void layOff(const Meld& m) {
    pointTo(m.x, m.y);
    ASSERT_FALSE(HasFatalFailure());
    step("lay_off");
    made("lay off", "lay off " + cardNames(plan_) + " to meld " + std::to_string(m.id) + " (" + cardNames(m.cards) + ")");
    clickCardAt(
        m.x, m.y, [&m](const Report& n) { return n.hoverPile == 12 && n.hoverPileSlot == m.slot; },
        "meld " + std::to_string(m.id));
  }

  // The cards of the hand that `pred` picks.
  static std::vector<Card> handCards(const Report& r) {
    std::vector<Card> out;
    for (const Card& c : r.cards) out.push_back(c);
    return out;
  }

  // A run's place of a rank: Two 1 .. Ten 9, Jack 10, Queen 11, King 12, Ace 13.
  static int runPlace(int rank) {
    static const int place[] = {0, 6, 7, 8, 10, 11, 12, 9, 13, 1, 2, 3, 4, 5};
    return rank >= 1 && rank <= 13 ? place[rank] : 0;
  }

  // Rommé and Gin Rummy: three or four of a rank in distinct suits, or three
  // and more in sequence of one suit, leaving a card to discard; else two of
  // them with a joker.
  std::vector<Card> rommeMeld(const Report& r) const {
    const std::vector<Card> hand = handCards(r);
    std::vector<std::vector<Card>> found;
    for (int rank = 1; rank <= 13; ++rank) {
      std::vector<Card> set;
      std::set<int> suits;
      for (const Card& c : hand)
        if (c.rank == rank && suits.insert(c.suit).second) set.push_back(c);
      if (set.size() >= 3) found.push_back(set);
    }
    for (int suit = 1; suit <= 4; ++suit) {
      std::map<int, Card> at;  // run place -> card
      for (const Card& c : hand)
        if (c.suit == suit && runPlace(c.rank) > 0) at[runPlace(c.rank)] = c;
      std::vector<Card> run;
      for (int p = 1; p <= 14; ++p) {
        if (at.count(p)) {
          run.push_back(at[p]);
          continue;
        }
        if (run.size() >= 3) found.push_back(run);
        run.clear();
      }
    }
    // With a joker: a pair of a rank in two suits, or two of a suit a place or two apart.
    for (const Card& joker : hand) {
      if (joker.rank != 14) continue;
      for (int rank = 1; rank <= 13; ++rank) {
        std::vector<Card> set;
        std::set<int> suits;
        for (const Card& c : hand)
          if (c.rank == rank && suits.insert(c.suit).second) set.push_back(c);
        if (set.size() == 2) found.push_back({set[0], set[1], joker});
      }
      for (const Card& a : hand)
        for (const Card& b : hand) {
          const int pa = runPlace(a.rank), pb = runPlace(b.rank);
          if (a.suit == b.suit && pa > 0 && pb > pa && pb - pa <= 2) found.push_back({a, b, joker});
        }
      break;
    }
    for (const std::vector<Card>& m : found)
      if (m.size() + 1 <= hand.size() && !rejected_.count(codes(m))) return m;
    return {};
  }
  // A card that fits a meld of the table without a joker: the set's rank in
  // a suit the set lacks, the run's suit one place beyond either end.
  std::pair<Card, const Meld*> rommeLayOff(const Report& r) const {
    if (r.cards.size() < 2) return {};
    bool own = false;
    for (const Meld& m : r.melds) own = own || m.id <= 20;
    if (!own) return {};
    for (const Meld& m : r.melds) {
      if (m.x < 0 || m.cards.empty()) continue;
      bool joker = false, sameRank = true, sameSuit = true;
      std::set<int> suits, places;
      for (const Card& c : m.cards) {
        joker = joker || c.rank == 14;
        sameRank = sameRank && c.rank == m.cards.front().rank;
        sameSuit = sameSuit && c.suit == m.cards.front().suit;
        suits.insert(c.suit);
        places.insert(runPlace(c.rank));
      }
      // A joker in a set stands for a suit the set lacks; in a run it hides the ends.
      std::vector<Card> natural;
      for (const Card& c : m.cards)
        if (c.rank != 14) natural.push_back(c);
      if (joker && !natural.empty()) {
        sameRank = sameSuit = true;
        suits.clear();
        for (const Card& c : natural) {
          sameRank = sameRank && c.rank == natural.front().rank;
          sameSuit = sameSuit && c.suit == natural.front().suit;
          suits.insert(c.suit);
        }
        if (!sameRank || natural.size() < 2 || sameSuit) continue;
      }
      if (natural.empty()) continue;
      for (const Card& c : r.cards) {
        if (c.x < 0 || rejected_.count(codes({c}) + std::to_string(m.id))) continue;
        const bool set = sameRank && m.cards.size() < 4 && c.rank == natural.front().rank && !suits.count(c.suit);
        const bool run = !sameRank && sameSuit && c.suit == m.cards.front().suit && runPlace(c.rank) > 0 &&
                         (runPlace(c.rank) == *places.begin() - 1 || runPlace(c.rank) == *places.rbegin() + 1);
        if (set || run) return {c, &m};
      }
    }
    return {};
  }

  // Carries out `plan_`: its cards held up one by one, then dropped on the
  // meld `target_` or laid out with the answer holding `meldAnswer`.
  bool carryOut(const Report& r, const std::string& meldAnswer) {
    if (selectNext(r, plan_)) return true;
    if (target_ > 0) {
      // The melds' places are known again once the raised card stands still.
      const auto spot = [this](const Report& n) {
        for (const Meld& m : n.melds)
          if (m.id == target_ && m.x >= 0) return true;
        return false;
      };
      if (until(spot, 5s))
        for (const Meld& m : report().melds)
          if (m.id == target_) {
            layOff(m);
            plan_.clear();
            target_ = 0;
            return true;
          }
      note("meld " + std::to_string(target_) + " is not in reach");
      plan_.clear();
      target_ = 0;
      return lowerOne(r);
    }
    // The answer is enabled by the selection a moment after the cards rose.
    const int e = answerHolding(r, meldAnswer, false);
    if (e && !until([&](const Report& n) { return answerHolding(n, meldAnswer) != 0; }, 2s)) {
      rejected_.insert(codes(plan_));
      note("no meld: " + cardNames(plan_));
      plan_.clear();
      return lowerOne(report());
    }
    if (!e) return false;
    if (made_["meld"] == 0) step("meld_selected");
    made("meld", "meld " + cardNames(plan_));
    ++answers_;
    click("ingame", e);
    plan_.clear();
    return true;
  }

  // ---- Gin Rummy: the hand played for the least deadwood -------------------------

  // Gin counts the Ace low and one point, Two to Nine their face, pictures ten.
  static int ginPlace(const Card& c) { return c.rank == 8 ? 0 : runPlace(c.rank); }
  static int ginPoints(const Card& c) { return std::min(ginPlace(c) + 1, 10); }

  // The melds that leave a hand the least deadwood: sets of three or four of a
  // rank, runs of three and more of a suit (the Ace below the Two only).
  struct GinSplit {
    int deadwood = 0;
    std::vector<std::vector<Card>> melds;
  };
  static GinSplit ginSplit(const std::vector<Card>& hand) {
    const int n = int(hand.size());
    std::vector<unsigned> melds;
    for (int a = 0; a < n; ++a) {
      // Every set and run whose lowest member (by place, then suit) is card a.
      std::vector<int> same;
      for (int b = 0; b < n; ++b)
        if (b != a && ginPlace(hand[size_t(b)]) == ginPlace(hand[size_t(a)]) &&
            hand[size_t(b)].suit > hand[size_t(a)].suit)
          same.push_back(b);
      for (unsigned pick = 0; pick < (1u << same.size()); ++pick) {
        unsigned m = 1u << a;
        for (size_t k = 0; k < same.size(); ++k)
          if (pick & (1u << k)) m |= 1u << same[k];
        if (__builtin_popcount(m) >= 3) melds.push_back(m);
      }
      unsigned run = 1u << a;
      for (int place = ginPlace(hand[size_t(a)]) + 1, found = 1; found; ++place) {
        found = 0;
        for (int b = 0; b < n && !found; ++b)
          if (hand[size_t(b)].suit == hand[size_t(a)].suit && ginPlace(hand[size_t(b)]) == place) {
            run |= 1u << b;
            found = 1;
            if (__builtin_popcount(run) >= 3) melds.push_back(run);
          }
      }
    }
    // The least deadwood of the cards still free, the lowest free card first.
    std::map<unsigned, std::pair<int, unsigned>> best;  // free cards -> deadwood, meld taken (0: none)
    const std::function<int(unsigned)> least = [&](unsigned free) {
      if (free == 0) return 0;
      if (const auto it = best.find(free); it != best.end()) return it->second.first;
      const int low = __builtin_ctz(free);
      std::pair<int, unsigned> b{ginPoints(hand[size_t(low)]) + least(free & ~(1u << low)), 0};
      for (unsigned m : melds)
        if ((m & (1u << low)) && (m & free) == m) b = std::min(b, {least(free & ~m), m});
      best[free] = b;
      return b.first;
    };
    GinSplit out;
    unsigned free = n > 0 ? (1u << n) - 1 : 0;
    out.deadwood = least(free);
    while (free) {
      const unsigned m = best.at(free).second;
      if (m) {
        std::vector<Card> meld;
        for (int k = 0; k < n; ++k)
          if (m & (1u << k)) meld.push_back(hand[size_t(k)]);
        out.melds.push_back(meld);
        free &= ~m;
      } else {
        free &= free - 1;
      }
    }
    return out;
  }
  // The card of the hand whose discard keeps the least deadwood (the higher
  // card on a tie), among those `allowed`; -1 when none is.
  static int ginDiscard(const std::vector<Card>& hand, const std::function<bool(size_t)>& allowed, int* left = nullptr) {
    int best = -1, bestLeft = 0;
    for (size_t s = 0; s < hand.size(); ++s) {
      if (!allowed(s)) continue;
      std::vector<Card> rest = hand;
      rest.erase(rest.begin() + long(s));
      const int l = ginSplit(rest).deadwood;
      if (best < 0 || l < bestLeft || (l == bestLeft && ginPoints(hand[s]) > ginPoints(hand[size_t(best)]))) {
        best = int(s);
        bestLeft = l;
      }
    }
    if (left) *left = bestLeft;
    return best;
  }
  // The top card of a pile of the table; rank 0 when it is empty.
  static Card topOf(const Report& r, int pile) {
    Card top;
    const auto it = r.tableCards.find(pile);
    if (it == r.tableCards.end()) return top;
    std::istringstream in(it->second);
    std::string code;
    while (in >> code)
      if (std::sscanf(code.c_str(), "%d.%d", &top.suit, &top.rank) != 2) top = {};
    return top;
  }

  // Gin Rummy, played as a careful player plays it: the upcard or the
  // discard pile taken when it lowers the deadwood, else the stock; the card
  // that keeps the least deadwood discarded; a first knock as soon as the
  // hand allows it, later ones only with gin in hand; after a knock the melds
  // of the best split laid out one by one, then "Fertig". A knock whose hand
  // ends empty is the player's gin.
  bool chooseGin(const Report& r) {
    const int q = r.value(kQuestion);
    const std::vector<Card> hand = handCards(r);
    if (r.value(kGamesPlayed) != ginDeal_) {
      ginDeal_ = r.value(kGamesPlayed);
      knocked_ = false;
      plan_.clear();
      rejected_.clear();
    }
    // A knock the deadwood does not allow: the line says how far off it is,
    // "Klopfen" stays dimmed and a click on it changes nothing; the turn goes on.
    if (q == 71 && !made_.count("refused")) {
      if (const int knock = answerHolding(r, "Klopfen", false); knock && !answerHolding(r, "Klopfen")) {
        EXPECT_TRUE(lineHolding(r, "Restpunkte")) << "no line says why \"Klopfen\" is dimmed\n" << tail();
        clickDimmed(knock, "Klopfen");
        step("refused_knock");
        made("refused", "the dimmed \"Klopfen\" clicked");
      }
    }
    // After a first knock the player holds out for gin.
    int left = 0;
    ginDiscard(hand, [](size_t) { return true; }, &left);
    if (const int knock = answerHolding(r, "Klopfen"); knock && (made_.count("knock") == 0 || left == 0)) {
      step(made_.count("knock") == 0 ? "knock_offered" : "gin_offered");
      knocked_ = true;
      knockedHand_ = cardNames(hand);
      answerAs("knock", knock);
      return true;
    }
    // The upcard offered, or the draw from either pile.
    const Card up = topOf(r, 13);
    const auto upHelps = [&] {
      if (up.rank == 0) return false;
      std::vector<Card> with = hand;
      with.push_back(up);
      int left = 0;
      // The card just taken up may not go straight back.
      ginDiscard(with, [&](size_t s) { return s + 1 < with.size(); }, &left);
      return left < ginSplit(hand).deadwood;
    };
    if (const int take = answerHolding(r, "aufnehmen"); take && answerHolding(r, "Passen")) {
      answerAs(upHelps() ? "upcard" : "pass", upHelps() ? take : answerHolding(r, "Passen"));
      return true;
    }
    if (r.ask.take && !r.ask.multiSelect && r.value(kPlay) != 1 && hand.size() == 10) {
      const int pile = upHelps() && r.piles.count(13) && r.piles.at(13).x >= 0 ? 13 : 11;
      if (r.piles.count(pile) && r.piles.at(pile).x >= 0) {
        ++takes_;
        note(std::string("take from ") + (pile == 13 ? "the discard pile (" + cardName(up) + ")" : "the stock"));
        clickPile(pile);
        return true;
      }
    }
    // The discard, before the knock or as the knock's own.
    if ((q == 70 || q == 71 || q == 80) && r.value(kPlay) == 1) {
      const int s = ginDiscard(hand, [&](size_t k) { return r.cards[k].playable && r.cards[k].x >= 0; });
      if (s >= 0) {
        ++cards_;
        made(q == 80 ? "knock discard" : "discard", "discard card " + std::to_string(s + 1) + " (" +
                                                        cardName(hand[size_t(s)]) + ")");
        clickHand(s + 1);
        return true;
      }
    }
    // Laying out after a knock, the knocker's or the other player's.
    if (q == 125 && r.ask.multiSelect) {
      if (plan_.empty()) {
        for (const std::vector<Card>& m : ginSplit(hand).melds)
          if (!rejected_.count(codes(m))) {
            plan_ = m;
            break;
          }
        if (plan_.empty()) {
          if (lowerOne(r)) return true;
          const int done = answerHolding(r, "Fertig");
          if (!done) return false;
          if (knocked_ && hand.empty()) {
            step("gin");
            made("gin", "gin: every card laid out");
          }
          answerAs(knocked_ ? "knocker done" : "done", done);
          return true;
        }
        if (lowerOne(r)) return true;
      }
      return carryOut(r, "Auslegen");
    }
    return false;
  }

  bool chooseRomme(const Report& r) {
    // Laying out and laying off are open in the turn's meld question only.
    const int q = r.value(kQuestion);
    if (kind() != gkRomme || !r.ask.multiSelect || (q != 79 && q != 125)) {
      plan_.clear();
      target_ = 0;
      return false;
    }
    if (!answerHolding(r, "Auslegen", false)) return false;
    if (q == 79 && !made_.count("refused") && refuseRomme(r)) return true;
    if (plan_.empty()) {
      if (const std::vector<Card> meld = rommeMeld(r); !meld.empty()) {
        plan_ = meld;
      } else {
        if (const auto [card, meld] = rommeLayOff(r); meld) {
          plan_ = {card};
          target_ = meld->id;
          rejected_.insert(codes({card}) + std::to_string(meld->id));
        }
      }
      // Cards held up for no plan come down before the turn goes on.
      if (plan_.empty()) return lowerOne(r);
      if (lowerOne(r)) {
        plan_.clear();
        target_ = 0;
        return true;
      }
    }
    return carryOut(r, "Auslegen");
  }

  // Rommé's refusals as a person meets them: three cards held up that make
  // no meld (three ranks, two suits or more): the line says why,
  // "Auslegen" stays dimmed and a click on it does nothing; then "Fertig" with them
  // still up, which the game turns down (a discard is one card) and says so.
  bool refuseRomme(const Report& r) {
    if (refusal_.empty()) {
      int lifted = 0;
      for (const Card& c : r.cards) lifted += c.lifted;
      if (!plan_.empty() || lifted > 0) return false;
      const std::vector<Card> hand = handCards(r);
      for (size_t a = 0; a < hand.size() && refusal_.empty(); ++a)
        for (size_t b = a + 1; b < hand.size() && refusal_.empty(); ++b)
          for (size_t c = b + 1; c < hand.size() && refusal_.empty(); ++c) {
            const Card &x = hand[a], &y = hand[b], &z = hand[c];
            const bool reachable = r.cards[a].x >= 0 && r.cards[b].x >= 0 && r.cards[c].x >= 0;
            const bool jokers = x.rank == 14 || y.rank == 14 || z.rank == 14;
            const bool ranks = x.rank != y.rank && x.rank != z.rank && y.rank != z.rank;
            const bool suits = !(x.suit == y.suit && y.suit == z.suit);
            if (reachable && !jokers && ranks && suits && hand.size() > 3) refusal_ = {x, y, z};
          }
      if (refusal_.empty()) return false;
    }
    if (selectNext(r, refusal_)) return true;
    const int hand = r.handCount;
    const int layOut = answerHolding(r, "Auslegen", false);
    EXPECT_EQ(answerHolding(r, "Auslegen"), 0) << "\"Auslegen\" is offered for " << cardNames(refusal_) << "\n" << tail();
    EXPECT_TRUE(lineHolding(r, "Meldung")) << "no line says " << cardNames(refusal_) << " make no meld\n" << tail();
    EXPECT_GT(layOut, 0) << "\"Auslegen\" is not shown\n" << tail();
    step("refused_meld");
    // A click on the dimmed button neither lays out nor lifts the card beneath it.
    if (layOut > 0) clickDimmed(layOut, "Auslegen");
    const int done = answerHolding(r, "Fertig");
    EXPECT_GT(done, 0) << "\"Fertig\" is not offered\n" << tail();
    if (done == 0) return false;
    made("refused", "\"Fertig\" with " + cardNames(refusal_) + " held up");
    click("ingame", done);
    EXPECT_TRUE(until(
        [](const Report& n) { return lineHolding(n, "genau eine Karte") && !lineHolding(n, "Meldung"); }, 10s))
        << "the refused \"Fertig\" is not told\n" << tail();
    EXPECT_EQ(report().handCount, hand) << "\"Fertig\" with three cards held up discarded\n" << tail();
    step("refused_done");
    refusal_.clear();
    return true;
  }

  // Canasta: the points a card counts.
  static int canastaPoints(const Card& c) {
    if (c.rank == 14) return 50;
    if (c.rank == 9 || c.rank == 8) return 20;
    if (c.rank >= 2 && c.rank <= 7) return 10;
    return 5;
  }
  static bool canastaWild(const Card& c) { return c.rank == 14 || c.rank == 9; }

  bool chooseCanasta(const Report& r) {
    if (!r.ask.multiSelect || !answerHolding(r, "Melden", false)) {
      plan_.clear();
      plans_.clear();
      turnPlanned_ = false;
      return false;
    }
    // The ranks the own side has laid (red threes lie as a meld of their own).
    std::set<int> laid;
    for (const Meld& m : r.melds)
      if (m.id <= 20)
        for (const Card& c : m.cards)
          if (!canastaWild(c) && c.rank != 10) laid.insert(c.rank);
    if (plan_.empty() && !plans_.empty()) {
      plan_ = plans_.front();
      plans_.erase(plans_.begin());
    }
    if (plan_.empty() && !turnPlanned_) {
      turnPlanned_ = true;
      const std::vector<Card> hand = handCards(r);
      std::vector<Card> wild;
      std::map<int, std::vector<Card>> natural;
      for (const Card& c : hand) {
        if (canastaWild(c)) wild.push_back(c);
        else if (c.rank != 10 && !laid.count(c.rank)) natural[c.rank].push_back(c);
      }
      std::vector<std::vector<Card>> melds;
      int points = 0, cards = 0;
      for (const auto& [rank, group] : natural)
        if (group.size() >= 3) {
          melds.push_back(group);
          for (const Card& c : group) points += canastaPoints(c);
          cards += int(group.size());
        }
      // Short of the first meld's points: a wild card to each meld, then to a pair.
      std::sort(wild.begin(), wild.end(), [](const Card& a, const Card& b) { return a.rank > b.rank; });
      for (auto& m : melds)
        if (laid.empty() && points < 50 && !wild.empty()) {
          m.push_back(wild.front());
          points += canastaPoints(wild.front());
          ++cards;
          wild.erase(wild.begin());
        }
      for (const auto& [rank, group] : natural)
        if (laid.empty() && points < 50 && group.size() == 2 && !wild.empty()) {
          melds.push_back({group[0], group[1], wild.front()});
          points += canastaPoints(group[0]) + canastaPoints(group[1]) + canastaPoints(wild.front());
          cards += 3;
          wild.erase(wild.begin());
        }
      if (!melds.empty() && (!laid.empty() || points >= 50) && int(hand.size()) - cards >= 2) plans_ = melds;
      // One card of a rank the side has laid goes to its meld.
      if (plans_.empty() && hand.size() >= 3)
        for (const Meld& m : r.melds)
          for (const Card& c : hand) {
            if (m.id > 20 || m.x < 0 || canastaWild(c) || c.rank == 10 || plans_.size() > 0) continue;
            bool same = false;
            for (const Card& k : m.cards) same = same || (!canastaWild(k) && k.rank == c.rank);
            if (same && !rejected_.count(codes({c}) + std::to_string(m.id))) {
              plan_ = {c};
              target_ = m.id;
              rejected_.insert(codes({c}) + std::to_string(m.id));
              break;
            }
          }
      if (plan_.empty() && !plans_.empty()) {
        plan_ = plans_.front();
        plans_.erase(plans_.begin());
      }
    }
    if (plan_.empty()) {
      if (lowerOne(r)) return true;
      // Laid short of the first meld's points: taken back, the turn goes on.
      if (!answerHolding(r, "Fertig", false) && answerHolding(r, "Neu beginnen")) {
        answerAs("start over", answerHolding(r, "Neu beginnen"));
        return true;
      }
      return false;
    }
    return carryOut(r, "Melden");
  }

  bool chooseMauMau(const Report& r) {
    if (const int mau = answerHolding(r, "Mau"); mau) {
      if (made_["Mau"] == 0) step("mau");
      answerAs("Mau", mau);
      return true;
    }
    // The wish after a Jack: the suit the hand holds most of.
    if (r.value(kQuestion) == 33 && !shownAnswers(r, true).empty()) {
      int count[5] = {};
      for (const Card& c : r.cards)
        if (c.suit >= 1 && c.suit <= 4 && c.rank != r.wildRank) ++count[c.suit];
      const int suit = int(std::max_element(count + 1, count + 5) - count);
      if (const int e = answerAt(r, suit); e) {
        if (made_["wish"] == 0) step("wish");
        answerAs("wish", e);
        return true;
      }
    }
    if (r.value(kPlay) == 1)
      for (size_t s = 0; s < r.cards.size(); ++s)
        if (r.cards[s].playable && r.cards[s].x >= 0 && r.cards[s].rank == r.wildRank) {
          ++cards_;
          made("wild card", "play card " + std::to_string(s + 1) + " (" + cardName(r.cards[s]) + ")");
          clickHand(int(s) + 1);
          return true;
        }
    return false;
  }

  bool chooseBlackjack(const Report& r) {
    if (const int e = answerHolding(r, "Verdoppeln"); e) {
      if (made_["double"] == 0) step("double");
      answerAs("double", e);
      return true;
    }
    return false;
  }

  // The betting answers in their order: fold, call or check, bet or raise, all-in.
  bool choosePoker(const Report& r) {
    if (r.value(kQuestion) != 98) return false;
    const int call = answerAt(r, 2), raise = answerAt(r, 3), allIn = answerAt(r, 4);
    const bool toCall = call && r.caption("ingame", call).find("Mitgehen") != std::string::npos;
    int e = 0;
    std::string tag;
    if (toCall && !made_.count("call")) e = call, tag = "call";
    else if (raise && !made_.count("raise")) e = raise, tag = "raise";
    else if (allIn && made_.count("call") && !made_.count("all-in")) e = allIn, tag = "all-in";
    else if (call) e = call, tag = toCall ? "call" : "check";
    if (!e) return false;
    if (tag == "raise" || tag == "all-in") step(tag == "raise" ? "raise" : "all_in");
    answerAs(tag, e);
    return true;
  }

  // Knocks once a card was swapped.
  bool chooseSchwimmen(const Report& r) {
    if (const int e = answerHolding(r, "Klopfen"); e && cards_ + takes_ > 0) {
      if (made_["knock"] == 0) step("knock");
      answerAs("knock", e);
      return true;
    }
    return false;
  }

  // A game's chooser, the decisions the case must see it make, and how many
  // deals it may take for them. The deals bound the walk, not a time: on a
  // slow machine fewer deals would fit into any time, and a decision the
  // game would have come to in the next deal would be missing.
  struct Strategy {
    int kind;
    bool (GameCase::*choose)(const Report&);
    std::vector<std::string> wanted;
    int deals;
    // A fixed deal order (0: from the clock) and the computer players'
    // strength, for a game whose decisions a random deal rarely offers.
    int seed = 0;
    std::string skill{};  // as the list shows it
  };
  const Strategy* strategy() const {
    static const std::vector<Strategy> table = {
        {gkRomme, &GameCase::chooseRomme, {"meld", "lay off", "refused"}, 3},
        // The computer knocks as soon as its hand allows: against beginners
        // and with these deals the player knocks first in the first deal
        // and goes gin in a later one (a seed gives one game in the window).
        {gkGinRummy, &GameCase::chooseGin, {"knock", "gin", "refused"}, 4, 4, "Anf\xe4nger"},
        {gkCanasta, &GameCase::chooseCanasta, {"meld", "lay off"}, 3},
        {gkMauMau, &GameCase::chooseMauMau, {"wild card", "wish", "Mau"}, 6},
        {gkBlackjack, &GameCase::chooseBlackjack, {"double"}, 6},
        {gkPoker, &GameCase::choosePoker, {"call", "raise", "all-in"}, 6},
        {gkSchwimmen, &GameCase::chooseSchwimmen, {"knock"}, 4},
    };
    for (const Strategy& s : table)
      if (s.kind == kind()) return &s;
    return nullptr;
  }
  // The wanted decisions not made yet.
  std::string missing() const {
    std::string out;
    if (const Strategy* s = strategy())
      for (const std::string& w : s->wanted)
        if (!made_.count(w)) out += " \"" + w + "\"";
    return out;
  }

  // Decides until the deal's result was shown and the score list is on top.
  void playDeal(const std::string& label) {
    bool resultSeen = false, dealtShot = false;
    const int gamesBefore = report().value(kGamesPlayed);
    for (int guard = 0; guard < 1500; ++guard) {
      pointAway();
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_TRUE(until([this](const Report& r) { return ready(r); }, 240s))
          << "nothing to do for the local player\n" << tail();
      const Report r = report();
      if (r.top() == "scoreList") break;
      if (r.top() == "message") {
        std::string text;
        for (const auto& [e, el] : r.dialog("message")->elements) text += el.caption + " ";
        const bool result = text.find("Spielergebnis") != std::string::npos;
        if (result) step(label + "result");
        resultSeen = resultSeen || result;
        if (result && knocked_) knockResults_.push_back(text);
        const int ok = messageButton(r);
        ASSERT_GT(ok, 0) << "the box has no button\n" << tail();
        note("box \"" + text + "\"");
        click("message", ok);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(until([](const Report& n) { return n.top() != "message"; }, 30s)) << tail();
        continue;
      }
      if (!dealtShot) {
        step(label + "dealt");
        dealtShot = true;
      }
      const std::string before = stateKey(report());
      ASSERT_TRUE(decide()) << "nothing the player can click\n" << tail();
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_TRUE(until([&before](const Report& n) { return stateKey(n) != before; }, 30s))
          << "the " << decisions_.back() << " was not taken\n" << tail();
    }
    ASSERT_TRUE(topIs("scoreList")) << tail();
    // Blackjack settles on the table; every other game shows its result in a box first.
    if (base() != gkBlackjack) {
      EXPECT_TRUE(resultSeen) << "no result before the score list";
    }
    EXPECT_EQ(report().value(kGamesPlayed), gamesBefore + 1);
    step(label + "score_list");
  }

  std::mt19937 rng_{static_cast<unsigned>(GetParam()) + 7u};
  std::map<std::string, int> answered_;
  std::vector<std::string> decisions_;
  int cards_ = 0, selected_ = 0, takes_ = 0;
  int keyCards_ = 0;  // cards played with the keys, the pointer finding no part of them
  int chosenIn_ = -1;  // the question a card was chosen in
  int answers_ = 0;
  std::map<std::string, int> made_;  // the games' own decisions by kind
  std::vector<Card> plan_;           // cards to hold up for a meld or a lay-off
  std::vector<Card> refusal_;        // Rommé: cards held up that make no meld
  std::vector<std::vector<Card>> plans_;  // Canasta: the melds still to lay this turn
  bool turnPlanned_ = false;
  int target_ = 0;                   // the meld a lay-off goes to
  int ginDeal_ = -1;                 // Gin Rummy: the deal the knock belongs to
  bool knocked_ = false;             // Gin Rummy: the player knocked in this deal
  std::string knockedHand_;
  std::vector<std::string> knockResults_;  // the results of the deals the player knocked in
  std::set<std::string> rejected_;   // melds and lay-offs the game refused or tried
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  // The screen the window fills (0 x 0: the window as the program opens it);
  // a whole-screen window draws slower, so its deals get twice the time.
  Screen wide_{0, 0};
  int minDeals_ = 1;

  void walk();
};

void GameCase::walk() {
  const Strategy* own = strategy();
  std::vector<std::string> env;
  if (own && own->seed) env.push_back("KARTENTISCH_SEED=" + std::to_string(own->seed));
  start("game", {}, env);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(topIs("mainMenu", 60s)) << "the program opens without its game grid\n" << tail();
  if (wide_.w > 0) {
    windowAt(wide_.w, wide_.h);
    ASSERT_FALSE(HasFatalFailure());
  }
  ASSERT_TRUE(until([this](const Report& r) { return r.gameButtons.count(kind()) > 0; }, 10s))
      << "the grid has no button for " << gameInternalName(kind()) << "\n" << tail();
  step("grid");
  click("mainMenu", report().gameButtons.at(kind()));
  ASSERT_TRUE(topIs("startMenu")) << tail();
  hurryTheTable();
  ASSERT_FALSE(HasFatalFailure());

  click("startMenu", "Neues Spiel");
  ASSERT_TRUE(topIs("gameMode")) << tail();
  click("gameMode", "Einzelspiel");
  const std::string options = kind() == gkTolb ? "tolbOptions" : "options";
  ASSERT_TRUE(topIs(options)) << tail();
  // The value list right of a label of the options.
  const auto listBeside = [&](const std::string& caption) {
    constexpr int kValueList = 17;
    const Dialog* d = report().dialog(options);
    const int label = report().element(options, caption);
    int list = 0;
    for (const auto& [e, el] : d->elements)
      if (label > 0 && el.kind == kValueList && el.x > d->elements.at(label).x &&
          (list == 0 || std::abs(el.y - d->elements.at(label).y) < std::abs(d->elements.at(list).y - d->elements.at(label).y)))
        list = e;
    return list;
  };
  if (own && !own->skill.empty()) {
    const int list = listBeside("Schwierigkeit");
    ASSERT_GT(list, 0) << "no skill list\n" << tail();
    chooseValue(options, list, list + 1, own->skill);
    ASSERT_FALSE(HasFatalFailure());
  }
  // Rommé: a first meld of any points, so that the hand's first meld can be laid.
  if (kind() == gkRomme) {
    click(options, "Regeln");
    ASSERT_TRUE(until([&](const Report& r) { return r.element(options, "1. Satz ab") > 0; }, 10s)) << tail();
    const int list = listBeside("1. Satz ab");
    ASSERT_GT(list, 0) << tail();
    chooseValue(options, list, list + 1, "0 Punkte");
    ASSERT_FALSE(HasFatalFailure());
  }
  step("options");
  const int start = [&] {
    for (const auto& [e, el] : report().dialog(options)->elements)
      if (el.caption.find("Starten") != std::string::npos) return e;
    return 0;
  }();
  ASSERT_GT(start, 0) << "the options have no start button\n" << tail();
  click(options, start);
  ASSERT_TRUE(until([](const Report& r) { return r.value(kPlayState) == 1; }, 30s)) << tail();

  // A deal may end before the local player is asked (a computer seat holds
  // 31 at once in Schwimmen): "Weiter" deals the next one.
  playDeal("");
  ASSERT_FALSE(HasFatalFailure());
  // More deals, up to the game's bound, until its own decisions were made.
  const auto more = [&](int deal) {
    if (answered_.empty() && cards_ == 0 && takes_ == 0) return deal <= 4;
    // A match that ended (the player out of chips) offers no next deal.
    if (deal <= minDeals_ && report().element("scoreList", "Weiter") > 0) return true;
    return own && deal <= own->deals && !missing().empty();
  };
  for (int deal = 2; more(deal); ++deal) {
    click("scoreList", "Weiter");
    ASSERT_TRUE(until([](const Report& r) { return r.top() != "scoreList" && r.value(kPlayState) == 1; }, 30s));
    playDeal("deal" + std::to_string(deal) + "_");
    ASSERT_FALSE(HasFatalFailure());
  }
  EXPECT_FALSE(answered_.empty() && cards_ == 0 && takes_ == 0) << "the local player was never asked";
  // Betting games are answered with buttons only; every other game plays cards from the table.
  if (base() != gkBlackjack && base() != gkPoker) {
    EXPECT_GT(cards_ + takes_, 0) << "no card was played or taken";
  }
  // Go Fish's draws: at least the first is a click on the pool.
  if (base() == gkGoFish) {
    EXPECT_GT(takes_, 0) << "no card was drawn from the pool by a click";
  }
  bool listed = false;
  for (const auto& [e, el] : report().dialog("scoreList")->elements) listed = listed || !el.caption.empty();
  EXPECT_TRUE(listed) << "the score list is empty";

  std::string answers, choices;
  for (const auto& [caption, n] : answered_) answers += " \"" + caption + "\" x" + std::to_string(n);
  for (const auto& [tag, n] : made_) choices += " " + tag + " x" + std::to_string(n);
  std::printf("[game] %s: %d cards (%d by keys), %d selected, %d taken; answers:%s; decisions:%s\n",
              std::string(gameInternalName(kind())).c_str(), cards_, keyCards_, selected_, takes_, answers.c_str(),
              choices.c_str());
  EXPECT_EQ(missing(), "") << "decisions the game never came to";
  // Gin Rummy: each knock of the player was scored by the difference of the
  // deadwood, and the player's gin brought its bonus.
  if (kind() == gkGinRummy) {
    bool ginBonus = false;
    for (const std::string& t : knockResults_) {
      EXPECT_NE(t.find("Differenz"), std::string::npos) << t;
      ginBonus = ginBonus || t.find("Gin-Bonus") != std::string::npos;
    }
    EXPECT_FALSE(knockResults_.empty()) << "no result after the player's knock";
    EXPECT_TRUE(ginBonus) << "the player's gin brought no \"Gin-Bonus\"";
  }
  program.stop();
}

TEST_P(GameCase, PickedInTheGridAndADealPlayedToTheScoreList) { walk(); }

INSTANTIATE_TEST_SUITE_P(Games, GameCase, ::testing::ValuesIn(everyKind()), kindName);

// Every game's walk in a window filling a 1920 x 1080 screen, two deals at
// least where a deal is short; War and Go Fish play one, as a deal of theirs
// takes some five minutes in the whole-screen window. Long: they carry the
// label "slow".
class WideGameCase : public GameCase {
 protected:
  WideGameCase() : GameCase(Screen{1920, 1080}, GetParam() == gkWar || GetParam() == gkGoFish ? 1 : 2) {}
};

TEST_P(WideGameCase, PickedInTheGridAndDealsPlayedInAWindowFillingTheScreen) { walk(); }

INSTANTIATE_TEST_SUITE_P(SlowWide, WideGameCase, ::testing::ValuesIn(everyKind()), kindName);

}  // namespace
