#include "app/tutorial.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/bettingseat.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamekinds.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "core/resulttexts.h"
#include "core/savegame.h"
#include "core/seatpanels.h"
#include "core/tutorialrules.h"
#include "games/blackjack/blackjack.h"
#include "games/poker/poker.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbhooks.h"
#include "table/tablehooks.h"
#include "app/dialogelements.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/rng.h"

namespace fs = std::filesystem;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number at the start of a text (leading blanks skipped); 0 when there is none.
int leadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  int value = 0;
  std::from_chars(text.data() + i, text.data() + text.size(), value);
  return value;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

TGameState& gs() { return cg.gs; }

// The game the tutorial teaches: a variant (Gin Rummy, Sechsundsechzig,
// "17 und 4") runs as its base game but has a script and snapshots of its own.
int tutKind() {
  const int menu = cg.gs.menuGameKind;
  return menu != cg.gameKind() && runningKind(menu) == cg.gameKind() ? menu : cg.gameKind();
}

constexpr uint64_t kTutSeed = 0x7475746f7269616cull;

std::string missingText(const fs::path& file) { return "Error: File " + file.filename().string() + " is missing."; }

// The name a text gives a seat that has none.
const char* fallbackName(int seat) {
  static constexpr const char* kNames[6] = {"", "Rita", "Bernd", "Clara", "Dieter", "Eva"};
  return seat >= 2 && seat <= 6 ? kNames[seat - 1] : "";
}

std::string seatShortName(int seat) {
  std::string name = playerShortName(seat);
  return name.empty() ? fallbackName(seat) : name;
}

// The fixed first names in the game's text encoding.
void setSeat(int seat, const char* name, int voice) {
  cg.seatName(seat).set(name);
  cg.seatVoices[seat] = voice;
}

}  // namespace

// ---- The script ------------------------------------------------------------------------------

std::vector<tTutAbschnitt> tutParseScript(std::string_view bytes, const TTutLog& log) {
  // 1. Fields.
  std::vector<std::string> fields;
  std::string field;
  bool open = false;  // a field has begun (something after the last "#")
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '#') {
      fields.push_back(std::move(field));
      field.clear();
      open = false;
      continue;
    }
    open = true;
    if (c == '|') continue;
    if (c == '/') {
      // A comment ends with its line: the carriage return goes with it, a
      // line feed stays (files written with bare line feeds end it too).
      while (i + 1 < bytes.size() && bytes[i + 1] != '\r' && bytes[i + 1] != '\n') ++i;
      if (i + 1 < bytes.size() && bytes[i + 1] == '\r') ++i;
      continue;
    }
    field += c;
  }
  if (open) fields.push_back(std::move(field));

  // 2. Pairs of header and text.
  std::vector<tTutAbschnitt> steps;
  bool overflowLogged = false;
  for (size_t f = 0; f < fields.size(); f += 2) {
    const std::string& header = fields[f];
    const size_t digit = std::find_if(header.begin(), header.end(), isDigit) - header.begin();
    const bool hasText = f + 1 < fields.size();
    if (digit == header.size()) {
      // Blanks after the last text are no step; anything else is a broken header.
      const bool blank = std::all_of(header.begin(), header.end(), [](char c) { return std::isspace(uint8_t(c)); });
      if (!(blank && !hasText) && log)
        log("tutorial script: step header without a digit skipped: \"" + header.substr(0, 40) + "\"");
      continue;
    }
    if (int(steps.size()) >= kTutStepCapacity) {
      if (!overflowLogged && log)
        log("tutorial script: more than " + std::to_string(kTutStepCapacity) + " steps, the rest is ignored");
      overflowLogged = true;
      break;
    }
    tTutAbschnitt s;
    s.kind = static_cast<int8_t>(header[digit] - '0');
    if (digit + 1 < header.size() && header[digit + 1] >= '1' && header[digit + 1] <= '9')
      s.p1 = static_cast<uint8_t>(header[digit + 1] - '0');
    if (digit + 2 < header.size() && header[digit + 2] >= '1' && header[digit + 2] <= '9')
      s.p2 = static_cast<uint8_t>(header[digit + 2] - '0');
    if (hasText) s.text = fields[f + 1];
    steps.push_back(std::move(s));
  }
  return steps;
}

