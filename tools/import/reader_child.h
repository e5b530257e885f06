// Running work on outside input in a child process with limits, so that a
// hostile model can crash, exhaust or stall only that child: the importer
// then reports it in one line and writes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// 1 where the reader's memory can be bounded, 0 in a build with
// AddressSanitizer; a macro, so that what depends on it can be left out.
#if defined(__SANITIZE_ADDRESS__)
#define QUORVALE_READER_BOUNDS_MEMORY 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVALE_READER_BOUNDS_MEMORY 0
#endif
#endif
#ifndef QUORVALE_READER_BOUNDS_MEMORY
#define QUORVALE_READER_BOUNDS_MEMORY 1
#endif

namespace quorvale_import {

// What the reading child may use. Generous for real models (the largest
// tried, 188 thousand triangles, reads in 0.3 s), tight
// enough that no file can take the machine with it.
struct ChildLimits {
  std::uint64_t addressSpaceBytes = 2ull << 30;  // 2 GiB
  std::uint64_t stackBytes = 64ull << 20;        // 64 MiB
  unsigned cpuSeconds = 60;
  unsigned wallSeconds = 120;  // a child stalled without using the processor
  unsigned openFiles = 64;
};

// Whether this build can bound a child's address space: a build with
// AddressSanitizer reserves terabytes of it and cannot.
constexpr bool kAddressSpaceBounded = QUORVALE_READER_BOUNDS_MEMORY;

// What `work` returns when it gave up on its own; 0 when it answered.
constexpr int kWorkFailed = 3;

// In the child, whether the memory allowed ran out there: an allocation
// failed, even one a library caught and turned into an error of its own,
// or the address space came within a few MiB of the limit (where a
// library's malloc fails unseen). A reader that then fails ran out of
// memory. False outside a child, and where the address space is not
// bounded but for failed allocations.
bool MemoryRanOutInChild();

// Runs `work` in a child process under `limits`; `work` writes its answer
// to the file descriptor it is given and returns 0 or kWorkFailed. Any
// other end of the child is taken as a crash (a signal, or the status a
// sanitizer ends a crashed process with), unless an allocation failed
// before it or the address space was all but full at some time, which is
// the memory allowed running out; so is the failure of work after that.
// Returns the bytes it wrote. When the child crashes, reaches a limit,
// stalls, ends with a status other than 0 or writes more than `maxReply`
// bytes, throws ImportError "NAME: could not be read: ..." naming `name`.
std::string RunInChild(const std::string& name, const ChildLimits& limits, std::uint64_t maxReply,
                       const std::function<int(int fd)>& work);

}  // namespace quorvale_import
