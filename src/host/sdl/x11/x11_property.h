// Reading a window property straight from the X server, for what SDL does
// not keep or keeps only as it pumps events.
#pragma once

#include <SDL2/SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace host::sdl {

// Property `name` of window `w` as 32-bit items of `type` (Xlib hands them
// out as longs), at most `most` of them; none when the window has no such
// property or holds it in another type or format.
std::optional<std::vector<long>> LongsProperty(Display* d, Window w, const char* name, Atom type,
                                               long most);

// Property `name` of window `w` as a UTF-8 string of at most `most` * 4 bytes.
std::optional<std::string> Utf8Property(Display* d, Window w, const char* name, long most);

}  // namespace host::sdl
#endif
