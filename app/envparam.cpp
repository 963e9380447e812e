/*
 * Turns the player's level settings and the game kind into card speed, waits, card and chip
 * scales, and loads a table's geometry from text. Timing runs in a chain: deriveTiming looks up
 * the base values and applies the game's factors, and applyFastForward then changes the same
 * fields in place, so it needs freshly derived ones. Geometry passes from readTableParams through
 * parseTableParams into a TTableParams, which storeTableParams copies into the record; one key
 * table supplies names, ranges and defaults.
 */
#include "app/envparam.h"

#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/cardhooks.h"
#include "core/cardnames.h"

TEnvParam envparam;
uint8_t fastForwardOn = 0;

namespace {

int32_t roundTo(double v) { return static_cast<int32_t>(std::lround(v)); }

// Levels outside 1..6 take the nearest end, so the table lookups below, which subtract 1, stay
// within their six entries.
int32_t clampIndex(int32_t v) { return v < 1 ? 1 : v > 6 ? 6 : v; }

}  // namespace

int32_t cardSpeedForLevel(int32_t level, bool developerMode) {
  static constexpr std::array<int32_t, 6> normal = {6, 12, 19, 26, 35, 50};
  static constexpr std::array<int32_t, 6> developer = {2, 12, 19, 26, 50, 10000000};
  return (developerMode ? developer : normal)[clampIndex(level) - 1];
}

void pacingForPace(int32_t pace, bool developerMode, int32_t& pause, int32_t& delay) {
  static constexpr std::array<int32_t, 6> pauses = {900, 600, 420, 180, 90, 20};
  static constexpr std::array<int32_t, 6> delays = {2800, 1700, 950, 620, 400, 50};
  const int32_t i = clampIndex(pace);
  pause = pauses[i - 1];
  delay = delays[i - 1];
  // Only the fastest pace drops its waits entirely in developer mode; the game factors applied
  // later leave 0 at 0.
  if (developerMode && i == 6) pause = delay = 0;
}

void applyGameTiming(int32_t gameKind, int32_t pace, int32_t& pause, int32_t& delay) {
  switch (gameKind) {
    case gkJass:
    case gkGoFish:
      pause = roundTo(pause * 1.5);
      delay = roundTo(delay * 2.0);
      break;
    case gkBlackjack:
      pause = roundTo(pause * 1.5);
      delay = roundTo(delay * 1.5);
      break;
    case gkPoker:
      // At pace 4 both Poker factors apply, with a rounding after each: a pause of 180 becomes 297
      // and then 431, a delay of 620 becomes 1023 and then 1483.
      if (pace == 4) {
        pause = roundTo(pause * 1.65);
        delay = roundTo(delay * 1.65);
      }
      pause = roundTo(pause * 1.45);
      delay = roundTo(delay * 1.45);
      break;
    case gkSchwimmen:
      delay = roundTo(delay * 0.5);
      break;
    default:
      break;
  }
}

// The base values are written afresh before the game's factors multiply them, so repeated calls do
// not compound.
void deriveTiming(TEnvParam& env, int32_t gameKind, bool developerMode) {
  env.cardSpeed = cardSpeedForLevel(env.speedLevel, developerMode);
  pacingForPace(env.pace, developerMode, env.pause, env.delay);
  applyGameTiming(gameKind, env.pace, env.pause, env.delay);
}

// Scales what is already in the record, so a second call without deriveTiming between would speed
// things up again. From speed 19 and delay 950 it gives 35 and 263; at pace 6 pause and delay stay
// as derived.
void applyFastForward(TEnvParam& env) {
  env.cardSpeed = std::min(roundTo(env.cardSpeed * 1.85), 50);
  if (env.pace <= 5) {
    env.pause = 10;
    env.delay = roundTo(env.delay / 4.0 + 25);
  }
}

