#pragma once
// The question protocol: TCG::askHuman / TCG::buildQuestion fill the question
// block of gs from the catalogue (core/questions.cpp); setOptions and
// removeOption (core/central.h) edit its answer list.
//
// Answer codes shared by many questions.
constexpr int kAnswerContinue = 37;  // "weiter"
constexpr int kAnswerPass = 43;      // pass or fold
constexpr int kAnswerConfirm = 0;    // an answer that only confirms

#include <string>
#include <string_view>

struct TQuestionBlock;

// Texts of answers, for the games' own question builders. Captions carry a
// leading "!" that the renderer drops; the spaced form adds a blank after it.
std::string questionText(std::string_view key);
std::string answerCaption(std::string_view key);
std::string spacedAnswerCaption(std::string_view key);
std::string suitAnswerCaption(int suit, bool blank);

// Kontra (44) and Re (63), asked alike by every game that doubles this way;
// false for any other code.
bool buildKontraQuestion(TQuestionBlock& q, int question);
// Laying out (79), discarding (80) and starting the meld over (125), asked
// alike by the melding games; false for any other code.
bool buildMeldQuestion(TQuestionBlock& q, int question);

// The info panel's card buttons for the current question (core/coreservices.h).
struct TCardButtons;
TCardButtons cardButtons();
