// Jass's Weis (runs and four of a kind) and Stöck: finding, announcing, the
// comparison of equal announcements, showing and counting.
#include <algorithm>
#include <string>

#include "core/cardnames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/piles.h"
#include "core/speech.h"
#include "games/jass/jass.h"
#include "platform/rng.h"
#include "platform/text.h"

namespace {

TGameState& gs() { return cg.gs; }
TJassState& st() { return jassRegion(); }

// Neighbouring entries are neighbours in a run, so bestRun steps through indices and does not
// depend on the numeric rank codes.
constexpr int kSeq[9] = {kJassRankSix, rkSeven, rkEight, rkNine, rkTen, rkJack, rkQueen, rkKing, rkAce};

bool undenufeKind(int kind) { return kind == kJassUndenufe || kind == kJassSlalomUnden; }

// The working order of the Weis search: no trump, Six high in the Undenufe kinds.
int32_t workValue(TCard c, int kind) { return jassOrderValue(c, undenufeKind(kind), 0); }

bool holds(const THand& h, int rank, int suit) {
  for (int i = 1; i <= h.anz; ++i)
    if (handAt(h, i).t == rank && handAt(h, i).f == suit) return true;
  return false;
}

// The best run of the hand: the longest, between equal lengths the one whose
// highest card ranks higher in the working order. Cards highest first.
THand bestRun(const THand& hand, int kind) {
  THand best{};
  int32_t bestTop = -1;
  for (int suit = 1; suit <= 4; ++suit) {
    int i = 0;
    while (i < 9) {
      if (!holds(hand, kSeq[i], suit)) {
        ++i;
        continue;
      }
      // Extends j over the unbroken block starting at i. Holding Seven, Eight, Nine and Jack gives
      // i = 1, j = 3, and later the Jack alone at index 5. Blocks of one or two cards count here
      // too; the callers check the length.
      int j = i;
      while (j + 1 < 9 && holds(hand, kSeq[j + 1], suit)) ++j;
      THand run{};
      int32_t top = -1;
      for (int k = i; k <= j; ++k) {
        const TCard c = makecard(kSeq[k], suit);
        handaddk(run, c);
        top = std::max(top, workValue(c, kind));
      }
      // Strict comparisons keep the run found first when length and top card are equal, so the
      // lower suit number stays.
      if (run.anz > best.anz || (run.anz == best.anz && top > bestTop)) {
        best = run;
        bestTop = top;
      }
      // Continues behind the whole block, so no shorter tail of the same run is looked at.
      i = j + 1;
    }
  }
  // Highest first in the working order.
  std::sort(best.k, best.k + best.anz, [&](TCard a, TCard b) { return workValue(a, kind) > workValue(b, kind); });
  return best;
}

// Builds the four in a local hand and writes out only when all suits are present; on failure out
// keeps its former content.
bool fourOf(const THand& hand, int rank, THand& out) {
  THand h{};
  for (int suit = 1; suit <= 4; ++suit) {
    if (!holds(hand, rank, suit)) return false;
    handaddk(h, makecard(rank, suit));
  }
  out = h;
  return true;
}

std::string countName(int n) {
  static const char* const names[10] = {  // UTF-8, converted below
      "", "", "", "Dreiblatt", "Vierblatt", "Fünfblatt", "Sechsblatt", "Siebenblatt", "Achtblatt", "Neunblatt"};
  return n >= 3 && n <= 9 ? kt::cp(names[n]) : "";
}

// Ranks without a Weis value, Seven and Eight, give an empty name.
std::string fourName(int rank) {
  switch (rank) {
    case rkJack: return "Vier Buben";
    case rkNine: return "Vier Neunen";
    case rkTen: return "Vier Zehner";
    case rkAce: return "Vier Asse";
    case rkKing: return kt::cp("Vier Könige");
    case rkQueen: return "Vier Damen";
    case kJassRankSix: return "Vier Sechser";
    default: return "";
  }
}

// Three equal ranks are enough to tell a four of a kind from a run of four, because the cards of a
// run all differ in rank.
bool isFour(const THand& w) { return w.anz == 4 && handAt(w, 1).t == handAt(w, 2).t && handAt(w, 2).t == handAt(w, 3).t; }

// Play position of a seat counted from the trump chooser (1 the chooser).
int playPosition(int seat) {
  // Without a valid chooser the count starts at seat 1, so jassNextSeat gets a seat in range.
  int s = st().trumpChooser >= 1 && st().trumpChooser <= 4 ? st().trumpChooser : 1;
  for (int pos = 1; pos <= 4; ++pos) {
    if (s == seat) return pos;
    s = jassNextSeat(s, 1);
  }
  return 4;
}

// Removes at most one hand card for each shown card. The break matters because the deletion
// changes the count and positions the inner loop runs over.
void removeShown(THand& hand, const THand& shown) {
  for (int i = 1; i <= shown.anz; ++i)
    for (int k = 1; k <= hand.anz; ++k)
      if (sameCard(handAt(hand, k), handAt(shown, i))) {
        handdelat(hand, k);
        break;
      }
}

}  // namespace

