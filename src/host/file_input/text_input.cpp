// The text and byte readers of host/files.h, the same on every system; the
// system's host folder opens, reads and closes (file_access.h).
#include <algorithm>
#include <bit>
#include <cstring>

#include "base/values.h"
#include "host/file_input/file_access.h"
#include "host/files.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {
namespace {

constexpr std::size_t kTextBlock = 256 * 1024;

// The first CR or LF in [p, stop), or stop. Up to 15 bytes after stop may
// be read (the buffer's spare bytes).
const char* FindLineEnd(const char* p, const char* stop) {
#if defined(__SSE2__)
  // Sixteen bytes a step for either byte: one pass, where memchr would need
  // one for each.
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  for (; p < stop; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int ends =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
    if (ends != 0) return std::min(p + std::countr_zero(static_cast<unsigned>(ends)), stop);
  }
  return stop;
#else
  // The first LF, then the first CR before it.
  auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(stop - p)));
  const char* end = lf != nullptr ? lf : stop;
  auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
  return cr != nullptr ? cr : end;
#endif
}

}  // namespace

// ---- TextInput --------------------------------------------------------------

TextInput::TextInput(const std::string& path) {
  static_assert(kReadSlack >= 15, "FindLineEnd reads up to 15 bytes past a block");
  static_assert(kLongestLine >= kTextBlock, "a line within one block is never cut");
  fd_ = OpenForReading(path, path_, &size_);
  unread_ = size_;
  buffer_.resize(kTextBlock + kReadSlack);
}

TextInput::~TextInput() { Close(); }

void TextInput::Close() {
  if (fd_ >= 0) CloseFile(fd_);
  fd_ = -1;
  atEnd_ = true;
  pos_ = end_ = 0;
  // What a long line held goes with the file.
  std::string().swap(spill_);
}

void TextInput::LimitReading(std::uint64_t bytes, const std::string& what) {
  readable_ = bytes;
  limitWhat_ = what;
}

bool TextInput::Fill() {
  if (atEnd_ || fd_ < 0) return false;
  const bool first = unread_ == size_;
  const std::uint64_t done = size_ - unread_;
  if (unread_ > 0 && done >= readable_)
    base::Raise(base::ErrorKind::OutOfMemory,
                "reading stopped after " + base::Thousands(readable_) +
                    " bytes, the most read of " + limitWhat_ + ", and the file goes on",
                path_, inCutLine_ ? lineNumber_ : lineNumber_ + 1);  // the line being read
  const std::uint64_t block = std::min<std::uint64_t>({kTextBlock, unread_, readable_ - done});
  end_ = ReadFully(fd_, buffer_.data(), static_cast<std::size_t>(block), path_);
  unread_ -= end_;
  pos_ = 0;
  // The first block holds the whole mark: a block is far longer.
  if (first && end_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
  if (pos_ == end_) {
    atEnd_ = true;
    return false;
  }
  return true;
}

void TextInput::RaiseLineTooLong() const {
  base::Raise(base::ErrorKind::OutOfMemory,
              "the line is longer than " + base::Thousands(kLongestLine) +
                  " bytes, the most a line may hold",
              path_, lineNumber_);
}

bool TextInput::ReadLine(std::string& line) {
  std::string_view view;
  bool got = ReadLineView(view);
  line.assign(view);
  return got;
}

bool TextInput::ReadLineView(std::string_view& line) {
  bool cut = false;
  const bool got = ReadLineView(line, cut);
  if (cut) RaiseLineTooLong();
  return got;
}

bool TextInput::SkipRestIfSpaces() { return !inCutLine_ || SkipRest(true); }

bool TextInput::SkipRest(bool spacesOnly) {
  for (;;) {
    if (pos_ == end_ && !Fill()) break;  // the file's end ends the line
    const char* begin = buffer_.data() + pos_;
    const char* stop = buffer_.data() + end_;
    const char* p = FindLineEnd(begin, stop);
    if (spacesOnly) {
      const char* other = std::find_if(begin, p, [](char c) { return c != ' '; });
      if (other != p) {
        pos_ = static_cast<std::size_t>(other - buffer_.data());
        return false;
      }
    }
    if (p == stop) {
      pos_ = end_;
      continue;
    }
    pos_ = static_cast<std::size_t>(p - buffer_.data()) + 1;
    if (*p == '\r') skipLf_ = true;
    break;
  }
  inCutLine_ = false;
  return true;
}

bool TextInput::ReadLineView(std::string_view& line, bool& cut) {
  line = {};
  cut = false;
  if (inCutLine_) SkipRest(false);
  bool spilled = false;  // part of the line sits in spill_
  for (;;) {
    if (pos_ == end_ && !Fill()) {
      skipLf_ = false;
      if (!spilled) return false;
      ++lineNumber_;
      const std::size_t length = spill_.size();
      spill_.append(kReadSlack, ' ');
      line = std::string_view(spill_.data(), length);
      return true;
    }
    if (skipLf_) {
      skipLf_ = false;
      if (buffer_[pos_] == '\n') {
        ++pos_;
        continue;
      }
    }
    const char* begin = buffer_.data() + pos_;
    const char* stop = buffer_.data() + end_;
    const char* p = FindLineEnd(begin, stop);
    // Only a line that runs across blocks can be longer than kept.
    if (spilled || p == stop) {
      if (!spilled) spill_.clear();
      const std::size_t room = kLongestLine - spill_.size();
      if (static_cast<std::size_t>(p - begin) > room) {
        // Kept no further: its start comes back, the rest waits unread.
        spill_.append(begin, room);
        pos_ += room;
        inCutLine_ = true;
        cut = true;
        ++lineNumber_;
        spill_.append(kReadSlack, ' ');
        line = std::string_view(spill_.data(), kLongestLine);
        return true;
      }
    }
    if (p == stop) {
      // The line goes on in the next block.
      spill_.append(begin, stop);
      spilled = true;
      pos_ = end_;
      continue;
    }
    pos_ = static_cast<std::size_t>(p - buffer_.data()) + 1;
    // A CR may be the first half of CR LF, whose LF can sit in the next block.
    if (*p == '\r') skipLf_ = true;
    ++lineNumber_;
    if (spilled) {
      spill_.append(begin, p);
      const std::size_t length = spill_.size();
      spill_.append(kReadSlack, ' ');
      line = std::string_view(spill_.data(), length);
    } else {
      line = std::string_view(begin, static_cast<std::size_t>(p - begin));
    }
    return true;
  }
}

// ---- ByteInput --------------------------------------------------------------

ByteInput::ByteInput(const std::string& path) { fd_ = OpenForReading(path, path_, &size_); }

ByteInput::~ByteInput() { Close(); }

void ByteInput::Close() {
  if (fd_ >= 0) CloseFile(fd_);
  fd_ = -1;
}

std::size_t ByteInput::Read(void* dest, std::size_t count) {
  if (fd_ < 0 || count == 0) return 0;
  return ReadFully(fd_, static_cast<char*>(dest), count, path_);
}

std::vector<std::uint8_t> ReadAllBytes(const std::string& path, std::size_t maxBytes) {
  ByteInput in(path);
  if (in.Size() > maxBytes)
    base::Raise(base::ErrorKind::OutOfMemory,
                "the file holds " + std::to_string(in.Size()) + " bytes, more than " +
                    std::to_string(maxBytes),
                in.Path());
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.Size()));
  bytes.resize(in.Read(bytes.data(), bytes.size()));
  return bytes;
}

}  // namespace host
