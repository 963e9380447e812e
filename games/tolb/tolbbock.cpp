/*
 * Turns the result of a finished game into pending Bock and Ramsch games and hands them out one at
 * a time. Each trigger that holds goes through addBockRamsch, which appends markers to one saved
 * list, Bock ahead of Ramsch. The notice text reaches the caller through a file-wide pointer that
 * is set only while the triggers are checked. tolbTakeSpecialGame later removes markers from the
 * front, so they are played in the order earned.
 */
#include "games/tolb/tolbbock.h"

#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbrules.h"
#include "platform/text.h"

namespace {

// The notice of the running trigger check; addBockRamsch writes into it.
std::string* g_notice = nullptr;

// Markers for a rounds choice: 2 one game, 3 one round, 4 two, 5 three.
int32_t markersFor(int32_t choice) {
  switch (choice) {
    case 2: return 1;
    case 3: return 3;
    case 4: return 6;
    case 5: return 9;
    default: return 0;
  }
}

int32_t gamesLeft() { return tolbOptions().listLength - tolbGamesPlayed(); }

void appendMarkers(char marker, int32_t count) {
  std::string list = bockRamschList();
  const int32_t room = kBockRamschListCapacity - int32_t(list.size());
  if (count > room) {
    tolbEnv().logLine("Bock/Ramsch: Liste voll, " + std::to_string(count - room) + " Markierungen verworfen");
    // Cut only after the log line has used the full count: with 250 of 255 places taken, 9 markers
    // become 5 and 4 are reported dropped.
    count = room;
  }
  list.append(size_t(count > 0 ? count : 0), marker);
  setBockRamschList(list);
}

// One list (Bock or Ramsch): the notice line and the markers of a trigger.
void addOne(std::string_view reason, int32_t row, int32_t trigger, int32_t choice, char marker,
            const char* oneKey, const char* manyKey) {
  if (!netTriggerAllowed(row, trigger) || choice <= 1) return;
  // Tested before appending, so the list may still outgrow the match: 4 pending with 5 games left
  // passes, and one round makes it 7.
  if (int32_t(bockRamschList().size()) >= gamesLeft()) return;
  if (g_notice) *g_notice += "\r" + std::string(reason) + tolbText(choice == 2 ? oneKey : manyKey) + ". ";
  appendMarkers(marker, markersFor(choice));
}

}  // namespace

std::string bockRamschList() { return tolbState().bockRamschList.str(); }
void setBockRamschList(std::string_view markers) { tolbState().bockRamschList.set(markers); }

int32_t bockRamschPerTrigger() {
  const TTolbOptions& o = tolbOptions();
  return markersFor(o.bockRounds) + markersFor(o.ramschRounds);
}

bool netTriggerAllowed(int32_t row, int32_t trigger) {
  if (!tolbEnv().netActive()) return true;
  // Entries count from 1, so triggers passed as 0 match none in a network game.
  return tolbEnv().netOptionRow(row) == trigger;
}

void addBockRamsch(std::string_view reason, int32_t trigger) {
  const TTolbOptions& o = tolbOptions();
  if (!o.bockRamschOn) return;
  // Bock goes first and can use up the room: with 3 games left and an empty list, one round of
  // each adds BBB and no Ramsch.
  addOne(reason, 6, trigger, o.bockRounds, 'B', "f_tolb_neuesbockspiel", "f_tolb_neuebockspiele");
  // "Nur Ramschrunden" (+1000) adds the line but no markers: every game is a Ramsch anyway.
  addOne(reason, 7, trigger, o.ramschRounds, 'R', "f_tolb_neuesramschspiel", "f_tolb_neueramschspiele");
}

void bockRamschTriggers(std::string& notice) {
  notice.clear();
  std::string* const outer = g_notice;
  g_notice = &notice;
  const TTolbOptions& o = tolbOptions();
  const TTolbGame& g = tolbGame();
  const std::string special = tolbRegion().specialGame.str();

  // The tests are independent, so one game can set off several triggers, each adding its own
  // markers.
  if (o.bockIfPassed && g.gameType == tgAllPassed && !g.ramsch) addBockRamsch(tolbText("f_tolb_spieleingepasst"), 0);
  if (o.bockIfKontraLost && g.kontra > 0 && !g.won && !g.ramsch) addBockRamsch(tolbText("f_tolb_kontra"), 3);
  if (o.bockIfGrandHandWon && g.hand && g.gameType == tgGrand && g.won)
    addBockRamsch(tolbText("f_tolb_grandhandwin"), 4);
  if (o.bockIfGrandHandLost && g.hand && g.gameType == tgGrand && !g.won)
    addBockRamsch(tolbText("f_tolb_grandhandlose"), 4);
  // A game that is itself a special game earns no further round for its size.
  const bool plainGame = !o.bockRamschOn || (special != "B" && special != "R" && o.ramschRounds < 1000);
  if (o.bockIfOver100 && plainGame && (g.points > 100 || g.points < -100))
    addBockRamsch(tolbText(kt::cp("f_tolb_spielüber")), 5);
  if (o.bockIf6060 && g.declarerAugen == 60 && tolbPointsGame()) addBockRamsch(tolbText("f_tolb_unentschieden"), 2);
  if (o.bockIfSchneider && g.declarerAugen <= 30 && tolbPointsGame())
    addBockRamsch(tolbText("f_tolb_spielerschneider"), 0);
  const int32_t perTrigger = bockRamschPerTrigger();
  // With one round of each kind perTrigger is 6, so a list of 36 fires at 29 games played.
  if (o.bockAtListEnd && perTrigger == o.listLength - tolbGamesPlayed() - 1)
    addBockRamsch(tolbText("f_tolb_spielabschluss", std::to_string(perTrigger)), 0);

  // Restored so that later calls to addBockRamsch don't write into a string that may be gone.
  g_notice = outer;
}

void tolbTakeSpecialGame() {
  std::string list = bockRamschList();
  if (list.empty()) {
    tolbRegion().specialGame.set("");
    return;
  }
  // "BBR" gives "B" and leaves "BR".
  tolbRegion().specialGame.set(list.substr(0, 1));
  setBockRamschList(list.substr(1));
}
