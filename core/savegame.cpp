#include "core/savegame.h"

#include "platform/fileio.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "core/ai.h"
#include "core/chips.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/userfile.h"
#include "framework/dialogmodel.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace fs = std::filesystem;

static_assert(kChipSnapshotBytes == kChipSnapshotSize);

// The games' own phases end with Blackjack's stakes (phase 10).
constexpr int kHighestGamePhase = 10;

namespace {

#pragma pack(push, 1)
struct TSaveGame {
  TCGHeader header;
  TGameState gs;
  uint8_t chips[kChipSnapshotSize];
};
#pragma pack(pop)
static_assert(sizeof(TSaveGame) == kSaveGameSize);
static_assert(offsetof(TSaveGame, gs) == kSaveGsOffset && offsetof(TSaveGame, chips) == kSaveChipsOffset);

std::vector<uint8_t>& standInDialogImage() {
  static std::vector<uint8_t> image(kDialogImageSize, 0);
  return image;
}

TSaveGameHooks standInHooks() {
  TSaveGameHooks h;
  h.gameCode = [](int kind) {
    char code[8];
    std::snprintf(code, sizeof code, "k%02d", kind);
    return std::string(code);
  };
  h.saveDialogImage = [] { return standInDialogImage(); };
  h.loadDialogImage = [](const std::vector<uint8_t>& image) {
    standInDialogImage() = image;
    return true;
  };
  h.dialogImageValid = [](const std::vector<uint8_t>&) { return true; };
  h.saveChipStacks = [](uint8_t snapshot[kChipSnapshotSize]) { saveChipSnapshot(snapshot); };
  h.loadChipStacks = [](const uint8_t* snapshot) { restoreChipSnapshot(snapshot); };
  h.moduleStateToGs = [](TGameState&) {};
  h.moduleStateFromGs = [](const TGameState&) {};
  h.pokerRestoreView = [] {};
  h.hideGamePanels = [] {};
  h.askOverwrite = [](const std::string&) { return 6; };
  h.confirmSaved = [](const std::string&) {};
  h.refuse = [](const std::string&) {};
  return h;
}

// The last part of a name given with Windows or POSIX separators.
std::string lastPart(const std::string& name) {
  const size_t cut = name.find_last_of("\\/");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

std::string codeOf(int kind) { return saveGameHooks().gameCode(kind).substr(0, 3); }

bool handCountOk(const THand& h) { return h.anz >= 0 && h.anz <= kHandCapacity; }

// Every card of a pile is a real card: the rules index their tables by rank and suit.
// A pile the game keeps markers in may also hold records with no rank.
bool cardsOk(const TSeatImage& image, bool markersAllowed) {
  for (int i = 0; i < image.count && i < kHandCapacity; ++i) {
    const TCard c = image.codes[i];
    const bool marker = markersAllowed && c.t == 0 && c.f <= kMaxSeats;
    if (!iscardcode(c) && !marker) return false;
  }
  return true;
}

template <int N>
bool stringOk(const TPString<N>& s) {
  return s.len <= N;
}

bool questionOk(const TQuestionBlock& q) {
  if (q.optionCount < 0 || q.optionCount > 8) return false;
  if (q.question < 0 || q.question > 255) return false;
  if (!handCountOk(q.bl.selhand)) return false;
  for (const auto& caption : q.optionCaption)
    if (!stringOk(caption)) return false;
  return true;
}

// What the seat images leave out of a pile's hand list: the computer
// player's values kept with each hand (evaluation area, flag and marks). They
// ride in the header's free area behind a mark, so a loaded game plays on as
// the saved one would have.
constexpr char kHandValuesMark[4] = {'K', 'T', 'H', 'V'};
constexpr size_t kHandValuesOffset = offsetof(THand, eval);
constexpr size_t kHandValuesSize = sizeof(THand) - kHandValuesOffset;
static_assert(sizeof kHandValuesMark + 20 * kHandValuesSize <= sizeof(TCGHeader::uninterpreted));

// Into the header's free area of a record being written.
void handValuesToHeader(uint8_t* headerBytes) {
  uint8_t* out = headerBytes + offsetof(TCGHeader, uninterpreted);
  std::memcpy(out, kHandValuesMark, sizeof kHandValuesMark);
  out += sizeof kHandValuesMark;
  for (int pile = 1; pile <= 20; ++pile, out += kHandValuesSize)
    std::memcpy(out, reinterpret_cast<const uint8_t*>(&pileAt(pile).hand) + kHandValuesOffset, kHandValuesSize);
}

void handValuesFromHeader(const TCGHeader& header) {
  const uint8_t* in = header.uninterpreted;
  if (std::memcmp(in, kHandValuesMark, sizeof kHandValuesMark) != 0) return;
  in += sizeof kHandValuesMark;
  for (int pile = 1; pile <= 20; ++pile, in += kHandValuesSize)
    std::memcpy(reinterpret_cast<uint8_t*>(&pileAt(pile).hand) + kHandValuesOffset, in, kHandValuesSize);
}

int32_t savedCompanionCheck(const std::vector<uint8_t>& record) {
  int32_t check = 0;
  std::memcpy(&check, record.data() + offsetof(TCGHeader, companionCheck), sizeof check);
  return check;
}

}  // namespace

TSaveGameHooks& saveGameHooks() {
  static TSaveGameHooks hooks = standInHooks();
  return hooks;
}

void useDialogModelImage(TFXLDialogModel& model, int dialog) {
  static_assert(sizeof(TFXLDialog) == kDialogImageSize);
  TSaveGameHooks& h = saveGameHooks();
  h.saveDialogImage = [&model, dialog] {
    const auto* raw = reinterpret_cast<const uint8_t*>(&model.dialog(dialog));
    return std::vector<uint8_t>(raw, raw + sizeof(TFXLDialog));
  };
  h.dialogImageValid = [&model](const std::vector<uint8_t>& image) {
    if (image.size() != sizeof(TFXLDialog)) return false;
    auto d = std::make_unique<TFXLDialog>();
    std::memcpy(static_cast<void*>(d.get()), image.data(), sizeof(TFXLDialog));
    return dialogImageProblem(*d, model.count()).empty();
  };
  h.loadDialogImage = [&model, dialog](const std::vector<uint8_t>& image) {
    if (image.size() != sizeof(TFXLDialog)) return false;
    std::memcpy(static_cast<void*>(&model.dialog(dialog)), image.data(), sizeof(TFXLDialog));
    return true;
  };
}

void resetSaveGameHooks() {
  saveGameHooks() = standInHooks();
  standInDialogImage().assign(kDialogImageSize, 0);
}

fs::path saveGamePath(const std::string& name) {
  std::error_code ec;
  const fs::path folder = kt::savedGamesDir();
  if (!fs::is_directory(folder, ec)) return fs::path(name);
  return folder / lastPart(name);
}

TSaveGameFiles saveGameFiles(const fs::path& base, int kind) {
  const std::string code = codeOf(kind);
  TSaveGameFiles f;
  f.game = base.string() + "." + code;
  f.dialog = base.string() + "._" + code;
  f.ai = base.string() + ".x" + code;
  return f;
}

// The meld container lives beside the game state while a game runs; its
// saved part travels in the state's meld image, so melds on the table survive
// a save and a fresh start.
constexpr size_t kMeldImageSize = offsetof(Tk12Container, stacked);
static_assert(std::is_trivially_copyable_v<Tk12Container>);
static_assert(offsetof(TGameState, meldCounters) == offsetof(TGameState, meldSlots) + kMeldSlotsSize &&
              offsetof(TGameState, meldHands) == offsetof(TGameState, meldCounters) + kMeldCountersSize);
static_assert(kMeldImageSize == kMeldSlotsSize + kMeldCountersSize + sizeof(TGameState::meldHands));

static uint8_t* meldImage(TGameState& gs) { return reinterpret_cast<uint8_t*>(&gs) + offsetof(TGameState, meldSlots); }
static const uint8_t* meldImage(const TGameState& gs) {
  return reinterpret_cast<const uint8_t*>(&gs) + offsetof(TGameState, meldSlots);
}
static void meldsToGs(TGameState& gs) { std::memcpy(meldImage(gs), static_cast<const void*>(&k12), kMeldImageSize); }
static void meldsFromGs(const TGameState& gs) { std::memcpy(static_cast<void*>(&k12), meldImage(gs), kMeldImageSize); }

// The record being checked is read from an aligned copy, one per thread: a
// fresh 220 KB block for every check costs more than the check itself.
static TSaveGame& checkedRecordCopy() {
  thread_local const std::unique_ptr<TSaveGame> copy = std::make_unique<TSaveGame>();
  return *copy;
}

std::string checkSavedGame(const std::vector<uint8_t>& record, int currentKind) {
  if (record.size() != kSaveGameSize) return kt::cp("Die Datei hat nicht die Größe eines gespeicherten Spiels.");
  TSaveGame* save = &checkedRecordCopy();
  std::memcpy(static_cast<void*>(save), record.data(), kSaveGameSize);
  const TCGHeader& h = save->header;
  const TGameState& gs = save->gs;
  if (h.gameKind >= kGameKindCount) return kt::cp("Die Datei enthält keine bekannte Spielart.");
  // A variant runs as its base game: its record names the base game as the
  // one played and the variant as the one chosen in the menu.
  const bool chosenVariant =
      isVariantKind(currentKind) && h.gameKind == runningKind(currentKind) && gs.menuGameKind == currentKind;
  if (h.gameKind != currentKind && !chosenVariant)
    return kt::cp("Die Datei enthält ein Spiel einer anderen Spielart.");
  if (h.savedPlayerCount < 1 || h.savedPlayerCount > kMaxSeats) return kt::cp("Die Spielerzahl der Datei ist ungültig.");
  const TGameModule* module = gameModule(h.gameKind);
  for (int n = 0; n <= 20; ++n)
    if (h.seatImages[n].count < 0 || h.seatImages[n].count > kHandCapacity ||
        !cardsOk(h.seatImages[n], module && module->markerPile && module->markerPile(n)))
      return kt::cp("Ein Kartenstapel der Datei ist ungültig.");
  if (gs.phase > kHighestGamePhase) return kt::cp("Die Spielphase der Datei ist ungültig.");
  if (gs.gamesPlayed < 0) return kt::cp("Die Spielzahl der Datei ist ungültig.");
  if (gs.akspieler < 0 || gs.akspieler > kMaxSeats) return kt::cp("Der Spieler am Zug ist ungültig.");
  if (!questionOk(gs.q) || !questionOk(gs.computerQuestion)) return kt::cp("Die Frage der Datei ist ungültig.");
  for (const THand* lists : {gs.aiKnownCards, gs.aiDiscardedCards, gs.aiDrawnCards})
    for (int s = 0; s < 6; ++s)
      if (!handCountOk(lists[s])) return kt::cp("Eine Kartenliste der Datei ist ungültig.");
  static_assert(sizeof(TMeldSlot) * kMeldCount == kMeldSlotsSize);
  // A damaged meld image must not reach the container, which indexes by it.
  const auto meldsOk = [&gs] {
    TMeldSlot slot;
    for (int n = 0; n < kMeldCount; ++n) {
      std::memcpy(static_cast<void*>(&slot), meldImage(gs) + n * sizeof(TMeldSlot), sizeof slot);
      if (slot.count < 0 || slot.count > 64) return false;
      for (const TMeldEntry& e : slot.e)
        if (e.index < 0 || e.index > kPileCapacity) return false;
    }
    const auto counter = [&gs](size_t offset) {
      int32_t v = 0;
      std::memcpy(&v, meldImage(gs) + offset, sizeof v);
      return v;
    };
    return counter(offsetof(Tk12Container, ownCount)) >= 0 && counter(offsetof(Tk12Container, ownCount)) <= kOwnMelds &&
           counter(offsetof(Tk12Container, otherCount)) >= 0 &&
           counter(offsetof(Tk12Container, otherCount)) <= kMeldCount - kOwnMelds &&
           counter(offsetof(Tk12Container, target)) >= 0 && counter(offsetof(Tk12Container, target)) <= kMeldCount;
  };
  if (!meldsOk()) return kt::cp("Eine Meldung der Datei ist ungültig.");
  for (const THand& h : gs.meldHands)
    if (!handCountOk(h)) return kt::cp("Eine Kartenliste der Datei ist ungültig.");
  for (const auto& d : gs.scoreDescriptions)
    if (!stringOk(d)) return kt::cp("Der Spielzettel der Datei ist ungültig.");
  for (const auto& l : gs.tutLabels)
    if (!stringOk(l)) return kt::cp("Die Datei ist ungültig.");
  return {};
}

static uint32_t companionCheck(const std::vector<uint8_t>& image, const std::vector<uint8_t>* memory) {
  // FNV-1a over both companions, with a mark for a missing memory file.
  uint32_t h = 2166136261u;
  const auto add = [&h](const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  };
  const uint8_t imageMark = 'D', memoryMark = memory ? 'A' : '-';
  add(&imageMark, 1);
  add(image.data(), image.size());
  add(&memoryMark, 1);
  if (memory) add(memory->data(), memory->size());
  return h == 0 ? 1 : h;  // 0 stands for a record without the check
}

// The record of the running game as a save writes it, without the companions'
// check, written straight into `out` (kSaveGameSize bytes).
static void writeRunningGameRecord(uint8_t* out) {
  for (int pile = 1; pile <= 20; ++pile) pileToImage(cg.header.seatImages[pile], pile);
  cg.header.savedInputState = aStatus;
  std::memcpy(out, static_cast<const void*>(&cg.header), sizeof(TCGHeader));
  std::memcpy(out + kSaveGsOffset, static_cast<const void*>(&cg.gs), sizeof(TGameState));
  saveGameHooks().saveChipStacks(out + kSaveChipsOffset);
  handValuesToHeader(out);
}

void currentGameRecord(std::vector<uint8_t>& into) {
  saveGameHooks().moduleStateToGs(cg.gs);
  meldsToGs(cg.gs);
  into.resize(kSaveGameSize);
  writeRunningGameRecord(into.data());
}

std::vector<uint8_t> currentGameRecord() {
  std::vector<uint8_t> record;
  currentGameRecord(record);
  return record;
}

void putGameRecord(const std::vector<uint8_t>& record, const std::vector<uint8_t>* dialogImage) {
  TSaveGameHooks& hooks = saveGameHooks();
  const bool tutorial = cg.gs.tutorialRunning != 0;
  const uint8_t* saved = record.data();
  std::memcpy(static_cast<void*>(&cg.gs), saved + kSaveGsOffset, sizeof(TGameState));
  std::memcpy(static_cast<void*>(&cg.header), saved, sizeof(TCGHeader));
  hooks.loadChipStacks(saved + kSaveChipsOffset);
  // A hand being rearranged is rebuilt in its shadow pile: both start from the saved cards.
  for (int pile = 1; pile <= 20; ++pile) {
    imageToPile(cg.header.seatImages[pile], pile);
    imageToPile(cg.header.seatImages[pile], -pile);
  }
  handValuesFromHeader(cg.header);
  if (tutorial)
    cg.gs.tutorialRunning = 1;
  else if (dialogImage)
    hooks.loadDialogImage(*dialogImage);
  meldsFromGs(cg.gs);
  // The meld pile's cards name their meld and place, by which the table
  // draws them and the rules count them; a program just started knows
  // neither until they are linked again.
  if (cg.gs.meldView) k12.linkCards();
  hooks.moduleStateFromGs(cg.gs);
  hooks.pokerRestoreView();
  aStatus = cg.header.savedInputState;
  cg.showDecisionButtons(false, false);
  // Showing the question may touch gs; the loaded game is exactly the saved one.
  std::memcpy(static_cast<void*>(&cg.gs), saved + kSaveGsOffset, sizeof(TGameState));
  if (tutorial) cg.gs.tutorialRunning = 1;
  playerCount = cg.header.savedPlayerCount;
}

bool saveGame(const std::string& name, const std::string& shownName, bool quiet) {
  // A missing saved-games folder is made, so a save never lands in the
  // working directory instead.
  std::error_code ec;
  fs::create_directories(kt::savedGamesDir(), ec);
  return saveGameTo(saveGameFiles(saveGamePath(name), cg.gameKind()), shownName, quiet);
}

// The companions of the previous save wait under this name until the new
// record is in place, so a save cut off at any moment leaves a record beside
// the companions it was saved with.
static fs::path previousOf(const fs::path& companion) {
  fs::path p = companion;
  p += ".prev";
  return p;
}

// Largest computer player's memory file a save reads.
constexpr std::uintmax_t kMaxMemoryBytes = 16u << 20;

namespace {

// Where the companions of a record lie: the current name or the previous set's.
struct TCompanionChoice {
  fs::path dialog, ai;  // ai empty: the save has no memory file
  std::vector<uint8_t> image;
  bool haveImage = false;
};

std::vector<fs::path> existingOf(const fs::path& current) {
  std::vector<fs::path> list;
  std::error_code ec;
  for (const fs::path& p : {current, previousOf(current)})
    if (fs::exists(p, ec) || fs::is_symlink(p, ec)) list.push_back(p);
  return list;
}

// The companions whose check is `check`, current names first; false when no
// set matches. A check of 0 (a record without it) takes the current names.
bool findCompanions(const TSaveGameFiles& files, int32_t check, TCompanionChoice& found) {
  const std::vector<fs::path> images = existingOf(files.dialog);
  std::vector<fs::path> memories = existingOf(files.ai);
  memories.emplace_back();  // no memory file at all
  if (check == 0) {
    std::error_code ec;
    found.dialog = files.dialog;
    found.ai = fs::exists(files.ai, ec) ? files.ai : fs::path();
    found.haveImage = kt::readWholeFile(files.dialog, found.image, kDialogImageSize);
    return true;
  }
  for (const fs::path& dialog : images) {
    std::vector<uint8_t> image;
    if (!kt::readWholeFile(dialog, image, kDialogImageSize) || image.size() != kDialogImageSize) continue;
    for (const fs::path& ai : memories) {
      std::vector<uint8_t> memory;
      if (!ai.empty() && !kt::readWholeFile(ai, memory, kMaxMemoryBytes)) continue;
      if (int32_t(companionCheck(image, ai.empty() ? nullptr : &memory)) != check) continue;
      found.dialog = dialog;
      found.ai = ai;
      found.image = std::move(image);
      found.haveImage = true;
      return true;
    }
  }
  return false;
}

// The record read only when the file has exactly a record's size.
bool readRecord(const fs::path& file, std::vector<uint8_t>& record) {
  return kt::readWholeFile(file, record, kSaveGameSize) && record.size() == kSaveGameSize;
}

// Leaves the companions that belong to the record under the current names
// and no previous set behind, with renames only: a cut at any point still
// leaves a matching set among the two names.
void settleCompanions(const TSaveGameFiles& files) {
  std::error_code ec;
  const fs::path prevDialog = previousOf(files.dialog), prevAi = previousOf(files.ai);
  if (!fs::exists(prevDialog, ec) && !fs::exists(prevAi, ec)) return;
  std::vector<uint8_t> record;
  TCompanionChoice found;
  if (readRecord(files.game, record) && findCompanions(files, savedCompanionCheck(record), found)) {
    if (found.dialog == prevDialog) fs::rename(prevDialog, files.dialog, ec);
    if (found.ai == prevAi)
      fs::rename(prevAi, files.ai, ec);
    else if (found.ai.empty())
      fs::remove(files.ai, ec);
  }
  fs::remove(prevDialog, ec);
  fs::remove(prevAi, ec);
}

}  // namespace

bool saveGameTo(const TSaveGameFiles& files, const std::string& shownName, bool quiet) {
  TSaveGameHooks& hooks = saveGameHooks();
  std::vector<fs::path> temps;
  bool moved = false;
  const auto dropTemps = [&temps, &moved, &files] {
    std::error_code ec;
    for (const fs::path& t : temps) fs::remove(kt::userFileTemp(t), ec);
    // A save that failed half-way puts the previous set back at once.
    if (moved) settleCompanions(files);
    return true;
  };
  try {
    hooks.moduleStateToGs(cg.gs);
    meldsToGs(cg.gs);
    std::error_code ec;
    if (!quiet && fs::exists(files.game, ec) && hooks.askOverwrite(shownName) != 6) return false;

    const std::vector<uint8_t> image = hooks.saveDialogImage();
    if (image.size() != kDialogImageSize) return true;

    // The computer player's memory is written to the temporary name first,
    // so that all three files can be checked against the record.
    std::vector<uint8_t> memory;
    bool haveMemory = false;
    temps = {files.ai, files.dialog, files.game};
    if (TAbstractCardAIImpl* ai = getCardAIByType(cg.gameKind())) {
      fs::remove(kt::userFileTemp(files.ai), ec);
      if (!ai->saveToFile(kt::userFileTemp(files.ai).string())) return dropTemps();
      haveMemory = fs::exists(kt::userFileTemp(files.ai), ec);
      if (haveMemory && !kt::readWholeFile(kt::userFileTemp(files.ai), memory, kMaxMemoryBytes)) return dropTemps();
    }

    std::vector<uint8_t> record(kSaveGameSize);
    writeRunningGameRecord(record.data());
    const int32_t check = int32_t(companionCheck(image, haveMemory ? &memory : nullptr));
    std::memcpy(record.data() + offsetof(TCGHeader, companionCheck), &check, sizeof check);

    if (!kt::writeUserFileTemp(files.dialog, std::string_view(reinterpret_cast<const char*>(image.data()), image.size())))
      return dropTemps();
    if (!kt::writeUserFileTemp(files.game, std::string_view(reinterpret_cast<const char*>(record.data()), record.size())))
      return dropTemps();
    // The renaming of the record is the one moment the save changes: until
    // then the previous companions wait beside it under their own names.
    settleCompanions(files);
    moved = true;
    for (const fs::path& companion : {files.ai, files.dialog})
      if (fs::exists(companion, ec)) {
        fs::rename(companion, previousOf(companion), ec);
        if (ec) return dropTemps();
      }
    if (haveMemory && !kt::commitUserFile(files.ai)) return dropTemps();
    if (!kt::commitUserFile(files.dialog)) return dropTemps();
    if (!kt::commitUserFile(files.game)) return dropTemps();
    fs::remove(previousOf(files.ai), ec);
    fs::remove(previousOf(files.dialog), ec);
    if (!quiet) hooks.confirmSaved(shownName);
    return false;
  } catch (const std::exception&) {
    return dropTemps();
  }
}

bool loadGame(const std::string& name) {
  const int kind = cg.gameKind();
  // A name with a folder part is loaded from exactly there: a snapshot of the
  // program's data is never shadowed by a user's saved game of the same name.
  if (lastPart(name) != name) return loadGameFrom(saveGameFiles(fs::path(name), kind));
  // A bare name is looked for in the saved-games folder first.
  TSaveGameFiles files = saveGameFiles(saveGamePath(name), kind);
  std::error_code ec;
  if (!fs::exists(files.game, ec)) files = saveGameFiles(fs::path(name), kind);
  return loadGameFrom(files);
}

bool loadGameFrom(const TSaveGameFiles& files) {
  TSaveGameHooks& hooks = saveGameHooks();
  try {
    const int kind = cg.gameKind();
    std::error_code ec;

    std::vector<uint8_t> record;
    // The size is known before anything is read: a huge file is refused at once.
    const std::uintmax_t size = fs::file_size(files.game, ec);
    if (ec || !fs::is_regular_file(files.game, ec)) {
      hooks.refuse("Das gespeicherte Spiel wurde nicht gefunden.");
      return false;
    }
    if (size != kSaveGameSize) {
      hooks.refuse(kt::cp("Die Datei hat nicht die Größe eines gespeicherten Spiels."));
      return false;
    }
    if (!readRecord(files.game, record)) {
      hooks.refuse("Das gespeicherte Spiel wurde nicht gefunden.");
      return false;
    }
    if (const std::string why = checkSavedGame(record, kind); !why.empty()) {
      hooks.refuse(why);
      return false;
    }
    const bool tutorialBefore = cg.gs.tutorialRunning != 0;
    const std::string badCompanion = kt::cp("Die Begleitdatei des gespeicherten Spiels fehlt oder ist ungültig.");
    // A record that carries the check loads only beside the companions it was
    // saved with: those under the current names, or the previous set's that a
    // cut-off save left waiting.
    const int32_t check = savedCompanionCheck(record);
    TCompanionChoice found;
    if (!findCompanions(files, check, found)) {
      // A tutorial brings its own panel: a record without a matching image still loads.
      if (!tutorialBefore || !existingOf(files.dialog).empty()) {
        hooks.refuse(badCompanion);
        return false;
      }
      found = TCompanionChoice{};
      if (fs::exists(files.ai, ec)) found.ai = files.ai;
    }
    std::vector<uint8_t>& image = found.image;
    if (!tutorialBefore) {
      if (!found.haveImage || image.size() != kDialogImageSize || !hooks.dialogImageValid(image)) {
        hooks.refuse(badCompanion);
        return false;
      }
    }

    // Everything is checked: from here on the saved game replaces the running one.
    putGameRecord(record, tutorialBefore ? nullptr : &image);

    if (cg.gs.phase == phGameOver) {
      cg.gs.q.answerAllowed = 0;
      hooks.hideGamePanels();
      TGameResult again;
      again.notCounted = 1;
      cg.gameOver(again, 1);
    }
    // The memory belongs to the game played, which a variant's menu names otherwise.
    if (!found.ai.empty())
      if (TAbstractCardAIImpl* ai = getCardAIByType(cg.gameKind())) return ai->loadFromFile(found.ai.string());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
