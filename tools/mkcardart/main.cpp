// Draws the card sheets, backs, suit icons, tables and rooms and the panel
// pictures below data/bilder at build time.
//
// Usage: mkcardart <data/bilder folder> <folder of the gnome-cards-data SVG decks>
//        mkcardart --cell <picture set 1..5> <suit 1..4> <rank code 1..14> <out.bmp> [deck folder]
// The deck folder defaults to the one found when the tool was configured.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <filesystem>

#include "tools/mkcardart/cards.h"
#include "tools/mkcardart/pictures.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if ((argc == 6 || argc == 7) && std::string(argv[1]) == "--cell") {
    const int set = std::atoi(argv[2]), suit = std::atoi(argv[3]), rank = std::atoi(argv[4]);
    if (set < 1 || set > 5 || suit < 1 || suit > 4 || rank < 1 || rank > 14) return 2;
    art::drawSingleCell(set, suit, rank, argv[5], argc == 7 ? argv[6] : KT_CARD_DECK_DIR);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkcardart <bilder folder> <card deck folder>\n");
    return 2;
  }
  const fs::path bilder = argv[1];
  fs::create_directories(bilder / "2");
  art::drawCardSheets(bilder, argv[2]);
  art::drawBacks(bilder / "2");
  art::drawSuitIcons(bilder);
  art::drawPanelPictures(bilder);
  art::drawBadgePictures(bilder);
  for (int env = 1; env <= art::kEnvironments; ++env) art::drawEnvironment(bilder / "2", env);
  return 0;
}
