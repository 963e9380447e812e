// pfpgen: writes the poker pre-flop table "pfp.txt".
//
// Each entry is the equity of two hole cards: the chance to win plus each
// split shared among the tied hands, against (players - 1) random hands and a
// random five-card board. Two players are enumerated exactly (every board,
// every opposing hand); three to seven players are dealt at random, the same
// deals serving every player count so the columns of one hand stay
// consistent with each other.
//
// Work is shared over all cores. Every random hand comes from a RandomStream
// per worker thread that is reseeded from the fixed seed and the hand's index
// before the hand is dealt, so the file does not depend on the thread count.
//
//   pfpgen [output file] [--deals N] [--threads N]
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "games/poker/pokereval.h"
#include "games/poker/preflop.h"
#include "platform/rng.h"
#include "platform/paths.h"

namespace {

constexpr uint64_t kSeed = 0x5046507461626C65ull;  // fixed: the file is reproducible
constexpr int kDeck = 52;

// Card index 0..51: poker rank index (0 Two .. 12 Ace) x 4 + suit index.
int rankOf(int card) { return card / 4; }
int suitOf(int card) { return card % 4; }
uint64_t bitOf(int card) { return uint64_t{1} << (16 * suitOf(card) + rankOf(card)); }

// Class of two hole cards: higher rank, lower rank, suited.
int classIndex(int r1, int r2, bool suited) { return (r1 * 13 + r2) * 2 + (suited ? 1 : 0); }
int classOf(int a, int b) {
  const int r1 = std::max(rankOf(a), rankOf(b)), r2 = std::min(rankOf(a), rankOf(b));
  return classIndex(r1, r2, suitOf(a) == suitOf(b));
}
constexpr int kClasses = 13 * 13 * 2;

template <class Task>
void runParallel(int tasks, int threads, Task task) {
  std::atomic<int> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      for (int i = next++; i < tasks; i = next++) task(t, i);
    });
  for (auto& th : pool) th.join();
}

// --- Two players, exactly -------------------------------------------------
//
// For a board all 1,081 pairs of the other 47 cards get their value once. A
// hand's wins are the pairs below it that share no card with it: all pairs
// below it, minus those below it through either of its cards. Walking the
// pairs in rising order with a count per card gives both in one pass.

struct HeadsUp {
  uint64_t twiceWins[kClasses] = {};  // 2 x wins + ties
  uint64_t games[kClasses] = {};
};

void headsUpBoards(int a, int b, HeadsUp& acc) {
  int pairA[1081], pairB[1081];
  uint64_t keyed[1081];
  int rest[47];
  for (int c = b + 1; c < kDeck; ++c)
    for (int d = c + 1; d < kDeck; ++d)
      for (int e = d + 1; e < kDeck; ++e) {
        const uint64_t board = bitOf(a) | bitOf(b) | bitOf(c) | bitOf(d) | bitOf(e);
        int n = 0;
        for (int k = 0; k < kDeck; ++k)
          if (!(board & bitOf(k))) rest[n++] = k;
        int pairs = 0;
        for (int i = 0; i < n; ++i)
          for (int j = i + 1; j < n; ++j) {
            pairA[pairs] = i;
            pairB[pairs] = j;
            const uint32_t v = pokerMaskValue(board | bitOf(rest[i]) | bitOf(rest[j]));
            keyed[pairs] = uint64_t{v} << 11 | static_cast<uint64_t>(pairs);
            ++pairs;
          }
        std::sort(keyed, keyed + pairs);
        int below[47] = {};   // pairs through each card with a lower value
        int inGroup[47] = {}; // pairs through each card in the current group of equal values
        int belowAll = 0;
        for (int g = 0; g < pairs;) {
          const uint64_t v = keyed[g] >> 11;
          int end = g;
          while (end < pairs && (keyed[end] >> 11) == v) ++end;
          for (int x = g; x < end; ++x) {
            const int p = static_cast<int>(keyed[x] & 2047);
            ++inGroup[pairA[p]];
            ++inGroup[pairB[p]];
          }
          const int groupSize = end - g;
          for (int x = g; x < end; ++x) {
            const int p = static_cast<int>(keyed[x] & 2047);
            const int i = pairA[p], j = pairB[p];
            const int wins = belowAll - below[i] - below[j];
            const int ties = groupSize - inGroup[i] - inGroup[j] + 1;  // the hand itself counted in both
            const int cls = classOf(rest[i], rest[j]);
            acc.twiceWins[cls] += static_cast<uint64_t>(2 * wins + ties);
            acc.games[cls] += 2 * 990;
          }
          for (int x = g; x < end; ++x) {
            const int p = static_cast<int>(keyed[x] & 2047);
            ++below[pairA[p]];
            ++below[pairB[p]];
            --inGroup[pairA[p]];
            --inGroup[pairB[p]];
          }
          belowAll += groupSize;
          g = end;
        }
      }
}

// --- Three to seven players, dealt at random ------------------------------

struct Multiway {
  double share[8] = {};  // by players 2..7
};

