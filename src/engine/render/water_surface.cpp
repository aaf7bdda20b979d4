#include "engine/render/water_surface.h"

#include <cmath>

namespace kb {

void WaterSurface::describe(TypeBuilder<WaterSurface>& t) {
  t.field("size", &WaterSurface::size)
      .field("color", &WaterSurface::color)
      .field("shallowColor", &WaterSurface::shallowColor)
      .field("waveHeight", &WaterSurface::waveHeight)
      .field("waveLength", &WaterSurface::waveLength)
      .field("waveSpeed", &WaterSurface::waveSpeed);
}

// The vertex shader computes the same sum of waves (see water shader in shaders.cpp).
float WaterSurface::heightAt(float x, float z, double t) const {
  float k = 6.2831853f / (waveLength > 0.01f ? waveLength : 0.01f);
  float ph = static_cast<float>(t) * waveSpeed * k;
  return waveHeight * (0.6f * std::sin(k * x + ph) + 0.4f * std::sin(k * 0.7f * z - ph * 0.8f + 1.3f));
}

}  // namespace kb
