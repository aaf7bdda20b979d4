#pragma once
// WindowState: what the game may know about the window, as a World service
// (world.service<WindowState>()), present only while a window loop or a capture runs.
//
// Focus: hasFocus() is the state now; lostFocusThisFrame() / gainedFocusThisFrame() are true for
// the one frame that follows the change (the game can pause on them); listeners added with
// onFocusChanged are called between frames, as the platform learns of the change.
#include <functional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace kb {

class World;

class WindowState {
 public:
  using FocusListener = std::function<void(bool focused)>;

  static WindowState* of(const World& world);

  bool hasFocus() const { return focused_; }
  bool lostFocusThisFrame() const { return lost_; }
  bool gainedFocusThisFrame() const { return gained_; }
  int onFocusChanged(FocusListener listener);
  void removeFocusListener(int id);

  // Asks the window loop to end after the current frame (closing the window does the same).
  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  glm::ivec2 pixelSize() const { return pixelSize_; }
  bool fullscreen() const { return fullscreen_; }

  // --- platform side ---------------------------------------------------------------------------
  // Starts the events of the next frame: clears the one-frame focus flags.
  void beginEvents();
  void setFocus(bool focused);
  void setPixelSize(glm::ivec2 px) { pixelSize_ = px; }
  void setFullscreen(bool on) { fullscreen_ = on; }

 private:
  bool focused_ = true;
  bool lost_ = false;
  bool gained_ = false;
  bool quit_ = false;
  bool fullscreen_ = false;
  glm::ivec2 pixelSize_{0};
  std::vector<std::pair<int, FocusListener>> listeners_;
  int nextId_ = 1;
};

}  // namespace kb
