/*
 * Stages a Tolb table from a finished headless match and loads the pictures to draw it with.
 * dealTolbSceneTable copies the piles at one moment of a seeded deal and puts them back after a
 * reset; relayTolbSceneTable then lays them out for a camera mode. TSceneArt::loadTable fills the
 * global scene textures and the caller's TSceneEnv from a table set, whose number
 * tableSetWithShape can find. The table state is global, so a dealt scene replaces the table that
 * was there.
 */
#include "app/scenedemo.h"

#include <memory>
#include <string>
#include <vector>

#include "app/cardtextures.h"
#include "app/envparam.h"
#include "app/scenelink.h"

#include "core/cardhooks.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/headless.h"
#include "core/piles.h"
#include "games/tolb/tolb.h"
#include "table/headlesstable.h"
#include "table/layout.h"
#include "table/movequeue.h"
#include "table/placeholderart.h"
#include "table/sceneenv.h"
#include "framework/textures.h"
#include "platform/paths.h"
#include "table/tablehooks.h"

bool dealTolbSceneTable(uint64_t seed) {
  std::vector<TSpieler> real(kPileCount), shadow(kPileCount);
  bool captured = false;
  {
    resetCoreServices();
    cg.clear();
    registerTolbModule();
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    // Serves as a probe, not a check: it copies the first state that fits and reports nothing. It
    // refers to locals of this function, so it must be unregistered before they go.
    kt::registerGameInvariant(gkTolb, "scene table", [&] {
      if (!captured && cg.gs.phase == 6 && cardsAtRest() && pileAt(1).count == 10 && pileAt(11).count == 2) {
        for (int p = 1; p <= kPileCount; ++p) {
          // Piles p and -p share index p - 1: piles 11 and -11 both go to index 10.
          real[static_cast<size_t>(p - 1)] = pileAt(p);
          shadow[static_cast<size_t>(p - 1)] = pileAt(-p);
        }
        captured = true;
      }
      return std::string();
    });
    kt::DriverOptions o;
    o.kind = gkTolb;
    o.players = 3;
    o.seed = seed;
    o.maxDeals = 1;
    driver.playMatch(o);
    kt::clearGameInvariants(gkTolb);
  }
  // The match ran on these same globals. They are reset before the captured test, so a false
  // result also leaves the reset state behind.
  cg.clear();
  resetCoreServices();
  resetCardHooks();
  setCurrentGameKind(gkTolb);
  resetTableLink();
  tableDefaults().playerCount = 3;
  tableDefaults().phase = 6;
  playerCount = 3;
  moveCount = 0;
  landedMoves.count = 0;
  if (!captured) return false;
  for (int p = 1; p <= kPileCount; ++p) {
    pileAt(p) = real[static_cast<size_t>(p - 1)];
    pileAt(-p) = shadow[static_cast<size_t>(p - 1)];
  }
  return true;
}

void relayTolbSceneTable(int cameraMode) {
  tableDefaults().cameraMode = cameraMode;
  // The deck's stack keeps its two cards; the seats fan out for the view.
  const int deck = pileAt(11).count;
  // Only the codes are taken back from these copies; the cards' other fields stay as layouttable
  // leaves them.
  std::vector<TPileCard> widow;
  for (int i = 1; i <= deck; ++i) widow.push_back(pileCardAt(pileAt(11), i));
  layouttable(false);
  pileAt(11).count = deck;
  for (int i = 1; i <= deck; ++i) pileCardAt(pileAt(11), i).code = widow[static_cast<size_t>(i - 1)].code;
}

struct TSceneArt::Impl {
  // Declared before textures, which holds its address, and so destroyed after it.
  TGLTextureUploader uploader;
  TFXLTextures textures;
  TSceneTextures placeholders;
  bool cards = false;
};

TSceneArt::TSceneArt() : impl_(new Impl) { impl_->textures.setTextureUploader(&impl_->uploader); }
TSceneArt::~TSceneArt() { delete impl_; }

namespace {
std::string tableFolder(int set) { return "\\2\\env" + std::to_string(set); }
}  // namespace

bool TSceneArt::loadTable(int tableSet, TSceneEnv& env) {
  // Placeholders and card faces are made on the first call only; later calls change just the table
  // set.
  if (!impl_->cards) {
    impl_->cards = true;
    impl_->placeholders = makePlaceholderSceneTextures(impl_->uploader);
    TComposedFaces faces;
    kbladen(impl_->textures, 1, gkTolb, 2, faces);
    lkb(impl_->textures, faces, gkTolb, 2, 1);
  }
  loadTableTextures(impl_->textures, tableFolder(tableSet), tableFolder(tableSet));
  const TTableParams p = readTableParams(kt::dataPath("\\data\\bilder" + tableFolder(tableSet) + "\\param.txt"));
  env.rund = p.rund;
  env.reflection = p.reflection;
  env.tbreite = p.tbreite;
  env.thoehe = p.thoehe;
  env.kbreite = p.kbreite;
  env.gray = p.gray;
  env.transparenz = p.transparenz;
  env.ref_weg = p.ref_weg;
  env.table = env.room = tableSet;
  env.cardWidth = cardWidth;
  env.cardHeight = cardHeight;
  TSceneTextures& t = sceneTextures();
  t = loadedSceneTextures(1);
  fillMissingSceneTextures(t, impl_->placeholders);
  return t.back != 0;
}

// The lowest matching set wins: if 3 and 7 both fit, the result is 3; 0 means none.
int tableSetWithShape(int rund) {
  for (int set = 1; set <= 10; ++set) {
    bool found = false;
    const TTableParams p =
        readTableParams(kt::dataPath("\\data\\bilder" + tableFolder(set) + "\\param.txt"), &found);
    if (found && p.rund == rund) return set;
  }
  return 0;
}
