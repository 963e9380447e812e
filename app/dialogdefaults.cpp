#include "app/dialogdefaults.h"

#include "app/dialogbuild.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/gameoptionsdialogs.h"
#include "app/nametables.h"
#include "app/secondhalfoptions.h"
#include "core/cardhooks.h"
#include "framework/dialogcalls.h"
#include "platform/text.h"

namespace {

constexpr TDefaultKind kCheck = TDefaultKind::check;
constexpr TDefaultKind kEntry = TDefaultKind::entry;
constexpr TDefaultKind kText = TDefaultKind::text;
const int32_t* const kTolb = &optionsDlgIds[gkTolb];
const int32_t* const kMauMau = &optionsDlgIds[gkMauMau];
const int32_t* const kSchwimmen = &optionsDlgIds[gkSchwimmen];
const int32_t* const kRomme = &optionsDlgIds[gkRomme];
const int32_t* const kCanasta = &optionsDlgIds[gkCanasta];
const int32_t* const kDoppelkopf = &optionsDlgIds[gkDoppelkopf];
const int32_t* const kSchafkopf = &optionsDlgIds[gkSchafkopf];
const int32_t* const kPoker = &optionsDlgIds[gkPoker];

}  // namespace

void buildDialogsWithoutWindow(TFXLDialogCalls& ui, const std::filesystem::path& textFolder) {
  ui.dialogs.texts.setFolders(textFolder, textFolder);
  ui.setLanguage("deutsch", 1);
  ui.loadFragments();
  ui.loadMessages();
  ui.dialogs.buildFrameworkDialogs("kartentisch", {}, {});
  clearDialogIds();
  TDialogBuildHooks hooks;
  hooks.fragment = [&ui](std::string_view key) { return ui.getFragment(key); };
  setProductConfiguration();
  fillGameNames(hooks.fragment);
  fillNamingSets(hooks.fragment);
  buildApplicationDialogs(ui, hooks);
}

