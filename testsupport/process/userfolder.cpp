// Linked into every test program. Tests run in processes of their own, many at
// once: whatever they save without a folder of their own (highscores, Tolb's
// rule files) would otherwise go to the user's real data and cache folders,
// all of them writing the same files (and the same "<file>.tmp") at the same
// time. Each test process gets fresh folders, removed at its end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class OwnUserFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kt-testuser-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    root_ = pattern;
    std::error_code ec;
    fs::create_directories(root_ / "data", ec);
    fs::create_directories(root_ / "cache", ec);
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }

 private:
  fs::path root_;
};

[[maybe_unused]] ::testing::Environment* const kOwnUserFolder =
    ::testing::AddGlobalTestEnvironment(new OwnUserFolder);

}  // namespace
