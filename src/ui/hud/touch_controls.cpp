/*
 * Turns the stored mode, size and opacity into the look of the control group. The start and each
 * update run the same two steps: readStore brings the members up to date, then apply writes them
 * to the CanvasGroup and the children's scales. The start must first record the children's own
 * scales, since apply multiplies those.
 */
#include "ui/hud/touch_controls.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/canvas_group.h"

void TouchControls::describe(kb::TypeBuilder<TouchControls>&) {}

void registerTouchControlsType(kb::TypeRegistry& registry) { registry.add<TouchControls>("TouchControls"); }

TouchControls::Mode TouchControls::parseMode(const std::string& value) {
  if (value == "always") return Mode::Always;
  if (value == "never") return Mode::Never;
  // An empty value counts as "auto" and is not logged.
  if (value != "auto" && !value.empty())
    kb::Log::write(std::string("touch_controls: unknown value \"") + value + "\" (always, never or auto); auto used");
  return Mode::Auto;
}

void TouchControls::onStart() {
  // Sizes are always taken from these first scales, so they do not build up: 150 percent followed
  // by 60 gives 0.6 of the original, not 0.9. A child added later is not resized.
  for (kb::Transform* child : transform().children()) baseScales_.emplace_back(child, child->localScale());
  readStore();
  apply();
}

void TouchControls::update() {
  readStore();
  apply();
}

void TouchControls::readStore() {
  const kb::KeyValueStore* store = kb::KeyValueStore::currentSettings();
  // The player's choice in the store, else the run's setting (--set touch_controls=always).
  const std::string runSetting = kb::Settings::instance().get(kModeKey, "auto");
  const std::string value = store ? store->getString(kModeKey, runSetting) : runSetting;
  if (value != lastModeValue_) {  // logs an unknown value once, not every frame
    lastModeValue_ = value;
    mode_ = parseMode(value);
  }
  // Without a store the mode above still follows the run's setting, while size and opacity keep
  // their values.
  if (!store) return;
  // A stored 200 is clamped to 150 and becomes 1.5.
  size_ = static_cast<float>(std::clamp(store->getInt(kSizeKey, 100), 60, 150)) / 100.0f;
  opacity_ = static_cast<float>(std::clamp(store->getInt(kOpacityKey, 100), 20, 100)) / 100.0f;
}

void TouchControls::apply() {
  const kb::Input* input = world().service<kb::Input>();
  switch (mode_) {
    case Mode::Always:
      shown_ = true;
      break;
    case Mode::Never:
      shown_ = false;
      break;
    case Mode::Auto:
      shown_ = input && input->lastDevice() == kb::InputDevice::Touch;
      break;
  }
  if (auto* group = getComponent<kb::CanvasGroup>()) {
    group->alpha = shown_ ? opacity_ : 0.0f;
    group->blocksRaycasts = shown_;
  }
  // Scales are written only when the size changes, and appliedSize_ starts at 1, so at 100 percent
  // the children are left untouched.
  if (size_ != appliedSize_) {
    appliedSize_ = size_;
    for (auto& [t, base] : baseScales_) t->setLocalScale(glm::vec3(base.x * size_, base.y * size_, base.z));
  }
}
