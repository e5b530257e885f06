/*
 * Reads window properties through one template that checks the reply and frees it, while two
 * wrappers copy the items out. The copy has to happen inside the callback, because Xlib's buffer
 * is gone once ReadProperty returns.
 */
#include "host/sdl/x11/x11_property.h"

#if defined(SDL_VIDEO_DRIVER_X11)

namespace host::sdl {
namespace {

// Calls `take(data, count)` with the property's items when it exists with
// this type and format, and frees what Xlib gave either way.
template <typename Take>
bool ReadProperty(Display* d, Window w, const char* name, Atom wantedType, int wantedFormat,
                  long most, Take take) {
  // True looks up an existing atom without creating one; a name nobody has interned cannot be on a
  // window.
  const Atom property = XInternAtom(d, name, True);
  if (property == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Success alone is not enough: a property of another type also returns it, with the actual type
  // and no items.
  const bool ok = XGetWindowProperty(d, w, property, 0, most, False, wantedType, &type, &format,
                                     &count, &after, &data) == Success &&
                  data != nullptr && type == wantedType && format == wantedFormat;
  if (ok) take(data, count);
  if (data != nullptr) XFree(data);
  return ok;
}

}  // namespace

std::optional<std::vector<long>> LongsProperty(Display* d, Window w, const char* name, Atom type,
                                               long most) {
  std::vector<long> items;
  if (!ReadProperty(d, w, name, type, 32, most, [&](unsigned char* data, unsigned long count) {
        const long* v = reinterpret_cast<const long*>(data);
        items.assign(v, v + count);
      }))
    return std::nullopt;
  return items;
}

std::optional<std::string> Utf8Property(Display* d, Window w, const char* name, long most) {
  std::string text;
  // A longer text is cut without notice, possibly inside a multi-byte character.
  if (!ReadProperty(d, w, name, XInternAtom(d, "UTF8_STRING", False), 8, most,
                    [&](unsigned char* data, unsigned long count) {
                      text.assign(reinterpret_cast<const char*>(data), count);
                    }))
    return std::nullopt;
  return text;
}

}  // namespace host::sdl

#endif
