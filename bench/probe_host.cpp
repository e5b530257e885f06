#include "probe_host.h"

#include <cstdio>

namespace bench {

int ProbeHost::MessageBox(const std::string& text, const std::string& title, int style) {
  // When the box would have come up, on the time line.
  if (trace) trace->emplace_back("MessageBox \"" + title + "\"", NowSeconds());
  // The start-up question opens a window; the fallback question keeps it.
  if ((style & host::MB_BUTTONMASK) == host::MB_YESNO)
    return title == "Start FullScreen?" ? host::IDNO : host::IDYES;
  std::fprintf(stderr, "quorvale-bench: message box \"%s\": %s\n", title.c_str(), text.c_str());
  return host::IDOK;
}

}  // namespace bench
