#include "app/netlabels.h"

#include <algorithm>

#include "core/central.h"
#include "net/netsession.h"
#include "net/netz.h"
#include "table/labeltext.h"

TNetSeatLabels& netSeatLabels() {
  static TNetSeatLabels labels;
  return labels;
}

void updateNetSeatLabels() {
  TNetSeatLabels& out = netSeatLabels();
  TNetz& n = netSession().net;
  out = TNetSeatLabels{};
  out.active = n.role == nrPlaying && (n.active() || n.brokenOff);
  if (!out.active) return;
  const TGameState& gs = cg.gs;
  const int seats = std::clamp(static_cast<int>(n.playerCount), 1, kNetzSeats);
  for (int seat = 1; seat <= seats; ++seat) {
    const int g = n.localToGlobal(seat);
    if (g < 1 || g > kNetzSeats) continue;
    const TNetzSeat& s = n.seats[g];
    TNetSeatInput in;
    // The wait before the next deal begins once this machine's player went on.
    in.syncStep = n.syncing;
    in.confirmedNext = n.syncing;
    in.phase = gs.phase;
    in.seat = seat;
    in.status = s.status == ssRemote ? TNetSeatInput::remote
                : s.status == ssHost ? TNetSeatInput::self
                                     : TNetSeatInput::other;
    in.out = n.hooks.seatOut && n.hooks.seatOut(seat);
    in.dropped = n.isSeatDropped(seat, false, false);
    in.live = !in.dropped;
    // A seat has confirmed once it reported reaching the wait.
    in.confirmValue = s.reportedPhase == 1 ? 1 : 0;
    in.onTurn = gs.akspieler == seat;
    in.subPhase = gs.subPhase;
    // Only this machine's own move timer is known here.
    in.moveTimerOff = !(seat == 1 && n.timer.running);
    in.moveTimeLeft = seat == 1 ? n.moveTimeLeft() : 0;
    out.status[seat] = netseatstatus(in);
    if (seat != 1 && s.status == ssRemote && !in.dropped && s.chatCount > 0) {
      out.chat[seat] = n.chatText(g);
      // The newest line fades over its last seconds.
      out.chatAlpha[seat] = std::clamp(static_cast<float>(s.chatTimer[0]) / 30.0f, 0.0f, 1.0f);
    }
  }
}