const std::vector<TDialogDefault>& dialogDefaults() {
  // The first start: the international rules over a list of 36 games with a
  // random first dealer, Kontra and Re announced after the declaration, the
  // usual Bock and Ramsch rules ready for when they are switched on, two
  // random opponents of normal skill, and the table shown from the side with
  // large cards at a normal pace.
  static const std::vector<TDialogDefault> table = {
      // Tolb options.
      {kTolb, nullptr, 37, kCheck, 1, nullptr},  // "Internationale Tolbordnung (ITbO)"
      {kTolb, nullptr, 4, kCheck, 1, nullptr},   // the hidden rule-book choice agrees
      {kTolb, nullptr, 9, kCheck, 1, nullptr},   // "12 Runden (36 Spiele)"
      {kTolb, nullptr, 19, kText, 0, "10"},      // own list length, when chosen
      {kTolb, nullptr, 17, kCheck, 1, nullptr},  // first dealer "Zufällig"
      {kTolb, nullptr, 31, kCheck, 1, nullptr},  // "Standardwertung"
      {kTolb, &nameEditIds[gkTolb], 0, kText, 0, "Spieler"},
      {kTolb, &skillListIds[gkTolb], 0, kEntry, 2, nullptr},
      {kTolb, &ownVoiceListId, 0, kEntry, 1, nullptr},
      {kTolb, &tolbNameEditIds[0], 0, kText, 0, "Zufällig"},
      {kTolb, &tolbNameEditIds[1], 0, kText, 0, "Zufällig"},
      {kTolb, &tolbRandomNameIds[0], 0, kCheck, 1, nullptr},
      {kTolb, &tolbRandomNameIds[1], 0, kCheck, 1, nullptr},
      {kTolb, &tolbGlyphListIds[0], 0, kEntry, 1, nullptr},
      {kTolb, &tolbGlyphListIds[1], 0, kEntry, 1, nullptr},
      {kTolb, &tolbRiskListIds[0], 0, kEntry, 4, nullptr},   // "Normal"
      {kTolb, &tolbRiskListIds[1], 0, kEntry, 4, nullptr},
      {kTolb, &tolbSkillListIds[0], 0, kEntry, 2, nullptr},  // "Normal"
      {kTolb, &tolbSkillListIds[1], 0, kEntry, 2, nullptr},
      {kTolb, &opponentVoiceListIds[2], 0, kEntry, 1, nullptr},  // "Zufällig"
      {kTolb, &opponentVoiceListIds[3], 0, kEntry, 1, nullptr},
      // "Kontra": Kontra and Re, announced after the declaration.
      {&tolbKontraDlg, nullptr, 5, kCheck, 1, nullptr},
      {&tolbKontraDlg, nullptr, 9, kCheck, 1, nullptr},
      // "Bock und Ramsch".
      {&tolbBockRamschDlg, nullptr, 4, kCheck, 1, nullptr},  // "Bei eingepasstem Spiel"
      {&tolbBockRamschDlg, nullptr, 8, kCheck, 1, nullptr},  // "Nach 60:60"
      {&tolbBockRamschDlg, nullptr, 9, kCheck, 1, nullptr},  // "Bei Spiel über 100"
      {&tolbBockRamschDlg, &bockRoundsListId, 0, kEntry, 3, nullptr},    // "Eine Runde"
      {&tolbBockRamschDlg, &ramschRoundsListId, 0, kEntry, 3, nullptr},  // "Eine Runde"
      {&tolbBockRamschDlg, &jackPushId, 0, kCheck, 1, nullptr},
      {&tolbBockRamschDlg, &virginAnnounceId, 0, kCheck, 1, nullptr},
      {&tolbBockRamschDlg, &grandHandAllowedId, 0, kCheck, 1, nullptr},
      {&tolbBockRamschDlg, &durchmarschId, 0, kCheck, 1, nullptr},
      {&tolbBockRamschDlg, &widowMostPointsId, 0, kCheck, 1, nullptr},
      // "Um Geld spielen": one cent a point.
      {&tolbMoneyDlg, nullptr, 7, kCheck, 1, nullptr},
      // Mau-Mau: four players with five cards each from one pack; Seven
      // draws two, Ace skips, Nine reverses, the Eight is wild; ten rounds.
      {kMauMau, &nameEditIds[gkMauMau], 0, kText, 0, "Spieler"},
      {kMauMau, &skillListIds[gkMauMau], 0, kEntry, 2, nullptr},
      {kMauMau, &playerCountListIds[gkMauMau], 0, kEntry, 3, nullptr},
      {kMauMau, &maumauDealerListId, 0, kEntry, 1, nullptr},
      {kMauMau, &maumauDeckListId, 0, kEntry, 1, nullptr},
      {kMauMau, &maumauHandSizeListId, 0, kEntry, 3, nullptr},
      {kMauMau, &maumauScoringListId, 0, kEntry, 1, nullptr},
      {kMauMau, &roundsCheckIds[gkMauMau], 0, kCheck, 1, nullptr},
      {kMauMau, &maumauRoundsListId, 0, kEntry, 6, nullptr},   // "10 Runden"
      {kMauMau, &maumauPointsListId, 0, kEntry, 7, nullptr},   // "500 Punkte"
      {kMauMau, &maumauSpecialCardListIds[0], 0, kEntry, 7, nullptr},   // Seven
      {kMauMau, &maumauSpecialCardListIds[1], 0, kEntry, 1, nullptr},   // Ace
      {kMauMau, &maumauSpecialCardListIds[2], 0, kEntry, 8, nullptr},   // Nine
      {kMauMau, &maumauSpecialCardListIds[3], 0, kEntry, 13, nullptr},  // none
      {kMauMau, &maumauSpecialCardListIds[4], 0, kEntry, 13, nullptr},  // the Eight
      {kMauMau, &maumauStackDrawListId, 0, kEntry, 2, nullptr},
      {kMauMau, &maumauStackSkipListId, 0, kEntry, 1, nullptr},
      {kMauMau, &maumauSortListId, 0, kEntry, 1, nullptr},
      {kMauMau, &maumauReshuffleId, 0, kCheck, 1, nullptr},
      {kMauMau, &maumauLastCardId, 0, kCheck, 1, nullptr},
      // Schwimmen: four players, a random first dealer, positive scoring,
      // ten rounds, three of a kind counted and swapping all cards allowed.
      {kSchwimmen, &nameEditIds[gkSchwimmen], 0, kText, 0, "Spieler"},
      {kSchwimmen, &skillListIds[gkSchwimmen], 0, kEntry, 2, nullptr},
      {kSchwimmen, &playerCountListIds[gkSchwimmen], 0, kEntry, 3, nullptr},
      {kSchwimmen, &schwimmenOptDealer, 0, kEntry, 1, nullptr},
      {kSchwimmen, &schwimmenOptScoring, 0, kEntry, 1, nullptr},
      {kSchwimmen, &roundsCheckIds[gkSchwimmen], 0, kCheck, 1, nullptr},
      {kSchwimmen, &schwimmenOptRounds, 0, kEntry, 6, nullptr},   // "10 Runden"
      {kSchwimmen, &schwimmenOptTarget, 0, kEntry, 14, nullptr},  // "Keine Grenze"
      {kSchwimmen, &schwimmenOptTriple, 0, kCheck, 1, nullptr},
      {kSchwimmen, &schwimmenOptSwapAll, 0, kCheck, 1, nullptr},
      // Rommé: four players with two packs, three rounds, the first meld
      // from 40 points, the joker worth 20, laying off on every meld.
      {kRomme, &nameEditIds[gkRomme], 0, kText, 0, "Spieler"},
      {kRomme, &skillListIds[gkRomme], 0, kEntry, 2, nullptr},
      {kRomme, &playerCountListIds[gkRomme], 0, kEntry, 3, nullptr},
      {kRomme, &rommeOptDealer, 0, kEntry, 1, nullptr},
      {kRomme, &rommeOptNextDealer, 0, kEntry, 5, nullptr},  // "Uhrzeigersinn"
      {kRomme, &rommeOptDecks, 0, kEntry, 2, nullptr},
      {kRomme, &rommeOptScoring, 0, kEntry, 2, nullptr},     // "Negativ"
      {kRomme, &roundsCheckIds[gkRomme], 0, kCheck, 1, nullptr},
      {kRomme, &rommeOptRounds, 0, kEntry, 3, nullptr},      // "3 Runden"
      {kRomme, &rommeOptTarget, 0, kEntry, 15, nullptr},     // "Keine Grenze"
      {kRomme, &rommeOptJokerValue, 0, kEntry, 2, nullptr},  // "20 Punkte"
      {kRomme, &rommeOptFirstMeld, 0, kEntry, 6, nullptr},   // "40 Punkte"
      {kRomme, &rommeOptLayOffOthers, 0, kCheck, 1, nullptr},
      {kRomme, &rommeOptSortBy, 0, kEntry, 1, nullptr},
      // Canasta: four players in two teams with two packs, to 5000 points.
      {kCanasta, &nameEditIds[gkCanasta], 0, kText, 0, "Spieler"},
      {kCanasta, &skillListIds[gkCanasta], 0, kEntry, 2, nullptr},
      {kCanasta, &playerCountListIds[gkCanasta], 0, kEntry, 3, nullptr},
      {kCanasta, &canastaOptDealer, 0, kEntry, 1, nullptr},
      {kCanasta, &canastaOptNextDealer, 0, kEntry, 5, nullptr},  // "Uhrzeigersinn"
      {kCanasta, &canastaOptDecks, 0, kEntry, 2, nullptr},
      {kCanasta, &canastaOptRounds, 0, kEntry, 16, nullptr},     // "Keine Grenze"
      {kCanasta, &pointsCheckIds[gkCanasta], 0, kCheck, 1, nullptr},
      {kCanasta, &canastaOptTarget, 0, kEntry, 7, nullptr},      // "5000 Punkte"
      {kCanasta, &canastaOptHandSize, 0, kEntry, 1, nullptr},    // "Standard"
      {kCanasta, &canastaOptDraw, 0, kEntry, 1, nullptr},
      {kCanasta, &canastaOptTeams, 0, kCheck, 1, nullptr},
      // Doppelkopf: ten rounds, the second Dulle higher, every special point
      // and announcement, the usual lead in a solo.
      {kDoppelkopf, &nameEditIds[gkDoppelkopf], 0, kText, 0, "Spieler"},
      {kDoppelkopf, &skillListIds[gkDoppelkopf], 0, kEntry, 2, nullptr},
      {kDoppelkopf, &doppelkopfOptDealer, 0, kEntry, 1, nullptr},
      {kDoppelkopf, &doppelkopfOptRounds, 0, kEntry, 6, nullptr},   // "10 Runden"
      {kDoppelkopf, &doppelkopfOptTarget, 0, kEntry, 14, nullptr},  // "Keine Grenze"
      {kDoppelkopf, &doppelkopfOptSecondDulle, 0, kCheck, 1, nullptr},
      {kDoppelkopf, &doppelkopfOptFox, 0, kCheck, 1, nullptr},
      {kDoppelkopf, &doppelkopfOptKarlchen, 0, kCheck, 1, nullptr},
      {kDoppelkopf, &doppelkopfOptDoppelkopf, 0, kCheck, 1, nullptr},
      {kDoppelkopf, &doppelkopfOptReKontra, 0, kCheck, 1, nullptr},
      {kDoppelkopf, &doppelkopfOptNo90, 0, kCheck, 1, nullptr},
      {kDoppelkopf, &doppelkopfOptNo60, 0, kCheck, 1, nullptr},
      {kDoppelkopf, &doppelkopfOptNo30, 0, kCheck, 1, nullptr},
      {kDoppelkopf, &doppelkopfOptSchwarz, 0, kCheck, 1, nullptr},
      {kDoppelkopf, &doppelkopfOptSoloLead, 0, kEntry, 2, nullptr},  // "normal"
      // Schafkopf: ten rounds without money, Tout, Bettel and Sie, Kontra
      // and Re, Ramsch when all pass, Laufende counted, solos worth 2.
      {kSchafkopf, &nameEditIds[gkSchafkopf], 0, kText, 0, "Spieler"},
      {kSchafkopf, &skillListIds[gkSchafkopf], 0, kEntry, 2, nullptr},
      {kSchafkopf, &schafkopfOptDealer, 0, kEntry, 1, nullptr},
      {kSchafkopf, &schafkopfOptRounds, 0, kEntry, 6, nullptr},
      {kSchafkopf, &schafkopfOptTarget, 0, kEntry, 14, nullptr},
      {kSchafkopf, &schafkopfOptMoney, 0, kEntry, 1, nullptr},
      {kSchafkopf, &schafkopfOptTout, 0, kCheck, 1, nullptr},
      {kSchafkopf, &schafkopfOptBettel, 0, kCheck, 1, nullptr},
      {kSchafkopf, &schafkopfOptSie, 0, kCheck, 1, nullptr},
      {kSchafkopf, &schafkopfOptKontra, 0, kCheck, 1, nullptr},
      {kSchafkopf, &schafkopfOptRe, 0, kCheck, 1, nullptr},
      {kSchafkopf, &schafkopfOptRamsch, 0, kCheck, 1, nullptr},
      {kSchafkopf, &schafkopfOptLaufende, 0, kCheck, 1, nullptr},
      {kSchafkopf, &schafkopfOptSoloValue, 0, kEntry, 1, nullptr},
      // Poker: four players with 2000 in euro chips, blinds 40/20 raised
      // every ten games, German terms and short hand names.
      {kPoker, &nameEditIds[gkPoker], 0, kText, 0, "Spieler"},
      {kPoker, &skillListIds[gkPoker], 0, kEntry, 2, nullptr},
      {kPoker, &playerCountListIds[gkPoker], 0, kEntry, 3, nullptr},
      {kPoker, &pokerOptStartMoney, 0, kEntry, 2, nullptr},
      {kPoker, &pokerOptBlinds, 0, kEntry, 2, nullptr},
      {kPoker, &pokerOptBlindRaise, 0, kEntry, 3, nullptr},
      {kPoker, &pokerOptCurrency, 0, kEntry, 2, nullptr},
      {kPoker, &pokerOptShortNames, 0, kCheck, 1, nullptr},
      {kPoker, &pokerOptFoldSpeed, 0, kEntry, 1, nullptr},
      // "Anzeige".
      {&displayOptionsDlg, &tableListId, 0, kEntry, 1, nullptr},
      {&displayOptionsDlg, &roomListId, 0, kEntry, 1, nullptr},
      {&displayOptionsDlg, &cardBackListId, 0, kEntry, 1, nullptr},
      {&displayOptionsDlg, &cardPictureListId, 0, kEntry, 1, nullptr},      // "Französisch"
      {&displayOptionsDlg, &operatingAidListId, 0, kEntry, 1, nullptr},
      {&displayOptionsDlg, &cardSizeListId, 0, kEntry, 3, nullptr},         // "Groß"
      {&displayOptionsDlg, &viewListId, 0, kEntry, 2, nullptr},             // "Seitlich"
      {&displayOptionsDlg, &cardSpeedListId, 0, kEntry, 3, nullptr},        // "Normal"
      {&displayOptionsDlg, &displayTimeListId, 0, kEntry, 4, nullptr},      // "Normal"
      {&displayOptionsDlg, &dealModeListId, 0, kEntry, 2, nullptr},         // "Einzeln"
      {&displayOptionsDlg, &directionListId, 0, kEntry, 1, nullptr},        // "Uhrzeigersinn"
      {&displayOptionsDlg, &speechListId, 0, kEntry, 3, nullptr},           // "Eingeschaltet"
      {&displayOptionsDlg, &autoHintsCheckId, 0, kCheck, 1, nullptr},
      // Schnapsen and Sechsundsechzig: one Bummerl of seven points, closing
      // the talon and exchanging the trump card allowed.
      {&optionsDlgIds[gkSchnapsen], &schnapsenOptTarget, 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkSchnapsen], &schnapsenOptPointsPerBummerl, 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkSchnapsen], &schnapsenOptCloseTalon, 0, kCheck, 1, nullptr},
      {&optionsDlgIds[gkSchnapsen], &schnapsenOptTrumpSwap, 0, kCheck, 1, nullptr},
      {&optionsDlgIds[gkSechsundsechzig], &sechsundsechzigOptTarget, 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkSechsundsechzig], &sechsundsechzigOptPointsPerBummerl, 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkSechsundsechzig], &sechsundsechzigOptCloseTalon, 0, kCheck, 1, nullptr},
      {&optionsDlgIds[gkSechsundsechzig], &sechsundsechzigOptTrumpSwap, 0, kCheck, 1, nullptr},
      // Blackjack: two decks, 2000 in euro chips, the second stake of each
      // list, the dealer's second card hidden, no soft-17 draw, doubling, ten
      // rounds, three players against the bank.
      {&optionsDlgIds[gkBlackjack], &blackjackOptDecks, 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkBlackjack], &blackjackOptStartMoney, 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkBlackjack], &blackjackOptCurrency, 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkBlackjack], &blackjackOptMinBet, 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkBlackjack], &blackjackOptMaxBet, 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkBlackjack], &blackjackOptSecondCard, 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkBlackjack], &blackjackOptSoft17, 0, kCheck, 1, nullptr},
      {&optionsDlgIds[gkBlackjack], &blackjackOptDouble, 0, kCheck, 1, nullptr},
      {&optionsDlgIds[gkBlackjack], &blackjackOptRounds, 0, kEntry, 6, nullptr},
      {&optionsDlgIds[gkBlackjack], &playerCountListIds[gkBlackjack], 0, kEntry, 3, nullptr},
      // "17 und 4": the same, the bank changing only when broke, two aces double.
      {&optionsDlgIds[gkSiebzehnUndVier], &siebzehnOptDecks, 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkSiebzehnUndVier], &siebzehnOptStartMoney, 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkSiebzehnUndVier], &siebzehnOptCurrency, 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkSiebzehnUndVier], &siebzehnOptMinBet, 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkSiebzehnUndVier], &siebzehnOptMaxBet, 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkSiebzehnUndVier], &siebzehnOptDealerChange, 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkSiebzehnUndVier], &siebzehnOptTwoAces, 0, kCheck, 1, nullptr},
      {&optionsDlgIds[gkSiebzehnUndVier], &siebzehnOptRounds, 0, kEntry, 6, nullptr},
      {&optionsDlgIds[gkSiebzehnUndVier], &playerCountListIds[gkSiebzehnUndVier], 0, kEntry, 3, nullptr},
      // Jass: up to 1000 points without a round limit, Weis and Stöck counted
      // Stöck before Weis before the tricks, every game direction.
      {&optionsDlgIds[gkJass], &jassOptRounds, 0, kEntry, 16, nullptr},
      {&optionsDlgIds[gkJass], &jassOptTarget, 0, kEntry, 3, nullptr},
      {&optionsDlgIds[gkJass], &jassOptWeis, 0, kCheck, 1, nullptr},
      {&optionsDlgIds[gkJass], &jassOptStoeck, 0, kCheck, 1, nullptr},
      {&optionsDlgIds[gkJass], &jassOptOrder, 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkJass], &jassOptObenabe, 0, kCheck, 1, nullptr},
      {&optionsDlgIds[gkJass], &jassOptUndenufe, 0, kCheck, 1, nullptr},
      {&optionsDlgIds[gkJass], &jassOptSlalom, 0, kCheck, 1, nullptr},
      // Hearts: up to 100 points (ten rounds when the rounds count instead).
      {&optionsDlgIds[gkHearts], &heartsOptRounds, 0, kEntry, 6, nullptr},
      {&optionsDlgIds[gkHearts], &heartsOptTarget, -1, kCheck, 1, nullptr},
      {&optionsDlgIds[gkHearts], &heartsOptTarget, 0, kEntry, 3, nullptr},
      // Go Fish: three rounds, seven cards, books of four, the starting hand
      // drawn again when a hand runs empty, four players.
      {&optionsDlgIds[gkGoFish], &gofishOptRounds, -1, kCheck, 1, nullptr},
      {&optionsDlgIds[gkGoFish], &gofishOptRounds, 0, kEntry, 3, nullptr},
      {&optionsDlgIds[gkGoFish], &gofishOptTarget, 0, kEntry, 10, nullptr},
      {&optionsDlgIds[gkGoFish], &gofishOptHandSize, 0, kEntry, 3, nullptr},
      {&optionsDlgIds[gkGoFish], &gofishOptEmptyHand, 0, kEntry, 3, nullptr},
      {&optionsDlgIds[gkGoFish], &playerCountListIds[gkGoFish], 0, kEntry, 3, nullptr},
      // Old Maid: three rounds, the queen of spades, drawn from the right, four players.
      {&optionsDlgIds[gkOldMaid], &oldmaidOptRounds, -1, kCheck, 1, nullptr},
      {&optionsDlgIds[gkOldMaid], &oldmaidOptRounds, 0, kEntry, 3, nullptr},
      {&optionsDlgIds[gkOldMaid], &oldmaidOptTarget, 0, kEntry, 10, nullptr},
      {&optionsDlgIds[gkOldMaid], &oldmaidOptMaidCard, 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkOldMaid], &oldmaidOptDrawFrom, 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkOldMaid], &playerCountListIds[gkOldMaid], 0, kEntry, 3, nullptr},
      // War: three rounds, won at three wars, no jokers.
      {&optionsDlgIds[gkWar], &warOptRounds, -1, kCheck, 1, nullptr},
      {&optionsDlgIds[gkWar], &warOptRounds, 0, kEntry, 3, nullptr},
      {&optionsDlgIds[gkWar], &warOptTarget, 0, kEntry, 10, nullptr},
      {&optionsDlgIds[gkWar], &warOptWin3, 0, kCheck, 1, nullptr},
      // Gin Rummy: up to 100 points, laying off on the knocker's hand.
      {&optionsDlgIds[gkGinRummy], &ginOptRounds, 0, kEntry, 16, nullptr},
      {&optionsDlgIds[gkGinRummy], &ginOptTarget, -1, kCheck, 1, nullptr},
      {&optionsDlgIds[gkGinRummy], &ginOptTarget, 0, kEntry, 5, nullptr},
      {&optionsDlgIds[gkGinRummy], &ginOptSortBy, 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkGinRummy], &ginOptLayOffKnock, 0, kCheck, 1, nullptr},
      // The player's name and normal skill in each of these dialogs.
      {&optionsDlgIds[gkSchnapsen], &nameEditIds[gkSchnapsen], 0, kText, 0, "Spieler"},
      {&optionsDlgIds[gkSchnapsen], &skillListIds[gkSchnapsen], 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkBlackjack], &nameEditIds[gkBlackjack], 0, kText, 0, "Spieler"},
      {&optionsDlgIds[gkBlackjack], &skillListIds[gkBlackjack], 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkSiebzehnUndVier], &nameEditIds[gkSiebzehnUndVier], 0, kText, 0, "Spieler"},
      {&optionsDlgIds[gkSiebzehnUndVier], &skillListIds[gkSiebzehnUndVier], 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkSechsundsechzig], &nameEditIds[gkSechsundsechzig], 0, kText, 0, "Spieler"},
      {&optionsDlgIds[gkSechsundsechzig], &skillListIds[gkSechsundsechzig], 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkJass], &nameEditIds[gkJass], 0, kText, 0, "Spieler"},
      {&optionsDlgIds[gkJass], &skillListIds[gkJass], 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkHearts], &nameEditIds[gkHearts], 0, kText, 0, "Spieler"},
      {&optionsDlgIds[gkHearts], &skillListIds[gkHearts], 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkGoFish], &nameEditIds[gkGoFish], 0, kText, 0, "Spieler"},
      {&optionsDlgIds[gkGoFish], &skillListIds[gkGoFish], 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkOldMaid], &nameEditIds[gkOldMaid], 0, kText, 0, "Spieler"},
      {&optionsDlgIds[gkOldMaid], &skillListIds[gkOldMaid], 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkWar], &nameEditIds[gkWar], 0, kText, 0, "Spieler"},
      {&optionsDlgIds[gkWar], &skillListIds[gkWar], 0, kEntry, 2, nullptr},
      {&optionsDlgIds[gkGinRummy], &nameEditIds[gkGinRummy], 0, kText, 0, "Spieler"},
      {&optionsDlgIds[gkGinRummy], &skillListIds[gkGinRummy], 0, kEntry, 2, nullptr},
      // The player's figure: the first of the two.
      {&optionsDlgIds[gkSchnapsen], &glyphListIds[gkSchnapsen], 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkBlackjack], &glyphListIds[gkBlackjack], 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkSiebzehnUndVier], &glyphListIds[gkSiebzehnUndVier], 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkSechsundsechzig], &glyphListIds[gkSechsundsechzig], 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkJass], &glyphListIds[gkJass], 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkHearts], &glyphListIds[gkHearts], 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkGoFish], &glyphListIds[gkGoFish], 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkOldMaid], &glyphListIds[gkOldMaid], 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkWar], &glyphListIds[gkWar], 0, kEntry, 1, nullptr},
      {&optionsDlgIds[gkGinRummy], &glyphListIds[gkGinRummy], 0, kEntry, 1, nullptr},
  };
  return table;
}

