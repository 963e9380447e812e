#pragma once
// The poker opponent model: betting situations, the learned table of past
// decisions ("brain.txt") and the nearest-neighbour lookup the computer
// players use after the flop.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#pragma pack(push, 1)
struct TPokerSituation {
  uint8_t blendChance;      // 0   judged chance to win, 0..255 for 0..100 %
  uint8_t winChanceInHand;  // 1
  uint8_t winChanceSeated;  // 2
  uint8_t spare3;           // 3
  int16_t potBB;            // 4
  int16_t ownBetBB;         // 6
  int16_t toCallBB;         // 8
  uint8_t stageCode;        // 10  10 pre-flop, 13 flop, 14 turn, 16 river
  uint8_t comfort;          // 11
  int16_t callValue;        // 12
  int16_t betValue;         // 14
};

struct TClusterEntry {
  TPokerSituation situation;  // 0
  uint8_t seat;               // 16
  uint8_t spare17;            // 17
  int16_t outcome;            // 18  -2 fold/check, -1 call, 0..99 raise in big blinds, 100 all-in
};

constexpr int kClusterCapacity = 10001;
struct TClusterTable {
  TClusterEntry entries[kClusterCapacity];
  int32_t count;
};
#pragma pack(pop)
static_assert(sizeof(TPokerSituation) == 16 && offsetof(TPokerSituation, potBB) == 4);
static_assert(offsetof(TPokerSituation, stageCode) == 10 && offsetof(TPokerSituation, callValue) == 12);
static_assert(sizeof(TClusterEntry) == 20 && offsetof(TClusterEntry, seat) == 16 && offsetof(TClusterEntry, outcome) == 18);
static_assert(sizeof(TClusterTable) == 200024 && offsetof(TClusterTable, count) == 200020);

constexpr int16_t kModelNoEntry = -10;

class TPokerModel {
 public:
  TPokerModel();
  TClusterEntry samples[101];
  int32_t sampleCount = 0;
  TClusterTable table;
  std::filesystem::path fileName;
  uint8_t enabled = 0;
  uint8_t forgetAfterHand = 0;
  int32_t mode = 0;  // 0 off, 1 learn.comp.win, 2 learn.mensch.all, 3 learn.mensch.win, 4 del.comp.loose
  struct TRecall {
    int32_t cluster;
    int32_t seat;
  } recall[51];
  int32_t recallCount = 0;

  void addSample(const TClusterEntry& sample);
  void clearSamples() { sampleCount = recallCount = 0; }
  void clearClusters() { table.count = 0; }
  void commitSamples(int key, bool clear);
  void rememberUse(int cluster, int seat);
  void forgetUsed(int seat);
  // Outcome of the nearest learned situation, kModelNoEntry when the table is empty.
  int16_t nearest(const TPokerSituation& s, int seatOnTurn);

  // The whole table as "brain.txt" holds it; a file of any other size or with
  // a count above the capacity is refused (the empty text on success, else
  // the reason) and the table stays as it was.
  std::string readTable(std::string_view bytes);
  bool loadFromFile(const std::filesystem::path& name);
  bool saveToFile(const std::filesystem::path& name) const;
};

TPokerModel& pokerModel();

// The table of the user's folder: `pokerModelOpen` reads it at start (a
// missing file leaves the table as it is, a refused one leaves it empty) and
// `pokerModelClose` writes the table back there at exit when it changed,
// through a temporary file and a rename, so an interrupted write leaves the
// previous table. The shipped table in the data folder is never written.
void pokerModelOpen(const std::filesystem::path& userFolder);
bool pokerModelClose();
const char* pokerModelModeLabel(int mode);

// The developer's switches of the model (its panel's buttons), and the three
// lines the panel shows: the learning state, ".in:" with the samples of the
// hand, ".brain:" with the learned entries.
enum class TPokerModelSwitch { on, off, reset, playOn, playOff, save };
void pokerModelSwitch(TPokerModelSwitch s);
struct TPokerModelLines {
  std::string state, in, brain;
};
TPokerModelLines pokerModelLines();

// distanceTerm and the distance of two situations (without skill noise).
float pokerDistanceTerm(float range, float x, float y);
int32_t pokerSituationDistance(const TPokerSituation& a, const TPokerSituation& b);

// The situation of a seat's decision (also writes its callValue and modelChance).
void pokerBuildSituation(int seat, TPokerSituation& out);

// The situation taken when a seat is asked, and the sample made of it once it decided.
struct TLastSituation {
  TPokerSituation situation{};
  uint8_t seat = 0;
};
TLastSituation& pokerLastSituation();
void pokerModelForgetSituation();
bool pokerModelCollecting();
void pokerRecordSituation(int seat);
void pokerRecordOutcome(int seat, int outcome);

// riskFactor: the table's risk bias from the aggression level.
int pokerRiskFactor();
