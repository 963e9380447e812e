// netmatch: one machine of a network game, headless. A host opens a table on
// 127.0.0.1, waits for its players, starts the match and plays it to its end;
// a client joins a host's port. Every machine's own seat is played by the
// computer player, every other seat comes over the network (the host also runs
// the table's computer seats). The clock runs `--speed` times faster than
// real time, so waits and liveness keep their proportions.
//
//   netmatch --game tolb|canasta (--host | --join PORT) [--port P] [--name N]
//            [--games N] [--seed S] [--speed K] [--limit-seconds T] [--computers K]
//            [--result-wait MS] [--lobby URL] [--players P] [--die-at WHAT:N]
//            [--die-after-takeover N]
//
// `--lobby URL`: the game goes through the relay server the lobby's server
// list at URL names. The machine lists the relay's rooms and enters the first;
// with `--host` it announces a game there and joins it through the relay as the
// acting player; with `--join listed` it waits until a game is listed and joins
// it. No machine hosts: every one is a client of the relay.
//
// `--players P`: the table's seats, 3 by default; Canasta seats up to four
// machines. `--computers K`: the host's table has its last K seats played by
// the computer and waits for P - 1 - K players.
//
// `--die-at WHAT:N` ends the process with SIGKILL, as a machine that is lost,
// at the N-th decision, deal, meld (a Canasta meld is accepted) or result it
// sees; `--die-after-takeover N` at the N-th decision after it took over as
// substitute host (or, through a relay, began to act for the table). `--result-wait MS`: the player looks at each
// result for MS ms of the machine's clock before continuing it.
//
// Prints "rooms=R" and "games=G" with what the relay lists, "seat=S" once
// seated, "port=P" once the host listens, "deal D at T" at every deal and
// "result G continued at T" when the player continues a result (T in
// microseconds of the machine's monotonic clock), "substitute
// host" when a client takes over from a lost host, "game G points=a,b,c" after every
// counted game and "end games=G checksum=C totals=a,b,c decisions=D" at the
// end of the match, all in the seat numbers of the table (not this machine's
// view), so that every machine of one match prints the same lines. Exit code
// 0 when the match ended, 1 on an error or a time-out.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/builtgames.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamekinds.h"
#include "core/headless.h"
#include "core/piles.h"
#include "core/scoresheet.h"
#include "framework/messagebox.h"
#include "net/lobbyclient.h"
#include "net/netgame.h"
#include "net/netplay.h"
#include "net/netsession.h"
#include "net/relayjoin.h"
#include "platform/clock.h"
#include "platform/rng.h"
#include "table/headlesstable.h"
#include "platform/paths.h"

namespace {

// Real time, `speed` times faster.
class FastClock final : public kt::Clock {
 public:
  explicit FastClock(int speed) : speed_(std::max(1, speed)), start_(std::chrono::steady_clock::now()) {}
  uint32_t ticks() override {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
    return static_cast<uint32_t>(ms * speed_);
  }
  void sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::microseconds(1000LL * ms / speed_)); }

 private:
  int speed_;
  std::chrono::steady_clock::time_point start_;
};

struct Args {
  int kind = gkTolb;
  bool host = false;
  int joinPort = 0;
  int port = 0;
  std::string name = "Spieler";
  int gamesChoice = 2;  // Tolb: "3 Spiele"; Canasta: "2500 Punkte"
  uint64_t seed = 1;
  int speed = 10;
  int limitSeconds = 120;
  int resultWait = 0;  // ms of this machine's clock its player looks at a result
  bool trace = false;
  int computers = 0;  // the host's last seats played by its computer
  std::string lobby;  // server list of a relayed game
  bool joinListed = false;
  int players = 3;
  std::string dieAt;  // "decision", "deal", "meld" or "result"
  int dieCount = 0;
  int dieAfterTakeover = 0;
};

int tableSize(int kind) { return kind == gkCanasta ? 4 : 3; }

