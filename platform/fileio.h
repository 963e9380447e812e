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

// The bytes of a regular file mapped into memory, under the same rules as
// readWholeFile. Nothing is copied or zeroed first: large pictures are read
// where the system keeps them. The mapping is private, so a write changes
// only this copy (a header repaired in memory).
class MappedFile {
 public:
  explicit MappedFile(const std::filesystem::path& path, std::uintmax_t maxBytes = kReadWholeFileMax);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool ok() const { return ok_; }  // an empty file is ok and holds no bytes
  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  bool ok_ = false;
};

}  // namespace kt
