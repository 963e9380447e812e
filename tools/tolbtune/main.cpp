// tolbtune: tunes the Tolb computer player's rule files ("buben.txt",
// "karten.txt", "kartenf.txt") by simulation.
//
//   tolbtune [--deals N] [--seed S] [--rounds R] [--play G] [--in DIR] [--out DIR]
//   tolbtune --report [--deals N] [--play G] [--in DIR]
//   tolbtune --compare M [--in DIR]
//
// Deal statistics (always): N seeded deals are evaluated as the game does
// before the bidding and the bidding is settled from the seats' limits: who
// declares, which game, whether everybody passes, and whether the declarer's
// own value estimate stays below the bid it reached (an overbid).
// Play statistics (--play G, needs the main step): G headless matches with
// computer players at every seat; every counted game is recorded.
//
// The search moves one weight at a time by +-1 and keeps a move when the
// distance to the targets shrinks (the same deals every time, so a move is
// judged on equal terms). Targets: the declarer wins 70-85 % of played games,
// everybody passes in 3-10 % of deals, Grand 12-25 %, Null 2-8 %, overbids
// under 3 %. The tuned files are written with their statistics in the header.
//
// --compare M plays M seeded matches twice, seat 2 once "Profi" and once
// "Anfänger" against two "Normal" seats, and prints the margin of seat 2's
// totals with its spread.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/builtgames.h"
#include "core/cardhooks.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/gamestate.h"
#include "core/coreservices.h"
#include "core/headless.h"
#include "core/piles.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbeval.h"
#include "games/tolb/tolbhooks.h"
#include "games/tolb/tolbrulefiles.h"
#include "games/tolb/tolbrules.h"
#include "platform/paths.h"
#include "platform/rng.h"
#include "table/headlesstable.h"

namespace fs = std::filesystem;

