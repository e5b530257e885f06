// Figures that need a process of their own: start-up time and peak memory.
// quorvale-bench runs itself again with "--child <mode> <folder>"; the
// child prints one number on stdout and ends.
#pragma once

#include <string>

namespace bench {

// The child side. Modes:
//   startup        Main with the question answered No; prints the clock at
//                  the return of the first swap
//   startup-floor  SDL video, a bare window and context, one clear and
//                  swap; prints the clock then
//   rss            Main with the question answered No, walking forward and
//                  turning for a few hundred passes; prints peak RSS in KiB
//   rss-floor      a bare window and context showing a few hundred cleared
//                  frames; prints peak RSS in KiB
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
