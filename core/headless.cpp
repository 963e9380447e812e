/*
 * Plays whole card matches without a window or real time and checks the game state after each
 * frame. A HeadlessDriver puts its own clock, null audio, message handler and shell hooks into the
 * process while it lives; playMatch then steps the global game object cg, lands cards, answers for
 * seat 1 from a script if asked to, and collects the outcome in a GameReport. The first failure is
 * the one kept, and it ends the match. runSelfplay turns arguments into DriverOptions and plays
 * games with consecutive seeds, which playInJobs can spread over forked processes. Since cg, the
 * pile tables and the hooks are shared by the whole process, matches within one process must run
 * one after another.
 */
#include "core/headless.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <span>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "core/ai.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/savegame.h"
#include "platform/fileio.h"
#include "framework/messagebox.h"
#include "platform/audio.h"
#include "platform/rng.h"
#include "platform/text.h"

namespace kt {

// ---- Game-specific invariants -------------------------------------------------------

namespace {

struct NamedInvariant {
  std::string name;
  GameInvariant check;
};

// The table is built at the first call, so registrations made during static initialisation work in
// whatever order they run.
std::map<int, std::vector<NamedInvariant>>& invariants() {
  static std::map<int, std::vector<NamedInvariant>> table;
  return table;
}

TPileAccess& piles() { return coreServices().piles; }

// The piles that hold copies of other piles' cards, by the game's module.
uint32_t copyPiles(int kind) {
  // Bit n stands for pile n and bit 0 stays unused, so pile numbers must stay below 32. With copy
  // piles 3 and 5 the mask is 8 + 32 = 40. Without a module or a copyPile function it is 0 and no
  // pile is skipped.
  const TGameModule* m = gameModule(kind);
  uint32_t mask = 0;
  for (int pile = 1; pile <= kPileCount; ++pile)
    if (m && m->copyPile && m->copyPile(pile)) mask |= 1u << pile;
  return mask;
}

// Read from the pile records themselves: the count runs after every frame.
int cardsOnPiles(uint32_t skipped) {
  int n = 0;
  for (int pile = 1; pile <= kPileCount; ++pile) {
    if (skipped & (1u << pile)) continue;
    const TSpieler& p = pileAt(pile);
    // A count out of range is clamped so that the loop stays within the pile's slots; reporting
    // such a count is left to checkState.
    const int count = std::clamp<int>(p.count, 0, kPileCapacity);
    for (int i = 1; i <= count; ++i) n += pileCardAt(p, i).code.t != 0;
  }
  return n;
}

// Each byte is xored in before the multiplication, so the order of the bytes matters. The product
// wraps at 64 bits by design of unsigned arithmetic.
uint64_t fnv1a(const void* data, size_t size) {
  uint64_t h = 1469598103934665603ull;
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// substr cuts the length at the end of the text, so a text shorter than the prefix compares
// unequal instead of throwing.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Both marks are plain ASCII, so the test works on the cp1252 bytes before they are converted.
bool isErrorText(std::string_view text) { return startsWith(text, "ACHTUNG!") || startsWith(text, "ATTENTION!"); }

}  // namespace

// The kind goes through runningKind here and in playMatch, so both reach the same entry. Checks
// run in the order they were added, and a second one of the same name is added rather than
// replacing the first. A check reports a breach by returning text, and an empty string means the
// invariant holds.
void registerGameInvariant(int kind, std::string name, GameInvariant check) {
  invariants()[runningKind(kind)].push_back({std::move(name), std::move(check)});
}

// Not to be called during a match of this kind: playMatch keeps a pointer to the list that is
// erased here.
void clearGameInvariants(int kind) { invariants().erase(runningKind(kind)); }

// ---- Reports ------------------------------------------------------------------------

std::string GameReport::resultLine() const {
  std::ostringstream s;
  s << "seed=" << seed << " deals=" << deals << " decisions=" << decisions << " landings=" << landings
    << " totals=";
  for (int p = 1; p <= kMaxPlayers; ++p) s << (p > 1 ? "," : "") << totals[p];
  // Room for 16 hex digits and the terminating zero.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(stateHash));
  s << " state=" << hash;
  if (!errors.empty()) s << " error: " << errors.front();
  return s.str();
}

// Empty piles are left out to keep the line short; " 3:12" at the end means that pile 3 holds 12
// cards.
std::string HeadlessDriver::describeState() {
  const TGameState& gs = cg.gs;
  std::ostringstream s;
  s << "kind " << int(cg.gameKind()) << " phase " << int(gs.phase) << " stepState " << gs.stepState << " seat "
    << int(gs.akspieler) << " question " << gs.q.question << " options " << gs.q.optionCount << " decisionPending "
    << int(gs.decisionPending) << " cardsMoving " << int(gs.cardsMoving) << " awaited " << gs.awaitedPile << "/"
    << gs.awaitedIndex << " bubblePending " << int(gs.bubblePending) << " speechBusy " << int(gs.speechBusy)
    << " playState " << int(playState) << " piles";
  for (int pile = 1; pile <= kPileCount; ++pile)
    if (piles().count(pile) > 0) s << " " << pile << ":" << piles().count(pile);
  return s.str();
}

// ---- The driver ---------------------------------------------------------------------

struct HeadlessDriver::Hooks {
  // These are the values found by the constructor, kept so that the destructor can put them back.
  Clock* clock = nullptr;
  AudioBackend* audio = nullptr;
  MessageBoxHandler messages;
  std::function<void()> openScoreDialog;
  std::function<void(const std::string&)> logAttention;
  std::function<int(int, int)> skillChoice;
};

namespace {
// The options of the match in progress, read by the skill hook.
const DriverOptions* currentOptions = nullptr;
}  // namespace

// The installed lambdas capture this, so the driver must keep its address while it lives. Each
// driver restores what it found, so if two are alive, the later one has to be destroyed first.
HeadlessDriver::HeadlessDriver() : platform_(&clock_, 0), landing_(&HeadlessDriver::landAwaitedCard) {
  saved_ = new Hooks;
  saved_->clock = &kt::clock();
  saved_->audio = &kt::audio();
  setClock(&clock_);
  setAudioBackend(&nullAudio());

  // Every message is recorded; the responder answers OK, or the yes/no answer set.
  saved_->messages = setMessageBoxHandler([this](std::string_view text, int kind) {
    // Between matches report_ is null: messages are then answered but not recorded.
    if (report_) {
      const std::string utf8 = cp1252ToUtf8(text);
      report_->messages.push_back(utf8);
      if (isErrorText(text)) fail("message: " + utf8);
    }
    return kind == 0 ? 1 : yesNo_;
  });

  TShellHooks& sh = coreServices().shell;
  saved_->openScoreDialog = sh.openScoreDialog;
  saved_->logAttention = sh.logAttention;
  saved_->skillChoice = sh.skillChoice;
  // The hook only sets a flag. playMatch presses the button later in its frame, after cg.step()
  // has returned, so the press does not run inside the call that opened the dialog.
  sh.openScoreDialog = [this, previous = saved_->openScoreDialog] {
    if (previous) previous();
    scoreDialogOpen_ = true;
  };
  // A diagnostic logged during a match counts as a failure of that match.
  sh.logAttention = [this, previous = saved_->logAttention](const std::string& text) {
    if (previous) previous(text);
    if (report_) fail("diagnostic: " + cp1252ToUtf8(text));
  };
  // During a match the skills come from its options; otherwise the earlier hook answers, or 2 if
  // there was none.
  sh.skillChoice = [previous = saved_->skillChoice](int kind, int seat) {
    if (currentOptions && seat >= 1 && seat <= kMaxPlayers) return currentOptions->skills[seat];
    return previous ? previous(kind, seat) : 2;
  };
}

// The hooks refer to this object, so they have to be replaced before it is gone. saved_ is deleted
// last because the lines above read from it.
HeadlessDriver::~HeadlessDriver() {
  TShellHooks& sh = coreServices().shell;
  sh.openScoreDialog = saved_->openScoreDialog;
  sh.logAttention = saved_->logAttention;
  sh.skillChoice = saved_->skillChoice;
  setMessageBoxHandler(saved_->messages);
  setAudioBackend(saved_->audio);
  setClock(saved_->clock);
  delete saved_;
}

// Keeps only the first error, together with the state at that moment, since later ones are often
// its consequences. Callers may therefore report without checking for an earlier error, and
// outside a match the call does nothing.
void HeadlessDriver::fail(const std::string& text) {
  if (report_ && report_->errors.empty()) report_->errors.push_back(text + " [" + describeState() + "]");
}

// Returns 1 when the awaited card has landed and no further card is awaited. If cardDone leaves
// the game waiting for a card again, the result is 0 and the landing loop in playMatch stops for
// this frame.
int HeadlessDriver::landAwaitedCard() {
  TGameState& gs = cg.gs;
  if (gs.cardsMoving != kCardAwaited) return 0;
  cg.cardDone(gs.awaitedPile, gs.awaitedIndex);
  return gs.cardsMoving == kCardAwaited ? 0 : 1;
}

// Saves, loads and saves again, then compares the two sets of files byte by byte. An empty result
// means they agree; otherwise it says what failed. The match goes on from the loaded state, so a
// fault in loading can also show up in later frames.
std::string HeadlessDriver::saveRoundTrip(const std::string& folder) {
  namespace fs = std::filesystem;
  const int kind = cg.gameKind();
  const TSaveGameFiles first = saveGameFiles(fs::path(folder) / "roundtrip1", kind);
  const TSaveGameFiles second = saveGameFiles(fs::path(folder) / "roundtrip2", kind);
  std::string refused;
  TSaveGameHooks& hooks = saveGameHooks();
  const auto refuse = hooks.refuse;
  hooks.refuse = [&refused](const std::string& why) { refused = cp1252ToUtf8(why); };
  // Puts the old hook back on each return path. The temporary one writes into the local string
  // refused and must not outlive this call.
  struct Restore {
    TSaveGameHooks& h;
    std::function<void(const std::string&)> refuse;
    ~Restore() { h.refuse = refuse; }
  } restore{hooks, refuse};

  // A missing file reads as empty, so a part absent from both saves counts as equal. A file that
  // exists but cannot be read becomes a single byte, so that it does not pass for a missing one.
  const auto read = [](const fs::path& p) {
    std::vector<uint8_t> b;
    std::error_code ec;
    if (fs::exists(p, ec) && !readWholeFile(p, b)) b.assign(1, 0xFF);
    return b;
  };
  if (saveGameTo(first, "roundtrip1", true)) return "save failed";
  // The round trip takes no time: the moment the question was put stays.
  const int32_t asked = questionTick;
  if (!loadGameFrom(first)) return "load failed" + (refused.empty() ? std::string() : ": " + refused);
  questionTick = asked;
  if (saveGameTo(second, "roundtrip2", true)) return "second save failed";
  const char* names[3] = {"game record", "dialog image", "computer player's memory"};
  // Names and member pointers are matched by index, so both lists must keep the same order.
  const fs::path TSaveGameFiles::*parts[3] = {&TSaveGameFiles::game, &TSaveGameFiles::dialog, &TSaveGameFiles::ai};
  for (int i = 0; i < 3; ++i) {
    const std::vector<uint8_t> a = read(first.*parts[i]), b = read(second.*parts[i]);
    if (a == b) continue;
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    // If one file is the beginning of the other, this is the shorter length: files of 100 and 104
    // bytes with the same start differ at byte 100.
    return std::string(names[i]) + " differs after the load at byte " + std::to_string(at);
  }
  return {};
}

// Within a frame the order is: clock, seats, script, game step, landings, checks, save, score
// dialog, limits. The report's ended flag becomes true only when the score dialog of a finished
// match has been pressed without an error.
GameReport HeadlessDriver::playMatch(const DriverOptions& options) {
  GameReport report;
  report.seed = options.seed;
  // The hooks and fail write through this pointer to a local object, so both ways out of the
  // function clear it, along with currentOptions.
  report_ = &report;
  currentOptions = &options;
  scoreDialogOpen_ = false;
  const int kind = options.kind;
  const int players = options.players > 0 ? options.players : defaultPlayers(kind);

  // A fresh game object, fresh computer players and the seed: the match
  // depends on nothing but its options.
  clock_.set(0);
  seedRandom(options.seed);
  freeCardAIs();
  cg.clear();
  // Zero counts are enough to empty the piles for the card count, which reads no slot beyond the
  // count.
  for (TSpieler* table : {pileTable, shadowTable})
    for (int n = 0; n < kPileCount; ++n) {
      table[n].count = 0;
      table[n].hand.anz = 0;
    }
  playerCount = players;
  playState = 0;
  fastForward = 0;
  aStatus = 0;

  TGameModule* module = gameModule(kind);
  if (!module) {
    fail("no module for game kind " + std::to_string(kind));
    report_ = nullptr;
    currentOptions = nullptr;
    return report;
  }

  // The driver counts every accepted decision and every new deal as the game object reports them.
  const uint32_t copies = copyPiles(kind);
  // -1 means that no deal has started yet, and checkCards then does nothing. Each deal sets its
  // own baseline from the cards lying on the piles when it is announced.
  int baseline = -1;
  int decisionsThisDeal = 0;
  // The callbacks hold references to locals of this call, so the observer must not stay registered
  // after it.
  TGameObserver watch;
  watch.dealStarted = [&](bool) {
    ++report.deals;
    decisionsThisDeal = 0;
    baseline = cardsOnPiles(copies);
  };
  watch.decisionAccepted = [&](int, bool, int, int, int) {
    ++report.decisions;
    ++decisionsThisDeal;
  };
  const TGameObserverScope watching(std::move(watch));

  const auto checkCards = [&] {
    if (baseline < 0) return;
    if (const int n = cardsOnPiles(copies); n != baseline)
      fail("cards not conserved: " + std::to_string(n) + " on the piles, " + std::to_string(baseline) + " dealt");
  };
  // The game's invariants are found once: the kind stays for the whole match.
  const std::vector<NamedInvariant>* kindInvariants = nullptr;
  // Entries of a std::map keep their address when other kinds are added, so the pointer stays
  // good. A check must not register another one for the same kind, as that could move the list
  // being walked.
  if (auto it = invariants().find(runningKind(kind)); it != invariants().end()) kindInvariants = &it->second;
  // Seat 0 passes, as only the upper bound is tested. The table is indexed from 0, hence the + 1
  // that turns the position into a pile number. When several checks fail, the first in this order
  // is the one reported.
  const auto checkState = [&] {
    const TGameState& gs = cg.gs;
    if (gs.akspieler > kMaxSeats) fail("seat on turn out of range");
    if (gs.q.optionCount < 0 || gs.q.optionCount > 8) fail("answer count out of range");
    for (const TSpieler& pile : std::span(pileTable, kPileCount))
      if (pile.count < 0 || pile.count > kHandCapacity)
        fail("pile " + std::to_string(&pile - pileTable + 1) + " over capacity");
    if (kindInvariants)
      for (const NamedInvariant& inv : *kindInvariants)
        if (std::string what = inv.check(); !what.empty()) fail(inv.name + ": " + what);
  };

  bool scriptActive = !options.seat1Computer;
  size_t scriptNext = 0;
  const int seatsKinded = std::min(players, kMaxSeats);
  const int seatsSkilled = std::min(players, kMaxPlayers);
  // Runs before the start and again in each frame, so the options prevail over seat settings that
  // a load or the game has put in place.
  const auto fixSeats = [&] {
    for (int seat = 1; seat <= seatsKinded; ++seat) cg.setSeatKind(seat, seat == 1 && scriptActive ? skLocal : skComputer);
    for (int seat = 1; seat <= seatsSkilled; ++seat) cg.gs.seatOptions[seat].skill = options.skills[seat];
  };
  // The scripted local player answers what it is asked, in order.
  const auto scriptedMove = [&] {
    TGameState& gs = cg.gs;
    // Selections are applied one after another within the same wait, and the first decision of
    // another kind ends the turn of the script for this frame. A script of two selections and a
    // play thus uses three entries in one frame.
    while (scriptActive && gs.decisionPending == kDecisionAwaited && gs.akspieler == 1 && report.errors.empty()) {
      if (scriptNext >= options.script.size()) {
        if (options.scriptThenComputer) {
          scriptActive = false;
          fixSeats();
          // The question was shown to the local player: the computer reads its copy.
          gs.computerQuestionSeat = 1;
          gs.computerQuestion = gs.q;
        } else {
          fail("the script ran out");
        }
        return;
      }
      // The index moves on before the decision is applied, so the error text numbers decisions
      // from 1: a refused script[0] is reported as decision 1.
      const ScriptedDecision& d = options.script[scriptNext++];
      const bool accepted = cg.applyDecision(d.kind, d.a, d.b, d.hasSelection ? &d.selection : nullptr);
      if (d.kind == dkSelection) continue;  // a selection never ends the wait
      if (!accepted)
        fail("scripted decision " + std::to_string(scriptNext) + " refused (kind " + std::to_string(d.kind) + ", " +
             std::to_string(d.a) + ", " + std::to_string(d.b) + ")");
      return;
    }
  };

  try {
    fixSeats();
    cg.setPlayState(1);
    if (!cg.newGame(kind, 0, false)) fail("the game did not start");
    int lastProgress = 0;
    // The marks start at -1, a value the sum of decisions, landings and deals cannot have while it
    // only counts up from 0. The first frame therefore counts as progress and the first rest gets
    // its card count.
    int progressMark = -1;
    int countedAt = -1;
    bool restCounted = false;
    int nextSave = options.saveEvery;
    for (int frame = 1; report.errors.empty(); ++frame) {
      report.frames = frame;
      // Game time moves by a fixed step per frame, whatever time the machine needs, so timing
      // inside the game repeats from run to run.
      clock_.advance(options.frameMs);
      fixSeats();
      scriptedMove();
      if (!report.errors.empty()) break;
      cg.step();
      // Cards land at once; once they are at rest the piles must hold every
      // card. Counting reads every card on the piles, so it runs when the
      // cards come to rest and after each frame that brought a decision, a
      // landing or a deal, not again in the quiet frames between.
      for (int landed; report.errors.empty() && (landed = landing_()) > 0;) report.landings += landed;
      if (cg.gs.cardsMoving == 0) {
        // With 5 decisions, 7 landings and 1 deal the sum is 13; a quiet frame still has 13 and is
        // skipped, and the next decision makes it 14 and brings a new count. restCounted covers
        // cards that moved and came to rest without changing the sum.
        if (const int moved = report.decisions + report.landings + report.deals; moved != countedAt || !restCounted) {
          checkCards();
          countedAt = moved;
          restCounted = true;
        }
      } else {
        restCounted = false;
      }
      checkState();
      if (!report.errors.empty()) break;
      if (options.saveEvery > 0 && report.decisions >= nextSave) {
        // Counted from the decisions actually made, as one frame can bring several: with saveEvery
        // 10 and a save at 12 decisions, the next is due at 22.
        nextSave = report.decisions + options.saveEvery;
        ++report.saves;
        // Phases from 15 upwards share the last slot.
        ++report.savesInPhase[std::min<int>(cg.gs.phase, 15)];
        if (const std::string why = saveRoundTrip(options.saveFolder); !why.empty()) {
          fail("save " + std::to_string(report.saves) + ": " + why);
          break;
        }
        // The loaded state is now the running one, so it has to pass the same checks.
        checkState();
      }

      if (scoreDialogOpen_) {
        scoreDialogOpen_ = false;
        // Read before the press, so that it describes the dialog being closed whatever the press
        // changes.
        const bool over = cg.gs.matchEnded != 0;
        cg.scoreDialogPressed();
        if (over) {
          report.ended = report.errors.empty();
          break;
        }
      }
      // With maxDeals 10 the match fails when the eleventh deal starts.
      if (report.deals > options.maxDeals) fail("the match did not end within " + std::to_string(options.maxDeals) + " deals");
      // The watchdog cannot catch a deal that goes on forever by taking decisions, because each of
      // them counts as progress; this limit does.
      if (decisionsThisDeal > 100000) fail("the deal did not end within 100000 decisions");

      const int progress = report.decisions + report.landings + report.deals;
      // With watchdogFrames 600 and the last progress in frame 1000, the match fails in frame
      // 1600.
      if (progress != progressMark) {
        progressMark = progress;
        lastProgress = frame;
      } else if (frame - lastProgress >= options.watchdogFrames) {
        fail("watchdog: no decision and no landing for " + std::to_string(options.watchdogFrames) + " frames");
      }
    }
  } catch (const std::exception& e) {
    fail(std::string("exception: ") + e.what());
  }

  for (int p = 1; p <= kMaxPlayers; ++p) report.totals[p] = p <= players ? cg.gs.totalAt(p) : 0;
  // The hash covers the raw bytes of the structure, so values can be compared only between builds
  // with the same layout. It is taken before the play state is reset below.
  if (options.hashState || !report.errors.empty()) report.stateHash = fnv1a(&cg.gs, sizeof cg.gs);
  if (!report.errors.empty()) report.ended = false;
  cg.setPlayState(0);
  report_ = nullptr;
  currentOptions = nullptr;
  return report;
}

// ---- The self-play tool -------------------------------------------------------------

namespace {

// The whole text must be the number: "", "12x", " 5" and values out of range are refused. For
// "12x" the value has already been set to 12, so callers must look at the result before using it.
template <typename T>
bool parseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && p == end;
}

struct SelfplayCounts {
  int deals = 0;
  int errors = 0;
  int saves = 0;
};

// Splits games 1..games into `jobs` runs of consecutive games, each played by
// a forked copy of this process that writes its lines into a file of its own.
// The lines are passed on in game order, so the output is that of one process.
// A copy that dies counts as one error and is reported on `err`.
template <class PlayGames>
SelfplayCounts playInJobs(int jobs, int games, std::string& saveFolder, std::ostream& out, std::ostream& err,
                          PlayGames&& playGames) {
  // first and last are both included. A job whose file or fork failed keeps a pid of -1, which the
  // collecting loop reports as a failure.
  struct Job {
    int first = 0, last = 0;
    pid_t pid = -1;
    std::FILE* file = nullptr;
  };
  std::vector<Job> list(static_cast<size_t>(jobs));
  // Buffered text is written before the first fork, so the children do not inherit it unwritten.
  out.flush();
  err.flush();
  SelfplayCounts total;
  for (int j = 0; j < jobs; ++j) {
    Job& job = list[static_cast<size_t>(j)];
    // Integer division spreads the remainder without gaps or overlaps: 10 games in 3 jobs give 1
    // to 3, 4 to 6 and 7 to 10. With no more jobs than games, as the caller ensures, no range is
    // empty.
    job.first = 1 + games * j / jobs;
    job.last = games * (j + 1) / jobs;
    job.file = std::tmpfile();
    if (!job.file) continue;
    std::fflush(nullptr);
    job.pid = ::fork();
    if (job.pid == 0) {
      // Saves of the copies must not overwrite each other.
      if (!saveFolder.empty()) {
        // saveFolder refers to the field in the options that playGames reads, so the new path
        // takes effect there. After the fork only the child's memory changes.
        saveFolder = (std::filesystem::path(saveFolder) / ("job" + std::to_string(j + 1))).string();
        std::error_code ec;
        std::filesystem::create_directories(saveFolder, ec);
      }
      std::ostringstream lines;
      const SelfplayCounts c = playGames(job.first, job.last, lines);
      // The zero byte separates the lines from the counts; the parent splits at the last one.
      lines << '\0' << c.deals << ' ' << c.errors << ' ' << c.saves << '\n';
      const std::string text = lines.str();
      const bool written = std::fwrite(text.data(), 1, text.size(), job.file) == text.size() && std::fflush(job.file) == 0;
      // No destructors or exit handlers: they belong to the parent.
      ::_exit(written ? 0 : 3);
    }
  }
  // Jobs are collected in game order, not in the order they finish, which keeps the output in
  // sequence.
  for (size_t j = 0; j < list.size(); ++j) {
    Job& job = list[j];
    int status = 0;
    // The pid is tested first because waitpid with -1 would wait for an arbitrary child. A child
    // killed by a signal or ending with a nonzero status makes the job fail.
    bool ok = job.pid > 0 && ::waitpid(job.pid, &status, 0) == job.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::string text;
    if (ok) {
      // Parent and child share the file position, which stands at the end after the child's
      // writing.
      std::rewind(job.file);
      char buffer[65536];
      for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, job.file)) > 0;) text.append(buffer, n);
      const size_t tail = text.rfind('\0');
      SelfplayCounts c;
      std::istringstream counts(tail == std::string::npos ? std::string() : text.substr(tail + 1));
      // Without three readable counts the job counts as failed, and none of its lines are passed
      // on.
      ok = tail != std::string::npos && (counts >> c.deals >> c.errors >> c.saves);
      if (ok) {
        out.write(text.data(), static_cast<std::streamsize>(tail));
        total.deals += c.deals;
        total.errors += c.errors;
        total.saves += c.saves;
      }
    }
    if (!ok) {
      err << "selfplay: the job for games " << job.first << " to " << job.last << " failed\n";
      ++total.errors;
    }
    if (job.file) std::fclose(job.file);
  }
  return total;
}

}  // namespace

