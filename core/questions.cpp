// The question catalogue: for each question code the request flags, the
// answers with their codes, and the code stored in `question`. Computer
// players, the automatic move, the network and the hint chapters rely on
// these values, so they are fixed.
#include <algorithm>
#include <string>
#include <string_view>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/questions.h"
#include "platform/clock.h"

namespace {

TShellHooks& shell() { return coreServices().shell; }

std::string frag(std::string_view key) { return questionText(key); }
std::string cap(std::string_view key) { return answerCaption(key); }
std::string capSp(std::string_view key) { return spacedAnswerCaption(key); }
std::string suitCap(int suit, bool blank) { return suitAnswerCaption(suit, blank); }

// Replaces the first "%" of a text by an argument (an empty argument removes it).
std::string fill(std::string text, const std::string& arg) {
  const size_t at = text.find('%');
  if (at != std::string::npos) text.replace(at, 1, arg);
  return text;
}

int handCount(int seat) { return coreServices().piles.count(seat); }

THand seatHand(int seat) {
  THand h{};
  const int n = std::min(handCount(seat), kHandCapacity);
  for (int i = 1; i <= n; ++i) handAt(h, i) = coreServices().piles.card(seat, i);
  h.anz = static_cast<int16_t>(n);
  return h;
}

bool holds(const THand& h, int rank, int suit) {
  for (int i = 1; i <= h.anz; ++i)
    if (handAt(h, i).t == rank && (suit == 0 || handAt(h, i).f == suit)) return true;
  return false;
}

int countRank(const THand& h, int rank) {
  int n = 0;
  for (int i = 1; i <= h.anz; ++i) n += handAt(h, i).t == rank;
  return n;
}

bool holdsSuit(const THand& h, int suit) {
  for (int i = 1; i <= h.anz; ++i)
    if (handAt(h, i).f == suit) return true;
  return false;
}

constexpr int kAce = 8, kJack = 4, kQueen = 5;

TQuestionHooks& hooksOf(int kind) {
  static TQuestionHooks none;
  TGameModule* m = gameModule(kind);
  return m ? m->questions : none;
}

template <class F, class... A>
auto call(const F& f, decltype(f(std::declval<A>()...)) fallback, A... args) {
  return f ? f(args...) : fallback;
}

// ---- Per-game builders -----------------------------------------------------------------

void clearMauMauCounters() {
  TQuestionHooks& h = hooksOf(gkMauMau);
  if (!h.maumau) return;
  TMauMauQuestionView v = h.maumau();
  if (v.drawCounter) *v.drawCounter = 0;
  if (v.lastSpecialQuestion) *v.lastSpecialQuestion = 0;
}

bool buildMauMau(TQuestionBlock& q, int question) {
  TQuestionHooks& h = hooksOf(gkMauMau);
  const int seat = cg.gs.akspieler;
  TMauMauQuestionView v = h.maumau ? h.maumau() : TMauMauQuestionView{};
  const bool legal = call(h.maumauHasLegalCard, false, seat);
  const bool called = v.lastCardCalled && seat >= 1 && seat <= 6 && v.lastCardCalled[seat - 1];
  const bool twoCards = handCount(seat) == 2;
  // "Last card" is offered to a seat about to play its second-last card.
  const bool offerLastCard = twoCards && legal && !called;
  // The penalty counter does not rise for a seat that called its last card and can still play.
  const bool exempt = called && twoCards && legal;
  auto raise = [&](const uint8_t* rule) {
    if (v.drawCounter && !exempt && ((rule && *rule) || *v.drawCounter == 0)) ++*v.drawCounter;
  };
  switch (question) {
    case 31: {
      q.takeAllowed = 0;
      raise(v.drawRule);
      const int32_t counter = v.drawCounter ? *v.drawCounter : 0;
      const std::string draw = "!" + frag("f_dialog_draw") + std::to_string(2 * counter) + frag("f_dialog_ziehen");
      if (offerLastCard) setOptions(q, {{draw, 31}, {cap("f_saylastcard"), 56}});
      else setOptions(q, {{draw, 31}});
      if (v.lastSpecialQuestion) *v.lastSpecialQuestion = 31;
      q.question = 31;
      return true;
    }
    case 32:
      q.takeAllowed = 0;
      if (offerLastCard) setOptions(q, {{cap("f_dialog_aussetzen"), 32}, {cap("f_saylastcard"), 56}});
      else setOptions(q, {{cap("f_dialog_aussetzen"), 32}});
      raise(v.skipRule);
      if (v.lastSpecialQuestion) *v.lastSpecialQuestion = 32;
      q.question = 32;
      return true;
    case 33:
      q.takeAllowed = 0;
      q.playAllowed = 0;
      setOptions(q, {{suitCap(1, true), 1}, {suitCap(2, true), 2}, {suitCap(3, true), 3}, {suitCap(4, true), 4}});
      q.question = 33;
      return true;
    case 35:
      q.takeAllowed = cg.gs.computerQuestion.takeAllowed;
      setOptions(q, {{cap("f_dialog_weiter"), 37}});
      q.question = 37;
      return true;
    case 36:
      q.takeAllowed = 0;
      q.question = 36;
      return true;
    case 37: {
      q.takeAllowed = handCount(11) > 0 ? 1 : 0;
      q.playAllowed = 1;
      q.question = 37;
      if (!q.takeAllowed && !legal) {
        setOptions(q, {{cap("f_ginrummy_pass"), 43}});
        q.question = 43;
      } else if (offerLastCard) {
        setOptions(q, {{cap("f_saylastcard"), 56}});
      } else {
        q.answerAllowed = 0;
      }
      return true;
    }
    default:
      return false;
  }
}

void filterSchafkopf(TQuestionBlock& q, int question) {
  TQuestionHooks& h = hooksOf(gkSchafkopf);
  if (!h.schafkopf) return;
  const TSchafkopfQuestionView v = h.schafkopf();
  const THand hand = seatHand(cg.gs.akspieler);
  auto removeCode = [&](int code) {
    for (int i = q.optionCount; i >= 1; --i)
      if (q.codeAt(i) == code) removeOption(q, i);
  };
  // 1. Game choice: only the games the rules and the hand allow.
  if (question == 92) {
    if (!v.allowTout)
      for (int i = q.optionCount; i >= 1; --i) {
        const std::string c = q.optionCaption[i].str();
        if (c.size() >= 3 && c.compare(c.size() - 3, 3, "out") == 0) removeOption(q, i);
      }
    if (!v.allowFarbgeier) removeCode(6);
    if (!v.allowFarbwenz) removeCode(5);
    if (!v.allowBettel) removeCode(7);
    const bool sie = v.hasSie ? v.hasSie(hand) : countRank(hand, kQueen) == 4 && countRank(hand, kJack) == 4;
    if (!(v.allowSie && sie)) removeCode(1);
    // A Rufspiel needs an ace to call: with all three callable aces in hand only the own-ace rule allows it.
    if (!v.allowOwnAce && holds(hand, kAce, 1) && holds(hand, kAce, 2) && holds(hand, kAce, 4)) removeCode(8);
  }
  // 2. Only games above the highest declaration stay (as Tout where that outranks it).
  if (question != 94 && v.declarers > 1 && v.bidRank) {
    for (int i = q.optionCount; i >= 2; --i) {
      const int code = q.codeAt(i);
      if (v.bidRank(code, false) > v.highestRank) break;
      if (v.allowTout && v.bidRank(code, true) > v.highestRank) q.optionCaption[i].set(q.optionCaption[i].str() + "-Tout");
      else removeOption(q, i);
    }
  }
  // 3. The called ace: a suit the caller holds, not hearts, and not an ace held oneself.
  if (question == 91 && v.seatPlaysRufspiel) {
    for (int i = q.optionCount; i >= 1; --i) {
      const int suit = q.codeAt(i);
      if (suit == 3 || !holdsSuit(hand, suit) || (holds(hand, kAce, suit) && !v.allowOwnAce)) removeOption(q, i);
    }
  }
}

bool buildSchafkopf(TQuestionBlock& q, int question) {
  TQuestionHooks& h = hooksOf(gkSchafkopf);
  const TSchafkopfQuestionView v = h.schafkopf ? h.schafkopf() : TSchafkopfQuestionView{};
  q.takeAllowed = 0;
  q.playAllowed = 0;
  switch (question) {
    case 90: setOptions(q, {{"!Rufspiel", 90}, {"!Solo", 88}, {"!Passen", 43}}); break;
    case 91:
      setOptions(q, {{suitCap(1, false), 1}, {suitCap(2, false), 2}, {suitCap(3, false), 3}, {suitCap(4, false), 4}});
      break;
    case 92:
      if (v.passenFirst)
        setOptions(q, {{"!Passen", 43}, {"!Sie", 1}, {"!Farbsolo", 2}, {"!Wenz", 3}, {"!Geier", 4}, {"!Farbwenz", 5},
                       {"!Farbgeier", 6}, {"!Bettel", 7}});
      else
        setOptions(q, {{"!Sie", 1}, {"!Farbsolo", 2}, {"!Wenz", 3}, {"!Geier", 4}, {"!Farbwenz", 5}, {"!Farbgeier", 6},
                       {"!Bettel", 7}, {"!Rufspiel", 8}});
      break;
    case 93:
      if (v.declarers > 0) {
        setOptions(q, {{"!Auch spielen", 93}, {cap("f_dialog_weiter"), 37}});
        if (v.declarers == 1) q.optionCaption[0].set(shell().playerName(v.firstDeclarer, false) + " will spielen");
        else q.optionCaption[0].set(shell().playerName(v.highestDeclarer, false) + ": " + v.highestGameName);
      } else {
        setOptions(q, {{"!Spielen", 93}, {cap("f_dialog_weiter"), 37}});
      }
      break;
    case 94:
      q.question = 94;
      setOptions(q, {{"!Tout", 94}, {"!Normal", 95}});
      break;
    case 97: setOptions(q, {{cap("f_tolb_spielansagen"), 96}, {cap("f_tolb_passen"), 43}}); break;
    default: return false;
  }
  q.question = question;
  if (question == 91 || question == 92 || question == 94) filterSchafkopf(q, question);
  return true;
}

// Question 47: play a card; in Doppelkopf an announcement may be made with it.
void buildPlayWithAnnouncement(TQuestionBlock& q) {
  q.takeAllowed = 0;
  q.playAllowed = 1;
  q.question = 47;
  if (cg.gameKind() != gkDoppelkopf) return;
  TQuestionHooks& h = hooksOf(gkDoppelkopf);
  const TDoppelkopfQuestionView v = h.doppelkopf ? h.doppelkopf() : TDoppelkopfQuestionView{};
  if (v.canAnnounce) {
    setOptions(q, {{"!" + v.announcement, 0}});
    q.question = 47;
  }
}

bool buildDoppelkopf(TQuestionBlock& q, int question) {
  TQuestionHooks& h = hooksOf(gkDoppelkopf);
  const TDoppelkopfQuestionView v = h.doppelkopf ? h.doppelkopf() : TDoppelkopfQuestionView{};
  q.takeAllowed = 0;
  q.playAllowed = 0;
  switch (question) {
    case 66: setOptions(q, {{cap("f_tolb_gesund"), 66}, {cap("f_tolb_vorbehalt"), 84}}); break;
    case 84:
      if (v.hochzeitPossible) setOptions(q, {{"!Solo", 86}, {"!Hochzeit", 87}});
      else setOptions(q, {{"!Solo", 86}});
      break;
    case 88:
      if (v.combinedSolo)
        setOptions(q, {{"!" + v.soloWord8Short, 8}, {"!" + v.soloWord6, 6}, {"!" + v.soloWord5, 5}, {suitCap(1, false), 1},
                       {suitCap(2, false), 2}, {suitCap(3, false), 3}, {suitCap(4, false), 4}, {"!Fleischlos", 7}});
      else
        setOptions(q, {{"!" + v.soloWord6, 6}, {"!" + v.soloWord5, 5}, {suitCap(1, false), 1}, {suitCap(2, false), 2},
                       {suitCap(3, false), 3}, {suitCap(4, false), 4}, {"!Fleischlos", 7}});
      break;
    case 89: setOptions(q, {{"!" + v.announcement, 89}, {"!Keine Ansage", 0}}); break;
    default: return false;
  }
  q.question = question;
  return true;
}

bool buildSchwimmen(TQuestionBlock& q, int question) {
  switch (question) {
    case 69:
      q.takeAllowed = 0;
      q.playAllowed = 0;
      setOptions(q, {{"!Neue Karten", 69}, {"!Behalten", 0}});
      q.question = 69;
      return true;
    case 70:
    case 76:
      q.takeAllowed = 0;
      q.playAllowed = 1;
      if (question == 70) setOptions(q, {{"!Schieben", 72}, {"!Klopfen", 71}});
      else setOptions(q, {{"!Schieben", 72}, {"!Klopfen", 71}, {"!Alle tauschen", 77}});
      q.question = 70;
      return true;
    case 75:
      q.takeAllowed = 1;
      q.playAllowed = 0;
      q.answerAllowed = 0;
      q.takeFrom = 12;
      q.question = 75;
      return true;
    default: return false;
  }
}

void buildPairComplete(TQuestionBlock& q, const std::string& rankName) {
  q.takeAllowed = 0;
  q.playAllowed = 0;
  setOptions(q, {{"!" + fill(frag("f_oldmaid_ablegen"), fill(frag("f_gofish_paircomplete"), rankName)), 123}});
  q.question = 123;
}

bool buildGoFish(TQuestionBlock& q, int question) {
  TQuestionHooks& h = hooksOf(gkGoFish);
  const TGoFishQuestionView v = h.gofish ? h.gofish() : TGoFishQuestionView{};
  const int seat = cg.gs.akspieler;
  const bool local = seat == 1 && !shell().keepRunning();
  switch (question) {
    case 118: {
      q.takeAllowed = 0;
      q.playAllowed = 1;
      q.multiSelect = v.multiSelectOption ? 0 : 1;
      // One answer per other seat still holding cards, in play direction after the asker.
      std::vector<TOption> seats;
      for (int step = 1; step < playerCount && seats.size() < 6; ++step) {
        const int other = h.gofishNextSeat ? h.gofishNextSeat(seat, step) : (seat - 1 + step) % playerCount + 1;
        if (other != seat && handCount(other) > 0)
          seats.emplace_back("!" + frag("f_gofish_frage") + " " + shell().playerName(other, true), other);
      }
      for (int i = 1; i <= 8; ++i) {
        q.optionCaption[i].set(i <= int(seats.size()) ? seats[i - 1].first : std::string());
        q.codeAt(i) = static_cast<int16_t>(i <= int(seats.size()) ? seats[i - 1].second : 0);
      }
      q.optionCaption[0].set("");
      q.answerAllowed = 1;
      q.optionCount = int32_t(seats.size());
      q.question = 118;
      return true;
    }
    case 119:
      q.takeAllowed = 0;
      q.playAllowed = 0;
      setOptions(q, {{cap("f_say_gofish"), 119}});
      q.question = 119;
      return true;
    case 120:
      q.takeAllowed = 0;
      q.playAllowed = 0;
      if (v.askedRankHeld == 1) {
        setOptions(q, {{cap("f_gofish_givecard"), 120}});
        q.question = 120;
      } else {
        setOptions(q, {{cap("f_gofish_givecards"), 120}});
        q.question = local ? 123 : 120;
      }
      return true;
    case 121:
      q.takeAllowed = 1;
      q.playAllowed = 0;
      if (handCount(11) > 0) {
        setOptions(q, {{cap("f_gofish_drawcard"), 121}});
        q.question = 121;
      } else {
        setOptions(q, {{cap("f_dialog_weiter"), 121}});
        q.question = local ? 124 : 121;
      }
      return true;
    case 123: buildPairComplete(q, v.pairRankName); return true;
    default: return false;
  }
}

bool buildOldMaid(TQuestionBlock& q, int question) {
  TQuestionHooks& h = hooksOf(gkOldMaid);
  switch (question) {
    case 122:
      q.takeAllowed = 0;
      q.playAllowed = 1;
      q.answerAllowed = 0;
      q.question = call(h.oldmaidChoosing, false) ? 121 : 122;
      return true;
    case 123: {
      TQuestionHooks& gf = hooksOf(gkGoFish);
      const TGoFishQuestionView v = gf.gofish ? gf.gofish() : TGoFishQuestionView{};
      buildPairComplete(q, v.pairRankName);
      return true;
    }
    default: return false;
  }
}

}  // namespace