int tutStateCode(int phase, int stepState) {
  static constexpr int kBase[11] = {0, 1000, 2000, 2500, 3000, 4000, 5000, 6000, 7000, 8000, 9000};
  // Phases outside the table have no code a script can name.
  if (phase < 0 || phase > 10) return -1;
  return kBase[phase] + stepState;
}

std::vector<TTutCard> tutParseCards(std::string_view list) {
  std::vector<TTutCard> cards;
  for (size_t i = 0; i + 3 <= list.size(); i += 3) {
    TTutCard c;
    c.suit = static_cast<uint8_t>(isDigit(list[i]) ? list[i] - '0' : 0);
    const bool rankDigits = isDigit(list[i + 1]) && isDigit(list[i + 2]);
    c.rank = static_cast<uint8_t>(rankDigits ? (list[i + 1] - '0') * 10 + (list[i + 2] - '0') : 0);
    cards.push_back(c);
  }
  return cards;
}

std::string tutScriptName(int gameKind) { return std::string(gameInternalName(gameKind)) + "t.txt"; }

bool TTutorialHost::decide(int kind, int a, int b) { return cg.applyDecision(kind, a, b); }
fs::path TTutorialHost::helpFolder() { return kt::dataDir() / "help"; }
fs::path TTutorialHost::userFolder() { return kt::userDataDir(); }

// ---- Loading and looking up -----------------------------------------------------------------

TTutorial& tutorial() {
  static TTutorial t;
  return t;
}

void installTutorialHooks() {
  TShellHooks& h = coreServices().shell;
  h.tutCheckStep = [] { return tutorial().host() ? tutorial().tutCheckStep() : true; };
  h.tutSetPlayers = [] { tutorial().tutSetPlayers(); };
  h.tutFixOptions = [](int kind) { tutorial().tutFixOptions(kind); };
  // The table places the card row again whenever it lays out the table.
  tableLink().tutCardRow = [] { tutorial().tutCardRow(""); };
  // The seat a text names is shown with its panel.
  seatPanelHost.tutorialMarkedSeat = [] {
    const int seat = cg.gs.tutMark1;
    return seat >= 1 && seat <= 6 ? seat : 0;
  };
}

void TTutorial::log(const std::string& line) const {
  if (host_) host_->log(line);
}

bool TTutorial::tutLoadScript(const fs::path& path) {
  tutCur = 0;
  tutStepCount = 0;
  tutSteps.clear();
  std::vector<uint8_t> bytes;
  if (!kt::readWholeFile(path, bytes)) {
    log("tutorial script not found: " + path.filename().string());
    return false;
  }
  tutSteps = tutParseScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                            [this](const std::string& line) { log(line); });
  tutStepCount = static_cast<int32_t>(tutSteps.size());
  return true;
}

fs::path TTutorial::scriptCopy() {
  const std::string name = tutScriptName(tutKind());
  const fs::path copy = host_->userFolder() / name;
  std::error_code ec;
  // The user's copy is never replaced: it may have been edited.
  if (!fs::exists(copy, ec)) {
    fs::create_directories(copy.parent_path(), ec);
    fs::copy_file(host_->helpFolder() / name, copy, ec);
  }
  return copy;
}

int TTutorial::tutFindStep(std::string_view prefix) const {
  for (int i = 0; i < tutStepCount; ++i)
    if (startsWith(tutSteps[i].text, prefix)) return i + 1;
  return 0;
}

std::string TTutorial::tutStepText(std::string_view prefix) const {
  const int n = tutFindStep(prefix);
  if (n == 0) return {};
  const std::string& text = tutSteps[n - 1].text;
  const size_t pct = text.find('%');
  if (pct == std::string::npos) return text;
  return text.substr(0, pct == 0 ? 0 : pct - 1);
}

std::string TTutorial::tutExpandText(const std::string& text, uint8_t p1) const {
  std::string t = text;
  const auto seatOf = [&] { return p1 != kTutAbsent ? int(p1) : int(gs().akspieler); };
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '%' || i + 1 >= t.size()) continue;
    const char c = t[i + 1];
    std::string with;
    size_t cut = 2;
    if (c >= '1' && c <= '9') {
      with = seatShortName(c - '0');
    } else if (c == 'a') {
      with = seatShortName(seatOf());
    } else if (c == 'b' || c == 'c' || c == 'd') {
      const int seat = seatOf();
      const bool male = seat >= 1 && seat <= 6 && cg.seatVoices[seat] > 3;
      const char key[4] = {'f', '_', static_cast<char>(male ? c + 3 : c), 0};
      with = host_ ? host_->fragment(key) : std::string(key);
    } else if (c == 'n') {
      with = "\r";
      if (i + 2 < t.size() && t[i + 2] == ' ') cut = 3;
    }
    if (with.empty()) continue;
    t.replace(i, cut, with);
    i += with.size() - 1;
  }
  return t;
}

