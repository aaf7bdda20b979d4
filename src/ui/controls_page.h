#pragma once
// ControlsPage: the page that lists the controls of the device the player uses now (keyboard and
// mouse — also before any input —, gamepad, or touch), as the bindings stand (a rebinding shows at once). It sits on
// its panel's object: Open shows the panel, Close hides it; while open it rewrites its texts each frame, so taking up
// another device switches the list. The lines are split over two column pairs (action, control).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {
class Text;
enum class InputDevice : std::uint8_t;
}  // namespace kb

class ControlsPage : public kb::Behaviour {
 public:
  kb::Text* deviceText = nullptr;  // names the device listed
  kb::Text* actionsText = nullptr;
  kb::Text* controlsText = nullptr;
  kb::Text* actionsText2 = nullptr;
  kb::Text* controlsText2 = nullptr;

  void Open();
  void Close();
  void onEnable() override { refresh(); }
  void update() override { refresh(); }

  struct Line {
    std::string action, control;
  };
  // The page's lines for `device` with the world's bindings.
  std::vector<Line> lines(kb::InputDevice device) const;
  static const char* deviceName(kb::InputDevice device);

  static void describe(kb::TypeBuilder<ControlsPage>& t);

 private:
  void refresh();
};
