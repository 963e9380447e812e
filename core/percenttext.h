#pragma once
#include <cstdint>
#include <string>

// part / whole in percent with `decimals` digits after the point, cut off:
// "12.350%"; with no decimals the fraction is written as "0". A whole of 0
// gives "0.00%" rather than a division by zero.
std::string percentText(int64_t part, int64_t whole, int decimals);
