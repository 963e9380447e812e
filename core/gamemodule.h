#pragma once
// The game-module contract. The core never calls a game directly: every game
// registers one TGameModule for its TGameKind at start, and the dispatchers of
// TCG call the member for a role. A member left empty means "this game has none";
// the dispatcher then does nothing for that role (or uses the neutral value).
//
// Besides the roles, a module answers the few questions the core asks about
// its state (for the question catalogue, the automatic move and the end of a
// game). Each game fills only what it has.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/cardtypes.h"
#include "core/gamekinds.h"
#include "core/gamestate.h"

struct TGameResult;
struct TCardButtons;
class TAbstractCardAIImpl;

struct TQuestionHooks {
  // The game's own question builder: fills the block for a code and says
  // whether it knew it. The shared answers (Kontra, go on, all in) serve the rest.
  std::function<bool(TQuestionBlock& q, int question)> build;
  // The hint chapter for a question where the situation asks for another
  // text than the question's own (Schnapsen's card once the talon is shut).
  std::function<int(int question)> hintChapter;
  // Tolb: bid values and the bid-step arrows.
  std::function<int32_t()> tolbNextBid;
  std::function<int32_t()> tolbCurrentBid;
  std::function<bool()> tolbBidStepOn;
  std::function<bool()> tolbHoldStepOn;
  std::function<int()> tolbBidStepIndex;
  std::function<void(int index)> tolbSetBidStepIndex;
  std::function<int()> tolbBidTableNext;
  std::function<int()> tolbBidTableCount;
  std::function<void()> heartsCheckPassSelection;
  std::function<bool()> oldmaidChoosing;
  // The selection buttons follow the held-up cards; also run after every
  // question shown (Rommé).
  std::function<void()> updateSelection;
  // After the human toggled a hand card: the meld buttons follow the
  // selection, which is submitted as the seat's selection.
  std::function<void()> canastaUpdateSelection;
  // The info panel's buttons when the game sets them itself (Poker: one per
  // seat); true means the shared card and pile buttons do not apply.
  std::function<bool(TCardButtons& b)> cardButtons;
  // Hand cards are chosen by selection, never by the card buttons (the
  // melding games).
  bool cardsBySelection = false;
};

// ---- Seat badges -----------------------------------------------------------------------

// What the table shows beside a seat's turn marker: Doppelkopf's special
// points, Schafkopf's declaration. The table picks the pictures.
enum TBadgePicture : uint8_t { bpNone = 0, bpDoppelkopf, bpFox, bpKarlchen, bpSuit, bpTout };

struct TSeatBadge {
  TBadgePicture picture = bpNone;
  uint8_t suit = 0;   // bpSuit: the suit 1..4
  uint8_t state = 1;  // 2: drawn with the mark that a party is still open
};

struct TSeatBadges {
  int count = 0;
  TSeatBadge badge[3];
  void add(TSeatBadge b) {
    if (count < 3) badge[count++] = b;
  }
};

// ---- The module ---------------------------------------------------------------------

struct TGameModule {
  std::string name;  // for messages

