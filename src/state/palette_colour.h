#pragma once
// PaletteColour: paints its object's mesh renderer, image or world bar in the colour its `role`
// takes in the colour-blind-safe palette while the player has chosen it (setting "palette"), and
// back in the object's own colour (its data's) otherwise; a change on the settings screen shows
// within the frame. The safe colours are the Okabe-Ito set, which the common colour-vision
// deficiencies tell apart: guards in vermillion and orange, the hero and the townsfolk in blue.
// The minimap's marks differ in shape as well (guards a disc, townsfolk a diamond), in both palettes.
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/core.h"

// Whether the player chose the colour-blind-safe palette (false without settings).
bool colourSafePalette();
// The safe palette's colour of a role: "enemy" and "civilian" (map marks), "hero_health",
// "guard_health", "detector_guard_in" and "detector_guard_left"; none for another name.
std::optional<glm::vec4> safeColour(std::string_view role);

class PaletteColour : public kb::Behaviour {
 public:
  std::string role;

  static void describe(kb::TypeBuilder<PaletteColour>& t);
  void onStart() override;
  void lateUpdate() override;

 private:
  bool paint(const glm::vec4& colour);
  std::optional<glm::vec4> own_;  // the object's own colour, read at start
  int shown_ = -1;                // 0 own, 1 safe; -1 before the first frame
};