// Empties out first, so each false result leaves an empty hand. The value asked for selects the
// search: 200 and 150 are fixed fours, 100 is another four or a run of at least five, 50 and 20
// are runs of four and three.
bool jassFindWeisIn(const THand& hand, int value, int kind, THand& out) {
  out = THand{};
  switch (value) {
    case 200: return fourOf(hand, rkJack, out);
    case 150: return fourOf(hand, rkNine, out);
    case 100: {
      // The top rank depends on direction: in the Undenufe kinds four Sixes count and four Aces do
      // not. Fours are tried before runs, so a hand with both yields the four first.
      const int fours[4] = {rkQueen, rkKing, rkTen, undenufeKind(kind) ? kJassRankSix : rkAce};
      for (int r : fours)
        if (fourOf(hand, r, out)) return true;
      const THand run = bestRun(hand, kind);
      // A run longer than five is returned whole and is still worth 100.
      if (run.anz < 5) return false;
      out = run;
      return true;
    }
    case 50:
    case 20: {
      const int n = value == 50 ? 4 : 3;
      const THand run = bestRun(hand, kind);
      if (run.anz < n) return false;
      // A longer run is cut to its best n cards. Seven to Jack asked for 20 in a high-card kind
      // gives Jack, Ten and Nine.
      for (int i = 1; i <= n; ++i) handaddk(out, handAt(run, i));
      return true;
    }
    default: return false;
  }
}

// A seat outside 1..4 returns false before out is touched. For valid seats the search runs on
// dealtHands, which shrinks as Weis are shown, not on the cards currently in hand.
bool jassFindWeis(int seat, int value, THand& out) {
  if (seat < 1 || seat > 4) return false;
  return jassFindWeisIn(seatAt(st().dealtHands, seat), value, st().gameKind, out);
}

bool jassHasWeis(int seat, int value) {
  THand h;
  return jassFindWeis(seat, value, h);
}

namespace {
void addWeisOption(int value) {
  TJassState& s = st();
  // Both option arrays have eight slots; a further option is dropped.
  if (s.weisOptionCount >= 8) return;
  std::string caption = "!" + std::to_string(value);
  // In step mode 77 the caption lists the cards instead of the bare value.
  if (gs().stepMode == 77) {
    THand w;
    jassFindWeis(gs().akspieler, value, w);
    caption = "!" + jassWeisText(w, 55, gs().akspieler);
  }
  s.weisOptionCaptions[s.weisOptionCount].set(caption);
  s.weisOptionCodes[s.weisOptionCount] = value;
  ++s.weisOptionCount;
}
}  // namespace

// Offers values from high to low for the seat on turn. A value equal to the highest announcement
// stays in, since a tie can still be won; smaller ones are left out. With 100 already announced, a
// hand with 100 and 20 gets only the 100.
void jassBuildWeisOptions() {
  TJassState& s = st();
  s.weisOptionCount = 0;
  if (!s.withWeis) return;
  for (int value : {200, 150, 100, 50, 20})
    if (s.highestWeis <= value && jassHasWeis(gs().akspieler, value)) addWeisOption(value);
}

