#pragma once
// The question protocol: TCG::askHuman / TCG::buildQuestion fill the question
// block of gs from the catalogue (core/questions.cpp); setOptions and
// removeOption (core/central.h) edit its answer list.
//
// Answer codes shared by many questions.
constexpr int kAnswerContinue = 37;  // "weiter"
constexpr int kAnswerPass = 43;      // pass or fold
constexpr int kAnswerConfirm = 0;    // an answer that only confirms

// Which bid-step arrows the Tolb bid and hold questions show.
struct TBidArrows {
  bool down = false;
  bool up = false;
};
TBidArrows bidStepArrows(int question, bool bidStepOn, bool holdStepOn, int stepIndex, int tableNext, int tableCount);

// The info panel's card buttons for the current question (core/coreservices.h).
struct TCardButtons;
TCardButtons cardButtons();