std::string questionText(std::string_view key) { return shell().fragment(key); }
std::string answerCaption(std::string_view key) { return "!" + questionText(key); }
std::string spacedAnswerCaption(std::string_view key) { return "! " + questionText(key); }
std::string suitAnswerCaption(int suit, bool blank) { return (blank ? "! " : "!") + shell().suitName(suit); }

bool buildKontraQuestion(TQuestionBlock& q, int question) {
  const auto ask = [&](std::initializer_list<TOption> list) {
    q.takeAllowed = 0;
    q.playAllowed = 0;
    setOptions(q, list);
    q.question = question;
    return true;
  };
  switch (question) {
    case 44: return ask({{capSp("f_tolb_kontra"), 1}, {capSp("f_tolb_keinkontra"), -1}});
    case 63: return ask({{capSp("f_tolb_re"), 2}, {capSp("f_tolb_keinre"), -1}});
    default: return false;
  }
}

bool buildMeldQuestion(TQuestionBlock& q, int question) {
  switch (question) {
    case 79:
      q.takeAllowed = 1;
      q.playAllowed = 1;
      q.takeFrom = 12;
      q.multiSelect = 1;
      setOptions(q, {{cap("f_romme_auslegen"), 79}, {cap("f_romme_fertig"), 0}});
      q.question = 79;
      return true;
    case 80:
      q.takeAllowed = 0;
      q.playAllowed = 1;
      q.answerAllowed = 0;
      q.question = 80;
      return true;
    case 125:
      q.takeAllowed = 1;
      q.playAllowed = 1;
      q.takeFrom = 12;
      q.multiSelect = 1;
      setOptions(q, {{cap("f_canasta_neubeginnen"), 83}, {cap("f_romme_auslegen"), 79}, {cap("f_romme_fertig"), 0}});
      q.question = 125;
      return true;
    default: return false;
  }
}

