// The end of a Canasta game: each side's score from its melds, red threes,
// canastas, going out and the cards left in hand; the match limits, the status
// line, the highscore entry and the options read at a new match.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamekinds.h"
#include "core/highscores.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/resulttexts.h"
#include "games/canasta/canasta.h"

namespace {

TGameState& gs() { return cg.gs; }
TCanastaState& st() { return canastaState(); }

std::string frag(std::string_view key) {
  const auto& f = coreServices().shell.fragment;
  return f ? f(key) : std::string();
}

std::string fragFill(std::string_view key, const std::string& a, const std::string& b) {
  return fillPercents(frag(key), {a, b});
}

int32_t handPointsOf(int seat) {
  const TSpieler& p = pileAt(seat);
  int32_t sum = 0;
  for (int i = 1; i <= p.count; ++i) sum += canastaCardPointsOf(pileCardAt(p, i).code);
  return sum;
}

// The limit of 9 digits keeps std::stoi in range, as 999999999 still fits an int. The cast is
// needed because isdigit is undefined for negative char values.
bool isNumber(const std::string& text) {
  if (text.empty() || text.size() > 9) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

// The order matters: laid must be complete before the red threes get their sign, and the bonus for
// four threes then corrects the signed sum. In team play the hand points cover every seat that
// canastaSameTeam matches.
TCanastaScore canastaScoreOf(int seat) {
  const TCanastaState& s = st();
  TCanastaScore sc;
  sc.goOut = canastaGoOutBonusOf(seat);
  THand melds, cards;
  canastaSideMelds(seat, melds);
  const bool canasta = canastaHasCanasta(seat);
  for (int i = 1; i <= melds.anz; ++i) {
    k12.meldHand(handAt(melds, i).nr, cards);
    const int32_t v = canastaMeldValue(cards, 1);
    // With the option on and no canasta, laid points become a loss: 120 counts as -120.
    sc.laid += (s.negativeWithoutCanasta && !canasta) ? -v : v;
  }
  for (int i = 1; i <= melds.anz; ++i) {
    k12.meldHand(handAt(melds, i).nr, cards);
    const int32_t three = canastaMeldValue(cards, 2);
    // This tests the finished laid sum, which is why it needs a second loop. A negative sum also
    // keeps the threes positive; with nothing laid they count against the side unless the option
    // is set.
    sc.threes += (s.redThreesAlwaysPositive || sc.laid != 0) ? three : -three;
    sc.canastas += canastaMeldValue(cards, 3);
  }
  if (s.teamPlay) {
    for (int other = 1; other <= canastaSeatCount(); ++other)
      if (canastaSameTeam(seat, other)) sc.hand += handPointsOf(other);
  } else {
    sc.hand = handPointsOf(seat);
  }
  // Four red threes of a side count together, also when they lie in two melds.
  const int d = canastaRedThreeCount(seat);
  // Applies only while the sum is exactly d plain bonuses, in either sign. With 100 per three and
  // 800 for four, four threes turn 400 into 800, five turn 500 into 900, and -400 becomes -800.
  if (d >= 4 && std::abs(sc.threes) == d * s.redThreeBonus) {
    if (sc.threes > 0) sc.threes = sc.threes - 4 * s.redThreeBonus + s.fourRedThreesBonus;
    else if (sc.threes < 0) sc.threes = sc.threes + 4 * s.redThreeBonus - s.fourRedThreesBonus;
  }
  return sc;
}

void canastaScoreText(int seat, int32_t& points, std::string& text) {
  const TCanastaScore sc = canastaScoreOf(seat);
  points = sc.total();
  // The minus before the hand points is literal text, so sc.hand has to stay a positive count. Of
  // the parts that follow, those worth 0 are left out.
  text = std::to_string(points) + " " + frag("f_canasta_punkte") + " (" + frag("f_canasta_hand") + " -" +
         std::to_string(sc.hand);
  auto part = [&](std::string_view key, int32_t v) {
    if (v != 0) text += ", " + frag(key) + " " + std::to_string(v);
  };
  part("f_canasta_ausgelegt", sc.laid);
  part("f_canasta_canasta", sc.canastas);
  part("f_canasta_dreier", sc.threes);
  part(st().concealedOut ? "f_canasta_handausmachen" : "f_canasta_fertigmachen", sc.goOut);
  text += ")";
}

void canastaBuildResult() {
  const TCanastaState& s = st();
  const int n = canastaSeatCount();
  TGameResult res;
  std::string texts[7];
  for (int seat = 1; seat <= n; ++seat) canastaScoreText(seat, res.points[seat], texts[seat]);
  std::string text;
  if (s.teamPlay) {
    for (int t = 1; t <= n / 2; ++t) {
      std::string names;
      for (int seat = 1; seat <= n; ++seat)
        if (canastaSide(seat) == t) names += (names.empty() ? "" : " " + frag("f_resultmessage_und") + " ") + playerShortName(seat);
      // Seat t supplies the text for team t, so seats 1 to n / 2 must belong to the sides of the
      // same number. With four players texts[1] and texts[2] are shown.
      text += "\r" + frag("f_canasta_team") + " " + std::to_string(t) + " (" + names + "): \r" + texts[t] + "\r";
    }
  } else {
    for (int seat = 1; seat <= n; ++seat) text += "\r" + playerShortName(seat) + ": " + texts[seat];
  }
  // Entries start with a line break and team entries also end with one, so the outermost two are
  // cut off.
  if (!text.empty() && text.front() == '\r') text.erase(0, 1);
  if (!text.empty() && text.back() == '\r') text.pop_back();
  res.notCounted = 0;
  res.winner = 1;
  res.resultText = text;
  cg.gameOver(res, 0);
}

void canastaResultText(const TGameResult& result, std::string& text) { text = result.resultText; }

void canastaStatusLine(std::string& text) {
  const TCanastaState& s = st();
  // Starting at 0 means the line shows 0 while all totals are negative.
  int32_t best = 0;
  for (int seat = 1; seat <= canastaSeatCount(); ++seat) best = std::max(best, gs().totalAt(seat));
  const bool target = s.pointsLimit != 0 && s.pointsLimit != 99999;
  if (s.roundsLimit == 99999 && target)
    text = fragFill("f_dialog_spiellistepunkte", std::to_string(best), std::to_string(s.pointsLimit));
  else if (s.roundsLimit != 99999)
    text = fragFill("f_dialog_spiellisterunden1", std::to_string(gs().gamesPlayed), std::to_string(s.roundsLimit));
  else
    text = std::to_string(gs().gamesPlayed) + frag(gs().gamesPlayed == 1 ? "f_dialog_spielgespielt" : "f_dialog_spielegespielt");
}

bool canastaMatchOver() {
  const TCanastaState& s = st();
  // Without a rounds limit this compares with 99999, so in practice the points check below ends
  // the match.
  if (gs().gamesPlayed >= s.roundsLimit) return true;
  if (s.pointsLimit != 0 && s.pointsLimit != 99999)
    for (int seat = 1; seat <= canastaSeatCount(); ++seat)
      if (gs().totalAt(seat) >= s.pointsLimit) return true;
  return false;
}

int canastaHighscoreCategory() {
  // Length goes before team play: 15 games still use category 1 or 2, 16 use 3 for both kinds.
  if (gs().gamesPlayed > 15) return 3;
  return st().teamPlay ? 1 : 2;
}

// Only seat 1 is entered, and only with a total above 0. Without a place the text stays empty and
// nothing is saved.
void canastaHighscoreEntry(std::string& text) {
  text.clear();
  const int32_t points = gs().totalAt(1);
  if (points <= 0) return;
  const int place = insertHighscore(gkCanasta, canastaHighscoreCategory(), points, false, playerShortName(1).substr(0, 100));
  if (!place) return;
  text = highscorePlaceText(gkCanasta, place);
  saveHighscores();
}

// Reads the part before the first blank, so a 10 followed by a blank and a word gives 10. Text
// that is empty, starts with no digit or mixes in letters, such as "12a", gives 99999, meaning no
// limit; larger numbers are capped there too.
int32_t canastaParseLimit(const std::string& text) {
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return 99999;
  const size_t blank = text.find(' ');
  const std::string number = text.substr(0, blank);
  if (!isNumber(number)) return 99999;
  return std::min<int32_t>(99999, std::stoi(number));
}

// Unlike the limits, the whole text must be a number: "10000" is kept, while "10001", "-5" and an
// empty field give the fallback.
int32_t canastaPointField(const std::string& text, int32_t fallback, const char* caption) {
  if (isNumber(text)) {
    const int v = std::stoi(text);
    if (v >= 0 && v <= 10000) return v;
  }
  const auto& log = coreServices().shell.logTrace;
  if (log) log(std::string("Canasta: \"") + caption + "\" is not a number from 0 to 10000; " + std::to_string(fallback) + " is used.");
  return fallback;
}

void canastaDefaultOptions() {
  TCanastaState& s = st();
  s.firstDealerChoice = 1;
  s.nextDealerChoice = 5;
  s.roundsLimit = 99999;
  s.pointsLimit = 5000;
  s.reserved16 = 0;
  s.packs = 2;
  s.teamPlay = 1;
  s.negativeWithoutCanasta = 0;
  s.wildCanastas = 0;
  s.redThreesAlwaysPositive = 0;
  s.goOutBonus = 100;
  s.concealedGoOutBonus = 200;
  s.mixedCanastaBonus = 300;
  s.naturalCanastaBonus = 500;
  s.wildCanastaBonus = 1000;
  s.redThreeBonus = 100;
  s.fourRedThreesBonus = 800;
  s.jokerPoints = 50;
  s.drawCount = 1;
  s.startCards = 0;
  s.pileAlwaysFrozen = 0;
  s.cardsPerHand = canastaCardsPerHand();
}

TCanastaOptionsPage& canastaOptionsPage() {
  static TCanastaOptionsPage page;
  return page;
}

void canastaOptionsChanged(TCanastaOptionsPage& page, TCanastaOptionElement element, bool backwards) {
  const int players = std::clamp(page.playersChoice + 1, 2, 6);
  if (element == coFirstDealer || element == coPlayers) {
    // A dealer choice that names a missing player moves on to one that does not.
    while (page.firstDealerChoice > 1 && page.firstDealerChoice > players + 1) {
      // Choice 6 with four players goes to 5 backwards; forwards it passes 7 and wraps to 1, which
      // fits any player count and so ends the loop.
      page.firstDealerChoice += backwards ? -1 : 1;
      if (page.firstDealerChoice < 1 || page.firstDealerChoice > 7) page.firstDealerChoice = 1;
    }
  }
  if (element == coPacks || element == coPlayers) {
    if (players <= 3) page.packsChoice = 2;
    else if (page.packsChoice < 2) page.packsChoice = 2;
  }
  if (element == coTeamPlay || element == coPlayers) {
    if (players == 4 || players == 6) {
      // The team setting keeps its value here and can be changed only while playState is 0; other
      // player counts clear it as well.
      page.teamEnabled = playState == 0;
    } else {
      page.teamEnabled = false;
      page.teamPlay = false;
    }
  }
  page.wildFieldEnabled = false;
}

// Turns the page's texts and choices into the state the game plays by. The page is only read, so
// values forced here, such as two packs for two or three players, are not written back to it.
void canastaReadOptions() {
  TCanastaState& s = st();
  const TCanastaOptionsPage& page = canastaOptionsPage();
  const int players = canastaSeatCount();
  s.firstDealerChoice = std::clamp(page.firstDealerChoice, 1, 7);
  s.nextDealerChoice = std::clamp(page.nextDealerChoice, 1, 7);
  // Teams sit opposite each other: only with 4 or 6 players.
  s.teamPlay = page.teamPlay && (players == 4 || players == 6) ? 1 : 0;
  s.negativeWithoutCanasta = page.negativeWithoutCanasta ? 1 : 0;
  s.wildCanastas = page.wildCanastas ? 1 : 0;
  s.roundsLimit = canastaParseLimit(page.roundsText);
  s.pointsLimit = page.pointsText == "Keine Grenze" ? 0 : canastaParseLimit(page.pointsText);
  // In the state, no points limit is 0, while no rounds limit stays 99999.
  if (s.pointsLimit == 99999) s.pointsLimit = 0;
  // A limit of 0 would make canastaMatchOver true at once.
  if (s.roundsLimit < 1) s.roundsLimit = 1;
  // Only one of the two limits counts.
  if (s.roundsLimit != 99999 && s.pointsLimit != 0) s.pointsLimit = 0;
  s.packs = std::clamp(page.packsChoice, 1, 3);
  if (players <= 3) s.packs = 2;
  else if (s.packs < 2) s.packs = 2;
  s.jokerPoints = canastaPointField(page.jokerText, 50, "Joker");
  s.goOutBonus = canastaPointField(page.goOutText, 100, "Fertigmachen Bonus");
  s.concealedGoOutBonus = canastaPointField(page.concealedText, 200, "Hand fertigmachen Bonus");
  s.redThreeBonus = canastaPointField(page.redThreeText, 100, "Rote 3 Bonus");
  s.fourRedThreesBonus = canastaPointField(page.fourRedThreesText, 800, "4x Rote 3 Bonus");
  s.mixedCanastaBonus = canastaPointField(page.mixedText, 300, "Unechter Canasta");
  s.naturalCanastaBonus = canastaPointField(page.naturalText, 500, "Echter Canasta");
  s.wildCanastaBonus = canastaPointField(page.wildText, 1000, "Wilder Canasta");
  s.redThreesAlwaysPositive = page.redThreesAlwaysPositive ? 1 : 0;
  s.drawCount = std::clamp(canastaParseLimit(page.drawText), 1, 2);
  // 0 stands for the standard deal; other entries are forced into 8 to 16, so "5" gives 8 and "20"
  // gives 16.
  s.startCards = page.startCardsText == "Standard" ? 0 : std::clamp(canastaParseLimit(page.startCardsText), 8, 16);
  s.pileAlwaysFrozen = page.pileAlwaysFrozen ? 1 : 0;
  s.cardsPerHand = canastaCardsPerHand();
}

std::string canastaDealSummary() {
  const TCanastaState& s = st();
  std::string line = "dealer " + std::to_string(gs().startSeat);
  if (s.wentOutSeat) line += ", out " + std::to_string(s.wentOutSeat) + (s.concealedOut ? " (concealed)" : "");
  else line += ", stock empty";
  line += ", melds " + std::to_string(k12.ownCount + k12.otherCount);
  return line;
}
