// Display modes in the original platform's terms: how a listed mode is
// reported, whether it satisfies a switch request and which one a switch
// takes.
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"

namespace host::common {

// The colour depth a mode is reported with. SDL gives X11's usual desktop
// format as 24 bits in 4 bytes; a game that asks for 32 bits means exactly
// that format, so a 4-byte pixel counts as 32 bits.
std::uint32_t ReportedBitsPerPixel(int bytesPerPixel, int bitsPerPixel);

// Whether a listed mode satisfies a switch request: width, height and depth
// always (a field the request leaves out of dmFields keeps the current
// mode's value), and the refresh rate only when DM_DISPLAYFREQUENCY is set.
bool ModeSatisfies(const DevMode& listed, const DevMode& request,
                   const DevMode& current);

// The listed mode a switch request takes, by its index in `listed`; -1
// when none satisfies the request. A request that names a refresh rate
// takes the first mode at that rate. One that names none keeps the current
// refresh where a mode of the asked size and depth offers it, else takes
// the nearest rate (of two as near, the one listed first): leaving the rate
// out is no licence to change it.
int ChosenMode(const std::vector<DevMode>& listed, const DevMode& request,
               const DevMode& current);

}  // namespace host::common
