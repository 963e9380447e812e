#pragma once
// A Tolb table at the end of a game: seat names, game-type names, texts that
// echo their keys ("<f_tolb_augen>", with " %" kept where a key takes an
// argument), the Tolb module registered with a result hook that keeps the last
// result, and install() that writes a finished game into the state.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "core/cardnames.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "core/results.h"
#include "games/tolb/tests/tolbfixture.h"
#include "games/tolb/tests/tolbscorer.h"
#include "games/tolb/tolb.h"
#include "games/tolb/tolbbock.h"
#include "games/tolb/tolbresult.h"

namespace tolbtest {

inline const char* const kDeck =
    "C7 C8 C9 CJ CQ CK C10 CA S7 S8 S9 SJ SQ SK S10 SA H7 H8 H9 HJ HQ HK H10 HA D7 D8 D9 DJ DQ DK D10 DA";

// The deck less the given cards.
inline THand deckWithout(std::initializer_list<const THand*> used) {
  THand rest = hand(kDeck);
  for (const THand* h : used) handsubhand(rest, *h);
  return rest;
}

// The first n cards of a hand, and the rest.
inline THand front(const THand& h, int n) {
  THand out{};
  for (int i = 1; i <= std::min<int>(n, h.anz); ++i) handaddk(out, handAt(h, i));
  return out;
}
inline THand back(const THand& h, int n) {
  THand out{};
  for (int i = n + 1; i <= h.anz; ++i) handaddk(out, handAt(h, i));
  return out;
}

// A played game of seat decl: its dealt hand, the cards of its tricks, the
// widow (laid away or as dealt); the rest of the deck went to the defenders,
// the first half to the seat after the declarer.
inline TolbDeal game(int type, int decl, const char* dealt, const char* declTricks, const char* widow = "C7 C8") {
  TolbDeal d;
  d.gameType = d.orderType = type;
  d.declarer = decl;
  d.dealt[decl] = hand(dealt);
  d.widow = d.dealtWidow = hand(widow);
  d.tricks[decl] = hand(declTricks);
  const THand rest = deckWithout({&d.tricks[decl], &d.widow});
  const int first = decl % 3 + 1, second = first % 3 + 1;
  d.tricks[first] = front(rest, rest.anz / 2);
  d.tricks[second] = back(rest, rest.anz / 2);
  d.lastTrickWinner = decl;
  d.bid = 18;
  return d;
}

inline TolbDeal ramsch(const char* anna, const char* bert, const char* carl, const char* widow = "C7 C8") {
  TolbDeal d;
  d.gameType = d.orderType = tgRamsch;
  d.tricks[1] = hand(anna);
  d.tricks[2] = hand(bert);
  d.tricks[3] = hand(carl);
  d.widow = d.dealtWidow = hand(widow);
  return d;
}

class TolbResultTest : public TolbTest {
 protected:
  void SetUp() override {
    TolbTest::SetUp();
    tolbEnv().fragment = [](std::string_view key) {
      const bool takesArgument = key == "f_tolb_spielegespielt" || key == "f_tolb_spielgespielt" ||
                                 key == "f_tolb_spielabschluss";
      return "<" + std::string(key) + (takesArgument ? " %>" : ">");
    };
    tolbInitTexts();
    cg.header.gameKind = gkTolb;
    cg.gs.gamesPlayed = 0;
    const char* names[] = {"Anna", "Bert", "Carl"};
    for (int s = 1; s <= 3; ++s) cg.seatName(s).set(names[s - 1]);
    savedTypeNames_ = std::to_array(gameTypeNames[1]);
    for (auto& n : gameTypeNames[1]) n.clear();
    const char* types[] = {"", "Kreuz", "Pik", "Herz", "Karo", "", "", "", "", "", "Null", "Grand", "Ramsch"};
    for (int t = 0; t <= 12; ++t) gameTypeNames[1][t] = types[t];
    TTolbOptions& o = tolbOptions();
    o.scoring = 1;
    o.listLength = 36;
    o.grandBase = 24;
    tolbClearTallies();
    registerTolbModule();
    gameModule(gkTolb)->resultText = [this](const TGameResult& r, std::string& text) {
      last = r;
      ++results;
      tolbResultText(r, text);
    };
  }
  void TearDown() override {
    unregisterGameModule(gkTolb);
    tolbBeforeResult() = nullptr;
    for (int t = 0; t <= 30; ++t) gameTypeNames[1][t] = savedTypeNames_[size_t(t)];
    for (int s = 1; s <= 3; ++s) cg.seatName(s).set("");
    cg.header.gameKind = 0;
    cg.gs.gamesPlayed = 0;
    TolbTest::TearDown();
  }

  // Writes a finished game into the table: options, contract, the dealt cards,
  // the tricks (each seat's, and the declarer's and defenders' piles), the
  // cards still out (kept in the current trick) and how the game ended.
  static void install(const TolbDeal& d) {
    TTolbOptions& o = tolbOptions();
    o.scoring = d.scoring;
    o.grand20 = d.grand20;
    o.grandBase = d.grand20 ? 20 : 24;
    o.kontraOn = d.kontraOn;
    o.bockRamschOn = d.bockGame;
    tolbRegion().specialGame.set(d.bockGame ? "B" : "");
    o.durchmarsch = d.durchmarsch;
    o.widowToMostAugen = d.widowToMostAugen;
    TTolbGame& g = tolbGame();
    g.gameType = d.gameType;
    g.ramsch = d.gameType == tgRamsch;
    tolbContract().orderType = d.orderType ? d.orderType : d.gameType;
    g.declarer = tolbContract().declarer = d.declarer;
    for (int s = 1; s <= 3; ++s) bidOf(g, s) = s == d.declarer ? d.bid : 0;
    g.bidReached = d.bid;
    g.hand = d.hand;
    g.level = uint8_t(d.level);
    g.spitze = d.spitze;
    g.spitzeLost = d.spitzeLost;
    g.widowShown = d.rum;
    g.kontra = d.kontra;
    g.pushRamsch = d.pushRamsch;
    g.pushCount = d.pushCount;
    g.jungfrauBrokenBy = d.jungfrauBrokenBy;
    TTolbImage& st = tolbState();
    st.earlyLoss = d.earlyLoss;
    tolbTransient().giveUpSeat = d.giveUpSeat;
    tolbTransient().wrongPlaySeat = d.wrongPlaySeat;
    st.dealtWidow = d.dealtWidow;
    st.widowCards = d.widow;
    st.trickList = d.unplayed;
    st.declarerWon = st.defendersWon = THand{};
    for (int s = 1; s <= 3; ++s) {
      st.dealtHands[s - 1] = d.dealt[s];
      st.seatWon[s - 1] = d.tricks[s];
      noTrickYetOf(g, s) = d.tricks[s].anz == 0;
      jungfrauSaidOf(g, s) = d.jungfrauSaid[s];
      handaddhand(s == d.declarer ? st.declarerWon : st.defendersWon, d.tricks[s]);
      pileAt(s) = TSpieler{};
    }
    tolbAkspieler() = d.lastTrickWinner;
    tolbPhase() = phPlay;
  }

  // Builds the result as the main step does and returns what the game object got.
  TGameResult finish() {
    tolbBuildResult();
    EXPECT_GE(results, 1) << "the game object showed no result";
    return last;
  }
  // The score-sheet points of the game just counted.
  static int32_t sheet(int seat) { return scorePoints(cg.gs, cg.gs.gamesPlayed, seat); }

  TGameResult last;
  int results = 0;

 private:
  std::array<std::string, 31> savedTypeNames_;
};

}  // namespace tolbtest
