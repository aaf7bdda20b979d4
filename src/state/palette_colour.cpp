/*
 * Swaps an object's colour between the one captured at start and a fixed colour looked up by role.
 * Each late update compares the wanted palette with the one painted last and touches the component
 * only when they differ. A role outside the table is logged at start and then leaves the object
 * unpainted.
 */
#include "state/palette_colour.h"

#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_bar.h"
#include "engine/ui/image.h"
#include "state/settings_store.h"

namespace {
constexpr glm::vec4 rgb(int hex) {
  return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, 1.0f};
}
const std::array<std::pair<std::string_view, glm::vec4>, 6> kSafe{{
    {"enemy", rgb(0xD55E00)},
    {"civilian", rgb(0x56B4E9)},
    {"hero_health", rgb(0x56B4E9)},
    {"guard_health", rgb(0xE69F00)},
    {"detector_guard_in", rgb(0x0072B2)},
    {"detector_guard_left", rgb(0xE69F00)},
}};
}  // namespace

bool colourSafePalette() {
  const SettingsStore* s = SettingsStore::current();
  return s && s->get("palette") == "colour_safe";
}

std::optional<glm::vec4> safeColour(std::string_view role) {
  for (const auto& [name, colour] : kSafe)
    if (name == role) return colour;
  return std::nullopt;
}

void PaletteColour::describe(kb::TypeBuilder<PaletteColour>& t) { t.field("role", &PaletteColour::role); }

void PaletteColour::onStart() {
  if (!safeColour(role)) kb::Log::write("PaletteColour: " + object().name() + " names no role \"" + role + "\"");
  // Tries the components in the same order as paint(), so the colour saved here belongs to the
  // component painted later.
  if (auto* m = getComponent<kb::MeshRenderer>())
    own_ = m->color();
  else if (auto* i = getComponent<kb::Image>())
    own_ = i->color;
  else if (auto* b = getComponent<kb::WorldBar>())
    own_ = b->fillColor;
}

bool PaletteColour::paint(const glm::vec4& colour) {
  if (auto* m = getComponent<kb::MeshRenderer>()) {
    m->setColor(colour);
    return true;
  }
  if (auto* i = getComponent<kb::Image>()) {
    i->color = colour;
    return true;
  }
  if (auto* b = getComponent<kb::WorldBar>()) {
    b->fillColor = colour;
    return true;
  }
  return false;
}

void PaletteColour::lateUpdate() {
  const std::optional<glm::vec4> safe = safeColour(role);
  if (!safe || !own_) return;
  const int want = colourSafePalette() ? 1 : 0;
  // shown_ starts at -1, so the first pass paints in either palette.
  if (want == shown_) return;
  shown_ = want;
  glm::vec4 c = want ? *safe : *own_;
  // Table colours have alpha 1; a bar with alpha 0.5 stays at 0.5 in both palettes.
  c.a = own_->a;
  paint(c);
}
