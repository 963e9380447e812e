/*
 * Holds the computer-player objects and makes the generic move that play falls back on.
 * createCardAI fills the list through the game module's factory, getCardAIByType looks an entry
 * up, and freeCardAIs clears the list. randommove takes the pending question from cg.gs.q and
 * passes its choices to cg as decisions, testing each optional module hook before calling it.
 * Seats, hand slots and answer entries count from 1.
 */
#include "core/ai.h"

#include <algorithm>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "platform/rng.h"

namespace {

TShellHooks& shell() { return coreServices().shell; }
TPileAccess& piles() { return coreServices().piles; }

bool hasObjectFactory(int kind) { return kind == gkHearts || kind == gkGoFish || kind == gkOldMaid; }

const char* startupLine(int kind) {
  switch (kind) {
    case gkHearts: return "Create Hearts AI..";
    case gkGoFish: return "Create Go Fish AI..";
    default: return "Create Old Maid AI..";
  }
}

// The game's legal-card test for a hand card; nothing is playable unless a card is asked for.
bool isPlayableCard(int pile, int slot) {
  if (!cg.gs.q.playAllowed) return false;
  TGameModule* m = gameModule(cg.gameKind());
  // Without a module or a legalCard hook any card passes here, and the result of applyDecision
  // alone tells whether it was played.
  return !(m && m->legalCard) || m->legalCard(pile, slot);
}

int countTrumps(int pile) {
  int n = 0;
  for (int i = 1; i <= piles().count(pile); ++i) n += piles().card(pile, i).f == 6;
  return n;
}

}  // namespace

void TAbstractCardAIImpl::play() {
  log("plays random KI");
  randommove(false);
}

void TAbstractCardAIImpl::log(const std::string& text) { shell().logTrace(name_ + ": " + text); }

TAIPlayer::TAIPlayer(int seat) : seat_(seat) {}

// A virtual call made during construction reaches only the class built so far, so a subclass has
// to call this from its own constructor; from TAIPlayer's it would log "TAIPlayer".
void TAIPlayer::logCreated() const {
  std::string type;
  getTypeName(type);
  log(type + " created");
}

void TAIPlayer::describe(std::string& text) const {
  text = shell().playerName(seat_, true) + "(" + std::to_string(seat_) + ")";
}

void TAIPlayer::log(const std::string& text) const {
  std::string d;
  describe(d);
  shell().logTrace(d + ": " + text);
}

std::vector<std::unique_ptr<TAbstractCardAIImpl>>& aiList() {
  // Built on the first call, so the list does not depend on the order in which other files' static
  // objects start up.
  static std::vector<std::unique_ptr<TAbstractCardAIImpl>> list;
  return list;
}

void createCardAI() {
  const int kind = cg.gameKind();
  if (!hasObjectFactory(kind)) return;
  TGameModule* m = gameModule(kind);
  if (!m || !m->createAI) return;
  // One object per kind: a new deal keeps the object (and what it remembers).
  if (getCardAIByType(kind)) return;
  // createAI runs with playerCount set to 4 for Hearts and 6 for the other two; the match's own
  // count is put back straight afterwards.
  const int32_t saved = playerCount;
  playerCount = kind == gkHearts ? 4 : 6;
  shell().logTrace(startupLine(kind));
  std::unique_ptr<TAbstractCardAIImpl> ai = m->createAI();
  playerCount = saved;
  if (ai) aiList().push_back(std::move(ai));
}

void freeCardAIs() {
  // Every object gets its cleanup call while the whole list still exists. Pointers handed out by
  // getCardAIByType dangle after the clear.
  for (auto& ai : aiList()) ai->cleanup();
  aiList().clear();
}

TAbstractCardAIImpl* getCardAIByType(int kind) {
  for (auto& ai : aiList())
    if (ai->isGameType(static_cast<uint8_t>(kind))) return ai.get();
  return nullptr;
}

