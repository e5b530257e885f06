// Standard input, output and error as every part of the program takes them
// to be: open. A launcher or a service may start the program with any of
// descriptors 0, 1 and 2 closed; the next file opened would then take the
// number, and whatever is written to standard error (a box's line, a
// library's warning) would go into it: the display's connection, say, or
// the pipe that wakes the box watcher.
#pragma once

namespace host {

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null (for
// reading, or for writing). Called first thing in main, before anything
// else can open a file.
void OpenStandardStreams();

}  // namespace host
