#pragma once
// The shared sentence parts of results: player names shortened to fit, points
// as text, ordinal places, the winner sentence and the end-of-match message.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/results.h"

// What the texts need from the framework and the games; stand-ins run headless.
struct TResultTextHooks {
  std::function<double(std::string_view text)> textWidth;   // TFXLApplication.textWidth units
  std::function<std::string(int32_t amount)> moneyText;     // a negative amount carries "- "
  std::function<bool()> ginRummy;                           // Rommé with the Gin flag
  std::function<bool()> rommePlusPoints;                    // Rommé counts plus points
  std::function<int32_t(int player)> schnapsenBummerl;
  std::function<int32_t()> jassTargetPoints;
  std::function<int32_t()> blackjackFinalMoney;             // the human's
  std::function<int()> humanFinalPlace;                     // Poker/Blackjack
  std::function<int()> lowestSkill;                         // of the computer seats, 1..3
  std::function<std::string(int seat)> netName;             // a network game's seat names
};
TResultTextHooks& resultTextHooks();
void resetResultTextHooks();

// Display name of player 1..6 (shortened to "..", see the .cpp).
std::string playerName(int player, bool shorten, const std::string& override = {}, bool narrow = false, int width = 0);
std::string playerShortName(int player);
std::string pointsText(int32_t points, bool showZero, bool plus = false);
// " Punkt" after one point (or minus one), else " Punkte".
std::string pointsWord(int32_t points);
std::string placeText(int place);
// A fragment text with each "%" filled in turn by the next value (an empty
// value removes its "%").
std::string fillPercents(std::string text, std::initializer_list<std::string> values);
std::string joinWinners(const std::string& first, const std::string& second, const std::string& third,
                        const std::string& fourth);
std::string winnerText(const TGameResult& result);
// The end-of-match message (TCG.showGameResult builds and shows it).
std::string gameResultText();
void showGameResult();
