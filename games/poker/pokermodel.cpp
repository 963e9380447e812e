#include "games/poker/pokermodel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

#include "core/central.h"
#include "core/chips.h"
#include "framework/messagebox.h"
#include "games/poker/poker.h"
#include "games/poker/pokerwin.h"
#include "platform/rng.h"
#include "platform/userfiles.h"

namespace {
kt::RandomStream& rnd() { return kt::gameRandom(); }
TLastSituation lastSituation;
}  // namespace

TPokerModel::TPokerModel() {
  std::memset(samples, 0, sizeof samples);
  std::memset(&table, 0, sizeof table);
  std::memset(recall, 0, sizeof recall);
}

TPokerModel& pokerModel() {
  static std::unique_ptr<TPokerModel> model = std::make_unique<TPokerModel>();
  return *model;
}

const char* pokerModelModeLabel(int mode) {
  switch (mode) {
    case 1: return "learn.comp.win";
    case 2: return "learn.mensch.all";
    case 3: return "learn.mensch.win";
    case 4: return "del.comp.loose";
    default: return "";
  }
}

void TPokerModel::addSample(const TClusterEntry& sample) {
  if (!enabled || !(sample.seat == 1 || mode == 1) || sampleCount >= 100) return;
  samples[sampleCount++] = sample;
}

void TPokerModel::commitSamples(int key, bool clear) {
  if (!enabled) return;
  if (sampleCount + table.count >= kClusterCapacity - 1) return;
  int copied = 0;
  for (int i = 0; i < sampleCount; ++i) {
    const TClusterEntry& s = samples[i];
    const bool take = (mode == 1 && s.seat == key) || (mode == 2 && s.seat == 1 && key == 0) ||
                      (mode == 3 && s.seat == 1 && key == 1);
    if (take) table.entries[table.count + copied++] = s;
  }
  table.count += copied;
  if (clear) sampleCount = 0;
}

void TPokerModel::rememberUse(int cluster, int seat) {
  if (mode != 4 || cluster <= 0 || cluster >= table.count || table.entries[cluster].outcome == -2) return;
  // Further uses in one hand than the list holds are not kept.
  if (recallCount >= int32_t(std::size(recall))) return;
  recall[recallCount++] = {cluster, seat};
}

void TPokerModel::forgetUsed(int seat) {
  if (!enabled || mode != 4) return;
  // Deleting moves the last entry into the freed slot, so the entries are
  // deleted from the highest index down, each once, and only while valid.
  int32_t idx[51];
  int n = 0;
  for (int i = 0; i < recallCount; ++i) {
    const int c = recall[i].cluster;
    if (recall[i].seat == seat && c >= 0 && c < table.count && table.entries[c].outcome != -2) idx[n++] = c;
  }
  std::sort(idx, idx + n);
  n = static_cast<int>(std::unique(idx, idx + n) - idx);
  for (int i = n - 1; i >= 0; --i) {
    if (idx[i] >= table.count) continue;
    table.entries[idx[i]] = table.entries[table.count - 1];
    --table.count;
  }
}

float pokerDistanceTerm(float range, float x, float y) {
  const float d = (x - y) / range * 2.0f;
  return d * d + 1.0f;
}

namespace {

// A situation's fields as the distance reads them: clamped, then as floats.
struct TSituationTerms {
  float blend, inHand, seated, pot, ownBet, toCall, stage, comfort, callValue, betValue;
};

TSituationTerms termsOf(const TPokerSituation& s) {
  auto c = [](int v, int lo, int hi) { return static_cast<float>(static_cast<int16_t>(std::clamp(v, lo, hi))); };
  return {static_cast<float>(s.blendChance), static_cast<float>(s.winChanceInHand), static_cast<float>(s.winChanceSeated),
          c(s.potBB, 0, 200), c(s.ownBetBB, 0, 200), c(s.toCallBB, 0, 200), static_cast<float>(s.stageCode),
          static_cast<float>(s.comfort), c(s.callValue, -200, 200), c(s.betValue, -200, 200)};
}

// lroundf without the library call: halves away from zero. x minus its
// integer part is exact in float, so the comparison is too. The integer part
// comes back from the conversion to long: it is a float's own value (every
// float from 2^23 up is whole), and the distances stay far below 2^63.
inline long roundHalfAway(float x) {
  long r = static_cast<long>(x);
  const float t = static_cast<float>(r);
  if (std::fabs(x - t) >= 0.5f) r += x < 0 ? -1 : 1;
  return r;
}

// The terms' fields are whole numbers, so their difference is exact and a
// term depends on it alone: each range's terms are read from a table made
// by the same arithmetic, which spares the divisions.
template <int Range, int Span>
class TTermTable {
 public:
  TTermTable() {
    for (int d = -Span; d <= Span; ++d) term_[d + Span] = pokerDistanceTerm(Range, static_cast<float>(d), 0.0f);
  }
  float operator()(float x, float y) const { return term_[static_cast<int>(x - y) + Span]; }