// Styles 1 to 4 match the criterion numbers of jassWeisCompareValue, so a tied seat says just what
// the current comparison needs. Style 55 is the short card list for captions; others, such as 5,
// give the full name with cards. Sorting a copy puts the deciding card first and leaves the
// caller's hand alone.
std::string jassWeisText(const THand& weisIn, int style, int seat) {
  const int kind = st().gameKind;
  THand w = weisIn;
  std::sort(w.k, w.k + w.anz, [&](TCard a, TCard b) { return workValue(a, kind) > workValue(b, kind); });
  if (w.anz == 0) return "";
  const std::string name = countName(w.anz);
  std::string rank, card;
  rankname(handAt(w, 1).t, rank);
  cardname(handAt(w, 1), card);
  switch (style) {
    case 1: return isFour(w) ? fourName(handAt(w, 1).t) : name;
    case 2: return name + " mit " + rank;
    case 3: return name + " mit " + card;
    // Turns the comparison value back into a position: one earlier announcer gives 10 - 2 = 8, and
    // 10 - 8 = 2 is spoken.
    case 4: return "Als " + std::to_string(10 - jassWeisCompareValue(w, 4, seat)) + ". angesagt";
    default: break;
  }
  std::string labels;
  for (int i = 1; i <= w.anz; ++i) {
    std::string l;
    cardlabel(handAt(w, i), l);
    if (style == 55) {
      // From the second card on, the part of the label up to the first blank is dropped, so only
      // the first card carries it.
      if (i > 1) {
        const size_t blank = l.find(' ');
        if (blank != std::string::npos) l = l.substr(blank + 1);
        labels += ",";
      }
      labels += l;
    } else {
      labels += (i > 1 ? " " : "") + l;
    }
  }
  if (style == 55) return labels;
  if (isFour(w)) return fourName(handAt(w, 1).t);
  return name + " " + labels;
}

// For each criterion the larger result wins, which lets jassWeisStep drop the lower ones without
// knowing what was compared.
int32_t jassWeisCompareValue(const THand& w, int criterion, int seat) {
  const TJassState& s = st();
  const int trump = jassTrumpOf(s.gameKind);
  switch (criterion) {
    case 1: return w.anz;
    case 2: {
      const bool unten = jassUndenufeTrick(s.gameKind, s.trickNo);
      // Ranks are valued in a suit that is not trump, suit 2 if trump is 1 and suit 1 otherwise.
      // Otherwise the special trump order would decide the height of the run.
      const int row = trump == 1 ? 2 : 1;
      int32_t best = 0;
      for (int i = 1; i <= w.anz; ++i) best = std::max(best, jassOrderValue(makecard(handAt(w, i).t, row), unten, unten ? 0 : trump));
      return best;
    }
    case 3: {
      // Only a run entirely in trump scores 1; fours and games without trump score 0, leaving the
      // tie to the next criterion.
      if (w.anz == 0 || isFour(w) || trump == 0) return 0;
      for (int i = 1; i <= w.anz; ++i)
        if (handAt(w, i).f != trump) return 0;
      return 1;
    }
    case 4: {
      int before = 0;
      int x = s.trumpChooser >= 1 && s.trumpChooser <= 4 ? s.trumpChooser : 1;
      // Walks in play order from the chooser to this seat and counts seats that have a stored
      // Weis. The const_cast is needed only because seatAt takes a mutable array; nothing is
      // written.
      for (int k = 0; k < 4 && x != seat; ++k, x = jassNextSeat(x, 1))
        if (seatAt(const_cast<TJassState&>(s).weisHands, x).anz > 0) ++before;
      return 10 - (1 + before);
    }
    // Draws anew at each call, so the result has to be kept; jassWeisStep stores it in weisRank
    // before comparing.
    case 5: return kt::gameRandom().below(100);
    default:
      // Beyond the five criteria the play order from the trump chooser decides,
      // so the comparison always ends.
      return 10 - playPosition(seat);
  }
}

void jassAnnounceWeis(int seat, int value) {
  TJassState& s = st();
  seatAt(s.weisAnnounced, seat) = value;
  // Compared before highestWeis is raised. Announcing 50, 50 and 100 takes tiedCount through 1, 2
  // and back to 1.
  if (value > s.highestWeis) s.tiedCount = 1;
  else if (value == s.highestWeis) ++s.tiedCount;
  s.highestWeis = std::max(s.highestWeis, value);
  speak(std::to_string(value), seat, 0, false);
  THand w;
  jassFindWeis(seat, value, w);
  seatAt(s.weisHands, seat) = w;
}

