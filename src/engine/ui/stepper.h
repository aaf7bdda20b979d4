#pragma once
// Stepper: a value changed in steps by two ordinary buttons (so a finger, the mouse and focus
// navigation all reach it the same way), shown as a text and, optionally, as a bar. With
// `labels` it is a choice: the value is an index into them and the text shows the label
// (a toggle is a choice of two); otherwise a number from minValue to maxValue in `step`s,
// shown with `suffix`. `wrap` makes the ends meet (choices cycle). A bar (a Slider) shows where the
// value lies; when the bar is interactable a drag on it picks a value too, snapped to the steps.
// Listeners hear every change, from the buttons, the bar or setValue. The buttons stay
// interactable at the ends (a step there changes nothing), so focus never skips them.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class Button;
class Slider;
class Text;

class Stepper : public Behaviour {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float step = 0.1f;
  bool wrap = false;
  std::vector<std::string> labels;
  std::string suffix;
  Button* decreaseButton = nullptr;
  Button* increaseButton = nullptr;
  Text* valueText = nullptr;
  Slider* bar = nullptr;

  float value() const { return value_; }
  int index() const { return static_cast<int>(value_ + 0.5f); }
  // Clamps and snaps to the steps; listeners hear it when it changed.
  void setValue(float v);
  void stepBy(int steps);
  // Sets the value without telling the listeners (showing what a model holds).
  void show(float v);
  // Makes it a number stepper or a choice from code (ranges held by a model).
  void configure(float lo, float hi, float stepSize, std::string unitSuffix);
  void configureChoice(std::vector<std::string> choiceLabels);
  std::string displayText() const;
  int addListener(std::function<void(float)> fn);

  void onStart() override;
  void onDestroy() override;
  static void describe(TypeBuilder<Stepper>& t);

 private:
  float lo() const { return labels.empty() ? minValue : 0.0f; }
  float hi() const { return labels.empty() ? maxValue : static_cast<float>(labels.size() - 1); }
  float stepSize() const { return labels.empty() ? step : 1.0f; }
  float snap(float v) const;
  void refresh();
  void unhook();

  float value_ = 0.0f;
  bool syncingBar_ = false;
  int decreaseListener_ = 0, increaseListener_ = 0;
  Button* hookedDecrease_ = nullptr;
  Button* hookedIncrease_ = nullptr;
  int nextListener_ = 1;
  std::vector<std::pair<int, std::function<void(float)>>> listeners_;
};

}  // namespace kb
