/*
 * Keeps one temporary folder per process in a global, made on first use, and offers helpers that
 * write files and patch buffers with fuzz input.
 */
#include "tools/fuzz/fuzzsupport.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace ktfuzz {

namespace {
fs::path g_sandbox;

void removeSandbox() {
  std::error_code ec;
  if (!g_sandbox.empty()) fs::remove_all(g_sandbox, ec);
}
}  // namespace

const fs::path& sandbox() {
  if (g_sandbox.empty()) {
    std::string pattern = (fs::temp_directory_path() / "kt-fuzz-XXXXXX").string();
    // Aborting here keeps a target from running on with the user folders of the real environment.
    if (!::mkdtemp(pattern.data())) std::abort();
    g_sandbox = pattern;
    ::setenv("XDG_DATA_HOME", (g_sandbox / "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (g_sandbox / "cache").c_str(), 1);
    std::atexit(removeSandbox);
  }
  return g_sandbox;
}

fs::path userDir() {
  const fs::path dir = sandbox() / "data" / "kartentisch";
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

void writeFile(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void applyPatches(std::vector<uint8_t>& base, Input& in) {
  // The modulo below would divide by zero.
  if (base.empty()) return;
  while (in.left() > 0) {
    const uint32_t at = (in.byte() | in.byte() << 8 | in.byte() << 16) % base.size();
    const std::string_view bytes = in.take(in.byte());
    // A record that runs over the end is cut, never wrapped: five bytes at offset 8 of 10 change
    // only the last two.
    for (size_t i = 0; i < bytes.size() && at + i < base.size(); ++i) base[at + i] = uint8_t(bytes[i]);
  }
}

}  // namespace ktfuzz
