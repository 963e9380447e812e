// Linked into the test programs that open windows or start the program. When
// the build's data is not there, the program stops at a message box that
// nobody answers and such a test would wait for its time limit: the run ends
// at once instead, naming what is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "testsupport/xsession.h"

namespace {

class DataReady : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::string missing = e2e::missingData();
    if (missing.empty()) return;
    // A failed set-up would show the tests as skipped, which passes for
    // "not due here": the run fails outright.
    std::cerr << "Failure: " << missing << std::endl;
    std::exit(1);
  }
};

[[maybe_unused]] ::testing::Environment* const kDataReady = ::testing::AddGlobalTestEnvironment(new DataReady);

}  // namespace
