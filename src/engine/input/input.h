#pragma once
// engine/input: keys, named buttons and axes, the device back key and touches.
//
// Input is a World service (world.service<Input>()) and a FrameSystem. Between frames the
// platform (or the input-script player) feeds raw events through the feeding calls; at step 1 of
// the frame Input turns them into this frame's state, which every reader of the frame sees alike.
// Named buttons and axes combine every source bound to them: keyboard and gamepad through the
// bindings data file (InputBindings), on-screen controls (engine/ui) and the input script.
//
// "Went down": a press is seen by every physics step of the frame in which it happened and by
// every per-frame reader of that frame. If that frame runs no physics step, the press stays
// "went down" for physics readers until a physics step of a later frame has seen it, so a press
// is never lost; per-frame readers still see it only in its own frame. The same holds for
// "went up". Repeated key-down events of a held key (auto-repeat) are not new presses.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/frame_system.h"
#include "engine/input/input_bindings.h"
#include "engine/input/input_switch.h"

namespace kb {

class InputFeedListener;
class World;

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended };

// One finger (or the mouse's left button, id -1) as seen in this frame. Positions are window
// pixels, origin top-left; delta is the movement since the previous frame.
struct Touch {
  int id = 0;
  glm::vec2 position{0.0f};
  glm::vec2 startPosition{0.0f};
  glm::vec2 delta{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

enum class MouseButton : std::uint8_t { Left, Right, Middle };

// How the mouse turns the camera: while the button bound to "MouseLook" is held (right, by
// default), or always while the pointer is captured during play.
enum class MouseLook : std::uint8_t { Hold, Captured };

// The kind of device behind a fed event; scripted buttons and axes come from none of them.
enum class InputDevice : std::uint8_t { None, Touch, Mouse, Keyboard, Gamepad };

// Who drives a virtual button or axis; each source keeps its own state and the named button or
// axis combines them.
enum class InputSource : std::uint8_t { Controls, Script };

class Input : public FrameSystem {
 public:
  static constexpr int kOrder = -1000;      // before every other system's step-1 work
  static constexpr int kMouseTouchId = -1;  // the mouse's left button as a touch

  Input();
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Becomes `world`'s Input service and joins its frame. Uninstalls itself when destroyed.
  void install(World& world);
  // The current world's Input; throws std::logic_error when none is installed.
  static Input& current();

  void setBindings(InputBindings bindings) { bindings_ = std::move(bindings); }
  const InputBindings& bindings() const { return bindings_; }

  // --- feeding (platform side, between frames) ----------------------------------------------
  // Key names: "A".."Z", "0".."9", "Space", "Escape", "Backspace", "Return", "LeftShift", "Up",
  // "Down", "Left", "Right", "F1".."F12", ... (InputBindings::isKeyName lists them all).
  void keyDown(std::string_view keyName);
  void keyUp(std::string_view keyName);
  void touchBegin(int id, glm::vec2 px);
  void touchMove(int id, glm::vec2 px);
  void touchEnd(int id, glm::vec2 px);
  // The mouse at window pixels. Its left button is touch −1 (down begins it, moves while held
  // move it, up ends it); the other buttons only report their own state.
  void mouseButton(MouseButton button, bool down, glm::vec2 px);
  void mouseMove(glm::vec2 px);
  void mouseWheel(float delta);
  // Game-controller names: "a", "b", "x", "y", "back", "start", "leftshoulder", ...; axes
  // "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger", in −1..1 (y down).
  void gamepadButton(std::string_view name, bool down);
  void gamepadAxis(std::string_view name, float value);
  // The device back key: went down in the next frame, up in the one after.
  void backKey();
  // The window gained or lost the keyboard focus (minimised counts as lost). Repeats of the
  // state it is in are ignored.
  void windowFocus(bool focused);
  // The back key pressed by the game itself (a menu's gamepad B) during step 1: went down in the
  // current frame. Not a device event, so it is not reported to the feed listener.
  void pressBackVirtually();
  void setScreenSize(glm::vec2 px);
  // Every feeding call above is reported to `listener` (none: nullptr) before it takes effect.
  void setFeedListener(InputFeedListener* listener) { feedListener_ = listener; }

  // --- mouse look ----------------------------------------------------------------------------
  // Mouse movement reaches the axes bound to "mouse" x/y (scaled by their mouseScale) while
  // looking: the "MouseLook" button held, or the pointer captured. A captured pointer is hidden
  // and takes no part in the interface: its left button begins no touch. The platform feeds a
  // captured pointer's relative motion as positions that run on past the window's edges.
  void setMouseLook(MouseLook mode) { mouseLook_ = mode; }
  MouseLook mouseLook() const { return mouseLook_; }
  // Play asks for capture when it hides the pointer; it is granted only in MouseLook::Captured.
  void setPointerCaptured(bool captured);
  bool pointerCaptured() const { return pointerCaptured_; }
  // The mouse's movement this frame in window pixels, and whether it turns the camera now.
  glm::vec2 mouseDelta() const { return mouseDelta_; }
  bool mouseLooking() const;
  // The interface took this press of the mouse button (a click on a widget): the buttons bound
  // to it do not see it, until it is released.
  void claimMouseButton(MouseButton b) { mouseClaimed_[static_cast<int>(b)] = true; }

  // --- virtual sources (on-screen controls and the script) ----------------------------------
  // Called during step 1 (after this system's beginFrame) they act in the current frame;
  // called between frames they act in the next one.
  void setVirtualButton(std::string_view name, bool held, InputSource source = InputSource::Controls);
  // Holds until changed; 0 releases.
  void setVirtualAxis(std::string_view name, float value, InputSource source = InputSource::Controls);
  // A scripted touch-pad drag for the next frame only (axis units of the pad).
  void addPadDrag(glm::vec2 drag) { pendingPadDrag_ += drag; }
  glm::vec2 padDrag() const { return padDrag_; }

  // --- queries (game side) -------------------------------------------------------------------
  bool getButtonDown(std::string_view name) const;
  bool getButton(std::string_view name) const;
  bool getButtonUp(std::string_view name) const;
  // Largest-magnitude value among the axis's sources; stick axes are in −1..1.
  float getAxis(std::string_view name) const;
  bool getKeyDown(std::string_view keyName) const;
  bool getKey(std::string_view keyName) const;
  bool getKeyUp(std::string_view keyName) const;
  // A game-controller button or axis by its own name (menus read the pad directly).
  bool getGamepadButtonDown(std::string_view name) const { return down(find(padButtons_, name)); }
  float gamepadAxisValue(std::string_view name) const;
  // The device back key or a key or gamepad button bound to "back" went down this frame.
  bool backKeyDown() const;
  // The back key of this frame has been acted on (a panel's cancel button): backKeyDown() reads
  // false for the rest of the frame.
  void consumeBackKey() { backConsumedFrame_ = clock_.frame; }
  const std::vector<Touch>& touches() const { return touches_; }
  const Touch* touch(int id) const;
  // The first key, gamepad button or mouse button that went down this frame (for "press the
  // new control" prompts), or nullopt.
  std::optional<Control> pressedControl() const;
  bool getMouseButtonDown(MouseButton b) const { return down(&mouseButtons_[static_cast<int>(b)]); }
  bool getMouseButton(MouseButton b) const { return mouseButtons_[static_cast<int>(b)].held(); }
  bool getMouseButtonUp(MouseButton b) const { return up(&mouseButtons_[static_cast<int>(b)]); }
  float mouseWheelDelta() const { return wheel_; }
  glm::vec2 screenSize() const { return screenSize_; }
  // The device of the latest event fed before this frame: a finger (not the mouse's touch −1),
  // the mouse (a button, a move, the wheel), a key, or a gamepad button or a stick pushed past
  // half way. None until the first.
  InputDevice lastDevice() const { return lastDevice_; }
  // The window's focus as of this frame; the change flags hold for the one frame after it.
  bool hasFocus() const { return focused_; }
  bool focusLostThisFrame() const { return focusLost_; }
  bool focusGainedThisFrame() const { return focusGained_; }

  // --- frame ---------------------------------------------------------------------------------
  void beginFrame(World& world) override;
  void afterPhysicsStep(World& world) override;
  void endFrame(World& world) override;

 private:
  void beginTouch(int id, glm::vec2 px);
  void moveTouch(int id, glm::vec2 px);
  void endTouch(int id, glm::vec2 px);
  void trackMouse(glm::vec2 px);
  template <class Fill>
  void report(Fill fill) const;

  struct RawTouch {
    glm::vec2 position{0.0f};
    glm::vec2 lastFramePosition{0.0f};
    glm::vec2 startPosition{0.0f};
    bool began = false;     // began since the last frame
    bool ended = false;     // ended since the last frame
    bool reported = false;  // has been reported as Began
  };
  using SwitchMap = std::map<std::string, InputSwitch, std::less<>>;

  bool physicsReader() const;
  bool down(const InputSwitch* s) const { return s && s->wentDown(clock_, physicsReader()); }
  bool up(const InputSwitch* s) const { return s && s->wentUp(clock_, physicsReader()); }
  static const InputSwitch* find(const SwitchMap& m, std::string_view name);
  static InputSwitch& at(SwitchMap& m, std::string_view name);
  template <class Fn>
  bool anySource(std::string_view button, Fn fn) const;

  World* world_ = nullptr;
  InputFeedListener* feedListener_ = nullptr;
  InputBindings bindings_;
  InputClock clock_;
  bool inFrame_ = false;  // between this system's beginFrame and the end of the frame
  SwitchMap keys_, padButtons_;
  SwitchMap virtualButtons_[2];
  std::map<std::string, float, std::less<>> padAxes_;
  std::map<std::string, float, std::less<>> virtualAxes_[2];
  InputSwitch mouseButtons_[3];
  bool mouseClaimed_[3] = {false, false, false};
  MouseLook mouseLook_ = MouseLook::Hold;
  bool pointerCaptured_ = false;
  glm::vec2 mousePosition_{0.0f}, lastFrameMouse_{0.0f}, mouseDelta_{0.0f};
  bool mouseSeen_ = false;
  std::int64_t backConsumedFrame_ = -1;
  InputSwitch deviceBack_;
  int deviceBackPresses_ = 0;
  std::map<int, RawTouch> rawTouches_;
  std::vector<Touch> touches_;
  float pendingWheel_ = 0.0f, wheel_ = 0.0f;
  glm::vec2 pendingPadDrag_{0.0f}, padDrag_{0.0f};
  glm::vec2 screenSize_{1280.0f, 720.0f};
  InputDevice pendingDevice_ = InputDevice::None, lastDevice_ = InputDevice::None;
  bool pendingFocus_ = true, focused_ = true, pendingLost_ = false, pendingGained_ = false;
  bool focusLost_ = false, focusGained_ = false;
};

}  // namespace kb