void setOptions(TQuestionBlock& q, std::initializer_list<TOption> options) {
  int i = 1;
  for (const TOption& o : options) {
    if (i > 8) break;
    q.optionCaption[i].set(o.first);
    q.codeAt(i) = static_cast<int16_t>(o.second);
    ++i;
  }
  for (; i <= 8; ++i) {
    q.optionCaption[i].set("");
    q.codeAt(i) = 0;
  }
  q.optionCaption[0].set("");
  q.answerAllowed = 1;
  int count = 1;  // entry 1 always counts
  while (count < 8 && !q.optionCaption[count + 1].empty()) ++count;
  q.optionCount = count;
}

void removeOption(TQuestionBlock& q, int i) {
  if (i < 1 || i > q.optionCount) return;
  --q.optionCount;
  for (int j = i; j <= q.optionCount; ++j) {
    q.optionCaption[j] = q.optionCaption[j + 1];
    q.codeAt(j) = q.codeAt(j + 1);
  }
}

void TCG::buildQuestion(int question) {
  TQuestionBlock& q = gs.q;
  // 1. Defaults: a card may be taken from the stock or played.
  q.takeAllowed = 1;
  q.playAllowed = 1;
  q.unusedFlag = 0;
  q.answerAllowed = 0;
  q.takeFrom = 11;
  q.takeFrom2 = 0;
  q.multiSelect = 0;

  // 2. The catalogue: a game's own builder, else the shared one.
  const int kind = gameKind();
  bool known = false;
  const TQuestionHooks& own = hooksOf(kind);
  if (own.build) {
    known = own.build(q, question);
  } else {
    switch (kind) {
      case gkMauMau: known = buildMauMau(q, question); break;
      case gkSchafkopf: known = buildKontraQuestion(q, question) || buildSchafkopf(q, question); break;
      case gkDoppelkopf: known = buildDoppelkopf(q, question); break;
      case gkSchwimmen: known = buildSchwimmen(q, question); break;
      case gkGoFish: known = buildGoFish(q, question); break;
      case gkOldMaid: known = buildOldMaid(q, question); break;
      default: break;
    }
  }
  if (!known && question == 47 && (kind == gkDoppelkopf || kind == gkSchafkopf)) {
    buildPlayWithAnnouncement(q);
    known = true;
  }
  if (!known && question == 37 && kind != gkMauMau) {
    q.takeAllowed = 0;
    setOptions(q, {{cap("f_dialog_weiter"), 37}});
    q.question = 37;
    known = true;
  }
  if (!known && question == 100) {
    q.takeAllowed = 0;
    q.playAllowed = 0;
    setOptions(q, {{capSp("f_dialog_fertig"), 37}, {"!All In", 77}});
    q.question = 100;
    known = true;
  }
  // Any other code keeps the question in place.
  if (!known) clearMauMauCounters();

  // 3. The hint window follows the question.
  shell().showContextHint();

  // 4. A network player on turn sees the table, not the menus.
  if (netPlay().active() && gs.akspieler == 1 && (q.playAllowed || q.takeAllowed || q.answerAllowed))
    shell().closeBoardDialogs();
}

