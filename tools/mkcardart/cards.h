#pragma once
#include <filesystem>

namespace art {
// kb0.dat..kb4.dat and kbp0.dat..kbp4.dat below <bilder>/2; French faces from
// the SVG decks in cardDecks.
void drawCardSheets(const std::filesystem::path& bilder, const std::filesystem::path& cardDecks);
// One cell of a sheet as a bitmap, drawn as the sheet draws it (tests compare
// it with the cell cut out of the shipped sheet).
void drawSingleCell(int set, int suit, int rank, const std::filesystem::path& file,
                    const std::filesystem::path& cardDecks);
}  // namespace art
