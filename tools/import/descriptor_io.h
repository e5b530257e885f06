// Whole reads and writes on a descriptor, going on after interruptions and
// short transfers: the reader child's answers and the files it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvale_import {

// Up to `size` bytes, fewer where the file ends first (or a read fails).
std::string ReadUpTo(int fd, std::uint64_t size);
// False where the descriptor takes no more (its reader gone, a full disk).
bool WriteAll(int fd, const void* data, std::size_t size);

}  // namespace quorvale_import