// Looks for the partner card in the hand, so it works whether or not the played card has already
// left it. Playing the Queen while holding the King sets the mark to 1; playing the King later
// finds no Queen and books 20 pending points. A seat that never held both stays at 0.
void jassStoeckCheck(int seat, TCard card) {
  TJassState& s = st();
  if (!s.withStoeck || (card.t != rkQueen && card.t != rkKing) || card.f < 1 || card.f > 4) return;
  const int other = card.t == rkQueen ? rkKing : rkQueen;
  const THand hand = jassHandOf(seat);
  int32_t& seen = stoeckAt(s, seat, card.f);
  if (holds(hand, other, card.f)) {
    seen = 1;
  } else if (seen == 1) {
    seatAt(s.stoeckPending, seat) = 20;
    seen = 2;
    speak(kt::cp("Stöck"), seat, 0, false);
  }
}

// Moves pending points to the counted ones. Clearing each entry makes a repeated call add nothing,
// and the team flags, with slot 0 unused, give one note per team.
void jassCountStoeck() {
  TJassState& s = st();
  bool team[3] = {};
  for (int seat = 1; seat <= 4; ++seat) {
    int32_t& p = seatAt(s.stoeckPending, seat);
    if (p <= 0) continue;
    speak("+" + std::to_string(p) + " Punkte", seat, 0, false);
    seatAt(s.stoeckCounted, seat) += p;
    p = 0;
    team[jassTeamOf(seat)] = true;
  }
  for (int t = 1; t <= 2; ++t)
    if (team[t]) jassAddTeamNote(t, kt::cp("Stöck"));
}

// Works like jassCountStoeck but silently, because jassWeisStep already spoke the points when it
// booked them.
void jassCountWeis() {
  TJassState& s = st();
  bool team[3] = {};
  for (int seat = 1; seat <= 4; ++seat) {
    int32_t& p = seatAt(s.weisPending, seat);
    if (p <= 0) continue;
    seatAt(s.weisCounted, seat) += p;
    p = 0;
    team[jassTeamOf(seat)] = true;
  }
  for (int t = 1; t <= 2; ++t)
    if (team[t]) jassAddTeamNote(t, "Weis");
}

void jassCountStich() {
  TJassState& s = st();
  // Keeps the seat within what seatAt accepts, even if no winner is set.
  const int w = std::clamp<int>(s.trickWinner, 1, 4);
  int32_t sum = 0;
  for (int i = 1; i <= s.trickCards.anz; ++i) sum += jassCardPoints(handAt(s.trickCards, i), s.gameKind);
  seatAt(s.trickPoints, w) += sum;
  if (sum > 0) jassAddTeamNote(jassTeamOf(w), "Stich");
}

// Takes the reply to the question asked in step 30. An accepted value is looked up again in the
// remaining cards and goes on to showing; a refusal or a value not found leads to step 98.
void jassWeisAnswer() {
  TGameState& g = gs();
  TJassState& s = st();
  const TGetBlender& b = g.getBlender;
  const int seat = g.akspieler;
  if (b.kind == dkAnswer && b.res_ii > 0) {
    THand w;
    if (jassFindWeis(seat, b.res_ii, w)) {
      seatAt(s.weisHands, seat) = w;
      seatAt(s.weisAnnounced, seat) = b.res_ii;
      s.weisStep = 10;
    } else {
      s.weisStep = 98;
    }
  } else {
    s.weisStep = 98;
  }
  g.subPhase = 8;
}

