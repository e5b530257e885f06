/*
 * Loops over read and write until the whole count has moved, repeating a call that a signal
 * interrupted.
 */
#include "descriptor_io.h"

#include <unistd.h>

#include <cerrno>

namespace quorvale_import {

std::string ReadUpTo(int fd, std::uint64_t size) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Cuts the zero bytes that no read filled: asked for 100 where the file ends at 60, it returns
  // 60.
  bytes.resize(done);
  return bytes;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace quorvale_import