// Returns 0 when all games ran without errors, 1 when some failed, and 2 when the arguments or the
// setup were refused before a game was played. install runs before the module lookup, so modules
// it registers are found; prepare gets the driver before its first match.
int runSelfplay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const std::function<void()>& install, const std::function<void(HeadlessDriver&)>& prepare,
                int defaultJobs) {
  const char* usage =
      "usage: selfplay --game NAME [--games N] [--seed S] [--skill 1|2|3] [--skills A,B,C] [--players P]\n"
      "                [--save-every N [--save-dir D]] [--jobs N] [--verbose]\n";
  std::string name;
  int games = 1, skill = 2, players = 0;
  uint64_t seed = 1;
  std::vector<int> skills;
  bool verbose = false;
  int saveEvery = 0;
  int jobs = defaultJobs;
  std::string saveDir;
  for (size_t i = 0; i < args.size(); ++i) {
    // The reference is bound before ++i moves on to the value, so the error text names the option
    // and not its value.
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    bool ok = true;
    if (a == "--verbose") {
      verbose = true;
    } else if (!hasValue) {
      ok = false;
    } else if (a == "--game") {
      name = args[++i];
    } else if (a == "--games") {
      ok = parseNumber(args[++i], games) && games >= 1;
    } else if (a == "--seed") {
      ok = parseNumber(args[++i], seed);
    } else if (a == "--skill") {
      ok = parseNumber(args[++i], skill) && skill >= 1 && skill <= 3;
    } else if (a == "--players") {
      ok = parseNumber(args[++i], players) && players >= 2 && players <= kMaxPlayers;
    } else if (a == "--save-every") {
      ok = parseNumber(args[++i], saveEvery) && saveEvery >= 1;
    } else if (a == "--jobs") {
      ok = parseNumber(args[++i], jobs) && jobs >= 1;
    } else if (a == "--save-dir") {
      saveDir = args[++i];
      ok = !saveDir.empty();
    } else if (a == "--skills") {
      std::istringstream list(args[++i]);
      // Stops at the first bad item; an empty one, as in "1,,3", is refused by parseNumber.
      for (std::string item; ok && std::getline(list, item, ',');) {
        int s = 0;
        ok = parseNumber(item, s) && s >= 1 && s <= 3;
        skills.push_back(s);
      }
      ok = ok && !skills.empty() && int(skills.size()) <= kMaxPlayers;
    } else {
      ok = false;
    }
    if (!ok) {
      err << "selfplay: bad argument '" << a << "'\n" << usage;
      return 2;
    }
  }
  const int kind = gameKindByName(name);
  if (kind < 0) {
    err << "selfplay: unknown game '" << name << "'\n" << usage;
    return 2;
  }
  if (install) install();
  if (!gameModule(kind)) {
    err << "selfplay: the game '" << name << "' is not built yet\n";
    return 2;
  }

  DriverOptions options;
  options.kind = kind;
  options.players = players > 0 ? players : defaultPlayers(kind);
  // The hash shows only in the result lines of --verbose (and of errors).
  options.hashState = verbose;
  // With --skills 3,1 and --skill 2, seat 1 plays at 3, seat 2 at 1 and the remaining seats at 2.
  for (int seat = 1; seat <= kMaxPlayers; ++seat)
    options.skills[seat] = seat <= int(skills.size()) ? skills[seat - 1] : skill;

  // Saves go to a folder of their own, never into the user's saved games.
  std::filesystem::path ownSaveDir;
  if (saveEvery > 0) {
    std::error_code ec;
    if (saveDir.empty()) {
      // The process id keeps runs going on at the same time apart. ownSaveDir stays empty when
      // --save-dir was given, so that folder is not removed at the end.
      ownSaveDir = std::filesystem::temp_directory_path(ec) / ("selfplay-saves-" + std::to_string(::getpid()));
      saveDir = ownSaveDir.string();
    }
    std::filesystem::create_directories(saveDir, ec);
    if (!std::filesystem::is_directory(saveDir, ec)) {
      err << "selfplay: the save folder '" << saveDir << "' cannot be made\n";
      return 2;
    }
    options.saveEvery = saveEvery;
    options.saveFolder = saveDir;
  }
  // Removes the temporary folder on return. Forked children leave through _exit and skip this, so
  // they cannot delete the folder while other jobs still use it.
  struct RemoveOwn {
    std::filesystem::path dir;
    ~RemoveOwn() {
      std::error_code ec;
      if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
  } removeOwn{ownSaveDir};

  HeadlessDriver driver;
  if (prepare) prepare(driver);
  const auto start = std::chrono::steady_clock::now();
  // With --verbose each counted deal gets a line: the game's own summary, the
  // deal's points and the match totals so far.
  std::ostream* lines = &out;
  int match = 0, dealInMatch = 0;
  TGameObserver dealLines;
  if (verbose)
    dealLines.gameOver = [&](const TGameResult& result, bool) {
      std::ostringstream line;
      line << "game " << match << " deal " << ++dealInMatch << ": ";
      if (const TGameModule* m = gameModule(kind); m && m->dealSummary) line << m->dealSummary() << "; ";
      // Writes a title and one value per player, such as "points 12,0,4".
      const auto list = [&](const char* title, auto value) {
        line << title;
        for (int p = 1; p <= options.players; ++p) line << (p > 1 ? "," : " ") << value(p);
      };
      if (result.notCounted) {
        line << "not counted; ";
      } else {
        list("points", [&](int p) { return result.points[p]; });
        line << "; ";
      }
      list("totals", [&](int p) { return cg.gs.totalAt(p); });
      *lines << line.str() << "\n";
    };
  const TGameObserverScope watching(std::move(dealLines));
  const auto playGames = [&](int first, int last, std::ostream& to) {
    SelfplayCounts counts;
    // The deal lines follow the same stream as the result lines, so in a forked job both end up in
    // its buffer in the right order.
    lines = &to;
    for (int g = first; g <= last; ++g) {
      // Each game has a seed of its own that does not depend on the split into jobs. With --seed
      // 100, game 5 uses 104 and can be repeated alone with --seed 104 and otherwise the same
      // options.
      options.seed = seed + uint64_t(g - 1);
      match = g;
      dealInMatch = 0;
      const GameReport r = driver.playMatch(options);
      counts.deals += r.deals;
      counts.saves += r.saves;
      if (!r.errors.empty()) ++counts.errors;
      if (verbose || !r.errors.empty()) to << "game " << g << ": " << r.resultLine() << "\n";
    }
    lines = &out;
    return counts;
  };
  // A single game is played in this process even when more jobs are asked for, and surplus jobs
  // are cut to the number of games.
  const SelfplayCounts total = jobs > 1 && games > 1
                                   ? playInJobs(std::min(jobs, games), games, options.saveFolder, out, err, playGames)
                                   : playGames(1, games, out);
  const int deals = total.deals, errors = total.errors, saves = total.saves;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  char tail[64];
  std::snprintf(tail, sizeof tail, "%.2f", seconds);
  out << "selfplay: " << name << " games=" << games << " deals=" << deals << " errors=" << errors;
  if (saveEvery > 0) out << " saves=" << saves;
  out << " seconds=" << tail << "\n";
  return errors == 0 ? 0 : 1;
}

}  // namespace kt
