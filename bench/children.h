// Figures that need a process of their own: start-up time and peak memory.
// quorvale-bench runs itself again with "--child <mode> <folder>"; the
// child prints one number on stdout and ends.
#pragma once

#include <string>

namespace bench {

// The child side. Modes:
//   startup        Main with the question answered No; prints the clock at
//                  the return of the first swap
//   startup-floor  SDL video, a bare window and context, one frame of a
//                  textured triangle the size of the shipped world image,
//                  swapped; prints the clock then
//   startup-clear  the same with a frame that only clears
//   rss            Main with the question answered No, walking forward and
//                  turning for a few hundred passes; prints peak RSS in KiB
//   rss-floor      a bare window and context showing as many frames of the
//                  textured triangle; prints peak RSS in KiB
//   rss-clear      the same with frames that only clear
// Returns the exit status (non-zero for an unknown mode or a failure).
int RunChild(const std::string& mode, const std::string& folder);

struct ChildResult {
  double started = 0;  // the clock just before the child was spawned
  double printed = 0;  // the number the child printed
};

// Runs this executable as a child in `mode`; throws when the child fails or
// prints nothing.
ChildResult SpawnChild(const std::string& mode, const std::string& folder);

// Peak resident memory of this process, KiB (VmHWM).
double PeakRssKiB();

}  // namespace bench
