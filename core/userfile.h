#pragma once
// Writing the user's files safely: the new contents go to a temporary file in
// the same folder, which is then renamed over the old file. A crash or a full
// disk leaves either the old file or the new one, never half of one.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace kt {

// Writes bytes to path through a temporary file and a rename. False when any
// step fails; the previous file is then untouched.
bool writeUserFile(const std::filesystem::path& path, std::string_view bytes);
inline bool writeUserFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  return writeUserFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Tests only: called after the temporary file is complete and before the
// rename; returning false stops there, as if the process had been killed.
void setUserFileBeforeRename(std::function<bool(const std::filesystem::path& temp)> hook);

}  // namespace kt
