/*
 * Translates one SDL event at a time into calls on Input and WindowState, and hands back what the
 * window's owner must do itself: quit or toggle fullscreen. Between events it remembers the
 * pointer position, the fingers that are down and the open controllers. Mouse positions are scaled
 * from window coordinates and finger positions from fractions of the drawable, so setSizes must be
 * called again whenever either size changes. Either service may be null, and its calls are then
 * skipped.
 */
#include "engine/platform/sdl_event_feed.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/input/input.h"
#include "engine/platform/window_state.h"

namespace kb {

// Closes the controllers still plugged in, so the feed should be destroyed before SDL shuts down.
SdlEventFeed::~SdlEventFeed() {
  for (auto& [id, c] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
}

// A drawable of 2560 by 1440 in a window of 1280 by 720 gives a scale of 2, so a click at (100,
// 50) lands on pixel (200, 100). A window size of zero would divide by zero, so the previous scale
// is kept then.
void SdlEventFeed::setSizes(glm::ivec2 drawable, glm::ivec2 window) {
  drawable_ = glm::vec2(drawable);
  if (window.x > 0 && window.y > 0)
    scale_ = glm::vec2(static_cast<float>(drawable.x) / static_cast<float>(window.x),
                       static_cast<float>(drawable.y) / static_cast<float>(window.y));
}

glm::vec2 SdlEventFeed::toPixels(float x, float y) const { return {x * scale_.x, y * scale_.y}; }

// SDL numbers letters, digits and F1 to F12 in unbroken runs, so an offset is enough: SDLK_c is 2
// past SDLK_a and gives "C".
std::string SdlEventFeed::keyName(std::int32_t k) {
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('A' + (k - SDLK_a)));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
  if (k >= SDLK_F1 && k <= SDLK_F12) return "F" + std::to_string(1 + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE:
      return "Space";
    case SDLK_ESCAPE:
      return "Escape";
    case SDLK_BACKSPACE:
      return "Backspace";
    case SDLK_RETURN:
      return "Return";
    // The keypad's Enter shares a name with the main one, so the game treats them as the same key.
    case SDLK_KP_ENTER:
      return "Return";
    case SDLK_TAB:
      return "Tab";
    case SDLK_LSHIFT:
      return "LeftShift";
    case SDLK_RSHIFT:
      return "RightShift";
    case SDLK_LCTRL:
      return "LeftCtrl";
    case SDLK_RCTRL:
      return "RightCtrl";
    case SDLK_LALT:
      return "LeftAlt";
    case SDLK_RALT:
      return "RightAlt";
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    default:
      break;
  }
  // Anything else: SDL's own name without spaces ("Page Up" -> "PageUp").
  std::string n = SDL_GetKeyName(static_cast<SDL_Keycode>(k));
  // The character is taken as unsigned because isspace is undefined for negative values, which the
  // bytes of non-ASCII names can be.
  n.erase(std::remove_if(n.begin(), n.end(), [](unsigned char c) { return std::isspace(c); }), n.end());
  return n;
}

// Returns -2 for an unknown finger when `create` is false; -1 would be confused with the left
// mouse button's touch id.
int SdlEventFeed::fingerSlot(std::int64_t fingerId, bool create) {
  auto it = fingers_.find(fingerId);
  if (it != fingers_.end()) return it->second;
  if (!create) return -2;
  // The lowest free id, so ids stay small and reusable.
  int slot = 0;
  // With fingers on 0 and 1, lifting the first frees 0, and the next finger down takes 0 again.
  // The search ends because n fingers cannot fill all of 0 to n.
  for (;; ++slot) {
    bool used = false;
    for (auto& [f, s] : fingers_) used = used || s == slot;
    if (!used) break;
  }
  fingers_[fingerId] = slot;
  return slot;
}

SdlEventFeed::Result SdlEventFeed::handle(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  Result r;
  switch (e.type) {
    case SDL_QUIT:
      r.quit = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) r.quit = true;
      // Focus goes to Input as well, the queue an input script feeds, so a script's `focus lost`
      // takes the window's own path into the game.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        if (state_) state_->setFocus(false);
        if (input_) input_->windowFocus(false);
      }
      // Restoring counts as gaining focus, to match minimizing above. One user action may send
      // both events, so the same focus value can be passed on twice.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
        if (state_) state_->setFocus(true);
        if (input_) input_->windowFocus(true);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key sends further key-down events. Skipping them gives Input one press per
      // keystroke and keeps a held F11 from toggling over and over.
      if (e.key.repeat) break;
      bool down = e.type == SDL_KEYDOWN;
      // The system back key, as on Android, is recognised by its scancode and reported once, on
      // the press; its release is swallowed.
      if (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
        if (down && input_) input_->backKey();
        break;
      }
      std::string name = keyName(e.key.keysym.sym);
      // Set before the check for Input, so F11 works without one; with one, the key is passed on
      // as well.
      if (down && name == "F11") r.toggleFullscreen = true;
      if (!input_ || name.empty()) break;
      if (down)
        input_->keyDown(name);
      else
        input_->keyUp(name);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches also arrive as synthetic mouse events; the finger events already carry them.
      if (e.button.which == SDL_TOUCH_MOUSEID || !input_) break;
      // Buttons other than these three, such as side buttons, leave the switch without reaching
      // Input.
      MouseButton b = MouseButton::Left;
      if (e.button.button == SDL_BUTTON_RIGHT)
        b = MouseButton::Right;
      else if (e.button.button == SDL_BUTTON_MIDDLE)
        b = MouseButton::Middle;
      else if (e.button.button != SDL_BUTTON_LEFT)
        break;
      // While the pointer is captured, a click is placed at the position built up from its motion,
      // so that it agrees with the last mouseMove.
      const glm::vec2 at = SDL_GetRelativeMouseMode()
                               ? mouse_
                               : toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      input_->mouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, at);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !input_) break;
      // A captured pointer has no place of its own: its motion runs on from where it was.
      if (SDL_GetRelativeMouseMode())
        mouse_ += toPixels(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      else
        mouse_ = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      input_->mouseMove(mouse_);
      break;
    case SDL_MOUSEWHEEL:
      // preciseY keeps the fractions of a step that smooth wheels and touchpads report.
      if (input_ && e.wheel.which != SDL_TOUCH_MOUSEID) input_->mouseWheel(e.wheel.preciseY);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (!input_) break;
      // SDL gives finger positions as fractions of the window, so they are multiplied by the
      // drawable size and not by scale_: (0.5, 0.25) on 1280 by 720 is pixel (640, 180).
      glm::vec2 px(e.tfinger.x * drawable_.x, e.tfinger.y * drawable_.y);
      if (e.type == SDL_FINGERDOWN) {
        input_->touchBegin(fingerSlot(e.tfinger.fingerId, true), px);
      } else {
        int slot = fingerSlot(e.tfinger.fingerId, false);
        // A finger whose press was never recorded has no touch to move or end.
        if (slot < 0) break;
        if (e.type == SDL_FINGERMOTION) {
          input_->touchMove(slot, px);
        } else {
          input_->touchEnd(slot, px);
          // Forgetting the finger frees its id for the next one; without this, ids would keep
          // growing.
          fingers_.erase(e.tfinger.fingerId);
        }
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device `which` is a device index, while for a removed one it is an instance
      // id. The map is keyed by instance id so that the removal below finds the controller.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = controllers_.find(e.cdevice.which);
      if (it != controllers_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        controllers_.erase(it);
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (input_)
        if (const char* n =
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
          input_->gamepadButton(n, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      // Axis values run from -32768 to 32767, so the lowest divides to slightly less than -1 and
      // is clamped.
      if (input_)
        if (const char* n = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis)))
          input_->gamepadAxis(n, std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f));
      break;
    default:
      break;
  }
  return r;
}

}  // namespace kb