// ---- Start, end and the steps -----------------------------------------------------------------

bool TTutorial::tutStart() {
  // The script first: without it nothing changes.
  if (!tutLoadScript(scriptCopy())) {
    host_->error(missingText(tutScriptName(tutKind())));
    return false;
  }
  host_->gameMenuLook(true);
  gs().phase = 0;
  gs().tutorialRunning = 1;
  tutSpeechFrom = tutSpeechTo = -1;
  tutCur = 0;
  tutPlayerCount = 0;
  nextShown = backShown = false;
  // The scripts are written for the game's own table: a program that went
  // straight to the tutorial has seated nobody yet, and a count chosen for the
  // player's own games would not match the moves and the snapshots.
  playerCount = cg.gameKind() == gkTolb ? 3 : defaultPlayers(tutKind());
  host_->startNewGame();
  gs().phase = 0;
  gs().stepState = 0;
  gs().gamesPlayed = 0;
  gs().akspieler = 1;
  const int kind = cg.gameKind();
  const bool lowText = kind == gkMauMau || kind == gkHearts || kind == gkWar || kind == gkGoFish || kind == gkOldMaid;
  host_->setTextLabelY(lowText ? 20 : 6);
  return true;
}

void TTutorial::tutEnd() {
  host_->gameMenuLook(false);
  gs().tutorialRunning = 0;
  host_->setPanelShown(false);
  nextShown = backShown = false;
  if (tutSpeechTo > 0) {
    host_->restoreMusic();
    tutSpeechTo = 0;
  }
}

void TTutorial::tutNext() {
  ++tutCur;
  if (tutCur < 0 || tutCur >= tutStepCount) return;
  const int kind = tutSteps[tutCur].kind;
  if (kind == tsText || kind == tsAction || kind == tsMessage || kind == tsSetup || kind == tsName || kind == tsLoad)
    tutDoStep();
  else if (kind == tsMove)
    gs().tutMoveSeat = 0;
}

void TTutorial::tutShowButtons() {
  const bool singleChapter = tutChapterCount == 1 && tutCur <= 5;
  nextShown = true;
  // Before the first text there is nothing to go back to.
  backShown = !singleChapter && backTarget() >= 0;
  host_->setPanelButtons(true, backShown, (singleChapter ? 230 : 310) + 30);
}

void TTutorial::tutHideButtons() {
  nextShown = backShown = false;
  host_->setPanelButtons(false, false, 0);
}

bool TTutorial::tutIsMarked(int seat) const {
  return gs().tutorialRunning && (seat == gs().tutMark1 || seat == gs().tutMark2);
}

