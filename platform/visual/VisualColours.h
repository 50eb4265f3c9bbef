#pragma once
// Colour arithmetic the built-in renderers share: opaque 0xAARRGGBB pixels.

#include <cmath>
#include <cstdint>

namespace VisualColours {

constexpr uint32_t kBlack = 0xFF000000u;

// The opaque colour a part t (0..1) of the way from `from` to `to`.
inline uint32_t mix(uint32_t from, uint32_t to, float t) {
  auto channel = [&](int shift) {
    const float a = static_cast<float>((from >> shift) & 0xFF);
    const float b = static_cast<float>((to >> shift) & 0xFF);
    return static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

}  // namespace VisualColours
