// Text-line and raw-byte file input, and the lookup that lets the data
// paths ("data/world.txt", "Data\ODD.BMP") work on a case-sensitive file
// system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The path to open for `path`: "\" is read as "/", and each component that
// does not exist under its exact name is matched against the entries of its
// folder without regard to (ASCII) case. When nothing matches, the
// normalised path is returned as it stands, so the open fails on it.
std::string ResolvePath(const std::string& path);

// A text file read line by line. A line ends at CR LF, at a lone CR or at a
// lone LF; the terminator is not part of the line. A last line without a
// terminator still counts.
class TextInput {
 public:
  // Opens ResolvePath(path). A missing or unreadable file raises
  // File not found naming `path` as asked for.
  explicit TextInput(const std::string& path);
  ~TextInput();
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // The next line into `line`; false at the end of the file (and `line`
  // is then empty).
  bool ReadLine(std::string& line);
  // The same without a copy: `line` stays valid until the next read, and at
  // least kReadSlack bytes after its end may be read (whatever they hold), so a parser can look ahead a whole word at a time.
  static constexpr std::size_t kReadSlack = 16;
  bool ReadLineView(std::string_view& line);
  // The number of the last line read, counted from 1; 0 before the first.
  int LineNumber() const { return lineNumber_; }
  // The path as asked for.
  const std::string& Path() const { return path_; }
  void Close();

 private:
  bool Fill();

  std::string path_;
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;  // a block, then kReadSlack spare bytes
  std::string spill_;         // a line that runs across blocks
  std::size_t pos_ = 0, end_ = 0;
  bool atEnd_ = false;
  bool skipLf_ = false;  // the last line ended at a CR that may start CR LF
  int lineNumber_ = 0;
};

// A file read as raw bytes.
class ByteInput {
 public:
  // Opens ResolvePath(path); a missing or unreadable file raises
  // File not found naming `path`.
  explicit ByteInput(const std::string& path);
  ~ByteInput();
  ByteInput(const ByteInput&) = delete;
  ByteInput& operator=(const ByteInput&) = delete;

  // The file's size in bytes when it was opened.
  std::uint64_t Size() const { return size_; }
  // Reads up to `count` bytes into `dest`; returns how many were read
  // (fewer only at the end of the file).
  std::size_t Read(void* dest, std::size_t count);
  const std::string& Path() const { return path_; }
  void Close();

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  std::uint64_t size_ = 0;
};

// The whole file. A file larger than `maxBytes` raises Out of memory naming
// the file, before anything is allocated.
std::vector<std::uint8_t> ReadAllBytes(const std::string& path,
                                       std::size_t maxBytes);

}  // namespace host
