#include "core/central.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "core/ai.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/helptexts.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "core/soundhost.h"
#include "framework/messagebox.h"
#include "platform/clock.h"
#include "platform/text.h"

TCG cg;
int32_t playerCount = 0;
uint8_t playState = 0;
uint8_t aStatus = 0;
uint8_t fastForward = 0;
uint8_t ownFemale = 0;
int32_t questionTick = 0;

namespace {

TShellHooks& shell() { return coreServices().shell; }
TPileAccess& piles() { return coreServices().piles; }

int32_t nowMs() { return static_cast<int32_t>(kt::getTickCount()); }

bool fitsInt16(int v) { return v >= INT16_MIN && v <= INT16_MAX; }

// Kinds TCG.step serves each frame.
bool steppedKind(int kind) { return (kind >= 0 && kind <= 9) || kind == 12 || kind == 13 || (kind >= 15 && kind <= 17); }

void fixVoice(int32_t& voice) {
  if (voice < 1 || voice > 6) voice = 4;
}

}  // namespace

void TCG::clear() {
  std::memset(static_cast<void*>(&header), 0, sizeof header);
  std::memset(seatVoices, 0, sizeof seatVoices);
  std::memset(static_cast<void*>(seatNames), 0, sizeof seatNames);
  std::memset(static_cast<void*>(&gs), 0, sizeof gs);
  std::memset(highscoreTables, 0, sizeof highscoreTables);
  mouseActivity = 0;
  idleComputerSteps_ = 0;
}

// ---- Pile images ----------------------------------------------------------------------

// Reads the pile records themselves: every pile is imaged after each step.
void pileToImage(TSeatImage& image, int pile) {
  const TSpieler& p = pileAt(pile);
  const int n = std::min<int>(p.count, kHandCapacity);
  for (int i = 1; i <= n; ++i) image.codes[i - 1] = pileCardAt(p, i).code;
  image.count = n;
  image.seat = p.role;
}

void imageToPile(const TSeatImage& image, int pile) {
  THand h{};
  const int n = std::clamp(image.count, 0, kHandCapacity);
  for (int i = 1; i <= n; ++i) handAt(h, i) = image.codes[i - 1];
  h.anz = static_cast<int16_t>(n);
  piles().setCards(pile, h);
  piles().setSeat(pile, image.seat);
}

void TCG::savePileImages() {
  for (int pile = 1; pile <= kPileCount; ++pile) {
    TSpieler& p = pileAt(pile);
    if (p.count < 0 || p.count > kPileCapacity) {
      pileToImage(header.seatImages[pile], pile);
      piletohand(p);  // reports the broken count
      continue;
    }
    // Every computer move images all twenty piles: one pass over the cards
    // fills the image and the hand list together.
    TSeatImage& image = header.seatImages[pile];
    const int n = p.count;
    for (int i = 1; i <= n; ++i) {
      TCard c = pileCardAt(p, i).code;
      image.codes[i - 1] = c;
      c.nr = static_cast<uint16_t>(i);
      handAt(p.hand, i) = c;
    }
    image.count = n;
    image.seat = p.role;
    p.hand.anz = static_cast<int16_t>(n);
    p.tolb.role = p.role;
  }
}

void TCG::restorePileImages() {
  for (int pile = 1; pile <= 20; ++pile) imageToPile(header.seatImages[pile], pile);
}

// ---- Observers ----------------------------------------------------------------------

int TCG::observe(TGameObserver observer) {
  observers_.emplace_back(++nextObserver_, std::move(observer));
  return nextObserver_;
}

