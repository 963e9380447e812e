// The hint box speaks of the situation the player is in, in the program's own
// window: the hint of a question answered goes with the answer (17 und 4's
// "Ziehen Sie eine Karte" stayed over a hand gone bust, Schnapsen's "Sie
// spielen aus" while the opponent answered the card led), and once the talon
// is shut the card's hint no longer tells what may be done while it is open.
// Kept as screenshots/hintfollows_<game>.png.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "games/blackjack/blackjack.h"
#include "games/schnapsen/schnapsen.h"
#include "platform/screenshot.h"
#include "platform/text.h"

namespace {

// The hint box's words while it is up (or on its way up); empty while it is put away.
std::string hintShown(ShellScreen& s) {
  const TFXLDialogModel& m = s.model();
  if (!m.dialog(helpPanelDlg).shown) return "";
  return m.getCaption(helpPanelDlg, helpPanelTextId, false);
}

bool askedAtRest() { return playState == 1 && cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest(); }

// Plays on, the player's other questions answered as the computer would,
// until he is asked what `wanted` wants with the table at rest.
bool playOnUntil(ShellScreen& s, const std::function<bool()>& wanted, int maxFrames) {
  int settled = 0;
  for (int f = 0; f < maxFrames; ++f) {
    if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
    settled = askedAtRest() ? settled + 1 : 0;
    if (settled > 20) {
      if (wanted()) return true;
      randommove(true);
      settled = 0;
    }
    s.app->runFrame(false);
  }
  return false;
}

void save(ShellScreen& s, const std::string& name) {
  s.keepTablePanels(true);
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("hintfollows_" + name + ".png"), s.tableFrame()));
}

TEST(HintFollows, AHandGoneBustKeepsNoHintToDraw) {
  ShellScreen s(640, 480, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  const InstantFlights instant;
  const auto drawAsked = [] { return cg.gs.q.question == kBjQuestionPlay; };
  ASSERT_TRUE(s.playUntilAskedAnswering(gkSiebzehnUndVier, 8000, drawAsked)) << "never asked for a card";
  const std::string drawHint = hintShown(s);
  ASSERT_NE(drawHint.find("Ziehen Sie eine Karte"), std::string::npos) << kt::cp1252ToUtf8(drawHint);
  // Cards until a hand is bust: whatever the player is asked for a card, he
  // takes one, deal after deal.
  const auto bust = [] { return blackjackHandValue(1, -1) > 21; };
  for (int i = 0; i < 40 && !bust(); ++i) {
    ASSERT_TRUE(cg.applyDecision(dkAnswer, 0, kBjAnswerDraw));
    ASSERT_TRUE(playOnUntil(s, [&] { return bust() || drawAsked(); }, 6000) || bust()) << "never asked again";
  }
  ASSERT_GT(blackjackHandValue(1, -1), 21) << "the hand never went bust";
  for (int f = 0; f < 3000 && !tableAtRest(); ++f) s.app->runFrame(false);
  save(s, "17und4_bust");
  EXPECT_EQ(hintShown(s).find("Ziehen Sie eine Karte"), std::string::npos)
      << "over a hand of " << blackjackHandValue(1, -1) << ": " << kt::cp1252ToUtf8(hintShown(s));
}

// The player leads a card: the lead's hint goes at once, not when the
// opponent has answered. Then he shuts the talon at his next lead: the
// card's hint that follows tells the rules of a shut talon.
TEST(HintFollows, SchnapsensHintsFollowTheLeadAndTheShutTalon) {
  for (const int kind : {gkSchnapsen, gkSechsundsechzig}) {
    SCOPED_TRACE(gameInternalName(kind));
    ShellScreen s(640, 480, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    const InstantFlights instant;
    // Asked to lead with the talon open: "Talon sperren" is offered.
    const auto leadAsked = [] {
      const TQuestionBlock& q = cg.gs.q;
      for (int i = 1; i <= q.optionCount && q.answerAllowed; ++i)
        if (q.codeAt(i) == kSnpClose) return pileAt(kSnpTrick).count == 0;
      return false;
    };
    ASSERT_TRUE(s.playUntilAskedAnswering(kind, 8000, leadAsked)) << "never asked to lead";
    const std::string leadHint = hintShown(s);
    ASSERT_NE(leadHint.find("Sie spielen aus"), std::string::npos) << kt::cp1252ToUtf8(leadHint);
    int card = 0;
    for (int i = 1; i <= pileAt(1).count && !card; ++i)
      if (gameModule(kind)->legalCard(1, i)) card = i;
    ASSERT_TRUE(cg.applyDecision(dkPlayCard, 0, card));
    s.app->runFrame(false);
    EXPECT_EQ(hintShown(s).find("Sie spielen aus"), std::string::npos)
        << "after the lead: " << kt::cp1252ToUtf8(hintShown(s));

    // On to the next lead with the talon open, and shut it.
    ASSERT_TRUE(playOnUntil(s, leadAsked, 20000)) << "never asked to lead again with the talon open";
    ASSERT_TRUE(cg.applyDecision(dkAnswer, 0, kSnpClose));
    ASSERT_TRUE(playOnUntil(s, [] { return cg.gs.q.playAllowed != 0; }, 3000))
        << "never asked for a card after shutting the talon";
    ASSERT_TRUE(schnapsenRegion().talonClosed);
    save(s, std::string(gameInternalName(kind)) + "_shut");
    const std::string cardHint = hintShown(s);
    EXPECT_FALSE(cardHint.empty()) << "no hint for the card to play";
    EXPECT_EQ(cardHint.find("Solange der Talon offen"), std::string::npos) << kt::cp1252ToUtf8(cardHint);
  }
}

}  // namespace
