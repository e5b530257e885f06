/*
 * Keeps the process-wide host pointer without owning it; Install must come before Current, which
 * raises on null.
 */
#include "host/host.h"

#include "base/values.h"

namespace host {
namespace {
Host* installed = nullptr;
}

const char* ProductName() { return "Quorvale"; }

Host& Current() {
  if (installed == nullptr)
    base::Raise(base::ErrorKind::InternalError, "no host installed");
  return *installed;
}

void Install(Host* h) { installed = h; }

}  // namespace host
