#pragma once
// Slider: a value between minValue and maxValue shown by a fill rectangle (its right edge at the
// value) and an optional handle, left to right. A finger drags it while interactable; code sets
// it with setValue (health bars). wholeNumbers rounds the value.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/pointer_target.h"

namespace kb {

class RectTransform;

class Slider : public Behaviour, public PointerTarget {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;

  float value() const { return value_; }
  void setValue(float v);
  float normalizedValue() const;
  void addListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }

  bool acceptsPointer() const override { return interactable && isActiveAndEnabled(); }
  void pointerDown(const PointerEvent& e) override { dragTo(e); }
  void pointerMove(const PointerEvent& e) override { dragTo(e); }

  void onCreate() override { applyVisuals(); }
  void onDisable() override;
  static void describe(TypeBuilder<Slider>& t);

 private:
  void dragTo(const PointerEvent& e);
  void applyVisuals();
  // The field as data gives it; setValue clamps and notifies.
  float storedValue() const { return value_; }
  void loadValue(float v) { value_ = v; }

  float value_ = 0.0f;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace kb