bool TTutorial::tutCheckStep() {
  // Past the end of the script the game just runs; the last step ends it.
  if (tutCur < 0 || tutCur >= tutStepCount) return true;
  const tTutAbschnitt& s = tutSteps[tutCur];
  const auto holdWithButtons = [&] {
    if (gs().bubblePending == 0 && gs().cardsMoving == 0) {
      // A result box hides the panel: a hold that begins brings it back
      // with its buttons (the game menu may hide it again meanwhile).
      if (!nextShown) host_->setPanelShown(true);
      tutShowButtons();
    } else
      tutHideButtons();
    return false;
  };
  switch (s.kind) {
    case tsWaitFor: {
      bool met = false;
      if (s.text.size() >= 2 && s.text[0] == 'a' && isDigit(s.text[1])) {
        met = gs().akspieler == s.text[1] - '0';
      } else if (!s.text.empty() && s.text[0] != 'a') {
        const int n = leadingNumber(s.text);
        met = (s.text[0] == '0' && n == subPhaseNumber(gs().subPhase)) || n == tutStateCode(gs().phase, gs().stepState);
      }
      if (met) return holdWithButtons();
      tutHideButtons();
      return true;
    }
    case tsCheckpoint:
      return holdWithButtons();
    case tsText:
    case tsMessage:
      tutNext();
      return false;
    case tsMove:
      if (gs().tutMoveSeat == 0 && gs().decisionPending == kDecisionAwaited) {
        gs().tutMoveSeat = gs().akspieler;
        gs().tutMoveStepState = gs().stepState;
        gs().tutMoveSubPhase = gs().subPhase;
        gs().tutMovePhase = gs().phase;
        moveLeftQuestion_ = false;
        tutDoStep();
        tutHideButtons();
      }
      if (gs().tutMoveSeat != 0) {
        // A move may leave seat and state as they were (a card laid away, and
        // the same question again): the question put anew ends it too.
        if (gs().decisionPending != kDecisionAwaited) moveLeftQuestion_ = true;
        const bool askedAgain = moveLeftQuestion_ && gs().decisionPending == kDecisionAwaited;
        if (!askedAgain && gs().akspieler == gs().tutMoveSeat && gs().stepState == gs().tutMoveStepState &&
            gs().subPhase == gs().tutMoveSubPhase && gs().phase == gs().tutMovePhase)
          return true;
        tutNext();
        return false;
      }
      return true;
    case tsAction:
    case tsSetup:
    case tsName:
    case tsLoad:
      tutDoStep();
      tutNext();
      return false;
    default:
      // An idle step (a chapter's marker) is passed over.
      tutNext();
      return false;
  }
}

void TTutorial::tutPanelClick(int element) {
  if (element == 0) {
    host_->pressEndGame();
    return;
  }
  if (element == tutNextButton) panelNext();
  else if (element == tutBackButton) panelBack();
}

void TTutorial::panelNext() {
  gs().tutChipReset = 0;
  tutHideButtons();
  tutNext();
}

void TTutorial::panelBack() {
  gs().tutChipReset = 0;
  tutBack();
}

// ---- Going back ------------------------------------------------------------------------------

int TTutorial::backTarget() const {
  const auto kindAt = [&](int i) { return tutSteps[i].kind; };
  int i = std::min(tutCur, tutStepCount);
  do --i;
  while (i >= 0 && kindAt(i) != tsText && kindAt(i) != tsMessage && kindAt(i) != tsCheckpoint);
  if (i < 0) return -1;
  do --i;
  while (i >= 0 && kindAt(i) != tsText && kindAt(i) != tsMessage);
  return i;
}

fs::path TTutorial::snapshotBase(int step) const { return host_->helpFolder() / ("tut" + std::to_string(step)); }

fs::path TTutorial::findSnapshot(int n) const {
  std::vector<int> candidates;
  if (tutKind() == gkTolb && n == 113) candidates.push_back(116);
  for (int c : {n, n - 1, n + 1}) candidates.push_back(c);
  std::error_code ec;
  for (int c : candidates) {
    const fs::path base = snapshotBase(c);
    if (fs::exists(saveGameFiles(base, tutKind()).game, ec)) return base;
  }
  return {};
}

void TTutorial::redoSection(int upTo) {
  for (int i = std::min(upTo, tutStepCount - 1); i >= 0; --i) {
    const tTutAbschnitt& s = tutSteps[i];
    if (s.kind != tsAction || s.p1 != 7) continue;
    tutSpeechFrom = leadingNumber(std::string_view(s.text).substr(0, 4));
    tutSpeechTo = s.text.size() >= 9 ? leadingNumber(std::string_view(s.text).substr(5, 4)) : 0;
    if (tutSpeechTo > 0) host_->narration(tutSpeechFrom, tutSpeechTo, true);
    return;
  }
}

bool TTutorial::tutBack() {
  const int n = backTarget();
  if (n < 0) return false;  // nothing before the first text
  const fs::path base = findSnapshot(n);
  if (base.empty()) {
    host_->error(missingText(saveGameFiles(snapshotBase(n), tutKind()).game));
    return false;
  }
  if (!loadGameFrom(saveGameFiles(base, tutKind()))) return false;
  gs().tutorialRunning = 1;
  gs().cardsMoving = 0;
  cg.prepareTable();
  panelFromState();
  // The snapshot was made with German action words: the player's choice holds.
  if (cg.gameKind() == gkPoker) pokerTermsFromPage();
  host_->afterLoad(true);
  host_->presetSpeeds();
  tutCur = n - 1;
  redoSection(n);
  tutNext();
  return true;
}

