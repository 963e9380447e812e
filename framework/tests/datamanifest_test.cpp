/*
 * Compares the assembled data folder with data/manifest.txt from the source tree: each listed file
 * must exist and be listed once, and listed pictures must decode. Both tests get their names from
 * one helper, which skips empty lines and lines starting with #.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "framework/imagefiles.h"
#include "framework/textures.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> manifest() {
  std::ifstream in(fs::path(KT_SOURCE_DIR) / "data" / "manifest.txt");
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    names.push_back(line);
  }
  return names;
}
}  // namespace

TEST(DataManifest, AssembledFolderHoldsEveryListedFileOnce) {
  const std::vector<std::string> names = manifest();
  // An unreadable manifest yields an empty list, which the loop below would pass without checking
  // anything.
  ASSERT_FALSE(names.empty());
  std::set<std::string> seen;
  for (const std::string& n : names) {
    EXPECT_TRUE(seen.insert(n).second) << n << " is listed twice";
    EXPECT_EQ(n.find('\\'), std::string::npos) << n << ": use / in the manifest";
    std::error_code ec;
    EXPECT_TRUE(fs::is_regular_file(kt::dataDir() / n, ec)) << n << " is missing from " << kt::dataDir();
  }
}

// Every listed picture decodes: a broken generator must not hide behind the placeholder.
TEST(DataManifest, ListedPicturesDecode) {
  for (const std::string& n : manifest()) {
    // The length test keeps size() - 4 from wrapping round on short names. Only lower-case endings
    // match.
    const std::string ext = n.size() > 4 ? n.substr(n.size() - 4) : "";
    if (ext != ".bmp" && ext != ".jpg") continue;
    const TTexture t(40, (kt::dataDir() / n).string(), false);
    EXPECT_TRUE(t.ok()) << n << ": " << t.error;
  }
}
