// Open files and the check that a file to be read is a plain file. Every input of the program is
// opened through here: a FIFO, a device such as /dev/zero, a socket or a folder is refused with a
// message that says what it is, before a read could block or run without end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace tickwise {

// The one owner of an open file: closes it when it goes out of scope.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(std::FILE* file) : file_(file) {}
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  std::FILE* get() const { return file_; }
  explicit operator bool() const { return file_ != nullptr; }
  // Closes now; false when the close reported an error (data not written). Closing a handle that
  // holds nothing succeeds.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
};

// A regular file opened for reading, with its size at the time of opening.
struct OpenedRegularFile {
  FileHandle file;
  std::uint64_t size = 0;
};

// Opens `path` for reading when it is an existing regular file (a symbolic link to one counts).
// Never blocks, also when `path` names a FIFO. Throws EInOutError with a message naming the path
// and saying why not: missing, a folder, not a regular file, or not readable.
OpenedRegularFile OpenRegularFileForReading(const std::string& path);
// The same without an exception: nullopt, and the message in `why` when it is given.
std::optional<OpenedRegularFile> TryOpenRegularFileForReading(const std::string& path,
                                                              std::string* why = nullptr);

// The whole content of a regular file of at most `max_bytes` bytes; throws EInOutError when the
// file cannot be opened (as above), is larger, or cannot be read.
std::string ReadRegularFile(const std::string& path, std::size_t max_bytes);

// Creates (or empties) `path` for writing without following a symbolic link in its place, so
// that nothing outside the intended folder is created or truncated. Throws EInOutError.
FileHandle CreateFileForWriting(const std::string& path);

}  // namespace tickwise
