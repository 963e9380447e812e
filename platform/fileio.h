#pragma once
// Reading a whole file into memory.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace kt {

// The file's bytes; false when it cannot be opened or read.
bool readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes);

}  // namespace kt