void TCG::unobserve(int id) {
  std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

// ---- Starting a game ------------------------------------------------------------------

bool TCG::newGame(int kind, int continueMatch, bool noStart) {
  TGameModule* m = gameModule(kind);
  if (!m || !m->newGame) {
    messageBox(kt::cp("ACHTUNG! TCG.newGame: Für die Spielart ") + std::to_string(kind) +
               " ist kein Spiel vorhanden.");
    return false;
  }
  INetPlay& net = netPlay();

  // 1. Variants run as their base game with a flag in its region.
  const int chosen = kind;
  const int running = runningKind(kind);
  if (running != chosen) {
    if (m->setVariantFlag) m->setVariantFlag();
    shell().copyGameNames(running, chosen);
  }

  // 2. Seats and kinds.
  if (!net.active()) {
    if (continueMatch == 0) shell().statClear();
    header.savedPlayerCount = playerCount;
    header.gameKind = static_cast<uint8_t>(running);
    gs.menuGameKind = static_cast<uint8_t>(chosen);
    setSeatKind(1, skLocal);
    for (int seat = 2; seat <= kMaxSeats; ++seat) setSeatKind(seat, skComputer);
  }

  // 3., 4. The game's own new deal.
  shell().resetInfoPanel();
  if (!(running == gkCanasta && noStart)) {
    m->newGame(continueMatch == 0);
    notify(&TGameObserver::dealStarted, continueMatch == 0);
  }

  // 5. A new match starts from zero (Poker from its stake, Schnapsen from its Bummerl points).
  if (continueMatch == 0) {
    gs.gamesPlayed = 0;
    int32_t start = 0;
    if (running == gkPoker) start = 150;
    if (running == gkSchnapsen && m->matchStartTotal) start = m->matchStartTotal();
    for (int p = 1; p <= std::min<int>(playerCount, kMaxPlayers); ++p) gs.totalAt(p) = start;
  }

  // 6. Nothing is awaited yet.
  gs.decisionPending = 0;
  gs.bubblePending = 0;
  gs.cardsMoving = 0;
  for (int s = 1; s <= 10; ++s) gs.bubbleState[s] = 0;
  gs.phase = phNotStarted;
  shell().chipAnimationReset();
  idleComputerSteps_ = 0;

  // 7. The random streams are seeded once per run, not per game, so a match replays from its seed.
  ownFemale = shell().ownFemaleChoice(running) ? 1 : 0;

  // 8. The local player's voice.
  if (continueMatch == 0) {
    shell().assignOwnVoice();
    seatVoices[1] = gs.setupAt(1).voice;
  }

  // 9. Opponents: names and voices that do not clash with a lower seat.
  if (!net.active()) {
    const int seats = std::min<int>(playerCount, kMaxPlayers);
    for (int seat = 1; seat <= seats; ++seat) {
      if (continueMatch == 0 && seat >= 2) {
        TOpponentInfo o{};
        for (int attempt = 0; attempt < 21; ++attempt) {
          auto clashes = [&](int v) {
            for (int lower = 1; lower < seat; ++lower)
              if (gs.setupAt(lower).voice == v) return true;
            return false;
          };
          o = shell().randomOpponent(seat);
          for (int stepNo = 1; stepNo <= 37 && clashes(o.voice); ++stepNo) {
            if (stepNo % 4 == 0 && stepNo <= 32) o = shell().randomOpponent(seat);
            else o.voice = static_cast<uint8_t>(o.voice % 3 + 1 + (o.female ? 0 : 3));
          }
          if (clashes(o.voice)) o = shell().randomOpponent(seat);
          if (running == gkBlackjack && m->dealerSeat && seat == m->dealerSeat()) nameOf(o).set(shell().blackjackDealerName());
          bool nameClash = false;
          const std::string name = kt::upperCp1252(nameOf(o).str());
          for (int lower = 1; lower < seat && !nameClash; ++lower) {
            // A lower seat's first name must not begin the new name.
            const std::string lowerName = nameOf(gs.setupAt(lower)).str();
            const std::string other = kt::upperCp1252(lowerName.substr(0, lowerName.find(' ')));
            nameClash = name.compare(0, other.size(), other) == 0 && !other.empty();
          }
          if (!nameClash) break;
        }
        gs.setupAt(seat) = o;
        seatName(seat).set(nameOf(o).str().substr(0, 100));
        seatVoices[seat] = o.voice;
        seatVoices[seat] = shell().assignVoice(nameOf(o).str(), seat);
        gs.setupAt(seat).voice = static_cast<uint8_t>(std::clamp(seatVoices[seat], 0, 255));
      }
      shell().tutSetPlayers();
      fixVoice(seatVoices[seat]);
    }
  }

  // 10. The play direction.
  if (!net.active()) gs.playDirection = shell().playDirectionChoice();
  syncSoundHost();
  return true;
}

void TCG::enterView() {
  shell().resetInfoPanel();
  TGameModule* m = gameModule(gameKind());
  // A program that has just started never laid this table out: every pile
  // goes where the game puts it before the game sets up its own view.
  prepareTable();
  if (m && m->setupView) m->setupView(0);
  for (int seat = 1; seat <= std::min<int>(playerCount, kMaxPlayers); ++seat) {
    seatName(seat).set(nameOf(gs.setupAt(seat)).str().substr(0, 100));
    seatVoices[seat] = gs.setupAt(seat).voice;
    shell().tutSetPlayers();
    fixVoice(seatVoices[seat]);
  }
  shell().showScoreList(0);
  shell().restorePlayDirection(gs.playDirection);
  syncSoundHost();
  if (gameKind() == gkHearts && m && m->setupView) m->setupView(1);
  updateKindPanel(gameKind());
  coreServices().table.placeTrickInPlay();
}

// ---- The step ---------------------------------------------------------------------------

void TCG::step() {
  const int kind = gameKind();
  if (!steppedKind(kind)) return;
  TGameModule* m = gameModule(kind);
  if (!m) return;
  syncSoundHost();

  // 2. A decision is awaited.
  if (gs.stepElapsed >= shell().pauseBeforeDecision() && gs.decisionPending == kDecisionAwaited &&
      !gs.tutorialRunning)
    decisionBlock();

  // 3. Speech bubbles.
  serveBubbles();

  // 4., 5. Time since the last main step; speech.
  const int32_t now = nowMs();
  gs.stepElapsed = kt::tickDiff(now, gs.lastMainStepTick);
  if (m->fastForward && m->fastForward() && m->fastFactor) {
    const double fast = std::nearbyint(gs.stepElapsed * m->fastFactor());
    gs.stepElapsed = static_cast<int32_t>(std::clamp(fast, double(INT32_MIN), double(INT32_MAX)));
  }
  gs.speechBusy = shell().speechQueue() ? 1 : 0;

  // 6. The main step runs only when nothing is awaited.
  if (playState == 2 || shell().framePause() || gs.speechBusy || !shell().chipAnimationIdle()) return;
  if (gs.tutorialRunning && !shell().tutCheckStep()) return;
  if (gs.decisionPending || gs.bubblePending || gs.cardsMoving) return;
  gs.lastMainStepTick = now;
  coreServices().table.beforeMainStep();
  if (m->mainStep) m->mainStep(gs);
  updateKindPanel(kind);
  syncSoundHost();
  if (gs.akspieler == 1) header.lastPickKey = 0;
}

void TCG::serveBubbles() {
  if (shell().simulationMode()) {
    // Developer runs show no bubbles.
    for (int seat = 0; seat < kBubbleSeats; ++seat) {
      if (gs.bubbleState[seat] != kBubbleShown) continue;
      gs.bubbleState[seat] = 0;
      const TSpeechBubble& b = gs.speechBubbles[seat];
      if (b.dialog > 0 && b.element > 0 && soundHost.setVisible) soundHost.setVisible(b.dialog, b.element, false);
    }
  } else {
    shell().expireBubbles();
  }
  // A bubble that stays until replaced (the points said at the end of a
  // deal) never expires, so the game does not wait for it.
  uint8_t last = 0;
  for (int seat = 0; seat < kBubbleSeats; ++seat)
    if (gs.bubbleState[seat] && gs.speechBubbles[seat].element != 0) last = gs.bubbleState[seat];
  gs.bubblePending = last;
}

void TCG::syncSoundHost() {
  soundHost.seatVoices = seatVoices;
  soundHost.bubbleState = gs.bubbleState;
  soundHost.speechBubbles = gs.speechBubbles;
  soundHost.gameKind = gameKind();
  soundHost.playerCount = playerCount;
  soundHost.akspieler = gs.akspieler;
  soundHost.networkGame = netPlay().active();
  soundHost.tutorialRunning = gs.tutorialRunning != 0;
  soundHost.simulationMode = shell().simulationMode();
  TGameModule* m = gameModule(gameKind());
  soundHost.pokerFastForward = m && m->fastForward && m->fastForward();
  soundHost.pokerFastFactor = soundHost.pokerFastForward && m->fastFactor ? m->fastFactor() : 1.0;
}

void TCG::decisionBlock() {
  INetPlay& net = netPlay();
  TGameModule* m = gameModule(gameKind());
  const int seat = gs.akspieler;
  if (seat < 1 || seat > kMaxSeats) return;
  const uint8_t kind = seatKind(seat);

  // 1. The local player's move timer in a network game.
  if (net.active() && !net.moveTimerRunning() && gs.phase >= 2 && seat == 1) net.startMoveTimer(0);

  // 2. The poker opponent model records the situation.
  if (gameKind() == gkPoker && m->opponentModelCollecting && m->opponentModelCollecting()) {
    savePileImages();
    if (m->recordSituation) m->recordSituation(seat);
  }

  // 3. Seats whose decisions come over the network. A remote seat whose
  // player is gone is the acting host's computer seat from then on.
  const bool away = kind == skRemote && seat != 1 && net.isSeatDropped(seat, false, true) && !net.isTransferLocked();
  // A lost player's decisions that reached this machine are played before
  // its computer takes the seat over.
  const bool fedByNet = net.active() && (((kind == skComputer || away) && !net.isActingHost()) ||
                                         (kind == skRemote && seat != 1 && !away) || (away && net.hasMove()));
  if (fedByNet) {
    if (net.hasMove() && !net.holdMove()) {
      TNetMove mv;
      // An answer to a question this machine has not asked yet (its peer is
      // a step ahead) waits for that question instead of being refused.
      if (net.peekMove(mv) && wireToDecision(mv.wireKind) == dkAnswer && !answerOffered(mv.slot)) return;
      if (!net.takeMove(mv)) return;
      net.sortMoverHand(false);
      const int dk = wireToDecision(mv.wireKind);
      if (dk == dkSelection) {
        THand hand{};
        net.decodeHand(mv.handText, hand);
        if (m->networkSelection) m->networkSelection(hand);
        applyDecision(dk, mv.value, mv.slot, &hand, 0, true, false);
      } else {
        // Its maker has sent it to every machine already.
        applyDecision(dk, mv.value, mv.slot, nullptr, 0, true);
      }
    }
    return;
  }

  // 4. Moves made for a seat whose player is away.
  if (net.active() && gameKind() == gkPoker && net.isSeatDropped(seat, false, false) && !net.isTransferLocked()) {
    if (gs.q.optionCount > 0) applyDecision(dkAnswer, 0, gs.q.codeAt(1), nullptr, 0, true);
    return;
  }
  if (fastForward && seat == 1) {
    randommove(true);
    return;
  }
  if (net.active() && seat == 1 && net.moveTimerStep(0) == 100 && !net.isTransferLocked()) {
    randommove(true);
    return;
  }

  // 5. A computer player of this machine.
  const bool computerSeat = kind == skComputer || away;
  const bool mayRun = !net.active() || net.isActingHost() || (shell().keepRunning() && seat == 1);
  if (!computerSeat || !mayRun) return;
  if (seat == 1 && kt::tickDiff(nowMs(), questionTick) <= 2 * shell().paceDelay()) return;
  // A card lies on its pile only once its flight has landed: a computer
  // deciding earlier (on a deal's upcard still on its way, say) would see
  // another table, and its play would follow the frame rate, not the seed.
  if (coreServices().table.cardsInFlight && coreServices().table.cardsInFlight()) return;
  runComputerMove();
}

void TCG::runComputerMove() {
  const int kind = gameKind();
  TGameModule* m = gameModule(kind);
  // In a network game every decision names cards by their place in the
  // mover's sorted hand. The computer player thinks on that order, so the
  // places it picks stay right when the piles are restored after its move.
  if (netPlay().active()) netPlay().sortMoverHand(false);
  savePileImages();
  TAbstractCardAIImpl* ai = getCardAIByType(kind);
  const char* routine = "randommove";
  if (ai) {
    routine = "ICardAI.play";
    ai->play();
  } else if (kind == gkWar || kind == gkGoFish || kind == gkOldMaid || !m->computerMove) {
    randommove(false);
  } else {
    routine = "ComputerMove";
    m->computerMove();
  }
  if (kind != gkTolb) restorePileImages();

  // A computer move that decides nothing must not stall the game: after a
  // bounded number of idle steps the generic move decides instead.
  if (gs.decisionPending != kDecisionAwaited) return;
  if (++idleComputerSteps_ < std::max(1, m->maxIdleComputerSteps)) return;
  shell().logAttention("ATTENTION! " + m->name + " " + routine + ": no decision for seat " +
                       std::to_string(gs.akspieler) + " in question " + std::to_string(gs.q.question) +
                       " after " + std::to_string(idleComputerSteps_) + " steps; a random move is made.");
  idleComputerSteps_ = 0;
  savePileImages();
  randommove(false);
  if (kind != gkTolb) restorePileImages();
}

// ---- Decisions ---------------------------------------------------------------------------

bool TCG::answerOffered(int code) const {
  if (!gs.q.answerAllowed || gs.q.optionCount <= 0) return true;
  for (int i = 1; i <= std::min(gs.q.optionCount, 8); ++i)
    if (gs.q.optionCode[i - 1] == code) return true;
  return false;
}

bool TCG::refuseClick(int kind, int pile, int slot) {
  TGameModule* m = gameModule(gameKind());
  if (!m || !m->refusedClickText || gs.decisionPending != kDecisionAwaited || gs.akspieler != 1 ||
      seatKind(1) != skLocal || shell().simulationMode())
    return false;
  const std::string why = m->refusedClickText(kind, pile, slot);
  if (why.empty()) return false;
  shell().tellRefusal(why);
  return true;
}

bool TCG::applyDecision(int kind, int a, int b, const THand* selection, int /*spare*/, bool noForward,
                        bool keepTimer) {
  if (!fitsInt16(a) || !fitsInt16(b)) {
    messageBox(kt::cp("ACHTUNG! TCG.applyDecision: Wert außerhalb des Bereichs (") + std::to_string(a) + ", " +
               std::to_string(b) + ").");
    return false;
  }
  INetPlay& net = netPlay();
  TGameModule* m = gameModule(gameKind());
  const int seatOnTurn = gs.akspieler;
  const bool awaited = gs.decisionPending == kDecisionAwaited;

  // 0. A card the player at this screen may not play is turned away with the
  // reason: the question stays open, the move timer runs on, and neither the
  // game nor the peers see the click. A game drawing from other hands names
  // the hand in a; a game without a legal-card test refuses by its text alone.
  const int pile = m && m->drawsFromOtherHands ? a : 1;
  if (kind == dkPlayCard && awaited && gs.q.playAllowed && seatOnTurn == 1 && seatKind(1) == skLocal &&
      !shell().simulationMode() && m && m->refusedCardText && pile >= 1 && pile <= kMaxSeats && b >= 1 &&
      b <= piles().count(pile) && !(m->legalCard && m->legalCard(pile, b))) {
    const std::string why = m->refusedCardText(pile, b);
    if (!why.empty()) {
      shell().tellRefusal(why);
      return false;
    }
  }
  // A card taken from a pile the game would not take it from (Gin Rummy's
  // stock while only the up-card is offered) is turned away the same way.
  if (kind == dkTakeCard && awaited && gs.q.takeAllowed && refuseClick(kind, a, b)) return false;

  // 1. The move timer stops (Canasta keeps it running while melding).
  if (!keepTimer && net.active() && !(gameKind() == gkCanasta && gs.q.question == 82 && net.moveTimerRunning()))
    net.stopMoveTimer();

  // 2. A selection replaces the selected cards and never ends the wait.
  if (kind == dkSelection && selection) gs.q.bl.selhand = *selection;

  // 3. Acceptance.
  bool accepted = (kind == dkPlayCard && gs.q.playAllowed) || (kind == dkTakeCard && gs.q.takeAllowed) ||
                  kind == dkAnswer || kind == dkGameEvent || kind == dkChipBet;
  // An answer must be one of the answers offered.
  if (accepted && kind == dkAnswer && gs.q.answerAllowed && gs.q.optionCount > 0) {
    bool offered = false;
    for (int i = 1; i <= std::min(gs.q.optionCount, 8); ++i) offered = offered || gs.q.codeAt(i) == b;
    if (!offered) {
      shell().logAttention("ATTENTION! TCG.applyDecision: answer " + std::to_string(b) + " is not offered in question " +
                           std::to_string(gs.q.question) + "; refused.");
      return false;
    }
  }
  if (accepted) {
    gs.decisionPending = 0;
    gs.getBlender.res_i = static_cast<int16_t>(a);
    gs.getBlender.res_ii = static_cast<int16_t>(b);
    gs.getBlender.kind = static_cast<uint8_t>(kind);
    idleComputerSteps_ = 0;
    shell().hideIngameDialog();
    // The hint spoke of the question just answered: the next question brings
    // its own (a hand gone bust asks nothing more).
    if (awaited && seatOnTurn == 1) putAwayContextHint();
    if (m && m->applyDecision) m->applyDecision(static_cast<uint8_t>(kind), a, b);
    notify(&TGameObserver::decisionAccepted, seatOnTurn, awaited, kind, a, b);
  }

  // 4. Peers see what took effect here, and every selection (they rebuild it
  // before the answer that confirms it).
  if (net.active() && !noForward && (accepted || kind == dkSelection)) {
    const int seat = gs.akspieler;
    const uint8_t sk = seat >= 1 && seat <= kMaxSeats ? seatKind(seat) : uint8_t{skLocal};
    const bool host = net.isActingHost();
    if (seat == 1 || (host && sk == skComputer) ||
        (host && sk == skRemote && net.isSeatDropped(seat, false, true) && !net.isTransferLocked()))
      net.sendDecision(kind, a, b);
  }
  return accepted;
}

bool TCG::answerEntry(int entry, int amount, bool noForward, bool keepTimer) {
  if (entry < 1 || entry > std::min(gs.q.optionCount, 8)) {
    shell().logAttention("ATTENTION! TCG.answerEntry: answer " + std::to_string(entry) + " of " +
                         std::to_string(gs.q.optionCount) + " is not offered; refused.");
    return false;
  }
  return applyDecision(dkAnswer, amount, gs.q.codeAt(entry), nullptr, 0, noForward, keepTimer);
}

void TCG::cardDone(int pile, int index) {
  if (pile != gs.awaitedPile || index != gs.awaitedIndex) return;
  // The cards that left the awaited pile are compacted away.
  TPileAccess& p = piles();
  for (int i = 1; i <= p.count(pile);) {
    if (p.card(pile, i).t == 0) p.deleteAt(pile, i);
    else ++i;
  }
  gs.awaitedPile = 0;
  gs.awaitedIndex = 0;
  gs.cardsMoving = 0;
}

void TCG::highscoreEntry(std::string& text) {
  text.clear();
  // Gin Rummy runs as Rommé and reaches Rommé's member too.
  TGameModule* m = gameModule(gameKind());
  if (m && m->highscoreEntry) m->highscoreEntry(text);
}

void fillDeck52(THand64& hand) {
  static const uint8_t ranks[13] = {9, 10, 11, 12, 13, 1, 2, 3, 7, 4, 5, 6, 8};
  hand.anz = 0;
  for (uint8_t suit = 1; suit <= 4; ++suit)
    for (uint8_t rank : ranks) hand.k[hand.anz++] = TCard{rank, suit, 0};
}

void TCG::build52Deck() {
  THand64 deck{};
  fillDeck52(deck);
  THand h{};
  for (int i = 1; i <= deck.anz; ++i) handAt(h, i) = handAt(deck, i);
  h.anz = deck.anz;
  h.flag = deck.flag;
  piles().setCards(11, h);
  piles().shuffle(11);
}