Multiway dealClass(int r1, int r2, bool suited, long deals, kt::RandomStream& rng) {
  const int h1 = r1 * 4, h2 = r2 * 4 + (suited ? 0 : 1);
  const uint64_t hero = bitOf(h1) | bitOf(h2);
  int deck[kDeck];
  int n = 0;
  for (int k = 0; k < kDeck; ++k)
    if (k != h1 && k != h2) deck[n++] = k;
  Multiway m;
  for (long deal = 0; deal < deals; ++deal) {
    for (int k = 0; k < 17; ++k) std::swap(deck[k], deck[k + rng.below(n - k)]);
    const uint64_t board = bitOf(deck[0]) | bitOf(deck[1]) | bitOf(deck[2]) | bitOf(deck[3]) | bitOf(deck[4]);
    const uint32_t mine = pokerMaskValue(hero | board);
    uint32_t best = 0;
    int tied = 0;
    for (int opp = 1; opp <= 6; ++opp) {
      const uint32_t v = pokerMaskValue(board | bitOf(deck[3 + 2 * opp]) | bitOf(deck[4 + 2 * opp]));
      if (v > best) {
        best = v;
        tied = 0;
      }
      if (v == best && v == mine) ++tied;
      if (mine > best) m.share[opp + 1] += 1.0;
      else if (mine == best) m.share[opp + 1] += 1.0 / (1 + tied);
    }
  }
  for (double& s : m.share) s /= static_cast<double>(deals);
  return m;
}

uint8_t toByte(double chance) { return static_cast<uint8_t>(std::clamp(std::lround(chance * 255.0), 0L, 255L)); }

}  // namespace

int main(int argc, char** argv) {
  // Never the user's own files: see ToolFolders.
  const kt::ToolFolders folders("pfpgen", argc, argv);
  std::string out = "pfp.txt";
  long deals = 2'000'000;
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--deals") && i + 1 < argc) deals = std::atol(argv[++i]);
    else if (!std::strcmp(argv[i], "--threads") && i + 1 < argc) threads = std::max(1, std::atoi(argv[++i]));
    else out = argv[i];
  }
  if (deals < 200'000) {
    std::fprintf(stderr, "pfpgen: at least 200000 deals per hand are needed for a standard error under 0.2%%\n");
    return 1;
  }

  // Two players: one task per pair of lowest board cards.
  std::vector<HeadsUp> perThread(threads);
  std::vector<std::pair<int, int>> firstTwo;
  for (int a = 0; a < kDeck; ++a)
    for (int b = a + 1; b < kDeck; ++b) firstTwo.emplace_back(a, b);
  std::atomic<int> done{0};
  runParallel(static_cast<int>(firstTwo.size()), threads, [&](int t, int i) {
    headsUpBoards(firstTwo[i].first, firstTwo[i].second, perThread[t]);
    const int d = ++done;
    if (d % 100 == 0) std::fprintf(stderr, "pfpgen: heads-up %d/%zu\n", d, firstTwo.size());
  });
  double exact[kClasses] = {};
  for (int c = 0; c < kClasses; ++c) {
    uint64_t w = 0, g = 0;
    for (const HeadsUp& h : perThread) {
      w += h.twiceWins[c];
      g += h.games[c];
    }
    exact[c] = g ? static_cast<double>(w) / static_cast<double>(g) : 0.0;
  }

  // Three to seven players: one task per hand class.
  std::vector<kt::RandomStream> streams(threads);
  Multiway multi[kClasses];
  std::vector<int> classes;
  for (int r1 = 0; r1 < 13; ++r1)
    for (int r2 = 0; r2 <= r1; ++r2)
      for (int s = 0; s < (r1 == r2 ? 1 : 2); ++s) classes.push_back(classIndex(r1, r2, s == 1));
  done = 0;
  runParallel(static_cast<int>(classes.size()), threads, [&](int t, int i) {
    const int c = classes[i];
    streams[t].reseed(kSeed + static_cast<uint64_t>(c));
    multi[c] = dealClass(c / 26, (c / 2) % 13, c % 2 == 1, deals, streams[t]);
    const int d = ++done;
    if (d % 13 == 0) std::fprintf(stderr, "pfpgen: multiway %d/%zu\n", d, classes.size());
  });

  TPreflopTable table{};
  double worstHeadsUpGap = 0;
  for (int c : classes) worstHeadsUpGap = std::max(worstHeadsUpGap, std::fabs(multi[c].share[2] - exact[c]));
  for (int fr = 1; fr <= 13; ++fr)
    for (int sr = 1; sr <= 13; ++sr)
      for (int suited = 0; suited <= 1; ++suited) {
        if (fr == sr && suited) continue;  // a pair cannot be suited; never read
        const int c = classIndex(std::max(fr, sr) - 1, std::min(fr, sr) - 1, suited == 1);
        preflopAt(table, fr, sr, suited, 2) = toByte(exact[c]);
        for (int players = 3; players <= 7; ++players) preflopAt(table, fr, sr, suited, players) = toByte(multi[c].share[players]);
      }

  std::ofstream f(out, std::ios::binary);
  f.write(reinterpret_cast<const char*>(&table), sizeof table);
  if (!f) {
    std::fprintf(stderr, "pfpgen: cannot write %s\n", out.c_str());
    return 1;
  }
  auto show = [&](const char* name, int r1, int r2, bool suited) {
    const int c = classIndex(r1, r2, suited);
    std::printf("%-4s exact %.4f%%  dealt:", name, 100 * exact[c]);
    for (int p = 2; p <= 7; ++p) std::printf(" %.2f", 100 * multi[c].share[p]);
    std::printf("\n");
  };
  show("AA", 12, 12, false);
  show("KK", 11, 11, false);
  show("AKs", 12, 11, true);
  show("AKo", 12, 11, false);
  show("72o", 5, 0, false);
  show("32o", 1, 0, false);
  std::printf("deals per hand %ld, largest heads-up gap dealt vs exact %.4f%%\nwrote %s (%zu bytes)\n", deals,
              100 * worstHeadsUpGap, out.c_str(), sizeof table);
  return 0;
}