// ---- The tutorial menu ------------------------------------------------------------------------

TTutorial::TChapters TTutorial::prepareMenu() {
  TChapters c;
  tutLoadScript(scriptCopy());
  static constexpr const char* kPrefix[5] = {"I.", "II.", "III.", "IV.", "V."};
  for (int i = 0; i < 5; ++i) c.captions[i] = tutStepText(kPrefix[i]);
  if (c.captions[0].empty()) c.captions[0] = tutStepText("Start");
  c.shown[0] = true;
  tutChapterCount = 5;
  for (int i = 4; i >= 1; --i) {
    c.shown[i] = !c.captions[i].empty();
    if (!c.shown[i]) tutChapterCount = i;
  }
  return c;
}

bool TTutorial::enterChapter(int chapter) {
  static constexpr const char* kPrefix[5] = {"I.", "II.", "III.", "IV.", "V."};
  if (chapter < 1 || chapter > 5) return false;
  if (!tutLoadScript(scriptCopy())) {
    host_->error(missingText(tutScriptName(tutKind())));
    return false;
  }
  const int kind = cg.gameKind();
  int cur = 0;
  if (chapter == 1) {
    cur = tutFindStep("I.") - 1;
    if (cur <= 0) cur = std::max(0, tutFindStep("Start") - 1);
  } else if (chapter == 2) {
    cur = tutFindStep("II.") - 1;
  } else {
    const int found = tutFindStep(kPrefix[chapter - 1]);
    if (found == 0) return false;
    cur = found + 2 + (kind == gkCanasta ? 1 : 0);
    if (kind == gkTolb) cur += chapter == 3 ? 1 : 2;
  }
  if (cur < 0) return false;
  if (chapter >= 3) {
    // The table of a later chapter comes from its snapshot: check before anything starts.
    const int was = tutCur;
    tutCur = cur;
    const int n = backTarget();
    tutCur = was;
    if (n < 0 || findSnapshot(n).empty()) {
      host_->error(missingText(saveGameFiles(snapshotBase(std::max(n, 0)), kind).game));
      return false;
    }
  }
  if (!tutStart()) return false;
  tutCur = cur;
  if (chapter >= 3) tutBack();
  return true;
}

// ---- Fixed settings ---------------------------------------------------------------------------

void TTutorial::tutSetPlayers() {
  // A game of the player's own keeps the names it drew.
  if (!gs().tutorialRunning) return;
  const int kind = cg.gameKind();
  if (kind == gkTolb) {
    setSeat(2, kTutName5, 5);
    setSeat(3, kTutName4, 2);
    cg.seatName(1).set("Spieler 1");
    return;
  }
  if (kind == gkCanasta) {
    setSeat(2, kTutName4, 2);
    cg.seatName(1).set("Spieler 1");
  }
  // The texts name the opponents: a seat the name tables left without a
  // name gets a fixed one.
  for (int seat = 2; seat <= 6; ++seat)
    if (cg.seatName(seat).str().empty()) cg.seatName(seat).set(fallbackName(seat));
}

void TTutorial::tutFixOptions(int gameKind) {
  // The script plays every move of a deal it stacked: the rules must be the
  // ones it was written for, whatever the player chose for his own games.
  if (gameKind == gkBlackjack) {
    // Blackjack and "17 und 4": the stakes and card rules the scripts were
    // written for, at a table of five unless a preset game asked for another count.
    TBlackjackState& b = bjState();
    b.roundsLimit = 200, b.startMoney = 200, b.minStake = 4, b.maxStake = 20;
    b.reserved16 = 0, b.dealerCardOpen = 0, b.playerCardOpen = 1, b.dealerHitsAceSix = 0;
    b.dealerChange = 0;
    b.twoAcesDouble = 0, b.doubleAllowed = 1, b.shuffleEveryGame = 0;
    b.deckCount = 2;
    playerCount = tutPlayerCount > 0 ? tutPlayerCount : 5;
    cg.header.savedPlayerCount = playerCount;
  }
  if (gameKind != gkTolb) {
    applyTutorialRules(gameKind);
    // What the deal still draws by chance (a dealer drawn by lot) comes out
    // the same in every run of the script.
    kt::gameRandom().reseed(kTutSeed);
    return;
  }
  TTolbOptions& o = tolbOptions();
  const int32_t listLength = o.listLength;
  o = TTolbOptions{};
  o.standardRules = 1;
  o.scoring = 1;
  o.ownLength = 1;
  o.listLength = std::clamp(listLength, int32_t(1), int32_t(999));
  o.firstDealer = 1;
  o.grandBase = 24;
  o.bockRounds = 1;
  o.ramschRounds = 1;
  o.moneyRate = 1;
}

