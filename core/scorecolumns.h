#pragma once
// How many text units the window's score list shows on one line in a column,
// as its drawing fits a long text; unset (or 0) without a window. Tolb's
// newest description is broken at this width, so that it stands as the
// older descriptions, drawn whole, do.
#include <functional>
#include <string_view>

std::function<double(int column)>& scoreColumnWidth();
// A cell's text measured in the font the score list draws it with; unset
// without a window (the result texts' measure then serves).
std::function<double(std::string_view text)>& scoreCellTextWidth();
