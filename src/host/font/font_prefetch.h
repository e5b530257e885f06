// A font's face and glyphs made ahead, on a thread of their own. Finding
// the face takes fontconfig's configuration (some 6-9 ms) and the title's
// solids a few more, and none of it needs the display or GL: started before
// the program asks its start-up question and opens its window, it is done
// while the person answers and the window is made, instead of after.
#pragma once

#include <string>

#include "host/host.h"

namespace host::font {

// Starts finding and opening the face of `font`, reading the records of
// codes 0 to 254 and making the solids of the bytes of `codes`, as
// OutlineMetrics and BuildOutlineFont (with this deviation and extrusion)
// would. What it makes lands in the same caches those calls fill, entry by
// whole entry; what fails leaves nothing behind and is tried again, and
// raised, by the call that asks for it. A prefetch still running is waited
// for first.
void PrefetchFont(const host::FontRequest& font, const std::string& codes, float deviation,
                  float extrusion);

// Waits for a prefetch still running. While one runs the font caches are
// its own: every way into them from another thread waits here first.
void AwaitFontPrefetch();

}  // namespace host::font