// ---- Table actions ----------------------------------------------------------------------------

// A list with a card that is none (a suit or rank out of range, a character
// that is no digit) is not laid at all: the games index their tables by
// suit and rank, and a script is a user's file.
bool TTutorial::cardsUsable(const std::vector<TTutCard>& cards, int pile) const {
  for (const TTutCard& c : cards)
    if (!iscardcode(TCard{c.rank, c.suit, 0})) {
      log("tutorial: the cards for pile " + std::to_string(pile) + " at step " + std::to_string(tutCur) +
          " hold a card that is none (" + std::to_string(c.suit) + "/" + std::to_string(c.rank) + "); not laid");
      return false;
    }
  return true;
}

void TTutorial::tutStackDeck(int pile, std::string_view list) {
  TSpieler& p = pileAt(pile);
  std::vector<TTutCard> cards = tutParseCards(list);
  if (!cardsUsable(cards, pile)) return;
  if (int(cards.size()) > p.count) {
    log("tutorial: " + std::to_string(cards.size()) + " cards for pile " + std::to_string(pile) + " of " +
        std::to_string(p.count) + ", the rest is ignored");
    cards.resize(std::max(p.count, 0));
  }
  for (size_t i = 0; i < cards.size(); ++i) {
    TCard& code = pileCardAt(p, p.count - int(i)).code;
    code.f = cards[i].suit;
    code.t = cards[i].rank;
  }
  piletohand(p);
}

void TTutorial::tutSetPile(int pile, std::string_view list) {
  TSpieler& p = pileAt(pile);
  std::vector<TTutCard> cards = tutParseCards(list);
  if (!cardsUsable(cards, pile)) return;
  if (int(cards.size()) > kPileCapacity) {
    log("tutorial: " + std::to_string(cards.size()) + " cards for pile " + std::to_string(pile) + ", only " +
        std::to_string(kPileCapacity) + " fit");
    cards.resize(kPileCapacity);
  }
  for (size_t i = 0; i < cards.size(); ++i) {
    TCard& code = pileCardAt(p, int(i) + 1).code;
    code.f = cards[i].suit;
    code.t = cards[i].rank;
  }
  p.count = int32_t(cards.size());
  piletohand(p);
}

bool TTutorial::tutCardRow(std::string_view list) {
  const int kind = cg.gameKind();
  const bool tolb = kind == gkTolb;
  for (int pile : {2, 3, 4, 5, 6, 11}) pileAt(pile).count = 0;
  if (!list.empty()) tutSetPile(1, list);
  TSpieler& row = pileAt(1);
  const int n = row.count;
  TPlacement& home = row.homePlacement;
  home.x = n == 1 ? 320.0f : n == 2 ? 220.0f : (n >= 4 && n <= 9) ? 300.0f - 70.0f * n
                                              : (n == 10 || n == 11) ? 300.0f - 50.0f * n
                                              : n >= 12 ? 0.0f : 120.0f;
  home.y = 100, home.z = -600;
  if (kind == gkCanasta) home.y = 180, home.z = -300;
  // Tolb's row lies higher, above the panel, and as far from the eye as the
  // other games' rows: nearer, its Ace left the window on the left.
  if (tolb) home.y = 140, home.z = -600, home.x += 75;
  home.a1 = 0, home.a3 = 0;
  float s = n <= 3 ? 180.0f : n <= 9 ? 175.0f : n <= 11 ? 120.0f : (tolb ? 155.0f : 175.0f);
  if (tolb) s = std::round(s * 0.85f);
  const bool grid4 = n == 16 || (n == 15 && kind == gkHearts);
  for (int i = 1; i <= 52; ++i) {
    TPlacement& c = pileCardAt(row, i).place.pos;
    c = TPlacement{i * s, -100, 200, -10, 0, 0};
    const int col4 = (i - 1) % 4, col8 = (i - 1) % 8, line4 = (i - 1) / 4, line8 = (i - 1) / 8;
    if (grid4) {
      c.x = col4 * s + 290, c.z = line4 * 400.0f - 820, c.y = line4 * 100.0f - 200;
    } else if (n >= 12) {
      c.x = col8 * s - 90;
      if (tolb)
        c.z = line8 * 400.0f - 620, c.y = line8 * 80.0f - 180, c.a2 = 20;
      else
        c.z = line8 * 400.0f - 820, c.y = line8 * 100.0f - 200;
    } else if (n == 10 || n == 11) {
      c.a2 = 10, c.z = 50.0f * i - 300;
    }
  }
  return true;
}