void TCG::askHuman(int question) {
  buildQuestion(question);
  gs.subPhase = kSubPhaseAsking;
  gs.decisionPending = kDecisionAwaited;
  showDecisionButtons(false, false);
}

void TCG::showDecisionButtons(bool keepHidden, bool refreshOnly) {
  mouseActivity = 0;
  questionTick = static_cast<int32_t>(kt::getTickCount());
  const int seat = gs.akspieler;
  const bool local = seat >= 1 && seat <= kMaxSeats && seatKind(seat) == skLocal;
  if (!shell().simulationMode() && local && !gs.tutorialRunning) {
    // The local player decides: buttons for the answers.
    if (!refreshOnly) aStatus = asWaitCard;
    if (gs.q.answerAllowed) shell().showAnswerButtons(gs.q, keepHidden, refreshOnly);
  } else if (!refreshOnly) {
    // Computer players (and peers) read their question from this copy.
    gs.computerQuestionSeat = seat;
    gs.computerQuestion = gs.q;
    gs.getBlender.res_ii = 0;
  }
  if (!refreshOnly) {
    TQuestionHooks& h = hooksOf(gkRomme);
    if (gameKind() == gkRomme && h.rommeUpdateSelection) h.rommeUpdateSelection();
    shell().refreshCardButtons(cardButtons());
  }
}

