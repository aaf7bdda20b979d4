#pragma once
// BindingControl: one row of the settings screen's control pages: the action `action` (a
// rebindable named button) with its keyboard and gamepad controls shown on two buttons. A click
// on one of them waits for the next key (or gamepad button) and binds it through the game's
// ControlSettings, which refuses a control another action holds; the refusal is shown on the
// settings screen's message line. A back control (Escape, the pad's back) cancels the wait and
// does not close the screen.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {
class Button;
class Text;
class World;
enum class ControlDevice : std::uint8_t;
}  // namespace kb

class BindingControl : public kb::Behaviour {
 public:
  std::string action;
  kb::Text* label = nullptr;
  kb::Button* keyButton = nullptr;
  kb::Button* padButton = nullptr;
  kb::Text* keyText = nullptr;
  kb::Text* padText = nullptr;

  bool isListening() const { return listening_.has_value(); }
  void listen(kb::ControlDevice device);
  void cancel();

  // Ends the wait of a row of `world` that is waiting; true when one was (the back key is spent).
  static bool cancelListening(kb::World& world);

  void onStart() override;
  void update() override;
  void onDisable() override;
  void onDestroy() override;
  static void describe(kb::TypeBuilder<BindingControl>& t);

 private:
  void showCurrent();
  void say(const std::string& line);
  void unhook();

  std::optional<kb::ControlDevice> listening_;
  std::int64_t listenFrame_ = -1;  // the frame whose click started the wait (its own press is not a control)
  int keyListener_ = 0, padListener_ = 0;
  kb::Button* hookedKey_ = nullptr;
  kb::Button* hookedPad_ = nullptr;
};
