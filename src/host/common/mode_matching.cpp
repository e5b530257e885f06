/*
 * Filters the listed modes by exact size and depth, then settles an unnamed refresh rate by its
 * distance from the current one; nothing is kept between calls.
 */
#include "host/common/mode_matching.h"

namespace host::common {

std::uint32_t ReportedBitsPerPixel(int bytesPerPixel, int bitsPerPixel) {
  if (bytesPerPixel == 4) return 32;
  // A negative depth becomes 0, since the cast would turn -1 into 4294967295.
  return bitsPerPixel < 0 ? 0 : static_cast<std::uint32_t>(bitsPerPixel);
}

bool ModeSatisfies(const DevMode& listed, const DevMode& request,
                   const DevMode& current) {
  auto wanted = [&](std::uint32_t field, std::uint32_t asked, std::uint32_t now) {
    return (request.dmFields & field) ? asked : now;
  };
  if (listed.dmPelsWidth != wanted(DM_PELSWIDTH, request.dmPelsWidth, current.dmPelsWidth))
    return false;
  if (listed.dmPelsHeight != wanted(DM_PELSHEIGHT, request.dmPelsHeight, current.dmPelsHeight))
    return false;
  if (listed.dmBitsPerPel != wanted(DM_BITSPERPEL, request.dmBitsPerPel, current.dmBitsPerPel))
    return false;
  if ((request.dmFields & DM_DISPLAYFREQUENCY) &&
      listed.dmDisplayFrequency != request.dmDisplayFrequency)
    return false;
  return true;
}

int ChosenMode(const std::vector<DevMode>& listed, const DevMode& request,
               const DevMode& current) {
  const bool rateNamed = (request.dmFields & DM_DISPLAYFREQUENCY) != 0;
  const long long keep = current.dmDisplayFrequency;
  int chosen = -1;
  long long chosenDistance = 0;
  for (int i = 0; i < static_cast<int>(listed.size()); ++i) {
    if (!ModeSatisfies(listed[i], request, current)) continue;
    // Each match already has exactly the named rate, so there is no distance to weigh.
    if (rateNamed) return i;
    const long long rate = listed[i].dmDisplayFrequency;
    const long long distance = rate > keep ? rate - keep : keep - rate;
    // Strict, so a tie keeps the earlier index: at 60 now with matches at 50, 70 and 59, 50 is
    // taken (distance 10), 70 ties and is passed over, 59 wins (distance 1).
    if (chosen < 0 || distance < chosenDistance) {
      chosen = i;
      chosenDistance = distance;
    }
  }
  return chosen;
}

}  // namespace host::common