 private:
  float term_[2 * Span + 1];
};

// Spans: chances, comfort and stage 0..255, money 0..200, values -200..200.
const TTermTable<255, 255> kTerm255;
const TTermTable<200, 200> kTerm200;
const TTermTable<500, 200> kTerm500;
const TTermTable<15, 255> kTerm15;
const TTermTable<100, 400> kTerm100;

float chanceTerm(const TSituationTerms& a, const TSituationTerms& b) {
  return 3 * kTerm255(a.blend, b.blend) + kTerm255(a.inHand, b.inHand) + kTerm255(a.seated, b.seated);
}

float stageTerm(const TSituationTerms& a, const TSituationTerms& b) { return kTerm15(a.stage, b.stage); }

// With the chance term C and the stage term G of the two already at hand.
int32_t distanceOf(const TSituationTerms& a, const TSituationTerms& b, float C, float G) {
  const float M = kTerm200(a.pot, b.pot) + kTerm200(a.ownBet, b.ownBet) + kTerm500(a.toCall, b.toCall);
  const float K = kTerm255(a.comfort, b.comfort);
  const float E = kTerm100(a.betValue, b.betValue) / 2 + kTerm100(a.callValue, b.callValue);
  return static_cast<int32_t>(roundHalfAway(1000.0f * C * M * G * K - 15000.0f) + roundHalfAway(2000.0f * E - 4000.0f) +
                              roundHalfAway(2000.0f * G - 2000.0f));
}

int32_t distanceOf(const TSituationTerms& a, const TSituationTerms& b) {
  return distanceOf(a, b, chanceTerm(a, b), stageTerm(a, b));
}

// The least distance two situations with this chance term can have: every
// other term is at least 1 (the money terms' sum at least 3), so the chance
// term alone bounds the first part, the second is at least -1000 and the
// third at least 0. Float rounding is monotone, so the bound holds for the
// computed values.
int32_t chanceFloor(float C) { return static_cast<int32_t>(roundHalfAway(1000.0f * C * 3.0f - 15000.0f) - 1000); }

// With the stage term as it is: the money terms' sum at least 3 and the
// comfort term at least 1 bound the first part, the second is at least -1000
// and the third is the distance's own. Situations of other stages of the
// hand mostly end here.
int32_t stageFloor(float C, float G) {
  return static_cast<int32_t>(roundHalfAway(1000.0f * C * 3.0f * G - 15000.0f) - 1000 + roundHalfAway(2000.0f * G - 2000.0f));
}

// The same for situations this far apart in judged chance: the other two
// chances' terms are at least 1.
int32_t distanceFloor(float blendA, float blendB) {
  return chanceFloor(3 * kTerm255(blendA, blendB) + 1.0f + 1.0f);
}

// A floor of the distance is one of the distance with the noise of skill 3
// too, once scaled by 0.8 (1.5 below zero, with room for rounding): the noise
// scales by 0.8 to 1.4. Skill 1's noise only adds.
int32_t noisyFloor(int32_t f, int skill) {
  return skill == 3 ? static_cast<int32_t>(std::llround(double(f) * (f < 0 ? 1.5 : 0.8))) : f;
}

// The entries' indices grouped by judged chance, each group in table order.
// Built again only when a chance or the count differs from the last build:
// checking the chances costs far less than sorting them.
struct TChanceGroups {
  int count = -1;
  uint8_t chance[kClusterCapacity];
  uint16_t byChance[kClusterCapacity];
  int start[257];
};

const TChanceGroups& chanceGroups(const TClusterTable& table, int n) {
  static TChanceGroups g;
  bool same = g.count == n;
  for (int i = 0; i < n && same; ++i) same = table.entries[i].situation.blendChance == g.chance[i];
  if (same) return g;
  g.count = n;
  std::fill(std::begin(g.start), std::end(g.start), 0);
  for (int i = 0; i < n; ++i) {
    g.chance[i] = table.entries[i].situation.blendChance;
    ++g.start[g.chance[i] + 1];
  }
  for (int b = 0; b < 256; ++b) g.start[b + 1] += g.start[b];
  int at[256];
  std::copy(g.start, g.start + 256, at);
  for (int i = 0; i < n; ++i) g.byChance[at[g.chance[i]]++] = static_cast<uint16_t>(i);
  return g;
}

}  // namespace