// ---- Executing a step -------------------------------------------------------------------------

void TTutorial::presetGame(bool resets) {
  if (resets) {
    tutPlayerCount = leadingNumber(tutSteps[tutCur].text);
    pileAt(11).count = 0;
    pileAt(12).count = 0;
    gs().tutChipReset = 1;
    for (auto& label : gs().tutLabels) label.set("");
    // No seat has acted yet at the preset table (the chip games' panels read it).
    for (int seat = 1; seat <= std::clamp<int>(playerCount, 0, 6); ++seat) bettingSeat(gs(), seat).lastAction = 11;
    host_->refreshCardButtons();
  }
  ++gs().gamesPlayed;
  host_->startNewGame();
  gs().phase = 0;
  gs().stepState = 0;
  gs().gamesPlayed = 0;
  gs().akspieler = 5;
}

void TTutorial::loadNamedSnapshot(const std::string& name) {
  tutPlayerCount = 0;
  const TSaveGameFiles from = saveGameFiles(host_->helpFolder() / name, tutKind());
  const TSaveGameFiles to = saveGameFiles(host_->userFolder() / name, tutKind());
  std::error_code ec;
  for (const fs::path TSaveGameFiles::*file : {&TSaveGameFiles::game, &TSaveGameFiles::dialog, &TSaveGameFiles::ai})
    if (!fs::exists(to.*file, ec)) fs::copy_file(from.*file, to.*file, ec);
  if (!fs::exists(to.game, ec)) {
    host_->error(missingText(to.game));
    return;
  }
  if (!loadGameFrom(to)) return;  // the load said why
  gs().tutorialRunning = 1;
  host_->afterLoad(true);
  cg.prepareTable();
  panelFromState();
  if (cg.gameKind() == gkPoker) pokerTermsFromPage();
  host_->presetSpeeds();
  if (name == "tl1") tutRandomVoices();
}

void TTutorial::panelFromState() {
  // The info panel is no part of a snapshot: its turn and game markers
  // follow the loaded state, not the table the player left.
  const int kind = cg.gameKind();
  if (kind == gkTolb) {
    tolbShowGameType();
    tolbUpdatePanel();
  } else {
    updateKindPanel(kind);
  }
}

void TTutorial::tutRandomVoices() {
  for (int seat = 1; seat <= 6; ++seat) gs().setupAt(seat).voice = static_cast<uint8_t>(kt::gameRandom().between(4, 6));
}

void TTutorial::applyMove(const tTutAbschnitt& s) {
  const std::string& t = s.text;
  if (t.empty()) return;
  TQuestionBlock& q = gs().q;
  const auto answer = [&](int option, int amount) {
    if (option >= 1 && option <= q.optionCount) host_->decide(dkAnswer, amount, q.codeAt(option));
    else log("tutorial: step " + std::to_string(tutCur) + " answers option " + std::to_string(option) +
             " of a question with " + std::to_string(q.optionCount));
  };
  const auto select = [&](std::string_view positions) {
    const int seat = gs().akspieler;
    handclear(q.bl.selhand);
    if (seat < 1 || seat > kPileCount) return;
    TSpieler& hand = pileAt(seat);
    piletohand(hand);
    for (size_t i = 0; i + 2 <= positions.size(); i += 2) {
      const int pos = leadingNumber(positions.substr(i, 2));
      if (pos >= 1 && pos <= hand.hand.anz) handaddk(q.bl.selhand, handAt(hand.hand, pos));
    }
  };
  const bool gin = gs().menuGameKind == gkGinRummy;
  switch (t[0]) {
    case 'm':
      select(std::string_view(t).substr(1));
      answer(gin ? 2 : 1, 0);
      return;
    case 'x':
      if (t.size() < 3) return;
      select(std::string_view(t).substr(1, t.size() - 3));
      host_->decide(dkTakeCard, 0, leadingNumber(std::string_view(t).substr(t.size() - 2)));
      return;
    case 'k':
      q.playAllowed = 1;
      host_->decide(dkPlayCard, 0, leadingNumber(std::string_view(t).substr(1)));
      return;
    case 's': {
      const int pile = leadingNumber(std::string_view(t).substr(1));
      if (pile < 1 || pile > kPileCount) return;
      q.playAllowed = 1;
      host_->decide(dkTakeCard, pile, pileAt(pile).count);
      return;
    }
    case 'b':
      answer(leadingNumber(std::string_view(t).substr(1)), 0);
      return;
    default:
      break;
  }
  if (t == "1" || t == "2") answer(t[0] - '0', 0);
  else if (t == "3") answer(3, 10);
  else if (t == "4") answer(3, 20);
  else if (t == "5") answer(3, 60);
  else if (t == "6") answer(4, 1);
}