// Tries an answer first, then a card, then a take. Step 1 and the putting down of held cards only
// prepare and let the move go on, while passing and answering return at once.
void randommove(bool human) {
  TGameState& gs = cg.gs;
  TQuestionBlock& q = gs.q;
  const int kind = cg.gameKind();
  TGameModule* m = gameModule(kind);
  kt::RandomStream& rnd = kt::gameRandom();
  const int seat = gs.akspieler;
  auto clearPick = [] {
    coreServices().table.clearPick();
    coreServices().table.checkUpDownMoves(0);
  };

  // 1. The local player's pick is cleared before an automatic Tolb take.
  if (human && kind == gkTolb && q.takeAllowed) clearPick();

  // Cards the player held up are put down before an automatic Rommé or Gin
  // move: "Fertig" refuses a held-up selection that is no discard, so the
  // automatic finish gave that answer again and again and the deal stood.
  if (human && (kind == gkRomme || kind == gkGinRummy) && q.bl.selhand.anz > 0) {
    if (const auto& putDown = coreServices().table.putDownHeldCards) putDown(seat);
    const THand none{};
    cg.applyDecision(dkSelection, 0, 0, &none);
  }

  // 2. Hearts passing: the first three cards.
  if (kind == gkHearts && q.playAllowed && q.multiSelect) {
    THand pass{};
    const int n = std::min(3, piles().count(seat));
    for (int i = 1; i <= n; ++i) {
      handAt(pass, i) = piles().card(seat, i);
      // Set after the copy, which would otherwise overwrite it: nr carries the hand slot the card
      // came from.
      handAt(pass, i).nr = static_cast<uint16_t>(i);
    }
    pass.anz = static_cast<int16_t>(n);
    if (m && m->heartsSetPassHand) m->heartsSetPassHand(pass);
    cg.applyDecision(dkSelection, 0, 0, &pass);
    cg.applyDecision(dkAnswer, 0, 116);
    return;
  }

  // 3. An answer.
  const bool answers = q.answerAllowed && q.optionCount > 0;
  // The three named games answer whenever they can. Others do so on about half the calls and
  // otherwise go on to a card or a take; if neither is allowed, the call ends without a decision.
  if (answers && (rnd.unit() > 0.5 || kind == gkOldMaid || kind == gkTolb || kind == gkCanasta)) {
    const int count = std::min(q.optionCount, 8);
    if (human && kind == gkCanasta && q.question == 82) {
      clearPick();
      // With three options the selection is emptied before entry 3 is given. Two options lead to
      // entry 2 only when there is move history and no multi move pending; in the remaining cases
      // the game's own computer move decides.
      if (count == 3) {
        THand empty{};
        if (m && m->canastaClearSelection) m->canastaClearSelection();
        cg.applyDecision(dkSelection, 0, 0, &empty);
        cg.answerEntry(3, 0, false, true);
      } else if (count == 2 && m && m->canastaMoveHistory && m->canastaMoveHistory() > 0 &&
                 !(m->canastaMultiPending && m->canastaMultiPending())) {
        cg.answerEntry(2, 0, false, true);
      } else {
        if (m && m->doCanastaMin) m->doCanastaMin();
        if (m && m->computerMove) m->computerMove();
      }
      return;
    }
    static const int tolbFirst[] = {50, 55, 56, 57, 60, 66, 67};
    if (human && kind == gkTolb && std::find(std::begin(tolbFirst), std::end(tolbFirst), q.question) != std::end(tolbFirst)) {
      cg.answerEntry(1);
      return;
    }
    // The automatic move of the local player gives the last entry, a computer seat a random one;
    // entries past the eighth are not considered.
    cg.answerEntry(human ? count : rnd.between(1, count));
    return;
  }

  // 4. A card.
  int from = seat;
  if (kind == gkOldMaid) {
    const bool choosing = m && m->questions.oldmaidChoosing && m->questions.oldmaidChoosing();
    if (choosing && playerCount >= 2) {
      // A random other seat that holds cards.
      int s = (rnd.below(playerCount - 1) + seat) % playerCount + 1;
      for (int tries = 0; tries < playerCount && (s == seat || piles().count(s) == 0); ++tries) s = s % playerCount + 1;
      from = s;
    } else if (m && m->oldmaidDrawFrom) {
      from = m->oldmaidDrawFrom();
    }
  }
  bool done = false;
  if (q.playAllowed) {
    const int n = piles().count(from);
    // When this holds, the first loop tries only the last slot; if that card is refused, the
    // second loop still goes through the hand from slot 1.
    const bool lastOnly = kind == gkTolb && fastForward && human && m && m->tolbSpitzeAnnounced &&
                          m->tolbSpitzeAnnounced() && countTrumps(from) == 1;
    const int a = kind == gkOldMaid ? from : 0;
    // For a computer seat with four cards the limits are 0.125, 0.25, 0.375 and 0.5, so this pass
    // may play nothing. The second loop then takes the first card that is accepted.
    for (int i = 1; i <= n && !done; ++i) {
      const int slot = lastOnly ? n : i;
      // Later cards are tried with a rising chance; the local player takes the first legal one.
      if ((human || rnd.unit() < 0.5 * i / n) && isPlayableCard(from, slot)) done = cg.applyDecision(dkPlayCard, a, slot);
    }
    for (int slot = 1; slot <= n && !done; ++slot)
      if (isPlayableCard(from, slot)) done = cg.applyDecision(dkPlayCard, a, slot);
  }
  if (!done && q.takeAllowed) {
    int pile = q.takeFrom;
    if (netPlay().active() && kind == gkCanasta) {
      // Piles -12 and -14 are replaced by 11 before the count is read, so both the count and the
      // random slot belong to the pile finally named. An empty pile gives no take.
      clearPick();
      if (pile == -12 || pile == -14) pile = 11;
    }
    const int n = piles().count(pile);
    if (n > 0) cg.applyDecision(dkTakeCard, pile, rnd.between(1, n));
  }
}