int32_t pokerSituationDistance(const TPokerSituation& a, const TPokerSituation& b) {
  return distanceOf(termsOf(a), termsOf(b));
}

int16_t TPokerModel::nearest(const TPokerSituation& s, int seatOnTurn) {
  if (table.count <= 0) return kModelNoEntry;
  const int skill = seatOnTurn >= 1 && seatOnTurn <= 6 ? cg.gs.seatOptions[seatOnTurn].skill : 2;
  const int n = std::min(table.count, kClusterCapacity);
  const TSituationTerms q = termsOf(s);
  // The random draws of skills 1 and 3 belong to the entries in table order:
  // they are all made first, so the stream moves as a full scan moves it and
  // the entries may be visited in any order.
  static int32_t noiseOf[kClusterCapacity];
  static double scaleOf[kClusterCapacity];
  if (skill == 1) {
    // unit() < p compared on the draw's top 53 bits, which unit() scales by
    // 2^-53 exactly: the same answers without the conversion to double.
    static const auto kNoise = [] {
      std::array<std::pair<uint64_t, int32_t>, 6> t{};
      const std::pair<double, int32_t> chances[6] = {{0.25, 15}, {0.25, 40}, {0.21, 100}, {0.21, 140}, {0.16, 300}, {0.16, 800}};
      for (size_t k = 0; k < t.size(); ++k)
        t[k] = {static_cast<uint64_t>(std::ceil(std::ldexp(chances[k].first, 53))), chances[k].second};
      return t;
    }();
    for (int i = 0; i < n; ++i) {
      int32_t noise = 0;
      for (const auto& [below, add] : kNoise)
        if ((rnd().next64() >> 11) < below) noise += add;
      noiseOf[i] = noise;
    }
  } else if (skill == 3) {
    for (int i = 0; i < n; ++i) scaleOf[i] = 0.8 + 0.6 * rnd().unit();
  }
  // The entries grouped by judged chance, each group in table order, and the
  // groups visited nearest chance first: the best so far soon comes close,
  // and once a whole group's least possible distance is worse, so is every
  // later group's. An entry ties with the best only when it comes earlier in
  // the table, as in a scan from the top.
  int32_t floorOf[256];
  for (int b = 0; b < 256; ++b) floorOf[b] = noisyFloor(distanceFloor(q.blend, static_cast<float>(b)), skill);
  const TChanceGroups& groups = chanceGroups(table, n);
  const uint16_t* byChance = groups.byChance;
  const int* groupStart = groups.start;
  // A group's least weighted distance: the weights run 1 to 3.
  auto groupFloor = [&](int b) { return floorOf[b] < 0 ? int64_t{3} * floorOf[b] : int64_t{floorOf[b]}; };
  // The groups by floor, equal floors in chance order. The floor grows with
  // the distance from the situation's own chance on either side, so the two
  // sides are merged: each time the lowest floor's groups of both sides, the
  // lower side's from its far end.
  uint8_t order[256];
  {
    const int own = static_cast<int>(s.blendChance);
    int down = own, up = own + 1, at = 0;
    while (down >= 0 || up <= 255) {
      const int64_t f = std::min(down >= 0 ? groupFloor(down) : INT64_MAX, up <= 255 ? groupFloor(up) : INT64_MAX);
      int low = down;
      while (low >= 0 && groupFloor(low) == f) --low;
      for (int b = low + 1; b <= down; ++b) order[at++] = static_cast<uint8_t>(b);
      down = low;
      while (up <= 255 && groupFloor(up) == f) order[at++] = static_cast<uint8_t>(up++);
    }
  }
  int best = -1;
  int64_t bestD = 0;
  // Whether a distance of at least f can no longer beat the best, for entry i.
  auto hopeless = [&](int64_t f, int i) { return best >= 0 && (f > bestD || (f == bestD && i > best)); };
  for (const uint8_t b : order) {
    if (groupStart[b] == groupStart[b + 1]) continue;
    if (best >= 0 && groupFloor(b) > bestD) break;
    for (int k = groupStart[b]; k < groupStart[b + 1]; ++k) {
      const int i = byChance[k];
      const TClusterEntry& entry = table.entries[i];
      const int16_t o = entry.outcome;
      const int mult = o == -2 ? 1 : o == -1 ? 3 : 2;
      if (hopeless(int64_t{mult} * floorOf[b], i)) continue;
      const TSituationTerms t = termsOf(entry.situation);
      const float C = chanceTerm(q, t);
      if (hopeless(int64_t{mult} * noisyFloor(chanceFloor(C), skill), i)) continue;
      const float G = stageTerm(q, t);
      if (hopeless(int64_t{mult} * noisyFloor(stageFloor(C, G), skill), i)) continue;
      const int32_t exact = distanceOf(q, t, C, G);
      const int64_t d = skill == 1 ? exact + noiseOf[i] : skill == 3 ? std::llround(double(exact) * scaleOf[i]) : exact;
      const int64_t w = mult * d;
      if (best < 0 || w < bestD || (w == bestD && i < best)) {
        best = i;
        bestD = w;
      }
    }
  }
  rememberUse(best, seatOnTurn);
  return table.entries[best].outcome;
}

