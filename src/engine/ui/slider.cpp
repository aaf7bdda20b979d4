/*
 * Keeps a number within two limits and mirrors it in anchor positions. Drags and setValue both end
 * in setValue, which clamps, updates the visuals, then notifies listeners; loaded data only stores
 * the number, and onCreate draws it.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace kb {

void Slider::setValue(float v) {
  // Ordering the limits keeps std::clamp valid when minValue is greater than maxValue.
  float c = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) c = std::round(c);
  const bool changed = c != value_;
  value_ = c;
  applyVisuals();
  if (changed)
    for (auto& fn : listeners_) fn(value_);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero below.
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::applyVisuals() {
  const float t = normalizedValue();
  if (fillRect) {
    fillRect->anchorMin.x = 0.0f;
    fillRect->anchorMax.x = t;
  }
  // Coinciding anchors move the handle without changing its width.
  if (handleRect) handleRect->anchorMin.x = handleRect->anchorMax.x = t;
}

void Slider::dragTo(const PointerEvent& e) {
  const RectTransform* r = object().getComponent<RectTransform>();
  if (!r) return;
  const UiRect& rect = r->laidOut();
  const float w = rect.max.x - rect.min.x;
  if (w <= 0.0f) return;
  // With a rectangle from -100 to 100, a local x of 50 gives 150 / 200 = 0.75.
  const float t = std::clamp((e.local.x - rect.min.x) / w, 0.0f, 1.0f);
  setValue(minValue + (maxValue - minValue) * t);
}

void Slider::onDisable() {
  if (UiSystem* ui = world().service<UiSystem>()) ui->forget(this);
}

void Slider::describe(TypeBuilder<Slider>& t) {
  t.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("interactable", &Slider::interactable)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .property("value", &Slider::storedValue, &Slider::loadValue);
}

}  // namespace kb
