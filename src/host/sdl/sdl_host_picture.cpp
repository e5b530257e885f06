// The picture box of the SDL host's forms.
#include <cmath>
#include <optional>
#include <utility>

#include "base/values.h"
#include "host/picture/picture_prefetch.h"
#include "host/sdl/sdl_host.h"

namespace host::sdl {

// Holds one decoded picture per form and answers questions about its size and points.
// PreparePictures asks for decoding ahead, and LoadPicture takes such a picture if there is one or
// else decodes the file itself. The size queries give 0 for an unknown form, while loading and
// reading points raise an error.
void SdlHost::LoadPicture(FormId form, const std::string& path) {
  Form* f = Find(form);
  if (f == nullptr) base::Raise(base::ErrorKind::InternalError, "no such form");
  // Decoded in full before the box changes: a bad file leaves the old
  // picture in place.
  std::optional<picture::Picture> ahead = picture::TakePrefetchedPicture(path);
  f->picture = ahead ? std::move(*ahead) : picture::DecodeBmp(path);
}

void SdlHost::PreparePictures(const std::vector<std::string>& paths, std::uint64_t mostPixels) {
  picture::PrefetchPictures(paths, mostPixels);
}

float SdlHost::PictureScaleWidth(FormId form) {
  const Form* f = Find(form);
  return f == nullptr ? 0.0f : static_cast<float>(f->picture.width);
}

float SdlHost::PictureScaleHeight(FormId form) {
  const Form* f = Find(form);
  return f == nullptr ? 0.0f : static_cast<float>(f->picture.height);
}

std::uint32_t SdlHost::PicturePoint(FormId form, float x, float y) {
  const Form* f = Find(form);
  // Rounds down rather than toward zero, so -0.5 becomes -1 and is refused instead of reading
  // column 0.
  const double px = std::floor(x), py = std::floor(y);
  // Written as a negated range test so that a NaN coordinate, which fails every comparison, is
  // refused too.
  if (f == nullptr || !(px >= 0 && px < f->picture.width && py >= 0 && py < f->picture.height))
    base::Raise(base::ErrorKind::InvalidProcedureCall,
                "point (" + std::to_string(x) + ", " + std::to_string(y) + ") outside the picture");
  // Points lie row after row: in a picture 4 wide, (2.7, 1.2) reads element 1 * 4 + 2 = 6.
  return f->picture.pixels[static_cast<std::size_t>(py) * f->picture.width +
                           static_cast<std::size_t>(px)];
}

void SdlHost::PictureRow(FormId form, int y, std::vector<std::uint32_t>& points) {
  const Form* f = Find(form);
  if (f == nullptr || y < 0 || y >= f->picture.height)
    base::Raise(base::ErrorKind::InvalidProcedureCall,
                "row " + std::to_string(y) + " outside the picture");
  const auto width = static_cast<std::size_t>(f->picture.width);
  const auto row = f->picture.pixels.begin() + static_cast<std::ptrdiff_t>(width * static_cast<std::size_t>(y));
  // Replaces whatever the caller's vector held. With a width of 4, row 2 copies elements 8 to 11.
  points.assign(row, row + static_cast<std::ptrdiff_t>(width));
}

}  // namespace host::sdl