bool parse(const std::vector<std::string>& a, Args& out) {
  for (size_t i = 0; i < a.size(); ++i) {
    auto next = [&](std::string& v) {
      if (i + 1 >= a.size()) return false;
      v = a[++i];
      return true;
    };
    std::string v;
    if (a[i] == "--host") out.host = true;
    else if (a[i] == "--trace") out.trace = true;
    else if (a[i] == "--computers" && next(v)) out.computers = std::max(0, std::stoi(v));
    else if (a[i] == "--players" && next(v)) out.players = std::stoi(v);
    else if (a[i] == "--die-after-takeover" && next(v)) out.dieAfterTakeover = std::max(0, std::stoi(v));
    else if (a[i] == "--die-at" && next(v)) {
      const size_t colon = v.find(':');
      if (colon == std::string::npos) return false;
      out.dieAt = v.substr(0, colon);
      out.dieCount = std::stoi(v.substr(colon + 1));
      if (out.dieAt != "decision" && out.dieAt != "deal" && out.dieAt != "meld" && out.dieAt != "result") return false;
    }
    else if (a[i] == "--game" && next(v)) out.kind = v == "canasta" ? gkCanasta : v == "tolb" ? gkTolb : -1;
    else if (a[i] == "--join" && next(v)) {
      if (v == "listed") out.joinListed = true;
      else out.joinPort = std::stoi(v);
    }
    else if (a[i] == "--lobby" && next(v)) out.lobby = v;
    else if (a[i] == "--port" && next(v)) out.port = std::stoi(v);
    else if (a[i] == "--name" && next(v)) out.name = v;
    else if (a[i] == "--games" && next(v)) out.gamesChoice = std::stoi(v);
    else if (a[i] == "--seed" && next(v)) out.seed = std::stoull(v);
    else if (a[i] == "--speed" && next(v)) out.speed = std::stoi(v);
    else if (a[i] == "--limit-seconds" && next(v)) out.limitSeconds = std::stoi(v);
    else if (a[i] == "--result-wait" && next(v)) out.resultWait = std::max(0, std::stoi(v));
    else return false;
  }
  if (out.joinListed != (!out.lobby.empty() && !out.host)) return false;
  if (out.kind > 0 && (out.players < 2 || out.players > tableSize(out.kind))) return false;
  out.computers = std::min(out.computers, out.players - 1);
  return out.kind > 0 && (out.host || out.joinPort > 0 || out.joinListed);
}

// Microseconds of the machine's monotonic clock, the same in every process.
long long machineTime() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The match totals, or the points of game `game`, in the table's seat order.
std::string globalPoints(const TNetz& n, int game) {
  std::string text;
  for (int g = 1; g <= std::min(n.playerCount, kMaxPlayers); ++g) {
    const int local = n.globalToLocal(g);
    const int32_t v = game > 0 ? scorePoints(cg.gs, game, local) : cg.gs.totalAt(local);
    text += (g > 1 ? "," : "") + std::to_string(v);
  }
  return text;
}

// Lists the relay's rooms through the lobby, enters the first and announces
// a game there or waits until one is listed, then connects to the relay's
// game port for it.
bool openRelayGame(const Args& args, TNetz& n, THTTPServer& lobby, std::chrono::steady_clock::time_point deadline) {
  lobby.serverListAddress = args.lobby;
  lobby.playerName = args.name;
  lobby.gameCode = n.gameCode;
  lobby.gameKind = args.kind;
  bool connected = false;
  lobby.hooks.joinHost = [&](const std::string& listed) { connected = connectRelayed(n, lobby, listed); };
  lobby.openLobby(1);
  if (lobby.state != lsWelcome || !lobby.isRelayServer()) {
    std::cerr << "netmatch: no relay server in the lobby's list\n";
    return false;
  }
  lobby.state = lsConnected;
  lobby.getRoomList(false);
  std::cout << "rooms=" << lobby.rooms.count() << std::endl;
  if (lobby.rooms.count() < 1) return false;
  lobby.enterRoom(0);
  if (args.host) {
    lobby.createGame();
    connected = connectRelayed(n, lobby, "");
    // The lobby link closes; the game stays listed for the others.
    if (connected) lobby.disconnect(true, "f_einleiten");
    return connected;
  }
  while (lobby.games.count() < 1) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    lobby.getGameList(false);
  }
  std::cout << "games=" << lobby.games.count() << std::endl;
  lobby.selectLine(1);
  lobby.lobbyButton(1);
  return connected;
}

}  // namespace