int32_t canastaCardSize(int32_t cardSize, TCameraMode mode, int32_t tablePileCount, int32_t otherMelds,
                        int32_t ownMelds) {
  // Either count reaching its limit is enough to go on to the pile checks.
  if (otherMelds < 28 && ownMelds < 10) return cardSize;
  if (mode == cmTop) {
    // The higher limit is tested first: above 135 sizes 2 and 3 both drop to 1, while 101 to 135
    // only takes size 3 to 2.
    if (tablePileCount > 135 && cardSize > 1) return 1;
    if (tablePileCount > 100 && cardSize == 3) return 2;
  } else if (tablePileCount > 105 && cardSize == 3) {
    return 2;
  }
  return cardSize;
}

float cardScaleFor(int32_t gameKind, int32_t cardSize, TCameraMode mode, float& chipScale) {
  float scale = cardSize == 3 ? 1.0f : cardSize == 2 ? 0.85f : 0.7f;
  float factor = 1.0f;
  switch (gameKind) {
    case gkMauMau: factor = 0.98f * 0.9f; break;
    case gkTolb: factor = 0.96f; break;
    case gkSchwimmen: factor = 0.99f; break;
    case gkRomme: factor = 0.8f; break;
    case gkCanasta: factor = 0.7f; break;
    case gkDoppelkopf: factor = 0.9f * 0.95f; break;
    case gkSchafkopf: factor = 0.92f * 0.95f; break;
    case gkPoker: factor = 0.95f; break;
    case gkBlackjack: factor = 0.93f; break;
    case gkJass: factor = 0.92f * 0.95f; break;
    case gkHearts: factor = 0.95f; break;
    case gkWar: factor = 1.06f; break;
    case gkGoFish: factor = 0.92f; break;
    case gkOldMaid: factor = 0.9f; break;
    default: break;
  }
  scale *= factor;
  // Must come before the enlargements below, or the chips would grow with the cards. Romme at size
  // 2: scale 0.68 gives chips 0.7728, and the cards then grow to 0.8024.
  chipScale = 0.46f * scale + 0.46f;
  if (bigCardsOn()) scale *= 1.18f;
  if (gameKind == gkTolb && mode == cmTop) scale *= 1.08f;
  return scale;
}

// Speed 3 and pace 3 sum to 6, too little for either limit; dealing all at once lifts that to 11,
// which meets both.
bool isFastPlay(const TEnvParam& env, int32_t level) {
  int32_t d = env.speedLevel + env.pace;
  if (env.dealMode == 1) d += 5;
  return level < 2 ? d >= 8 : d >= 11;
}