std::string TPokerModel::readTable(std::string_view bytes) {
  if (bytes.size() != sizeof(TClusterTable)) return "size " + std::to_string(bytes.size()) + " instead of 200024";
  // Read into a copy: nothing of a refused file is kept.
  auto read = std::make_unique<TClusterTable>();
  std::memcpy(read.get(), bytes.data(), sizeof(TClusterTable));
  if (read->count < 0 || read->count > kClusterCapacity) return "count " + std::to_string(read->count) + " out of range";
  for (int i = 0; i < read->count; ++i) {
    const TClusterEntry& e = read->entries[i];
    const int stage = e.situation.stageCode;
    // The stage codes a situation is recorded with: 0, 3, 4 or 6, plus 10 on some.
    const bool stageOk = stage == 0 || stage == 3 || stage == 4 || stage == 6 || stage == 10 || stage == 13 ||
                         stage == 14 || stage == 16;
    if (e.seat > 6 || e.outcome < -2 || e.outcome > 100 || !stageOk)
      return "entry " + std::to_string(i) + " out of range";
  }
  table = *read;
  return {};
}

bool TPokerModel::loadFromFile(const std::filesystem::path& name) {
  // A file that cannot be read or is refused is set aside by the user-file rule.
  const kt::UserFileResult r = kt::loadUserFile(name, {}, [this](std::string_view bytes) { return readTable(bytes); });
  if (r != kt::UserFileResult::loaded) {
    table.count = 0;
    return false;
  }
  return true;
}

bool TPokerModel::saveToFile(const std::filesystem::path& name) const {
  return kt::writeUserFile(name, std::string_view(reinterpret_cast<const char*>(&table), sizeof table));
}