  // Dispatcher roles.
  std::function<void(bool newMatch)> newGame;
  std::function<void(int part)> setupView;          // Hearts: 0 before, 1 after the common steps
  std::function<void(TGameState& gs)> mainStep;
  std::function<void()> computerMove;
  std::function<void(uint8_t kind, int a, int b)> applyDecision;
  std::function<void(std::string& text)> highscoreEntry;
  std::function<std::unique_ptr<TAbstractCardAIImpl>()> createAI;
  // Result roles.
  std::function<void()> buildResult;
  std::function<bool(const TGameResult& result)> matchOver;
  std::function<void(const TGameResult& result, std::string& text)> statusLine;
  std::function<void(const TGameResult& result, std::string& text)> resultText;
  std::function<void(bool matchEnded)> scoreTable;
  // The deal just counted in one short line (dealer, bids or the game's own
  // decisions, the contract and its result), for reading a self-play run.
  std::function<std::string()> dealSummary;
  // The line a seat's plate keeps while the seat says nothing (War: the
  // wars it has won); the window writes it onto the plate every frame.
  std::function<std::string(int seat)> plateText;
  // Rule hooks.
  std::function<bool(int pile, int slot)> legalCard;
  // Why the card at the slot may not be played now (Old Maid: drawn from the
  // hand `pile`), in the player's words.
  // A game that has it turns the local player's clicks on such cards away
  // with that line (TCG.applyDecision); without it the main step asks again.
  std::function<std::string(int pile, int slot)> refusedCardText;
  // Why a click the open question makes no move of, in the player's words:
  // a hand card (kind dkPlayCard, `pile` the hand) while the question takes
  // none, or a card of the pile `pile` (kind dkTakeCard) while none may be
  // taken there. Empty where the game takes the click or has nothing to
  // say. Asked at the click only; the question stays open (TCG.refuseClick).
  std::function<std::string(int kind, int pile, int slot)> refusedClickText;
  // A card decision names the hand it is taken from (Old Maid draws from
  // another seat's hand); otherwise the card is the player's own.
  bool drawsFromOtherHands = false;
  std::function<bool(TCard played, TCard onto)> mayPlayOn;
  std::function<bool(int pile, bool force)> handOpen;
  // The badges of a seat, in the order they are drawn (none when empty).
  std::function<TSeatBadges(int seat)> seatBadges;

  // State the core reads or sets.
  std::function<void()> setVariantFlag;             // Sechsundsechzig, "17 und 4", Gin Rummy
  std::function<bool()> variantActive;              // the variant flag is set
  std::function<void()> prepareTable;               // the game's part of the table set-up (names, dealer cards)
  std::function<int32_t()> matchStartTotal;         // Schnapsen's points per Bummerl
  std::function<bool()> applauseAllowed;            // Tolb: won with game type 0 or 14
  std::function<bool()> winnerScoresTotals;         // Mau-Mau's winner-scores option
  std::function<void(const THand& selection)> networkSelection;  // Canasta/Rommé selection copies
  // Chip games (Poker, Blackjack).
  std::function<int()> dealerSeat;                  // Blackjack's bank
  std::function<void(bool final)> rankEliminated;
  std::function<int()> activePlayers;
  std::function<int()> lowestSkill;
  std::function<int(int seat)> finalPlace;
  std::function<void(int seat, int place)> setFinalPlace;
  std::function<void(const std::string& text)> pokerTrace;
  std::function<void()> pokerCounterRound;          // result, reset and next round of the poker counter
  std::function<bool()> fastForward;                // pokerFastForward
  std::function<float()> fastFactor;
  std::function<bool()> opponentModelCollecting;
  std::function<void(int seat)> recordSituation;
  // Automatic move.
  std::function<bool()> tolbSpitzeAnnounced;
  std::function<void(const THand& pass)> heartsSetPassHand;
  std::function<int()> canastaMoveHistory;
  std::function<bool()> canastaMultiPending;
  std::function<void()> canastaClearSelection;
  std::function<void()> doCanastaMin;
  std::function<int()> oldmaidDrawFrom;
  std::function<int()> oldmaidChosenSeat;
  std::function<float()> tolbLastTrickFade;
  std::function<bool()> allCardsPlayableHint;       // Tolb's play phase with the card hint at 1
  // Piles that hold copies of cards lying elsewhere (saved hands, the last
  // trick shown again): checks that count the cards on the table skip them.
  std::function<bool(int pile)> copyPile;
  // Piles whose records may be markers rather than cards (a suit byte with
  // no rank), such as the seats kept beside the last trick.
  std::function<bool(int pile)> markerPile;

  TQuestionHooks questions;

  // How many steps a computer move may return without deciding before the
  // core falls back to the generic move (time-sliced searches raise it).
  int maxIdleComputerSteps = 100;
};

// Registration at start; a kind without a module is refused by TCG.newGame.
void registerGameModule(int kind, TGameModule module);
void unregisterGameModule(int kind);
// The module of a kind (variants map to their base kind), or nullptr.
TGameModule* gameModule(int kind);
