#pragma once
// One line about the deal just played, for a person reading a self-play run.
#include <string>

// "dealer 3, bids 18 - 20, seat 3: Grand Hand, Kontra, won with 61 Augen, 96".
std::string tolbDealSummary();