namespace {

struct TUserTable {
  std::filesystem::path path;
  uint64_t hashAtOpen = 0;
};
TUserTable& userTable() {
  static TUserTable t;
  return t;
}

uint64_t tableHash(const TClusterTable& table) {
  uint64_t h = 1469598103934665603ull;
  const auto* p = reinterpret_cast<const uint8_t*>(&table);
  for (size_t i = 0; i < sizeof table; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

}  // namespace

void pokerModelOpen(const std::filesystem::path& userFolder) {
  TUserTable& u = userTable();
  u.path = userFolder / "brain.txt";
  pokerModel().fileName = u.path;
  std::error_code ec;
  if (std::filesystem::exists(u.path, ec)) pokerModel().loadFromFile(u.path);
  u.hashAtOpen = tableHash(pokerModel().table);
}

void pokerModelSwitch(TPokerModelSwitch s) {
  TPokerModel& m = pokerModel();
  switch (s) {
    case TPokerModelSwitch::on:
      // Each press moves to the next mode: 2, 3, 4, 1, 2, ... from off.
      m.enabled = 1;
      m.mode = m.mode == 0 ? 2 : m.mode % 4 + 1;
      return;
    case TPokerModelSwitch::off:
      m.enabled = 0;
      m.mode = 0;
      return;
    case TPokerModelSwitch::reset: m.clearClusters(); return;
    case TPokerModelSwitch::playOn: m.forgetAfterHand = 1; return;
    case TPokerModelSwitch::playOff: m.forgetAfterHand = 0; return;
    case TPokerModelSwitch::save:
      // The user's table only; without one (no user folder) there is nothing to write.
      if (m.fileName.empty()) return;
      if (!m.saveToFile(m.fileName)) kt::logUserFileLine("brain.txt could not be written");
      else if (m.fileName == userTable().path) userTable().hashAtOpen = tableHash(m.table);
      return;
  }
}

TPokerModelLines pokerModelLines() {
  const TPokerModel& m = pokerModel();
  TPokerModelLines l;
  if (m.enabled) l.state = m.mode >= 1 && m.mode <= 4 ? pokerModelModeLabel(m.mode) : "learn";
  if (m.forgetAfterHand) l.state += (l.state.empty() ? "" : ", ") + std::string("playing");
  l.in = ".in:" + std::to_string(m.sampleCount);
  l.brain = ".brain:" + std::to_string(m.table.count);
  return l;
}

bool pokerModelClose() {
  TUserTable& u = userTable();
  if (u.path.empty()) return false;
  const std::filesystem::path path = std::exchange(u.path, {});
  // A table that did not change since it was read is on disk already.
  if (tableHash(pokerModel().table) == u.hashAtOpen) return true;
  const bool saved = pokerModel().saveToFile(path);
  if (!saved) kt::logUserFileLine("brain.txt could not be written; the previous table stays");
  return saved;
}

// ---- Situations --------------------------------------------------------------------------------

int pokerSeatSkill(int seat) {
  if (seat == 1) return 3;
  if (seat < 1 || seat > 6) return 2;
  return std::clamp<int>(cg.gs.seatOptions[seat].skill, 1, 3);
}

int pokerRiskFactor() {
  const int32_t a = pokerState().bet.aggressionLevel;
  static const std::pair<int32_t, int> steps[] = {{20, -2}, {60, -1}, {90, 0},   {150, 2}, {200, 4}, {250, 6},
                                                  {300, 8}, {400, 10}, {500, 12}, {600, 14}, {700, 15}, {800, 17}};
  double x = 18;
  for (const auto& [limit, value] : steps)
    if (a <= limit) {
      x = value;
      break;
    }
  int o = 0;
  for (int s = 2; s <= pokerPlayers(); ++s) o += pokerInHand(s) ? 1 : 0;
  if (o >= 4) x = std::round(x * 0.6);
  else if (o == 3) x = std::round(x * 0.8);
  else if (o == 2) x = std::round(x * 0.9);
  if (!pokerInHand(1)) x = std::round(x * 0.3);
  const int live = pokerSeatedCount();
  if (live == 2) x = std::round(x * 0.6);
  else if (live == 3) x = std::round(x * 0.8);
  return static_cast<int>(x);
}

void pokerBuildSituation(int seat, TPokerSituation& s) {
  s = TPokerSituation{};
  TPokerState& p = pokerState();
  TBettingSeat& r = p.seat(seat);
  const int L = pokerSeatedCount(), H = pokerInHandCount();
  const int32_t B = r.setsum, P = p.bet.pot, BB = std::max(1, p.bet.bigBlind);
  const int32_t T = p.bet.poteinsatz - B;
  if (T < 0) messageBox("ACHTUNG! Fehler: Negative A_BRING.b bei Spieler " + std::to_string(cg.gs.akspieler));
  const int n = pokerPlayers();
  const double pos = std::round((cg.gs.stepMode - 1) * 100.0 / n);
  TWinChances wc;
  getwkt3(seat, std::max(2, H), std::max(2, L), wc);
  double w = wc.inHand * 100.0, v = wc.seated * 100.0;
  auto clamp100 = [](double x) { return std::clamp(std::round(x), 0.0, 100.0); };
  switch (pokerSeatSkill(seat)) {
    case 1: {
      int k = 0;
      if (rnd().unit() < 0.6) k = rnd().below(62) - 35;
      if (w < 21) k += 11;
      if (w > 69) k -= 16;
      if (w > 50) k -= 5;
      k -= 10;
      w = clamp100(w + k);
      v = clamp100(v + k);
      break;
    }
    case 3: {
      int k = pokerRiskFactor() - 7;
      const int stage = cg.gs.stepState / 2 + 1 + H;
      k += stage >= 8 ? -2 : stage == 7 ? 0 : stage == 6 ? 2 : 4;
      if (w < 95) {
        w = clamp100(w + k);
        v = std::max(0.0, std::min(std::round(v + k), w));
      }
      break;
    }
    default: {
      const int k = rnd().below(28) - 15;
      w = clamp100(w + k);
      v = clamp100(v + k);
    }
  }
  int raisers = 0, raises = 0;
  for (int t = 1; t <= n; ++t) {
    if (!pokerInHand(t)) continue;
    raisers += p.seat(t).raisesByHand > 0 ? 1 : 0;
    if (t != seat) raises += p.seat(t).raisesByHand;
  }
  const int32_t chips = chipTotal(seat);
  double S = 100;
  S -= std::min(30, 5 * raisers + 3 * raises);
  S -= std::min<int32_t>(20, P / BB);
  S -= std::min<int32_t>(20, std::max<int32_t>(0, 2 * (T - B)) + 2 * (T / BB));
  S -= std::min(20.0, std::round(20.0 * T / (chips + 0.01)));
  S -= std::min(10.0, std::round(10 - pos / 10));
  s.comfort = static_cast<uint8_t>(std::clamp(std::round(S * 255 / 100), 0.0, 255.0));
  double c;
  if (S <= 10) c = v - 0.05;
  else if (S <= 20) c = v;
  else if (S >= 80) c = w;
  else {
    const double t = (S - 20) / 60;
    c = t * w + (1 - t) * v;
  }
  auto byte = [](double pct) { return static_cast<uint8_t>(std::clamp(std::round(pct * 255 / 100), 0.0, 255.0)); };
  s.blendChance = byte(c);
  s.winChanceInHand = byte(w);
  s.winChanceSeated = byte(v);
  s.potBB = static_cast<int16_t>(std::min<int32_t>(200, P / BB));
  s.ownBetBB = static_cast<int16_t>(std::min<int32_t>(200, B / BB));
  s.toCallBB = static_cast<int16_t>(std::min<int32_t>(200, T / BB));
  const int hs = p.table.handStage;
  s.stageCode = static_cast<uint8_t>((hs == 7 ? 6 : hs == 5 ? 4 : hs == 3 ? 3 : 0) + (T < 0 ? 0 : 10));
  const double cc = c / 100;
  s.callValue = static_cast<int16_t>(std::clamp(std::round(cc * P - (1 - cc) * T), -32768.0, 32767.0));
  s.betValue = static_cast<int16_t>(std::clamp(std::round(BB * ((H - 1) * cc * 0.5 - (1 - cc))), -32768.0, 32767.0));
  r.callValue = s.callValue;
  r.modelChance = s.blendChance;
}

TLastSituation& pokerLastSituation() { return lastSituation; }
void pokerModelForgetSituation() { lastSituation.seat = 0; }

bool pokerModelCollecting() {
  const int m = pokerModel().mode;
  return pokerModel().enabled && m >= 1 && m <= 3;
}

void pokerRecordSituation(int seat) {
  if (lastSituation.seat != 0 || seat < 1 || seat > pokerPlayers()) return;
  pokerBuildSituation(seat, lastSituation.situation);
  lastSituation.seat = static_cast<uint8_t>(seat);
}

void pokerRecordOutcome(int seat, int outcome) {
  if (lastSituation.seat == seat) {
    TClusterEntry e{};
    e.situation = lastSituation.situation;
    e.seat = static_cast<uint8_t>(seat);
    e.outcome = static_cast<int16_t>(std::min(outcome, 100));
    pokerModel().addSample(e);
  }
  lastSituation.seat = 0;
}