// Performs one small action per call and returns, so it has to be called repeatedly. An open
// question comes first, then ties are broken, then the winner is fixed, and only then do the
// winner and the partner show their Weis.
void jassWeisStep() {
  TGameState& g = gs();
  TJassState& s = st();
  if (g.subPhase == kSubPhaseAsking) {
    jassWeisAnswer();
    return;
  }
  if (s.tiedCount > 1) {
    // The next seat with the highest announcement, in play order after the seat on turn.
    int next = 0;
    // Four steps bring the search back to the seat on turn last, so a tied seat speaks again only
    // after the others.
    for (int k = 1, x = jassNextSeat(g.akspieler, 1); k <= 4; ++k, x = jassNextSeat(x, 1))
      if (seatAt(s.weisAnnounced, x) == s.highestWeis && s.highestWeis > 0) {
        next = x;
        break;
      }
    if (next == 0) {
      s.tiedCount = 0;
      return;
    }
    g.akspieler = next;
    // weisStep starts the tie at the criterion before the current one: 0 means length is compared.
    const int criterion = s.weisStep + 1;
    speak(jassWeisText(seatAt(s.weisHands, next), criterion, next), next, 0, false);
    seatAt(s.weisRank, next) = jassWeisCompareValue(seatAt(s.weisHands, next), criterion, next);
    ++g.stepState;
    // Judged only when each tied seat has spoken. With three seats ranked 8, 7 and 8, the 7 loses
    // its announcement, tiedCount falls to 2 and the next criterion starts.
    if (g.stepState >= s.tiedCount) {
      int32_t best = INT32_MIN;
      for (int x = 1; x <= 4; ++x)
        if (seatAt(s.weisAnnounced, x) == s.highestWeis) best = std::max(best, seatAt(s.weisRank, x));
      for (int x = 1; x <= 4; ++x)
        if (seatAt(s.weisAnnounced, x) == s.highestWeis && seatAt(s.weisRank, x) < best) {
          seatAt(s.weisRank, x) = 0;
          seatAt(s.weisAnnounced, x) = 0;
          --s.tiedCount;
        }
      if (s.tiedCount > 1) {
        ++s.weisStep;
        g.stepState = 0;
      } else {
        for (int x = 1; x <= 4; ++x)
          if (seatAt(s.weisAnnounced, x) == s.highestWeis) g.akspieler = x;
        speak("Hat Vorrang", g.akspieler, 0, false);
      }
    }
    return;
  }
  // Also reached directly when nobody tied. Setting weisWinnerSeat makes this run once, and step
  // 10 replaces the criterion count left in weisStep.
  if (s.tiedCount == 1 && s.weisWinnerSeat == 0) {
    for (int x = 1; x <= 4; ++x)
      if (seatAt(s.weisAnnounced, x) == s.highestWeis) {
        g.akspieler = x;
        s.weisWinnerSeat = x;
      }
    if (s.weisWinnerSeat == 0) s.weisWinnerSeat = g.akspieler;
    s.weisStep = 10;
    return;
  }
  const int seat = g.akspieler;
  switch (s.weisStep) {
    case 10:
      speak(jassWeisText(seatAt(s.weisHands, seat), 5, seat), seat, 0, false);
      // Takes the shown cards out before step 30 searches again, so the same Weis is not offered
      // twice.
      removeShown(seatAt(s.dealtHands, seat), seatAt(s.weisHands, seat));
      s.weisStep = 20;
      return;
    case 20: {
      const int32_t v = seatAt(s.weisAnnounced, seat);
      speak("+" + std::to_string(v) + " Punkte", seat, 0, false);
      seatAt(s.weisPending, seat) += v;
      s.weisStep = 30;
      return;
    }
    case 30:
      // The contest is decided, so the lower bound goes and smaller Weis of this side can be
      // offered too.
      s.highestWeis = 0;
      jassBuildWeisOptions();
      if (s.weisOptionCount > 0) {
        cg.askHuman(kJassMoreWeis);
        g.getBlender.kind = dkNetNone;
      } else {
        s.weisStep = 98;
      }
      return;
    // The winner hands over to the partner, who gets the same offer in step 30. When the partner
    // is done the seat no longer equals the winner, and step 99 ends the showing.
    case 98:
      if (seat == s.weisWinnerSeat) {
        g.akspieler = jassPartnerOf(seat);
        s.weisStep = 30;
      } else {
        s.weisStep = 99;
      }
      return;
    default:
      s.tiedCount = 0;
      g.stepMode = 0;
      g.subPhase = 6;
      return;
  }
}