namespace {

// Ties a key's spelling to its struct member through a member pointer, so defaults and parsing
// share one table.
struct ParamKey {
  const char* name;
  int32_t TTableParams::*field;
  int32_t low, high, fallback;
};

// The defaults give a plain rectangular table with a light reflection.
constexpr std::array<ParamKey, 14> kParamKeys = {{
    {"rund", &TTableParams::rund, 0, 6, 0},
    {"reflection", &TTableParams::reflection, 0, 99, 30},
    {"tbreite", &TTableParams::tbreite, 0, 99, 4},
    {"thoehe", &TTableParams::thoehe, 0, 99, 4},
    {"kbreite", &TTableParams::kbreite, 0, 99, 10},
    {"bbreite", &TTableParams::bbreite, 0, 99, 4},
    {"bhoehe", &TTableParams::bhoehe, 0, 99, 4},
    {"blight", &TTableParams::blight, 0, 99, 50},
    {"wbreite", &TTableParams::wbreite, 0, 99, 4},
    {"whoehe", &TTableParams::whoehe, 0, 99, 4},
    {"wlight", &TTableParams::wlight, 0, 99, 50},
    {"gray", &TTableParams::gray, 0, 99, 50},
    {"transparenz", &TTableParams::transparenz, 0, 99, 0},
    {"ref_weg", &TTableParams::ref_weg, 0, 99, 0},
}};

// The cast matters: isalnum is undefined for negative values, which a plain char above 127 can be.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

TTableParams defaultTableParams() {
  TTableParams p{};
  for (const auto& k : kParamKeys) p.*k.field = k.fallback;
  return p;
}

// Scans for names and takes a value only where an equals sign follows, so stray words and
// punctuation are passed over. A repeated key overwrites the earlier one, even with its default if
// the later value is bad. The count is added to what `bad` already holds, so the caller sets the
// start value.
TTableParams parseTableParams(std::string_view text, int* bad) {
  TTableParams p = defaultTableParams();
  std::array<bool, kParamKeys.size()> seen{};
  size_t i = 0;
  while (i < text.size()) {
    if (!isNameChar(text[i])) { ++i; continue; }
    const size_t start = i;
    while (i < text.size() && isNameChar(text[i])) ++i;
    const std::string_view name = text.substr(start, i - start);
    size_t j = i;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
    // The scan position still stands right after the name, so the next word is tried as a key.
    if (j >= text.size() || text[j] != '=') continue;
    ++j;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
    // Two digits as the format has them; a single digit is taken as well.
    int32_t value = -1;
    size_t digits = 0;
    while (j < text.size() && digits < 2 && std::isdigit(static_cast<unsigned char>(text[j]))) {
      value = (value < 0 ? 0 : value * 10) + (text[j] - '0');
      ++j;
      ++digits;
    }
    // A third digit rejects the value instead of cutting it: "reflection=123" reads 12, sees the 3
    // and falls back to 30.
    const bool moreDigits = j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]));
    i = j;
    for (size_t k = 0; k < kParamKeys.size(); ++k) {
      if (name != kParamKeys[k].name) continue;
      // Marked even when the value is bad, so the key is not counted again as missing at the end.
      seen[k] = true;
      if (value >= kParamKeys[k].low && value <= kParamKeys[k].high && !moreDigits) {
        p.*kParamKeys[k].field = value;
      } else {
        p.*kParamKeys[k].field = kParamKeys[k].fallback;
        if (bad) ++*bad;
      }
    }
  }
  if (bad)
    for (bool s : seen)
      if (!s) ++*bad;
  return p;
}

// An unopened file yields the defaults, and only `found` tells that apart from a file holding the
// same values; the count of bad keys is not passed on.
TTableParams readTableParams(const std::filesystem::path& file, bool* found) {
  std::ifstream in(file, std::ios::binary);
  if (found) *found = static_cast<bool>(in);
  if (!in) return defaultTableParams();
  std::stringstream s;
  s << in.rdbuf();
  return parseTableParams(s.str());
}

// A field added to TTableParams needs its own line here as well as a row in the key table.
void storeTableParams(TEnvParam& env, const TTableParams& p) {
  env.rund = p.rund;
  env.reflection = p.reflection;
  env.tbreite = p.tbreite;
  env.thoehe = p.thoehe;
  env.kbreite = p.kbreite;
  env.bbreite = p.bbreite;
  env.bhoehe = p.bhoehe;
  env.blight = p.blight;
  env.wbreite = p.wbreite;
  env.whoehe = p.whoehe;
  env.wlight = p.wlight;
  env.gray = p.gray;
  env.transparenz = p.transparenz;
  env.ref_weg = p.ref_weg;
  env.paramsLoaded = 1;
}

std::vector<std::string> maumauCardListEntries(int32_t namingSet, const std::string& none) {
  // An unknown naming set falls back to 1, keeping the index into rankNames valid.
  const int set = namingSet >= 1 && namingSet <= kNamingSets ? namingSet : 1;
  // Rank codes: 8 Ace, 9..13 Two..Six, 1 Seven, 3 Nine, 7 Ten, 4 Jack, 5 Queen, 6 King.
  static constexpr int kRanks[12] = {8, 9, 10, 11, 12, 13, 1, 3, 7, 4, 5, 6};
  std::vector<std::string> out;
  for (int r : kRanks) out.push_back(rankNames[set][r]);
  out.push_back(none);
  return out;
}