void TTutorial::tutDoStep() {
  if (tutCur < 0 || tutCur >= tutStepCount) return;
  const tTutAbschnitt& s = tutSteps[tutCur];
  host_->beforeStep(tutCur, s);
  // Each text and message starts the game's random stream afresh: a table
  // restored from its snapshot then plays on exactly as it did when the
  // snapshot was made (hidden hands play their cards from random places).
  if (s.kind == tsText || s.kind == tsMessage) kt::gameRandom().reseed(kTutSeed + uint64_t(tutCur));
  switch (s.kind) {
    case tsText:
      gs().tutMark1 = tutSigned(s.p1);
      gs().tutMark2 = tutSigned(s.p2);
      if (tutSpeechTo > 0) host_->narration(tutSpeechFrom, tutSpeechTo, false);
      host_->setPanelText(std::string("\x19") + "2" + tutExpandText(host_->filterText(s.text), s.p1));
      tutHideButtons();
      host_->setPanelShown(true);
      return;
    case tsAction:
      switch (s.p1) {
        case 1: tutStackDeck(11, s.text); return;
        case 2:
          ++gs().gamesPlayed;
          cg.newGame(tutKind(), 1, false);
          return;
        case 3:
          pileAt(11).count = 0;
          pileAt(12).count = 0;
          tutSetPile(12, s.text);
          return;
        case 4: cg.newGame(tutKind(), 0, false); return;
        case 5: tutSetPile(12, s.text); return;
        case 6: tutPanelClick(0); return;
        case 7:
          tutSpeechFrom = leadingNumber(std::string_view(s.text).substr(0, 4));
          tutSpeechTo = s.text.size() >= 9 ? leadingNumber(std::string_view(s.text).substr(5, 4)) : 0;
          host_->narration(tutSpeechFrom, tutSpeechTo, true);
          return;
        default: return;
      }
    case tsMessage: {
      host_->setPanelShown(false);
      if (tutSpeechTo > 0) host_->narration(tutSpeechFrom, tutSpeechTo, false);
      host_->message(tutExpandText(host_->filterText(s.text), s.p1));
      if (playState != 0) tutNext();
      return;
    }
    case tsMove:
      applyMove(s);
      return;
    case tsSetup:
      if (s.p1 == kTutAbsent) {
        presetGame(true);
      } else if (s.p1 == 9) {
        host_->prepareGameBar();
        host_->layoutTable(0);
        host_->placeOpenHands();
      } else {
        tutSetPile(s.p1, s.text);
      }
      return;
    case tsName:
      if (s.p1 >= 1 && s.p1 <= 8)
        gs().tutLabels[s.p1 - 1].set(s.text.substr(0, 32));
      else
        log("tutorial: label step " + std::to_string(tutCur) + " names no seat 1..8");
      return;
    case tsLoad:
      if (s.p1 == 9) {
        tutCardRow(s.text);
        gs().phase = 9;
        host_->afterLoad(false);
      } else if (s.p1 == 1) {
        if (s.text.empty()) return;
        loadNamedSnapshot(s.text);
        tutNext();
      } else if (s.p1 == kTutAbsent) {
        presetGame(false);
      }
      return;
    default:
      return;
  }
}
