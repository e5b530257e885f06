// The SDL host's unit of form and screen sizes.
#pragma once

namespace host::sdl {

// The platform's 15 twips to a pixel.
inline constexpr float kTwipsPerPixel = 15.0f;

}  // namespace host::sdl
