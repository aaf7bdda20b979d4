#pragma once
// SdlEventFeed: turns SDL events into the Input service's feeding calls and WindowState changes.
// Keys become key names ("A", "7", "Space", "LeftShift", "F11"), mouse buttons and moves go to
// Input's mouse calls (its left button is touch -1, as in input scripts), fingers become touches 0, 1, 2... (in the
// order they came down), positions are converted to drawable pixels; game controllers are opened as they are plugged in
// and report SDL's button and axis names with axes scaled to −1..1.
#include <cstdint>
#include <map>
#include <string>

#include <glm/glm.hpp>

namespace kb {

class Input;
class WindowState;

class SdlEventFeed {
 public:
  struct Result {
    bool quit = false;              // the window was closed
    bool toggleFullscreen = false;  // F11 went down
  };

  SdlEventFeed(Input* input, WindowState* state) : input_(input), state_(state) {}
  ~SdlEventFeed();
  SdlEventFeed(const SdlEventFeed&) = delete;
  SdlEventFeed& operator=(const SdlEventFeed&) = delete;

  // Pixel size of the drawable and of the window (screen coordinates), for mouse positions.
  void setSizes(glm::ivec2 drawable, glm::ivec2 window);
  // `sdlEvent` points to an SDL_Event.
  Result handle(const void* sdlEvent);

  // The key name of an SDL keycode ("" for keys that have none).
  static std::string keyName(std::int32_t sdlKeycode);

 private:
  glm::vec2 toPixels(float x, float y) const;
  int fingerSlot(std::int64_t fingerId, bool create);

  Input* input_;
  WindowState* state_;
  glm::vec2 scale_{1.0f};
  glm::vec2 drawable_{1280.0f, 720.0f};
  glm::vec2 mouse_{0.0f};  // the mouse as fed to Input (a captured one runs past the edges)
  std::map<std::int64_t, int> fingers_;
  std::map<std::int32_t, void*> controllers_;  // instance id -> SDL_GameController
};

}  // namespace kb
