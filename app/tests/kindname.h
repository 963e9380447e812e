#pragma once
// The test name of a game kind parameter: the game's internal name, made a
// valid test name (other characters become '_', a leading digit gets a "g").
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "core/gamekinds.h"

inline std::string kindName(const ::testing::TestParamInfo<int>& info) {
  std::string n(gameInternalName(info.param));
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n[0] >= '0' && n[0] <= '9' ? "g" + n : n;
}