int main(int argc, char** argv) {
  // Never the user's own files: see ToolFolders.
  const kt::ToolFolders folders("netmatch", argc, argv);
  Args args;
  if (!parse(std::vector<std::string>(argv + 1, argv + argc), args)) {
    std::cerr << "usage: netmatch --game tolb|canasta (--host | --join PORT | --join listed) [--port P] [--name N] "
                 "[--games N] [--seed S] [--speed K] [--limit-seconds T] [--computers K] [--result-wait MS] "
                 "[--lobby URL]\n";
    return 2;
  }
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  FastClock clock(args.speed);
  kt::setClock(&clock);

  int errors = 0;
  auto error = [&](const std::string& text) {
    if (++errors <= 5) std::cerr << "netmatch " << args.name << ": " << text << "\n";
  };
  setMessageBoxHandler([&](std::string_view text, int kind) {
    const std::string t(text);
    if (t.rfind("ACHTUNG!", 0) == 0 || t.rfind("ATTENTION!", 0) == 0) error("message: " + t);
    return kind == 0 ? 1 : 6;
  });
  TShellHooks& sh = coreServices().shell;
  sh.logAttention = [&](const std::string& text) { error("diagnostic: " + text); };

  kt::seedRandom(args.seed);
  freeCardAIs();
  cg.clear();

  TNetSession& session = netSession();
  TNetz& n = session.net;
  n.ownName = args.name;
  n.bindAddress = "127.0.0.1";
  n.port = static_cast<uint16_t>(args.port);
  useNetGame(n, args.kind);
  if (args.trace)
    n.hooks.protocol = [&args](const std::string& line) { std::cerr << args.name << "| " << line << "\n"; };

  // A lost machine: SIGKILL at the chosen moment, as `kill -9` from outside.
  int deals = 0, melds = 0, results = 0, takeoverDecisions = -1;
  auto dieIf = [&](const std::string& what, int count) {
    if (args.dieAt != what || count != args.dieCount) return;
    std::cout << "dies at " << what << " " << count << std::endl;
    raise(SIGKILL);
  };
  int decisions = 0;
  TGameObserver watch;
  watch.decisionAccepted = [&](int seat, bool, int kind, int a, int b) {
    ++decisions;
    dieIf("decision", decisions);
    if (kind == dkAnswer && b == 82 && args.kind == gkCanasta) dieIf("meld", ++melds);
    if (takeoverDecisions >= 0 && ++takeoverDecisions == args.dieAfterTakeover) {
      std::cout << "dies after the takeover" << std::endl;
      raise(SIGKILL);
    }
    if (args.trace && decisions < 400) {
      std::cerr << "decision " << decisions << " seat " << n.localToGlobal(seat) << " kind " << kind << " " << a << " "
                << b << " q " << cg.gs.q.question << " hands";
      for (int g = 1; g <= args.players; ++g) std::cerr << " " << pileAt(n.globalToLocal(g)).count;
      std::cerr << " piles";
      for (int p = 11; p <= 14; ++p) std::cerr << " " << pileAt(p).count;
      // The mover's cards and the selection, to find where two machines part.
      const int mover = cg.gs.akspieler;
      if (mover >= 1 && mover <= kMaxPlayers) {
        std::cerr << " cards";
        const TSpieler& h = pileAt(mover);
        for (int i = 1; i <= h.count; ++i) std::cerr << " " << int(pileCardAt(h, i).code.t) << "/" << int(pileCardAt(h, i).code.f);
      }
      std::cerr << " sel";
      const THand& sel = cg.gs.q.bl.selhand;
      for (int i = 1; i <= sel.anz; ++i)
        std::cerr << " " << int(sel.k[i - 1].t) << "/" << int(sel.k[i - 1].f) << "@" << sel.k[i - 1].nr;
      std::cerr << "\n";
    }
  };
  watch.dealStarted = [&](bool) {
    std::cout << "deal " << ++deals << " at " << machineTime() << std::endl;
    dieIf("deal", deals);
  };
  int lastReported = 0;
  watch.gameOver = [&](const TGameResult&, bool) {
    for (; lastReported < cg.gs.gamesPlayed; ++lastReported)
      std::cout << "game " << lastReported + 1 << " points=" << globalPoints(n, lastReported + 1) << std::endl;
    dieIf("result", ++results);
  };
  const TGameObserverScope watching(std::move(watch));

  const bool relayed = !args.lobby.empty();
  bool granted = false;
  session.onEvent = [&](int code, const std::string&) {
    if (code != 1 || granted) return;
    granted = true;
    std::cout << "seat=" << n.ownSeat << std::endl;
  };
  THTTPServer lobby;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(args.limitSeconds);
  if (relayed) {
    if (!openRelayGame(args, n, lobby, deadline)) {
      std::cerr << "netmatch: cannot join through the relay\n";
      return 1;
    }
  } else if (args.host) {
    n.playerCount = args.players;
    for (int s = args.players + 1; s <= 8; ++s) n.seats[s].status = ssBeyond;
    if (!n.host(1, false)) {
      std::cerr << "netmatch: cannot listen\n";
      return 1;
    }
    n.role = nrSeatTable;
    std::cout << "port=" << n.listeningPort() << std::endl;
  } else {
    if (!n.connect(static_cast<uint16_t>(args.joinPort), "127.0.0.1", false)) {
      std::cerr << "netmatch: cannot connect\n";
      return 1;
    }
  }

  bool seated = args.host && !relayed, started = false, hosting = args.host && !relayed, tableSet = false;
  bool acted = false;
  long frames = 0;
  // A wait between deals that never ends ends the program.
  // The player looks at each result for `--result-wait` ms, then continues it.
  TNetPlay& play = session.play();
  uint32_t resultShownAt = 0;
  play.resultHooks.show = [&](const std::string&) { resultShownAt = kt::getTickCount(); };
  n.hooks.runFrame = [&] {
    // A wait draws no frames here: it must not take a whole core.
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    if (play.resultWaiting() && kt::tickDiff(kt::getTickCount(), resultShownAt) >= args.resultWait) {
      std::cout << "result " << cg.gs.gamesPlayed << " continued at " << machineTime() << std::endl;
      play.continueResultDialog();
    }
    if (std::chrono::steady_clock::now() < deadline) return;
    std::cout << "timeout in a wait" << std::endl;
    std::_Exit(1);
  };
  while (std::chrono::steady_clock::now() < deadline) {
    session.tick();
    if (!session.matchRunning()) {
      // Through a relay the player info waits for the seat it names.
      if (!seated && n.role >= nrSeatTable && n.clientFlag && (granted || !relayed)) {
        seated = true;
        n.pushPlayerInfo(false, 0);
      }
      // The host starts once the seats for people are taken.
      auto taken = [&n](int s) { return n.seats[s].status == ssRemote && !n.seats[s].name.empty(); };
      if (args.host && !relayed && !started) {
        for (int s = args.players + 1 - args.computers; s <= args.players; ++s) n.seats[s].status = ssComputer;
      }
      // In a relayed game the machine seated lowest acts as host: it lays out
      // the table of three and starts once the people's seats are taken.
      const bool acting = relayed && granted && n.isActingHost();
      if (acting && !tableSet) {
        tableSet = true;
        for (int s = args.players + 1; s <= 8; ++s) n.seats[s].status = ssBeyond;
      }
      bool peopleSeated = acting;
      for (int s = 1; s <= args.players - args.computers && acting; ++s) peopleSeated = peopleSeated && taken(s);
      if (acting && !started) {
        for (int s = args.players + 1 - args.computers; s <= args.players; ++s) n.seats[s].status = ssComputer;
      }
      bool hostReady = args.host && !relayed;
      for (int s = 2; s <= args.players - args.computers && hostReady; ++s) hostReady = taken(s);
      if (!started && (hostReady || peopleSeated)) {
        started = true;
        // The first choice is the smallest table: Tolb's three, Canasta's two.
        n.settings.rows[1] = args.players - (args.kind == gkCanasta ? 1 : 2);
        n.settings.rows[3] = args.gamesChoice;
        n.pushGameInfo();
        n.startAction();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    TGameState& gs = cg.gs;
    if (gs.matchEnded && gs.phase == phGameOver) break;
    if (!hosting && n.hostFlag) {
      hosting = true;
      std::cout << "substitute host" << std::endl;
    }
    // Through a relay the next seat acts for the table once the acting one is gone.
    if (relayed && !acted && n.isActingHost()) {
      acted = true;
      if (!args.host) std::cout << "acting host" << std::endl;
    }
    if (takeoverDecisions < 0 && args.dieAfterTakeover > 0 && ((hosting && !args.host) || (acted && !args.host)))
      takeoverDecisions = 0;
    if (args.trace && frames == 0) {
      std::cerr << args.name << "| own " << n.ownSeat << " players " << n.playerCount << " seats";
      for (int s = 1; s <= 8; ++s) std::cerr << " " << int(n.seats[s].status);
      std::cerr << "\n";
    }
    if (args.trace && ++frames % 500 == 0)
      std::cerr << args.name << "| frame " << frames << " phase " << int(gs.phase) << " seat " << gs.akspieler
                << " pending " << int(gs.decisionPending) << " moving " << int(gs.cardsMoving) << " q "
                << gs.q.question << " state " << int(gs.stepState) << " bubble " << int(gs.bubblePending) << " speech " << int(gs.speechBusy) << " play " << int(playState) << " hand " << (gs.akspieler >= 1 ? pileAt(gs.akspieler).count : -1) << " moves " << n.moves.items.size() << "\n";
    if (gs.decisionPending == kDecisionAwaited && gs.akspieler == 1 && gs.cardsMoving == 0) {
      // The question shown to this machine's player: its computer player reads its copy.
      gs.computerQuestionSeat = 1;
      gs.computerQuestion = gs.q;
      cg.runComputerMove();
    }
    cg.step();
    while (driver.landCards() > 0) {
    }
    if (!n.active() && !n.brokenOff) {
      error("the connection closed during the match");
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }

  const bool ended = session.matchRunning() && cg.gs.matchEnded && cg.gs.phase == phGameOver;
  if (!ended) error("the match did not end");
  std::cout << "end games=" << cg.gs.gamesPlayed << " checksum=" << netChecksum(n) << " totals=" << globalPoints(n, 0)
            << " decisions=" << decisions << std::endl;
  // Let the last records leave before the connections close.
  for (int i = 0; i < 50; ++i) {
    n.tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  session.endMatch();
  return errors == 0 && ended ? 0 : 1;
}
