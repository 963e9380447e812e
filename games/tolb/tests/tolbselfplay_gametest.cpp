// A self-play run read by a person: one line per deal with the dealer, the
// bids, the contract and its result, and the totals that add up to the
// match's result.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/builtgames.h"
#include "core/headless.h"
#include "core/tests/corefixture.h"
#include "table/headlesstable.h"

namespace {

TEST(TolbSelfplay, VerboseRunHasALinePerDealWhoseTotalsEndInTheResult) {
  resetCore();
  std::ostringstream out, err;
  const int code = kt::runSelfplay({"--game", "tolb", "--games", "2", "--seed", "3", "--verbose"}, out, err,
                                   installBuiltGames, useInstantTable);
  ASSERT_EQ(code, 0) << err.str() << out.str();
  std::vector<std::string> deals, results;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) {
    if (line.find(" deal ") != std::string::npos) deals.push_back(line);
    else if (line.find(": seed=") != std::string::npos) results.push_back(line);
  }
  ASSERT_EQ(results.size(), 2u);
  ASSERT_EQ(deals.size(), 72u) << out.str().substr(0, 2000);  // a Tolb match is 36 deals
  for (const std::string& d : deals) {
    EXPECT_EQ(d.find("dealer "), d.find(": ") + 2) << d;
    EXPECT_NE(d.find(", bids "), std::string::npos) << d;
    EXPECT_NE(d.find("; totals "), std::string::npos) << d;
  }
  // The last deal of each match ends at the match's totals ("totals=a,b,c,0,0,0").
  for (int m = 0; m < 2; ++m) {
    const std::string& last = deals[size_t(36 * m + 35)];
    const std::string totals = last.substr(last.find("; totals ") + 9);
    const std::string& r = results[size_t(m)];
    EXPECT_EQ(r.find("totals=" + totals + ","), r.find("totals=")) << last << "\n" << r;
    EXPECT_EQ(last.rfind("game " + std::to_string(m + 1) + " deal 36: ", 0), 0u) << last;
  }
  resetCore();
}

}  // namespace