void applyDialogDefaults(TFXLDialogCalls& ui) {
  for (const TDialogDefault& row : dialogDefaults()) {
    const int32_t d = *row.dialog;
    const int32_t e = (row.element ? *row.element : 0) + row.number;
    if (d <= 0 || e <= 0) continue;
    switch (row.kind) {
      case TDefaultKind::check: ui.setChecked(d, e, row.value != 0); break;
      case TDefaultKind::entry: ui.setTopIndex(d, e, row.value); break;
      case TDefaultKind::text: ui.setCaption(d, e, kt::cp(row.text)); break;
    }
  }
}

std::vector<TDefaultStateFile> defaultStateFiles(TFXLDialogCalls& ui) {
  std::vector<TDefaultStateFile> files;
  const auto add = [&](int32_t d, const std::string& suffix) {
    files.push_back({"di_" + std::to_string(d) + suffix + ".dco", d, ui.dialogs.files.stateText(d)});
  };
  for (int32_t d = ui.dialogs.ids.graphicsDialog + 1; d <= ui.dialogs.model.count(); ++d) add(d, "");
  // The standard rules of every options dialog, and the second reset of the
  // two dialogs that have one.
  for (int game = 0; game < 18; ++game) {
    if (optionsDlgIds[game] <= 0) continue;
    add(optionsDlgIds[game], "_def");
    if (game == gkTolb || game == gkCanasta) add(optionsDlgIds[game], "_def2");
  }
  return files;
}
