/*
 * Translates the rule rows agreed for a network game into the option records of Tolb or Canasta;
 * applyNetOptions picks the function by game kind. Rows hold choice numbers, and the Tolb record
 * is rebuilt from its defaults while the Canasta page is changed in place.
 */
#include "net/netoptions.h"

#include "games/canasta/canasta.h"
#include "games/tolb/tolbstate.h"
#include "platform/text.h"

void netOptionsToTolb(const tUniRegelStruktur& r, bool row4Shown, bool peers142, TTolbOptions& o) {
  o = TTolbOptions{};
  o.standardRules = 1;
  o.scoring = 1;
  o.ownLength = 1;
  o.listLength = r.points > 0 ? r.points : 1;
  o.firstDealer = 1;
  o.grandBase = 24;
  const int rounds = peers142 ? 3 : 2;

  const int kontra = r.rows[4];
  // The levels build on each other: choice 3 sets the three basic flags and kontraRe, choice 4
  // adds kontraAll.
  if (kontra >= 2) o.kontraOn = o.kontraOnly = o.kontraAfterDeclaration = 1;
  if (kontra >= 3) o.kontraRe = 1;
  if (kontra == 4) o.kontraAll = 1;

  if (r.rows[5] == 2) o.ramschIfNoBid = o.bockRamschOn = 1;

  // Bock and Ramsch rounds share their triggers.
  auto triggers = [&o](int choice) {
    // Flags are only ever added, so rows 6 and 7 combine: choices 2 and 5 leave both bockIf6060
    // and bockIfOver100 set.
    switch (choice) {
      case 2: o.bockIf6060 = 1; break;
      case 3: o.bockIfKontraLost = 1; break;
      case 4: o.bockIfGrandHandWon = o.bockIfGrandHandLost = 1; break;
      case 5: o.bockIfOver100 = 1; break;
      default: break;
    }
  };
  if (r.rows[6] >= 2) {
    o.bockRounds = rounds;
    o.bockRamschOn = 1;
    triggers(r.rows[6]);
  }
  if (r.rows[7] >= 2) {
    o.ramschRounds = rounds;
    o.bockRamschOn = 1;
    o.pushJacks = o.jungfrauAllowed = o.ramschGrandHand = o.durchmarsch = o.widowToMostAugen = 1;
    if (row4Shown) o.pushJacks = 0;
    triggers(r.rows[7]);
  }
  // Must follow the Ramsch block: choice 5 turns pushJacks back on after row4Shown cleared it, and
  // choice 6 withdraws widowToMostAugen.
  switch (r.rows[8]) {
    case 2: o.withRum = 1; break;
    case 3: o.withSpitze = 1; break;
    case 4: o.grand20 = 1, o.grandBase = 20; break;
    case 5: o.pushJacks = 1; break;
    case 6: o.widowToMostAugen = 0; break;
    default: break;
  }
}

void netOptionsToCanasta(const tUniRegelStruktur& r, TCanastaOptionsPage& page) {
  // Entry 0 is the fallback: row 3 at 1 gives 2500, while 0 or 9 gives 5000.
  static const char* targets[8] = {"5000", "2500", "4000", "5000", "6000", "7500", "10000", "15000"};
  page.playersChoice = r.players >= 2 && r.players <= 6 ? r.players - 1 : page.playersChoice;
  page.firstDealerChoice = 1;
  page.nextDealerChoice = r.rows[7] + 1;
  page.roundsText = "Keine Grenze";
  page.pointsText = std::string(targets[r.rows[3] >= 1 && r.rows[3] <= 7 ? r.rows[3] : 0]) + " Punkte";
  page.packsChoice = r.rows[6] == 2 ? 3 : 2;
  page.teamPlay = r.rows[4] == 2;
  // Row 5 holds one choice, so at most one of these four flags ends up set; the others are
  // cleared.
  page.wildCanastas = r.rows[5] == 2;
  page.redThreesAlwaysPositive = r.rows[5] == 3;
  page.negativeWithoutCanasta = r.rows[5] == 4;
  page.pileAlwaysFrozen = r.rows[5] == 5;
  page.startCardsText = "Standard";
  page.drawText = "1 Karte";
  page.goOutText = "100";
  page.concealedText = "200";
  page.mixedText = "300";
  page.naturalText = "500";
  page.wildText = "1000";
  page.redThreeText = "100";
  page.fourRedThreesText = "800";
  page.jokerText = "50";
}