namespace {

// A match is a list of 36 games.
constexpr int kDealsPerMatch = 36;

const char* const kFiles[3] = {"buben.txt", "karten.txt", "kartenf.txt"};

struct Weights {
  TRuleFileSlot slot[3];
};

struct Stats {
  int deals = 0, passed = 0, grand = 0, null = 0, overbid = 0;  // from the deals
  int playedDeals = 0, playedPassed = 0;                         // from play
  int played = 0, won = 0, playedGrand = 0, playedNull = 0;
  double pct(int n, int of) const { return of > 0 ? 100.0 * n / of : 0.0; }
  double passPct() const { return pct(passed, deals); }
  double grandPct() const { return pct(grand, deals - passed); }
  double nullPct() const { return pct(null, deals - passed); }
  double overbidPct() const { return pct(overbid, deals - passed); }
  double winPct() const { return pct(won, played); }
};

// Distance of a value outside [lo, hi] (0 inside), measured to the middle
// half of the range so that tuned values sit inside it with a margin.
double outside(double v, double lo, double hi) {
  const double m = (hi - lo) / 4;
  lo += m;
  hi -= m;
  return v < lo ? lo - v : v > hi ? v - hi : 0;
}

// Played games, when there are any, stand in for the deal estimates.
double cost(const Stats& s) {
  const bool play = s.played > 0;
  const double pass = play ? s.pct(s.playedPassed, s.playedDeals) : s.passPct();
  const double grand = play ? s.pct(s.playedGrand, s.played) : s.grandPct();
  const double null = play ? s.pct(s.playedNull, s.played) : s.nullPct();
  // Overbids have only a ceiling.
  double c = 2 * outside(pass, 3, 10) + outside(grand, 12, 25) + outside(null, 2, 8) +
             2 * std::max(0.0, s.overbidPct() - 2.25);
  if (play) c += outside(s.winPct(), 70, 85);
  return c;
}

std::string serialise(const TRuleFileSlot& s) {
  std::string out;
  for (int i = 0; i < s.count; ++i) {
    char e[40];
    std::snprintf(e, sizeof e, "#1(%d,%d)%d#\n", s.rank[i], s.suit[i], s.weight[i]);
    out += e;
  }
  return out;
}

void writeFiles(const fs::path& dir, const Weights& w, const std::string& header) {
  fs::create_directories(dir);
  const char* what[3] = {"weights of the jacks (hand and widow); halved, then counted six times",
                         "general card values (hand and widow); counted twice",
                         "values of a hand (without the widow) for a trump suit; suit 5 is that suit"};
  for (int f = 0; f < 3; ++f) {
    std::ofstream out(dir / kFiles[f], std::ios::binary);
    out << "Tolb computer player: " << what[f] << ".\n" << header << "|data|\n" << serialise(w.slot[f]);
  }
}

bool readWeights(const fs::path& dir, Weights& w) {
  for (int f = 0; f < 3; ++f) {
    std::ifstream in(dir / kFiles[f], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string err;
    if (!in || !parseRuleFile(text.str(), w.slot[f], err)) {
      std::cerr << "tolbtune: " << (dir / kFiles[f]).string() << ": " << (in ? err : "missing") << "\n";
      return false;
    }
  }
  return true;
}

// ---- Deal statistics ---------------------------------------------------------------


// The value the declarer's evaluation expects of its game.
int32_t expectedValue(const TTolbEval& e) {
  if (e.bestGame == tgNull) {
    const int32_t values[3] = {23, 35, 59};
    return e.nullKind == 2 && e.bidLimit == 46 ? 46 : values[std::clamp<int>(e.nullKind, 0, 2)];
  }
  return e.valueEstimate;
}

void dealStats(const fs::path& userDir, int deals, uint64_t seed, Stats& s) {
  setCurrentGameKind(gkTolb);
  tolbClearState();
  tolbInstallCardHooks();
  tolbEnv().userDataDir = [userDir] { return userDir.string(); };
  tolbRegion().dealer = 3;
  tolbBuildBidTable(24);
  kt::seedRandom(seed);
  for (int d = 0; d < deals; ++d) {
    tolbRegion().dealer = d % 3 + 1;
    for (int seat = 1; seat <= 3; ++seat) tolbSeatValue(seat, 0) = 2;
    tolbDealAtOnce();
    tolbEvaluateAll();
    // The highest limit declares (the earlier seat from Vorhand on a tie);
    // the bid reached is the lowest bid above the second limit.
    int best = 0, bestLimit = 0, second = 0;
    for (int k = 0; k < 3; ++k) {
      const int seat = (tolbRegion().dealer + k) % 3 + 1;
      const int limit = tolbEvalOf(pileAt(seat).hand).bidLimit;
      if (limit > bestLimit) {
        second = bestLimit;
        best = seat;
        bestLimit = limit;
      } else {
        second = std::max(second, limit);
      }
    }
    ++s.deals;
    if (bestLimit < 18) {
      ++s.passed;
      continue;
    }
    const TTolbBidTable& t = tolbBidTable();
    int32_t reached = 18;
    for (int i = 1; i <= t.count; ++i)
      if (bidValue(t, i) > second) {
        reached = bidValue(t, i);
        break;
      }
    reached = std::max(reached, 18);
    const TTolbEval e = tolbEvalOf(pileAt(best).hand);
    if (e.bestGame == tgGrand) ++s.grand;
    if (e.bestGame == tgNull) ++s.null;
    if (expectedValue(e) < reached) ++s.overbid;
  }
}

// ---- Play statistics ------------------------------------------------------------------

// Every game is judged when it ends: the
// declarer wins a Null without a trick, any other game with 61 Augen (90 after
// an announced Schneider, every trick after Schwarz or ouvert) and no early end.
struct PlayRecorder {
  Stats* stats = nullptr;
};
PlayRecorder g_recorder;

void recordGame() {
  Stats& s = *g_recorder.stats;
  const TTolbGame& g = tolbGame();
  const TTolbImage& st = tolbState();
  if (g.ramsch || g.gameType == tgRamsch) return;
  ++s.playedDeals;
  if (g.gameType == tgAllPassed || g.gameType == tgNone) {
    ++s.playedPassed;
    return;
  }
  ++s.played;
  bool won = false;
  if (g.gameType == tgNull) {
    won = st.declarerWon.anz == 0;
  } else {
    const int32_t defenders = augenSum(st.defendersWon);
    won = !st.earlyLoss && defenders <= 59;
    if (g.level == tlSchneiderAnnounced) won = won && defenders <= 30;
    if (g.level >= tlSchwarzAnnounced) won = won && st.defendersWon.anz == 0;
  }
  s.won += won ? 1 : 0;
  s.playedGrand += g.gameType == tgGrand ? 1 : 0;
  s.playedNull += g.gameType == tgNull ? 1 : 0;
}

// Plays `matches` seeded matches of at most `deals` deals each; seat 2 plays
// at `seat2Skill`, the others "Normal". A match that only stops at the deal
// limit is no error here.
bool playStats(const fs::path& userDir, int matches, int deals, uint64_t seed, Stats& s,
               std::vector<int32_t>* seat2, int seat2Skill) {
  installBuiltGames();
  if (!gameModule(gkTolb)) return false;
  g_recorder.stats = &s;
  // The game object asks the module whether the match is over once per
  // finished game, counted or not: the moment to judge it.
  TGameModule* m = gameModule(gkTolb);
  m->matchOver = [over = m->matchOver](const TGameResult& r) {
    recordGame();
    return over ? over(r) : false;
  };
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  tolbEnv().userDataDir = [userDir] { return userDir.string(); };
  tolbEnv().seatSkillChoice = [](int seat) { return coreServices().shell.skillChoice(gkTolb, seat); };
  kt::DriverOptions o;
  o.kind = gkTolb;
  o.players = 3;
  o.maxDeals = deals;
  int errors = 0;
  for (int m = 0; m < matches; ++m) {
    o.seed = seed + uint64_t(m);
    o.skills[1] = o.skills[3] = 2;
    o.skills[2] = seat2Skill;
    const kt::GameReport r = driver.playMatch(o);
    const bool dealLimit = r.errors.size() == 1 && r.errors[0].find("did not end within") != std::string::npos;
    if (!r.errors.empty() && !dealLimit) {
      ++errors;
      if (errors <= 3) std::cerr << "tolbtune: match " << m << ": " << r.resultLine() << "\n";
    }
    if (std::getenv("TOLBTUNE_VERBOSE")) std::cerr << "match " << m << ": " << r.resultLine() << "\n";
    if (seat2) seat2->push_back(r.totals[2]);
  }
  return errors == 0;
}

std::string statsText(const Stats& s) {
  char line[400];
  std::snprintf(line, sizeof line,
                "deals %d: all pass %.1f %%, Grand %.1f %%, Null %.1f %%, overbid %.1f %% (of the declared)",
                s.deals, s.passPct(), s.grandPct(), s.nullPct(), s.overbidPct());
  std::string out = line;
  if (s.played > 0) {
    std::snprintf(line, sizeof line,
                  "; played %d deals: all pass %.1f %%, declarer won %.1f %%, Grand %.1f %%, Null %.1f %%",
                  s.playedDeals, s.pct(s.playedPassed, s.playedDeals), s.winPct(), s.pct(s.playedGrand, s.played),
                  s.pct(s.playedNull, s.played));
    out += line;
  }
  return out;
}

Stats measure(const fs::path& work, const Weights& w, int deals, int matches, uint64_t seed) {
  writeFiles(work, w, "");
  // Trials follow each other faster than the cache looks at the files.
  tolbClearRuleFileCache();
  Stats s;
  dealStats(work, deals, seed, s);
  if (matches > 0) playStats(work, matches, kDealsPerMatch, seed, s, nullptr, 2);
  return s;
}

int compare(const fs::path& dir, int matches, uint64_t seed) {
  std::vector<int32_t> pro, beginner;
  Stats s;
  if (!playStats(dir, matches, kDealsPerMatch, seed, s, &pro, 3) ||
      !playStats(dir, matches, kDealsPerMatch, seed, s, &beginner, 1)) {
    std::cerr << "tolbtune: the matches did not all end cleanly\n";
  }
  if (pro.size() != beginner.size() || pro.empty()) return 2;
  double mean = 0, sq = 0;
  const size_t n = pro.size();
  for (size_t i = 0; i < n; ++i) {
    const double d = double(pro[i]) - double(beginner[i]);
    mean += d;
    sq += d * d;
  }
  mean /= double(n);
  const double sd = std::sqrt(std::max(0.0, sq / double(n) - mean * mean));
  std::printf("tolbtune: %zu matches, seat 2 Profi minus Anfaenger: mean %.1f, sd %.1f, standard error %.1f\n", n,
              mean, sd, sd / std::sqrt(double(n)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Never the user's own files: see ToolFolders.
  const kt::ToolFolders folders("tolbtune", argc, argv);
  int deals = 3000, rounds = 3, matches = 0, compareMatches = 0;
  uint64_t seed = 1;
  bool report = false;
  fs::path in = kt::dataPath("\\data\\oldtb\\buben.txt").parent_path(), out = "tolbtune-out";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "tolbtune: " << what << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--deals") deals = std::stoi(next("--deals"));
    else if (a == "--seed") seed = std::stoull(next("--seed"));
    else if (a == "--rounds") rounds = std::stoi(next("--rounds"));
    else if (a == "--play") matches = std::stoi(next("--play"));
    else if (a == "--in") in = next("--in");
    else if (a == "--out") out = next("--out");
    else if (a == "--report") report = true;
    else if (a == "--compare") compareMatches = std::stoi(next("--compare"));
    else {
      std::cerr << "usage: tolbtune [--deals N] [--seed S] [--rounds R] [--play G] [--in DIR] [--out DIR] "
                   "[--report] [--compare M]\n";
      return 2;
    }
  }
  Weights w;
  if (!readWeights(in, w)) return 2;
  const fs::path work = fs::temp_directory_path() / ("kt_tolbtune_" + std::to_string(seed));

  if (compareMatches > 0) {
    writeFiles(work, w, "");
    return compare(work, compareMatches, seed);
  }
  Stats best = measure(work, w, deals, matches, seed);
  double bestCost = cost(best);
  std::cout << "start: " << statsText(best) << " cost " << bestCost << "\n";
  if (report) return 0;

  for (int round = 1; round <= rounds && bestCost > 0; ++round) {
    bool moved = false;
    for (int f = 0; f < 3; ++f)
      for (int i = 0; i < w.slot[f].count; ++i)
        for (int step : {1, -1}) {
          const int v = w.slot[f].weight[i] + step;
          if (v < -128 || v > 127) continue;
          Weights trial = w;
          trial.slot[f].weight[i] = int8_t(v);
          const Stats s = measure(work, trial, deals, matches, seed);
          const double c = cost(s);
          if (c < bestCost) {
            w = trial;
            best = s;
            bestCost = c;
            moved = true;
            std::cout << "round " << round << ": " << kFiles[f] << " entry " << i + 1 << " -> " << v << ": "
                      << statsText(s) << " cost " << c << "\n";
          }
        }
    if (!moved) break;
  }
  const std::string header = "Tuned by tools/tolbtune (seed " + std::to_string(seed) + ", " + std::to_string(deals) +
                             " deals" + (matches > 0 ? ", " + std::to_string(matches) + " matches" : "") +
                             "):\n" + statsText(best) + ".\n";
  writeFiles(out, w, header);
  std::cout << "written to " << out.string() << ": " << statsText(best) << "\n";
  fs::remove_all(work);
  return 0;
}