TCardButtons cardButtons() {
  TCardButtons b;
  const TGameState& gs = cg.gs;
  const int kind = cg.gameKind();
  TGameModule* m = gameModule(kind);
  if (kind == gkPoker) {
    b.pokerSeats = true;
    for (int seat = 1; seat <= std::min<int>(playerCount, 6); ++seat)
      b.seatShown[seat] = !(m && m->seatOut && m->seatOut(seat));
    return b;
  }
  const TQuestionBlock& q = gs.q;
  const bool onTurn = gs.akspieler == 1;
  // Draw piles: only while the local player may take from them.
  if (onTurn && q.takeAllowed) {
    auto from = [&q](int pile) { return q.takeFrom == pile || q.takeFrom2 == pile; };
    b.enabled[49] = from(11) && handCount(11) > 0;
    for (int i = 51; i <= 54; ++i) b.enabled[i] = from(12) && handCount(12) > 0;
  }
  // Hand cards: the melding games choose their cards by selection, never by these buttons.
  if (!onTurn || !q.playAllowed || kind == gkRomme || kind == gkCanasta) return b;
  const int n = std::min(handCount(1), 48);
  const bool allHinted = m && m->allCardsPlayableHint && m->allCardsPlayableHint();
  for (int i = 1; i <= n; ++i) {
    b.enabled[i] = true;
    b.playable[i] = allHinted || !(m && m->legalCard) || m->legalCard(1, i);
  }
  return b;
}
