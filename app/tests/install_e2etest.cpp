// The program installed as a package build installs it (`cmake --install`
// into a staging folder with DESTDIR) and started from there: it finds its
// data folder beside bin/, and the desktop finds its entry and icon where
// the XDG folders keep them. "/install" of the installed program puts the
// entry, naming that program, and the icon into the user's own folders.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A shell command's exit status.
int run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The width and height a PNG file declares, 0 x 0 for anything else.
std::pair<int, int> pngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  const auto be = [&](size_t at) {
    return int(uint8_t(bytes[at])) << 24 | int(uint8_t(bytes[at + 1])) << 16 | int(uint8_t(bytes[at + 2])) << 8 |
           int(uint8_t(bytes[at + 3]));
  };
  return {be(16), be(20)};
}

class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kt-install-XXXXXX";
    root = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(root); }

  // The installed program with only `env` of the program's own variables set.
  int start(const std::string& args, const std::string& env, const std::string& tag) {
    return run("env -u KARTENTISCH_DATA -u KARTENTISCH_EDITION -u KARTENTISCH_START " + env + " '" +
               (prefix / "bin" / "kartentisch").string() + "' " + args + " > '" + (root / tag).string() +
               ".out' 2>&1");
  }

  fs::path root;
  fs::path prefix;
};

TEST_F(Install, TheInstalledProgramFindsItsDataAndTheDesktopFindsIt) {
  const fs::path stage = root / "stage";
  ASSERT_EQ(run("DESTDIR='" + stage.string() + "' '" + KT_CMAKE_COMMAND + "' --install '" + KT_BUILD_DIR +
                "' --prefix /usr > '" + (root / "install.out").string() + "' 2>&1"),
            0)
      << readFile(root / "install.out");
  prefix = stage / "usr";
  ASSERT_TRUE(fs::is_regular_file(prefix / "bin" / "kartentisch"));
  // Every file the program loads is in the installed data folder.
  std::ifstream manifest(fs::path(KT_SOURCE_DIR) / "data" / "manifest.txt");
  int listed = 0;
  for (std::string line; std::getline(manifest, line);) {
    if (line.empty() || line[0] == '#') continue;
    ++listed;
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "kartentisch" / "data" / line)) << line;
  }
  EXPECT_GT(listed, 100);
  // The desktop's menu entry and its icon.
  const std::string entry = readFile(prefix / "share" / "applications" / "kartentisch.desktop");
  EXPECT_NE(entry.find("\nExec=kartentisch\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=kartentisch\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nCategories=Game;CardGame;\n"), std::string::npos) << entry;
  const std::string icon = readFile(prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" / "kartentisch.png");
  EXPECT_EQ(pngSize(icon), std::make_pair(256, 256));

  // Started headless from there: the first start fills the user folder from
  // the installed data folder and ends without an error.
  const fs::path home = root / "home";
  ASSERT_EQ(start("--headless --frames 30", "XDG_DATA_HOME='" + home.string() + "'", "first"), 0)
      << readFile(root / "first.out");
  const std::string pfp = readFile(home / "kartentisch" / "pfp.txt");
  EXPECT_FALSE(pfp.empty());
  EXPECT_EQ(pfp, readFile(prefix / "share" / "kartentisch" / "data" / "pfp.txt"));

  // "/install" puts the entry, naming the installed program, into the user's menu, and ends.
  ASSERT_EQ(start("/install", "XDG_DATA_HOME='" + home.string() + "'", "install"), 0) << readFile(root / "install.out");
  const std::string own = readFile(home / "applications" / "kartentisch.desktop");
  const std::string exec = "\nExec=\"" + fs::canonical(prefix / "bin" / "kartentisch").string() + "\"\n";
  EXPECT_NE(own.find(exec), std::string::npos) << own;
  EXPECT_NE(own.find("\nIcon=kartentisch\n"), std::string::npos) << own;
  EXPECT_EQ(readFile(home / "icons" / "hicolor" / "256x256" / "apps" / "kartentisch.png"), icon);
}

}  // namespace
