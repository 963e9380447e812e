// tutsnap: plays a game's tutorial headless from its first step to its end,
// pressing "Weiter" whenever it waits, and saves the table snapshots the
// tutorial restores: "tut<N>" before every text and message step N (going
// back returns to those), and a named snapshot before each step that loads
// one (the table as the script has it there).
//
// tutsnap <data folder> [--game NAME] [--trace | --auto | --cards LIST]
// The script is read from <data folder>/help, the snapshots are written there.
// --trace prints every question put and the hands, for writing scripts;
// --auto lets the computer player decide every move step written "?" and
// prints the line to put there; --cards "208 205 ..." plays those cards instead.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/tutorial.h"
#include "app/tutorialheadless.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "core/savegame.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

std::string handText(int pile) {
  std::string s;
  const TSpieler& p = pileAt(pile);
  for (int i = 1; i <= p.count; ++i) {
    const TCard c = pileCardAt(p, i).code;
    char buf[8];
    std::snprintf(buf, sizeof buf, " %d%02d", c.f, c.t);
    s += buf;
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  // Never the user's own files: see ToolFolders.
  const kt::ToolFolders folders("tutsnap", argc, argv);
  if (argc < 2) {
    std::cerr << "usage: tutsnap <data folder> [--game NAME] [--trace]\n";
    return 2;
  }
  const fs::path data = argv[1];
  std::string game = "tolb";
  bool trace = false, autoMoves = false;
  std::vector<int> cardList;  // --cards: the cards the "?" moves play, as suit and rank ("108")
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--trace") trace = true;
    else if (a == "--auto") trace = autoMoves = true;
    else if (a == "--cards" && i + 1 < argc) {
      trace = autoMoves = true;
      std::istringstream list(argv[++i]);
      for (int code; list >> code;) cardList.push_back(code);
    }
    else if (a == "--game" && i + 1 < argc) game = argv[++i];
  }
  const int kind = gameKindByName(game);
  if (kind < 0) {
    std::cerr << "tutsnap: unknown game " << game << "\n";
    return 2;
  }
  kt::setDataDir(data);
  const fs::path help = data / "help";
  const fs::path user = fs::temp_directory_path() / ("tutsnap-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(user, ec);

  // Snapshots of an earlier script must not stand in for missing ones.
  const std::string code(gameKindInfo(kind)->code);
  for (const auto& entry : fs::directory_iterator(help, ec)) {
    const std::string name = entry.path().filename().string();
    const size_t dot = name.find('.');
    if (dot == std::string::npos) continue;
    const std::string ext = name.substr(dot + 1), stem = name.substr(0, dot);
    const bool ours = ext == code || ext == "_" + code || ext == "x" + code;
    const bool numbered = stem.size() > 3 && stem.compare(0, 3, "tut") == 0 &&
                          stem.find_first_not_of("0123456789", 3) == std::string::npos;
    if (ours && (numbered || stem.compare(0, 2, "tl") == 0)) fs::remove(entry.path(), ec);
  }

  int saved = 0, failures = 0;
  {
    TTutorialHeadless run(kind, help, user);
    const auto save = [&](const fs::path& base) {
      if (saveGameTo(saveGameFiles(base, kind), base.filename().string(), true)) {
        std::cerr << "tutsnap: cannot write " << base.filename().string() << "\n";
        ++failures;
      }
      ++saved;
    };
    run.onStep = [&](int step, const tTutAbschnitt& s) {
      if (trace) std::cout << "step " << step << " kind " << int(s.kind) << " " << s.text.substr(0, 60) << "\n";
      if (s.kind == tsText || s.kind == tsMessage) save(help / ("tut" + std::to_string(step)));
      if (s.kind == tsLoad && s.p1 == 1 && !s.text.empty() && tutorial().tutCur == step) {
        save(help / s.text);
        for (const fs::path& f : {user / (s.text + "." + std::string(gameKindInfo(kind)->code))}) fs::remove(f, ec);
        const TSaveGameFiles files = saveGameFiles(user / s.text, kind);
        fs::remove(files.game, ec), fs::remove(files.dialog, ec), fs::remove(files.ai, ec);
      }
    };
    int lastQuestion = -1, lastSeat = -1;
    if (trace) {
      run.onFrame = [&] {
        const TGameState& g = cg.gs;
        if (g.decisionPending != kDecisionAwaited) {
          lastQuestion = -1;
          return;
        }
        if (g.q.question != lastQuestion || g.akspieler != lastSeat) {
          lastQuestion = g.q.question, lastSeat = g.akspieler;
          std::cout << "  ask seat " << g.akspieler << " (first " << g.startSeat << ") question " << g.q.question << " phase " << int(g.phase)
                    << " state " << g.stepState << " options";
          for (int i = 1; i <= g.q.optionCount; ++i) std::cout << " " << i << ":" << g.q.codeAt(i);
          std::cout << "\n    hand" << handText(g.akspieler) << "\n    widow" << handText(11) << " trick"
                    << handText(12) << "\n";
        }
        // A move step written "?" is decided by the computer player, and the
        // move is printed as the script line to put there.
        const int cur = tutorial().tutCur;
        const bool open = cur >= 0 && cur < tutorial().tutStepCount && tutorial().tutSteps[cur].kind == tsMove &&
                          tutorial().tutSteps[cur].text == "?";
        if (!open || !autoMoves || cg.gs.tutMoveSeat == 0) return;
        TGameState& gm = cg.gs;
        const int question = gm.q.question;
        if (!cardList.empty()) {
          // The next card of the list, played from wherever it lies in the hand.
          const int code = cardList.front();
          cardList.erase(cardList.begin());
          const TSpieler& hand = pileAt(gm.akspieler);
          for (int i = 1; i <= hand.count; ++i) {
            const TCard c = pileCardAt(hand, i).code;
            if (c.f * 100 + c.t != code) continue;
            gm.q.playAllowed = 1;
            cg.applyDecision(dkPlayCard, 0, i);
            std::cout << "5#k" << (i < 10 ? "0" : "") << i << "#\n";
            return;
          }
          std::cout << "  card " << code << " is not in the hand of seat " << gm.akspieler << "\n";
          return;
        }
        TGameModule* m = gameModule(kind);
        cg.savePileImages();
        if (m && m->computerMove) m->computerMove();
        lastQuestion = -1;
        const TGetBlender& b = gm.getBlender;
        if (b.kind == dkPlayCard) std::cout << "5#k" << (b.res_ii < 10 ? "0" : "") << b.res_ii << "#\n";
        else if (b.kind == dkTakeCard) std::cout << "5#s" << b.res_i << "#  (take " << b.res_i << "," << b.res_ii << ")\n";
        else if (b.kind == dkAnswer) {
          int option = 0;
          for (int i = 1; i <= gm.q.optionCount; ++i)
            if (gm.q.codeAt(i) == b.res_ii) option = i;
          std::cout << "5#b" << option << "#  (question " << question << " code " << b.res_ii << " amount " << b.res_i << ")\n";
        } else std::cout << "  decision kind " << int(b.kind) << " " << b.res_i << " " << b.res_ii << "\n";
      };
    }
    // Going back to step 113 of Tolb's tutorial tries snapshot 116 first.
    const auto shown = [](int step) {
      const TTutorial& t = tutorial();
      return step < t.tutStepCount && (t.tutSteps[step].kind == tsText || t.tutSteps[step].kind == tsMessage);
    };
    tutorial().tutLoadScript(help / tutScriptName(kind));
    if (kind == gkTolb && shown(113) && shown(116)) {
      std::cerr << "tutsnap: steps 113 and 116 both show a text: going back to 113 would load the table of 116\n";
      return 1;
    }
    if (!tutorial().tutStart()) {
      for (const std::string& e : run.errors) std::cerr << "tutsnap: " << e << "\n";
      return 1;
    }
    while (run.running()) {
      if (!run.runUntilHeld()) {
        if (!run.running()) break;
        std::cerr << "tutsnap: the tutorial does not go on at step " << tutorial().tutCur << "\n";
        ++failures;
        break;
      }
      if (trace) std::cout << "  [Weiter] at step " << tutorial().tutCur << "\n";
      run.pressNext();
    }
    for (const std::string& l : run.logLines) std::cerr << "tutsnap: " << l << "\n";
    for (const std::string& l : run.gameLog) {
      std::cerr << "tutsnap: " << l << "\n";
      if (!trace) ++failures;  // a scripted move the game did not take as written
    }
    for (const std::string& e : run.errors) {
      std::cerr << "tutsnap: " << e << "\n";
      ++failures;
    }
  }
  fs::remove_all(user, ec);
  std::cout << "tutsnap: " << game << " snapshots=" << saved << " errors=" << failures << "\n";
  return failures == 0 ? 0 : 1;
}
