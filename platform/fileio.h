#pragma once
// Reading a whole file into memory.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace kt {

// The bytes of a regular file; false when it is something else (a folder, a
// device), cannot be opened or read, or holds more than `maxBytes`. The size
// comes from the file system before anything is read, so a huge or sparse
// file is refused at once.
constexpr std::uintmax_t kReadWholeFileMax = std::uintmax_t(1) << 30;
bool readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes,
                   std::uintmax_t maxBytes = kReadWholeFileMax);

}  // namespace kt
