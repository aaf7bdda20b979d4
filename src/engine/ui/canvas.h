#pragma once
// Canvas: the root of a UI tree. Its rectangle is the whole window; its children are laid out in
// canvas units of the reference layout (1280×720), scaled to the window by one factor. The
// screenMatchMode picks it: MatchWidthOrHeight blends the width and height ratios
// (matchWidthOrHeight 0: width, 1: height, geometric blend in between); Expand takes the smaller
// ratio, so the canvas always holds the whole reference layout (a layout drawn for 1280×720 never
// overlaps itself, on 4:3, 21:9 or a portrait window: the extra room opens between the edges);
// Shrink takes the larger. Canvases draw in ascending sortOrder, later ones on top. A canvas below
// another is laid out as one of its own (the whole window, its own mode and scale; its own
// rectangle's values do not count) and drawn in its place in the outer one's order.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class Canvas : public Behaviour {
 public:
  enum class ScreenMatchMode : std::uint8_t { MatchWidthOrHeight, Expand, Shrink };

  glm::vec2 referenceResolution{1280.0f, 720.0f};
  // The reference in a portrait window (taller than wide), for a layout drawn for one there
  // (PortraitLayout): such a window always holds the whole of it (as Expand does), so a phone of
  // any height has the same width in units; (0, 0): referenceResolution in every window.
  glm::vec2 portraitReferenceResolution{0.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;

  // Window pixels per canvas unit for a window of `screen` pixels.
  float scaleFor(glm::vec2 screen) const {
    if (screen.y > screen.x && portraitReferenceResolution.x > 0.0f && portraitReferenceResolution.y > 0.0f)
      return scaleFor(screen, portraitReferenceResolution, 0.0f, ScreenMatchMode::Expand);
    return scaleFor(screen, referenceResolution, matchWidthOrHeight, screenMatchMode);
  }
  static float scaleFor(glm::vec2 screen, glm::vec2 reference, float match,
                        ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);

  static void describe(TypeBuilder<Canvas>& t);
};

}  // namespace kb
