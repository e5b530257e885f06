// quorvale-import MODEL [FOLDER]: a model in any common format turned into
// a world folder Quorvale plays.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "command_line.h"
#include "host/posix/standard_streams.h"
#include "world_folder.h"

int main(int argc, char** argv) {
  // Started with a standard stream closed, the first file opened would take
  // its number, and the one line printed would land in the world written.
  host::OpenStandardStreams();
  // The shipped pictures are found from where this binary lies, wherever
  // the project was installed.
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv[0], ec);
  int status = quorvale_import::Main(
      argc, argv, quorvale_import::ShippedPicturesFor(self.parent_path()), std::cout, std::cerr);
  // What was printed must reach its reader: a full disk or a closed pipe is
  // a failure, not a silent success.
  if (!std::cout.flush()) {
    std::cerr << "quorvale-import: cannot write to standard output\n";
    return 1;
  }
  return status;
}
