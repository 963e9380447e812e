// KARTENTISCH_START=tolb-play, for the end-to-end tests of the table: the
// computer answers the human's questions (bids, widow, declaration) until the
// human is asked for a card. Then one line on standard output tells where the
// fifth hand card lies in the window and whether it may be played, and every
// decision the game accepts from then on is reported as one line. Each such
// line carries the number of the frame it came in; so do the lines telling
// that the window began to rest between frames ("resting") and that input
// ended a rest ("woken"), so a test can count the frames a reaction took.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/glapp.h"
#include "app/handspots.h"
#include "app/scenelink.h"
#include "app/shellruntime.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/piles.h"
#include "table/movequeue.h"

namespace {

enum class TStartPlay { off, answering, reported };

TStartPlay& startPlay() {
  static TStartPlay s = [] {
    const char* v = std::getenv("KARTENTISCH_START");
    return v && std::string_view(v) == "tolb-play" ? TStartPlay::answering : TStartPlay::off;
  }();
  return s;
}

// Frames of the game's step since the card was asked for.
int startPlayFrame = 0;

}  // namespace

void startPlayReport(const std::string& line) {
  if (startPlay() != TStartPlay::reported) return;
  std::printf("kt-start %s frame=%d\n", line.c_str(), startPlayFrame);
  std::fflush(stdout);
}

void TShellRuntime::step() {
  if (startPlay() == TStartPlay::reported && glapp) {
    static bool resting = false;
    static uint32_t wakes = glapp->restsEndedByInput;
    ++startPlayFrame;
    if (glapp->restsEndedByInput != wakes) startPlayReport("woken");
    if (glapp->frameResting && !resting) startPlayReport("resting");
    resting = glapp->frameResting != 0;
    wakes = glapp->restsEndedByInput;
  }
  if (startPlay() == TStartPlay::answering && app_ && cg.gameKind() == gkTolb && cg.gs.akspieler == 1 &&
      ::aStatus == asWaitCard && cardsAtRest()) {
    const TQuestionBlock& q = cg.gs.q;
    if (cg.gs.phase == 4 && q.playAllowed && !q.multiSelect && !q.answerAllowed) {
      startPlay() = TStartPlay::reported;
      const int slot = 5;
      const std::vector<THandSpot> spots =
          handSpots(currentSceneEnv(*app_, view()), app_->drawWidth, app_->drawHeight, pileAt(1).count);
      const THandSpot spot = slot <= static_cast<int>(spots.size()) ? spots[slot - 1] : THandSpot{};
      const int x = spot.x, y = spot.y;
      std::printf("kt-start card-asked hand=%d slot=%d x=%d y=%d legal=%d\n", static_cast<int>(pileAt(1).count), slot,
                  x, y, isplayable(slot) ? 1 : 0);
      std::fflush(stdout);
      cg.observe(TGameObserver{[](int, bool, int kind, int a, int b) {
                                 startPlayReport("decision kind=" + std::to_string(kind) + " a=" +
                                                 std::to_string(a) + " b=" + std::to_string(b));
                               },
                               {}, {}});
    } else if (q.answerAllowed || q.multiSelect || q.takeAllowed) {
      randommove(true);
    }
  }
  TShellCore::step();
}
