#pragma once
// A tutorial played headless: the real game object with the instant table,
// the tutorial engine, and a host that records what the panel shows and
// confirms every message box. The snapshot generator and the tests drive it
// like a player: run frames until the tutorial waits, then press a button.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tutorial.h"

namespace kt {
class HeadlessDriver;
}

class TTutorialHeadless : public TTutorialHost {
 public:
  // Installs the built games, the instant table and the tutorial's hooks of
  // the game object; the destructor puts the hooks back.
  TTutorialHeadless(int gameKind, std::filesystem::path helpFolder, std::filesystem::path userFolder);
  ~TTutorialHeadless() override;
  TTutorialHeadless(const TTutorialHeadless&) = delete;
  TTutorialHeadless& operator=(const TTutorialHeadless&) = delete;

  // One frame: the game step (which asks the engine) and the card landings.
  void frame();
  // Frames until the engine waits for a button, the tutorial is over, or the
  // limit is reached; true when it waits for a button.
  bool runUntilHeld(int frameLimit = 3000);
  bool running() const;
  void pressNext();
  void pressBack();

  // What the panel and the boxes showed.
  std::string panelText;
  bool panelShown = false;
  std::vector<std::string> messages, errors, logLines;
  std::vector<std::string> gameLog;  // the game's complaints and refused scripted moves
  int framesRun = 0;
  std::function<void(int step, const tTutAbschnitt& s)> onStep;
  std::function<void()> onFrame;  // after every frame

  // TTutorialHost
  void setPanelText(const std::string& caption) override { panelText = caption; }
  void setPanelShown(bool shown) override { panelShown = shown; }
  void message(const std::string& text) override { messages.push_back(text); }
  void error(const std::string& text) override { errors.push_back(text); }
  void log(const std::string& line) override { logLines.push_back(line); }
  void pressEndGame() override;
  void startNewGame() override;
  // A scripted move as the window applies it; a card the game would not let
  // the seat play, or a decision it refuses, goes into gameLog.
  bool decide(int kind, int a, int b) override;
  void beforeStep(int step, const tTutAbschnitt& s) override {
    if (onStep) onStep(step, s);
  }
  std::filesystem::path helpFolder() override { return help_; }
  std::filesystem::path userFolder() override { return user_; }

 private:
  struct Saved;
  std::unique_ptr<kt::HeadlessDriver> driver_;
  std::unique_ptr<Saved> saved_;
  int kind_;
  std::filesystem::path help_, user_;
};
