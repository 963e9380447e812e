#pragma once
// Writing and reading the user's files: see platform/userfiles.h.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/userfiles.h"

namespace kt {

inline bool writeUserFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  return writeUserFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace kt
