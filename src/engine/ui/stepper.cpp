/*
 * Keeps one value on a grid of steps and shows it on a text and a bar. Button presses reach
 * setValue through stepBy, and a drag on the bar reaches it directly; it clamps, redraws and then
 * calls the listeners if the value moved. Values from data or a model go through show, which
 * leaves the listeners out. The buttons and the bar are hooked up in onStart.
 */
#include "engine/ui/stepper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace kb {

float Stepper::snap(float v) const {
  const float s = stepSize();
  if (s <= 0.0f) return v;
  // Steps count from lo, not from zero: with lo 1 and step 2, 3.8 is 1.4 steps up and becomes 3.
  return lo() + std::round((v - lo()) / s) * s;
}

void Stepper::setValue(float v) {
  // Clamping comes after snapping because rounding can overshoot: in 0 to 1 with step 0.6, 1 snaps
  // to 1.2 and is brought back to 1. The min and max keep the clamp's bounds ordered if lo exceeds
  // hi.
  float c = std::clamp(snap(v), std::min(lo(), hi()), std::max(lo(), hi()));
  const bool changed = std::fabs(c - value_) > 1e-6f;
  value_ = c;
  refresh();
  if (!changed) return;
  // A copy is walked, so a listener may add another without upsetting this loop.
  auto listeners = listeners_;
  for (auto& [id, fn] : listeners) fn(value_);
}

void Stepper::stepBy(int steps) {
  const float s = stepSize();
  float v = value_ + s * static_cast<float>(steps);
  if (wrap && s > 0.0f) {
    // Three labels give span 3: one step up from 2 makes 3, past 2.5, and wraps to 0.
    const float span = hi() - lo() + s;  // the number of positions times the step
    while (v > hi() + s * 0.5f) v -= span;
    while (v < lo() - s * 0.5f) v += span;
  }
  setValue(v);
}

void Stepper::show(float v) {
  value_ = std::clamp(snap(v), std::min(lo(), hi()), std::max(lo(), hi()));
  refresh();
}

void Stepper::configure(float loValue, float hiValue, float stepValue, std::string unitSuffix) {
  // With labels left in place, lo, hi and stepSize would ignore the numeric range.
  labels.clear();
  minValue = loValue;
  maxValue = hiValue;
  step = stepValue;
  suffix = std::move(unitSuffix);
  show(value_);
}

void Stepper::configureChoice(std::vector<std::string> choiceLabels) {
  labels = std::move(choiceLabels);
  show(value_);
}

std::string Stepper::displayText() const {
  if (!labels.empty()) return labels[static_cast<std::size_t>(std::clamp(index(), 0, int(labels.size()) - 1))];
  char buf[32];
  // Both step and value must be whole for the short form; with step 0.5, 2 shows as 2.00.
  if (std::fabs(step - std::round(step)) < 1e-6f && std::fabs(value_ - std::round(value_)) < 1e-4f)
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::lround(value_)));
  else
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value_));
  return buf + suffix;
}

void Stepper::refresh() {
  if (valueText) valueText->text = displayText();
  if (bar) {
    // Setting the bar can call its listener; the flag stops that call from re-entering setValue.
    syncingBar_ = true;
    bar->minValue = lo();
    bar->maxValue = hi();
    bar->setValue(value_);
    syncingBar_ = false;
  }
}

int Stepper::addListener(std::function<void(float)> fn) {
  listeners_.emplace_back(nextListener_, std::move(fn));
  return nextListener_++;
}

void Stepper::onStart() {
  unhook();
  if (decreaseButton) {
    hookedDecrease_ = decreaseButton;
    decreaseListener_ = decreaseButton->addListener([this] { stepBy(-1); });
  }
  if (increaseButton) {
    hookedIncrease_ = increaseButton;
    increaseListener_ = increaseButton->addListener([this] { stepBy(1); });
  }
  if (bar)
    bar->addListener([this](float v) {
      if (!syncingBar_) setValue(v);
    });
  show(value_);
}

void Stepper::unhook() {
  // Uses the buttons remembered at hooking time, since the public fields may have been pointed
  // elsewhere since.
  if (hookedDecrease_) hookedDecrease_->removeListener(decreaseListener_);
  if (hookedIncrease_) hookedIncrease_->removeListener(increaseListener_);
  hookedDecrease_ = hookedIncrease_ = nullptr;
}

void Stepper::onDestroy() { unhook(); }

void Stepper::describe(TypeBuilder<Stepper>& t) {
  t.field("minValue", &Stepper::minValue)
      .field("maxValue", &Stepper::maxValue)
      .field("step", &Stepper::step)
      .field("wrap", &Stepper::wrap)
      .field("labels", &Stepper::labels)
      .field("suffix", &Stepper::suffix)
      .field("decreaseButton", &Stepper::decreaseButton)
      .field("increaseButton", &Stepper::increaseButton)
      .field("valueText", &Stepper::valueText)
      .field("bar", &Stepper::bar)
      .property("value", &Stepper::value, &Stepper::show);
}

}  // namespace kb
