// Apart from end_signals.cpp: the host's door and windows.h share names.
#include "host/host.h"
#include "host/posix/end_signals.h"

namespace host {

void EndIfRequested() {
  if (EndRequested() != 0) Current().End(kEndedBySignalStatus);
}

}  // namespace host
