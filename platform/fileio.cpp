#include "platform/fileio.h"

#include <fstream>
#include <system_error>

namespace kt {

bool readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::uintmax_t maxBytes) {
  // tellg() on a folder reports the largest offset there is: ask the file system instead.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > maxBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.resize(static_cast<size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return false;
  return true;
}

}  // namespace kt
