/*
 * Gathers keys, mouse, gamepad, touches and virtual controls, and answers the game's questions
 * about them by name. Device calls report the event to the feed listener and then store it, much
 * of it in pending fields. beginFrame() advances the clock, moves the pending values into the
 * current ones and builds the touch list, so it must run before the frame's queries. Button and
 * axis queries then combine the virtual sources with the devices bound to that name. The left
 * mouse button also drives a touch of its own, so code that handles touches works with a mouse.
 */
#include "engine/input/input.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/world.h"
#include "engine/input/input_feed_listener.h"
#include "engine/input/input_script.h"
#include "engine/input/look_tuning.h"

namespace kb {

Input::Input() : FrameSystem(kOrder) {}

Input::~Input() {
  // world_ is followed only while it is the current world, as the pointer may outlive the world it
  // names. The service is cleared only if it is still this object, so a later Input stays
  // installed.
  if (world_ && World::currentOrNull() == world_) {
    world_->removeSystem(this);
    if (world_->service<Input>() == this) world_->setService<Input>(nullptr);
  }
}

void Input::install(World& world) {
  world_ = &world;
  world.setService<Input>(this);
  world.addSystem(this);
}

Input& Input::current() {
  World* w = World::currentOrNull();
  Input* in = w ? w->service<Input>() : nullptr;
  if (!in) throw std::logic_error("no Input installed in the current world");
  return *in;
}

// --- feeding -------------------------------------------------------------------------------

const InputSwitch* Input::find(const SwitchMap& m, std::string_view name) {
  // Returns null for a name that has had no event yet, so callers must accept null.
  auto it = m.find(name);
  return it == m.end() ? nullptr : &it->second;
}

// Creates the switch on the first event for its name; queries use find() and add nothing.
InputSwitch& Input::at(SwitchMap& m, std::string_view name) {
  auto it = m.find(name);
  if (it == m.end()) it = m.emplace(std::string(name), InputSwitch{}).first;
  return it->second;
}

// A device event as the script line that replays it, for the feed listener.
template <class Fill>
void Input::report(Fill fill) const {
  // Without a listener the event is not even filled in. Callers report before they change state,
  // and the virtual controls do not report at all.
  if (!feedListener_) return;
  InputEvent e;
  e.time = world_ ? world_->unscaledTime() : 0.0;
  fill(e);
  feedListener_->fed(e);
}

namespace {
InputEvent::Phase edge(bool down) { return down ? InputEvent::Phase::Down : InputEvent::Phase::Up; }
}  // namespace

void Input::keyDown(std::string_view keyName) {
  report([&](InputEvent& e) {
    e.kind = InputEvent::Kind::KeyChange;
    e.name = keyName;
    e.phase = InputEvent::Phase::Down;
  });
  pendingDevice_ = InputDevice::Keyboard;
  at(keys_, keyName).set(true, true, clock_);
}

void Input::keyUp(std::string_view keyName) {
  report([&](InputEvent& e) {
    e.kind = InputEvent::Kind::KeyChange;
    e.name = keyName;
    e.phase = InputEvent::Phase::Up;
  });
  at(keys_, keyName).set(false, true, clock_);
}

void Input::gamepadButton(std::string_view name, bool down) {
  report([&](InputEvent& e) {
    e.kind = InputEvent::Kind::GamepadButton;
    e.name = name;
    e.phase = edge(down);
  });
  // Only a press makes the gamepad the last used device; a release says nothing about what the
  // player uses now.
  if (down) pendingDevice_ = InputDevice::Gamepad;
  at(padButtons_, name).set(down, true, clock_);
}

void Input::gamepadAxis(std::string_view name, float value) {
  report([&](InputEvent& e) {
    e.kind = InputEvent::Kind::GamepadAxis;
    e.name = name;
    e.a = value;
  });
  // Small values are stored but do not switch the device: a stick resting at 0.1 must not take
  // over from the keyboard. The listener gets the value as it came, before the clamp.
  if (std::fabs(value) > 0.5f) pendingDevice_ = InputDevice::Gamepad;
  auto it = padAxes_.find(name);
  if (it == padAxes_.end()) it = padAxes_.emplace(std::string(name), 0.0f).first;
  it->second = std::clamp(value, -1.0f, 1.0f);
}

void Input::backKey() {
  report([](InputEvent& e) { e.kind = InputEvent::Kind::Back; });
  ++deviceBackPresses_;
}

void Input::windowFocus(bool focused) {
  // Repeated notices of the same state are dropped, so each flag below stands for a real change.
  // Focus lost and regained between two frames sets both flags, and that frame sees a loss and a
  // gain.
  if (focused == pendingFocus_) return;
  report([&](InputEvent& e) {
    e.kind = InputEvent::Kind::Focus;
    e.phase = focused ? InputEvent::Phase::Down : InputEvent::Phase::Up;
  });
  pendingFocus_ = focused;
  (focused ? pendingGained_ : pendingLost_) = true;
}

void Input::pressBackVirtually() {
  // During a frame the press takes effect at once. Outside a frame, or while a press is already
  // showing, it is counted and shown by the next beginFrame().
  if (inFrame_ && !deviceBack_.held())
    deviceBack_.set(true, false, clock_);
  else
    ++deviceBackPresses_;
}

float Input::gamepadAxisValue(std::string_view name) const {
  auto it = padAxes_.find(name);
  return it == padAxes_.end() ? 0.0f : it->second;
}

void Input::mouseWheel(float delta) {
  report([&](InputEvent& e) {
    e.kind = InputEvent::Kind::Wheel;
    e.a = delta;
  });
  pendingDevice_ = InputDevice::Mouse;
  // Adds up until the next frame: two notches of 1 between frames give a wheel value of 2.
  pendingWheel_ += delta;
}

void Input::setScreenSize(glm::vec2 px) {
  if (px == screenSize_) return;
  report([&](InputEvent& e) {
    e.kind = InputEvent::Kind::ScreenSize;
    e.a = px.x;
    e.b = px.y;
  });
  screenSize_ = px;
}

namespace {
void fillTouch(InputEvent& e, InputEvent::Phase phase, int id, glm::vec2 px) {
  e.kind = InputEvent::Kind::Touch;
  e.phase = phase;
  e.touchId = id;
  e.a = px.x;
  e.b = px.y;
}
}  // namespace

void Input::touchBegin(int id, glm::vec2 px) {
  report([&](InputEvent& e) { fillTouch(e, InputEvent::Phase::Down, id, px); });
  // The mouse's own touch must not make the touch screen the last used device.
  if (id != kMouseTouchId) pendingDevice_ = InputDevice::Touch;
  beginTouch(id, px);
}

void Input::touchMove(int id, glm::vec2 px) {
  report([&](InputEvent& e) { fillTouch(e, InputEvent::Phase::Move, id, px); });
  moveTouch(id, px);
}

void Input::touchEnd(int id, glm::vec2 px) {
  report([&](InputEvent& e) { fillTouch(e, InputEvent::Phase::Up, id, px); });
  endTouch(id, px);
}

// Kept apart from touchBegin() so the mouse can start its touch without reporting a second event.
// An id already in the map starts over as a new touch.
void Input::beginTouch(int id, glm::vec2 px) {
  RawTouch& t = rawTouches_[id];
  t = RawTouch{};
  t.position = t.lastFramePosition = t.startPosition = px;
  t.began = true;
}

void Input::moveTouch(int id, glm::vec2 px) {
  auto it = rawTouches_.find(id);
  // A touch that has ended keeps its end position, even if a late move arrives.
  if (it != rawTouches_.end() && !it->second.ended) it->second.position = px;
}

void Input::endTouch(int id, glm::vec2 px) {
  auto it = rawTouches_.find(id);
  if (it == rawTouches_.end() || it->second.ended) return;
  it->second.position = px;
  // Only marks the end. beginFrame() removes the entry after it has reported the touch as Ended.
  it->second.ended = true;
}

void Input::setVirtualButton(std::string_view name, bool held, InputSource source) {
  // Each source has its own switches, so one source letting go does not release a button another
  // still holds. The second argument tells the switch whether the change comes between frames, as
  // device events do by passing true.
  at(virtualButtons_[static_cast<int>(source)], name).set(held, !inFrame_, clock_);
}

void Input::setVirtualAxis(std::string_view name, float value, InputSource source) {
  auto& m = virtualAxes_[static_cast<int>(source)];
  auto it = m.find(name);
  if (it == m.end()) it = m.emplace(std::string(name), 0.0f).first;
  // The value is not clamped and stays until the source sets it again; beginFrame() does not reset
  // it.
  it->second = value;
}

void Input::mouseButton(MouseButton button, bool isDown, glm::vec2 px) {
  report([&](InputEvent& e) {
    e.kind = InputEvent::Kind::Mouse;
    e.phase = edge(isDown);
    e.button = button;
    e.a = px.x;
    e.b = px.y;
  });
  pendingDevice_ = InputDevice::Mouse;
  InputSwitch& s = mouseButtons_[static_cast<int>(button)];
  // Read before the switch changes, so a repeated press or release can be told from a real one and
  // does not restart the touch.
  const bool wasDown = s.held();
  s.set(isDown, true, clock_);
  trackMouse(px);
  if (button != MouseButton::Left || isDown == wasDown) return;
  if (isDown && pointerCaptured_) return;  // a captured pointer plays, it touches nothing
  if (isDown)
    beginTouch(kMouseTouchId, px);
  else
    endTouch(kMouseTouchId, px);
}

void Input::mouseMove(glm::vec2 px) {
  report([&](InputEvent& e) {
    e.kind = InputEvent::Kind::Mouse;
    e.phase = InputEvent::Phase::Move;
    e.a = px.x;
    e.b = px.y;
  });
  trackMouse(px);
  pendingDevice_ = InputDevice::Mouse;
  // While the pointer is captured the mouse's touch has already ended, so moveTouch() ignores
  // this.
  if (mouseButtons_[static_cast<int>(MouseButton::Left)].held()) moveTouch(kMouseTouchId, px);
}

void Input::trackMouse(glm::vec2 px) {
  if (!mouseSeen_) lastFrameMouse_ = px;  // the first position is where the mouse is, not a move
  mouseSeen_ = true;
  mousePosition_ = px;
}

void Input::setPointerCaptured(bool captured) {
  // Capture is granted only in the Captured look mode; in any other mode the request counts as a
  // release.
  captured = captured && mouseLook_ == MouseLook::Captured;
  if (captured == pointerCaptured_) return;
  pointerCaptured_ = captured;
  // The mouse's touch ends where it is, so no widget keeps a press it will never see released.
  if (captured) endTouch(kMouseTouchId, mousePosition_);
}

// True with a captured pointer, or while the "MouseLook" button is held for players who do not
// capture it.
bool Input::mouseLooking() const { return pointerCaptured_ || getButton("MouseLook"); }

// --- frame ---------------------------------------------------------------------------------

void Input::beginFrame(World& world) {
  world_ = &world;
  // The clock moves first because the switches below are handed it to work out their state for the
  // new frame.
  ++clock_.frame;
  clock_.stepsAtFrameStart = clock_.steps;
  inFrame_ = true;

  for (SwitchMap* m : {&keys_, &padButtons_, &virtualButtons_[0], &virtualButtons_[1]})
    for (auto& [name, s] : *m) s.beginFrame(clock_);
  for (InputSwitch& s : mouseButtons_) s.beginFrame(clock_);
  // A claim on a mouse button lasts as long as the button is held, and hides it from the named
  // button queries and pressedControl().
  for (int b = 0; b < 3; ++b)
    if (!mouseButtons_[b].held()) mouseClaimed_[b] = false;
  // The distance between two frames, however many move events came in between.
  mouseDelta_ = mousePosition_ - lastFrameMouse_;
  lastFrameMouse_ = mousePosition_;

  // The device back key has no level of its own: each press is down for one frame, up the next.
  if (deviceBack_.held()) deviceBack_.set(false, false, clock_);
  deviceBack_.beginFrame(clock_);
  // Several presses since the last frame count as one. The switch is set after its own
  // beginFrame(), so the press shows in this frame.
  if (deviceBackPresses_ > 0) {
    deviceBackPresses_ = 0;
    deviceBack_.set(true, false, clock_);
  }

  // From here on these values hold for the whole frame; what arrives later waits in the pending
  // fields for the next one.
  wheel_ = pendingWheel_;
  pendingWheel_ = 0.0f;
  lastDevice_ = pendingDevice_;
  focused_ = pendingFocus_;
  focusLost_ = pendingLost_;
  focusGained_ = pendingGained_;
  pendingLost_ = pendingGained_ = false;
  padDrag_ = pendingPadDrag_;
  pendingPadDrag_ = glm::vec2(0.0f);

  // Touches: a touch that ended was reported as Ended last frame and is gone now. A touch that
  // began and ended between two frames is reported Began now and Ended next frame.
  touches_.clear();
  for (auto it = rawTouches_.begin(); it != rawTouches_.end();) {
    RawTouch& t = it->second;
    Touch out;
    out.id = it->first;
    out.startPosition = t.startPosition;
    if (!t.reported) {
      t.reported = true;
      t.began = false;
      // A touch already over is reported at its start, so its movement is not lost. From (10,10)
      // to (30,10) between two frames, it is Began at (10,10) now and Ended at (30,10) next frame,
      // with a delta of (20,0). A touch still down is Began where it is now.
      out.position = t.ended ? t.startPosition : t.position;
      out.phase = TouchPhase::Began;
      t.lastFramePosition = out.position;
      touches_.push_back(out);
      ++it;
      continue;
    }
    out.position = t.position;
    out.delta = t.position - t.lastFramePosition;
    t.lastFramePosition = t.position;
    // Ended is reported once and the entry is erased right away; erase() gives the next entry, so
    // the loop must not advance again.
    if (t.ended) {
      out.phase = TouchPhase::Ended;
      touches_.push_back(out);
      it = rawTouches_.erase(it);
      continue;
    }
    out.phase = (out.delta.x != 0.0f || out.delta.y != 0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    touches_.push_back(out);
    ++it;
  }
}

// Counts physics steps over all frames. If 40 steps came before this frame and two in it, steps is
// 42 and stepsAtFrameStart is 40.
void Input::afterPhysicsStep(World&) { ++clock_.steps; }

// From now until the next beginFrame(), virtual presses are treated as coming between frames.
void Input::endFrame(World&) { inFrame_ = false; }

// --- queries -------------------------------------------------------------------------------

bool Input::physicsReader() const { return world_ && world_->inFixedStep(); }

template <class Fn>
bool Input::anySource(std::string_view button, Fn fn) const {
  // Virtual controls answer to the button's own name and need no binding. fn gets null for a name
  // without a switch, and the search stops at the first source that says yes.
  for (const auto& m : virtualButtons_)
    if (fn(find(m, button))) return true;
  if (const ButtonBinding* b = bindings_.button(button)) {
    for (const std::string& k : b->keys)
      if (fn(find(keys_, k))) return true;
    for (const std::string& p : b->gamepadButtons)
      if (fn(find(padButtons_, p))) return true;
    for (const std::string& m : b->mouseButtons) {
      // Indexes mouseButtons_: left is 0, right is 1 and any other name is 2, the order
      // pressedControl() uses too.
      const int i = m == "left" ? 0 : m == "right" ? 1 : 2;
      if (!mouseClaimed_[i] && fn(&mouseButtons_[i])) return true;
    }
  }
  return false;
}

bool Input::getButtonDown(std::string_view name) const {
  return anySource(name, [&](const InputSwitch* s) { return down(s); });
}

bool Input::getButton(std::string_view name) const {
  return anySource(name, [](const InputSwitch* s) { return s && s->held(); });
}

bool Input::getButtonUp(std::string_view name) const {
  // The button is up only when no source holds it. With jump held on a key and on the gamepad,
  // letting go of the key alone is not a release.
  return !getButton(name) && anySource(name, [&](const InputSwitch* s) { return up(s); });
}

namespace {
// The player's tuning of one source, on the look axes only.
float lookTuned(const LookSource& source, std::string_view axis, float v) {
  if (axis != LookTuning::kHorizontalAxis && axis != LookTuning::kVerticalAxis) return v;
  return source.apply(v, axis == LookTuning::kVerticalAxis);
}
}  // namespace

// The strongest source wins and sources are not added: a virtual 0.4 and a key at -1 give -1. At
// equal strength the earlier one stays, so virtual axes come before keys, stick and mouse.
float Input::getAxis(std::string_view name) const {
  float best = 0.0f;
  auto consider = [&best](float v) {
    if (std::fabs(v) > std::fabs(best)) best = v;
  };
  for (const auto& m : virtualAxes_) {
    auto it = m.find(name);
    if (it != m.end()) consider(it->second);
  }
  if (const AxisBinding* a = bindings_.axis(name)) {
    // Each side counts once however many of its keys are held, and both sides together cancel to
    // 0.
    float keys = 0.0f;
    for (const std::string& k : a->positiveKeys)
      if (const InputSwitch* s = find(keys_, k); s && s->held()) {
        keys += 1.0f;
        break;
      }
    for (const std::string& k : a->negativeKeys)
      if (const InputSwitch* s = find(keys_, k); s && s->held()) {
        keys -= 1.0f;
        break;
      }
    consider(keys);
    if (!a->gamepadAxis.empty()) {
      auto it = padAxes_.find(a->gamepadAxis);
      if (it != padAxes_.end()) {
        float v = a->invert ? -it->second : it->second;
        // With a dead zone of 0.2, a stick at 0.6 gives 0.4 / 0.8 = 0.5 and a full stick still
        // gives 1. Stored values never exceed 1, so a dead zone of 1 gives 0 and does not divide
        // by zero.
        float mag = std::fabs(v);
        // Rescaled past the dead zone so the stick still reaches full value smoothly.
        if (mag <= a->deadZone)
          v = 0.0f;
        else
          v = std::copysign((mag - a->deadZone) / (1.0f - a->deadZone), v);
        consider(lookTuned(LookTuning::current().stick, name, v));
      }
    }
    // The mouse turns the view only while looking. Its value is a distance, not a position, and
    // has no limit of 1: 30 pixels at a scale of 0.1 give 3 before tuning.
    if (!a->mouse.empty() && mouseLooking()) {
      // Window y points down; the look axes point up like the sticks' inverted y.
      const float v = a->mouse == "x" ? mouseDelta_.x * a->mouseScale : -mouseDelta_.y * a->mouseScale;
      consider(lookTuned(LookTuning::current().mouse, name, v));
    }
  }
  return best;
}

bool Input::getKeyDown(std::string_view keyName) const { return down(find(keys_, keyName)); }

bool Input::getKey(std::string_view keyName) const {
  const InputSwitch* s = find(keys_, keyName);
  return s && s->held();
}

bool Input::getKeyUp(std::string_view keyName) const { return up(find(keys_, keyName)); }

// A consumed press is hidden from later callers in the same frame. The mark is a frame number, so
// it lapses by itself when the next frame begins.
bool Input::backKeyDown() const {
  // Per frame only: the back key acts once per press, in the frame of the press.
  if (backConsumedFrame_ == clock_.frame) return false;
  if (deviceBack_.wentDown(clock_, false)) return true;
  for (const std::string& k : bindings_.back.keys)
    if (const InputSwitch* s = find(keys_, k); s && s->wentDown(clock_, false)) return true;
  for (const std::string& p : bindings_.back.gamepadButtons)
    if (const InputSwitch* s = find(padButtons_, p); s && s->wentDown(clock_, false)) return true;
  return false;
}

// Gives one control pressed this frame, even if several were: keys come first, then gamepad
// buttons, then mouse buttons. Virtual buttons are not looked at.
std::optional<Control> Input::pressedControl() const {
  for (const auto& [name, s] : keys_)
    if (s.wentDown(clock_, false)) return Control{ControlDevice::Keyboard, name};
  for (const auto& [name, s] : padButtons_)
    if (s.wentDown(clock_, false)) return Control{ControlDevice::Gamepad, name};
  static const char* const kMouse[] = {"left", "right", "middle"};
  for (int b = 0; b < 3; ++b)
    if (!mouseClaimed_[b] && mouseButtons_[b].wentDown(clock_, false)) return Control{ControlDevice::Mouse, kMouse[b]};
  return std::nullopt;
}

// The pointer leads into touches_, which beginFrame() clears and refills, so it must not be kept
// past the frame.
const Touch* Input::touch(int id) const {
  for (const Touch& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

}  // namespace kb
