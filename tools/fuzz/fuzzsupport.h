#pragma once
// Shared by the fuzz targets: a private user folder per process, so that no
// input ever touches the real user's files, and small file helpers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace ktfuzz {

// Points $XDG_DATA_HOME and $XDG_CACHE_HOME at a fresh folder below the
// temporary folder (made on the first call, removed at exit) and returns it.
const std::filesystem::path& sandbox();
// The program's user data folder inside the sandbox (created).
std::filesystem::path userDir();

void writeFile(const std::filesystem::path& file, std::string_view bytes);
inline void writeFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  writeFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
}

// Reads bytes from the front of an input, as a fuzz target splits it.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  size_t left() const { return static_cast<size_t>(end_ - p_); }
  uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
  uint32_t u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(byte()) << (8 * i);
    return v;
  }
  std::string_view take(size_t n) {
    n = n < left() ? n : left();
    std::string_view s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return s;
  }
  std::string_view rest() { return take(left()); }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// Changes `base` by the rest of the input: records of a three-byte offset
// (taken modulo the size), a length byte and that many bytes. Targets whose
// files are large and mostly fixed fuzz a sound file made in-process this
// way, so their seeds stay a few bytes long.
void applyPatches(std::vector<uint8_t>& base, Input& in);

}  // namespace ktfuzz
