#pragma once
// Test names for parameters that hold a game kind: the game's internal name,
// made a valid test name (other characters become '_', a leading digit gets
// a "g").
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>

#include "core/gamekinds.h"

inline std::string kindName(const ::testing::TestParamInfo<int>& info) {
  std::string n(gameInternalName(info.param));
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n[0] >= '0' && n[0] <= '9' ? "g" + n : n;
}

// A game kind dealt in a window of the given width and height.
using EdgeCase = std::tuple<int, int, int>;  // kind, width, height

inline std::string edgeCaseName(const ::testing::TestParamInfo<EdgeCase>& info) {
  const auto [kind, w, h] = info.param;
  return kindName({kind, info.index}) + "_" + std::to_string(w) + "x" + std::to_string(h);
}
