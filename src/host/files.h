// Text-line and raw-byte file input, and the lookup that lets the data
// paths ("data/world.txt", "Data\ODD.BMP") work on a case-sensitive file
// system.
//
// Both readers open their file the same way: without blocking (a named
// pipe with no writer would otherwise hold the open for ever), then only a
// regular file is read. Errors name the file as it was found on disk, with
// forward slashes ("data/ODD.BMP" for "Data\ODD.BMP").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The path to open for `path`: "\" is read as "/", and each component that
// does not exist under its exact name is matched against the entries of its
// folder without regard to (ASCII) case. When no file matches, the folders
// that exist keep their names as found and the rest stands as given, so
// the open fails on a path that names what is there.
std::string ResolvePath(const std::string& path);

// Whether anything at all (a file, a folder, a link) lies at
// ResolvePath(path): for the data files a world may leave out.
bool PathExists(const std::string& path);

// A text file read line by line. A line ends at CR LF, at a lone CR or at a
// lone LF; the terminator is not part of the line. A last line without a
// terminator still counts. A UTF-8 byte-order mark at the very start, which
// many editors write, is passed over. No more is read than the file held
// when it was opened: one that is still being written to ends there.
class TextInput {
 public:
  // Opens ResolvePath(path). A missing file raises File not found, one the
  // user may not read Permission denied, and anything but a regular file
  // (a folder, a named pipe, a device) File not found saying so.
  explicit TextInput(const std::string& path);
  ~TextInput();
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // The most of one line a reader keeps. Longer lines can still be read:
  // their start comes back cut, and the rest is passed over unkept.
  static constexpr std::size_t kLongestLine = 4u << 20;

  // The next line into `line`; false at the end of the file (and `line`
  // is then empty). A line longer than kLongestLine raises Out of memory
  // naming the file, the line and the limit.
  bool ReadLine(std::string& line);
  // The same without a copy: `line` stays valid until the next read, and at
  // least kReadSlack bytes after its end may be read (whatever they hold),
  // so a parser can look ahead a whole word at a time.
  static constexpr std::size_t kReadSlack = 16;
  bool ReadLineView(std::string_view& line);
  // The same for a line that may be longer than kLongestLine: then `line`
  // holds its first kLongestLine bytes and `cut` is set; the rest is passed
  // over by the next read, without being kept.
  bool ReadLineView(std::string_view& line, bool& cut);
  // After a cut line: passes over the rest of it as far as it holds only
  // spaces. True when that reached the line's end.
  bool SkipRestIfSpaces();
  // Out of memory for the last line read, which is longer than kept.
  [[noreturn]] void RaiseLineTooLong() const;
  // The file's size in bytes when it was opened: the most that is read.
  std::uint64_t Size() const { return size_; }
  // Reads no more than `bytes` of the file: a reader that wants more raises
  // Out of memory naming the line it was reading and the limit, said as
  // the most read of `what` ("a world file"). A larger file whose reader
  // is done before the limit reads as any other.
  void LimitReading(std::uint64_t bytes, const std::string& what);
  // The number of the last line read, counted from 1; 0 before the first.
  int LineNumber() const { return lineNumber_; }
  // The file as found on disk, the name its errors give.
  const std::string& Path() const { return path_; }
  void Close();

 private:
  bool Fill();
  // Passes over the rest of a cut line; with `spacesOnly`, only as far as
  // it holds spaces. True when the line's end was reached.
  bool SkipRest(bool spacesOnly);

  std::string path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::uint64_t unread_ = 0;  // of size_, not yet read
  std::uint64_t readable_ = UINT64_MAX;  // of size_, the most that is read
  std::string limitWhat_;
  std::vector<char> buffer_;  // a block, then kReadSlack spare bytes
  std::string spill_;         // a line that runs across blocks
  std::size_t pos_ = 0, end_ = 0;
  bool atEnd_ = false;
  bool skipLf_ = false;  // the last line ended at a CR that may start CR LF
  bool inCutLine_ = false;  // the rest of a cut line is still unread
  int lineNumber_ = 0;
};

// A file read as raw bytes.
class ByteInput {
 public:
  // Opens ResolvePath(path), with the errors TextInput gives.
  explicit ByteInput(const std::string& path);
  ~ByteInput();
  ByteInput(const ByteInput&) = delete;
  ByteInput& operator=(const ByteInput&) = delete;

  // The file's size in bytes when it was opened.
  std::uint64_t Size() const { return size_; }
  // Reads up to `count` bytes into `dest`; returns how many were read
  // (fewer only at the end of the file).
  std::size_t Read(void* dest, std::size_t count);
  // The file as found on disk, the name its errors give.
  const std::string& Path() const { return path_; }
  void Close();

 private:
  std::string path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// The whole file. A file larger than `maxBytes` raises Out of memory naming
// the file, before anything is allocated.
std::vector<std::uint8_t> ReadAllBytes(const std::string& path,
                                       std::size_t maxBytes);

}  // namespace host
