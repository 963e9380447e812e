#pragma once
// Finding the card under the pointer. Two pickers give the same hits: the GL
// selection render of the window and a CPU picker that intersects the pointer's
// ray with the card sheets of the scene's draw list (headless, and to check the
// GL one). `pickcards` turns the hits into the hovered hand slot or the picked
// centre-pile card.
#include <cstdint>
#include <string>
#include <vector>

#include "table/carddraw.h"
#include "table/picknames.h"
#include "table/sceneenv.h"

class IPicker {
 public:
  virtual ~IPicker() = default;
  // Every card under window pixel (x, y), y from the top, in a width x height viewport.
  virtual std::vector<TPickHit> hitsAt(const TSceneEnv& env, int x, int y, int width, int height) = 0;
};

class TCpuPicker final : public IPicker {
 public:
  std::vector<TPickHit> hitsAt(const TSceneEnv& env, int x, int y, int width, int height) override;
};

// The CPU picker's scene held for many pixels of one unchanged table: the
// draw list, the projection and every card sheet in eye space, built once.
class TCpuPickScene {
 public:
  TCpuPickScene(const TSceneEnv& env, int width, int height);
  std::vector<TPickHit> hitsAt(int x, int y) const;
  // The cards of the pick pass, and the projection they are seen through.
  const TDrawList& list() const { return list_; }
  const TMat4& projection() const { return projection_; }

 private:
  struct Sheet {
    int32_t pickName = 0;
    std::vector<TMat4::Vec3> triangles;  // three corners each
  };
  int width_, height_;
  TDrawList list_;
  TMat4 projection_;
  std::vector<Sheet> sheets_;
};

// Needs a current GL context.
class TGlPicker final : public IPicker {
 public:
  std::vector<TPickHit> hitsAt(const TSceneEnv& env, int x, int y, int width, int height) override;
  bool overflowed = false;  // the last pick filled the buffer

 private:
  std::vector<uint32_t> buffer_ = std::vector<uint32_t>(4096);
};

// What the picking remembers between picks.
struct TPickState {
  int32_t hover = 0;
  int32_t last = 0;
  int32_t centrePile = 0, centreSlot = 0;
  int32_t prevCentrePile = 0, prevCentreSlot = 0;
  int32_t chipHover = 0;   // the best name, for the chip stacks' hover
  int32_t hits = 0;        // of the last pick that ran
  std::string text = "0 hits";
};

struct TPickRequest {
  int x = 0, y = 0;          // window pixels, y from the top
  int width = 0, height = 0;
  bool allowed = true;       // the local human is asked and may take, play or answer
  bool oldMaid = false;
  bool keepHoverWithoutHit = false;  // the info panel holds the pointer
  TPickChoice choice;
};

// Picks and updates the state; returns the hovered slot.
int32_t pickcards(IPicker& picker, const TSceneEnv& env, const TPickRequest& rq, TPickState& st);

// The choice rules for the pick seat and game.
TPickChoice pickChoiceFor(const TSceneEnv& env, bool skipLowNames);
