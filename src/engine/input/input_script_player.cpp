/*
 * Replays script events into an Input as frame time passes. install() registers the player with a
 * world, whose frames then call beginFrame(): it first carries out the releases that are due, then
 * feeds the events whose time has come. feed() turns each event into an Input call, and for
 * presses, holds and taps also queues the release that a later frame will perform. `next_` only
 * moves forward, so a player runs its script once.
 */
#include "engine/input/input_script_player.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen_locator.h"

namespace kb {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // headless frames sum 1/60 s steps: forgive the rounding
}

InputScriptPlayer::InputScriptPlayer(InputScript script, Input& input)
    : FrameSystem(kOrder), script_(std::move(script)), input_(input) {}

// The world holds a plain pointer to this player, so it must be taken out before it dies. The
// comparison with the current world avoids calling into one that has already been replaced or
// destroyed.
InputScriptPlayer::~InputScriptPlayer() {
  if (world_ && World::currentOrNull() == world_) world_->removeSystem(this);
}

void InputScriptPlayer::install(World& world) {
  world_ = &world;
  world.addSystem(this);
}

void InputScriptPlayer::release(const Release& r) {
  switch (r.what) {
    case Release::What::Button:
      input_.setVirtualButton(r.name, false, InputSource::Script);
      break;
    case Release::What::Key:
      input_.keyUp(r.name);
      break;
    case Release::What::GamepadButton:
      input_.gamepadButton(r.name, false);
      break;
    case Release::What::Touch:
      input_.touchEnd(r.touchId, r.at);
      break;
  }
}

void InputScriptPlayer::tap(const std::string& name, World& world) {
  ScreenLocator* locator = world.service<ScreenLocator>();
  if (!locator) {
    Log::write("tap: no interface on screen to tap " + name);
    return;
  }
  const ScreenSpot spot = locator->locate(name);
  if (!spot.centre) {
    Log::write("tap: " + spot.problem);
    return;
  }
  // The counter never goes back, so a tap whose finger is still down cannot share an id with the
  // next one.
  const int id = nextTapTouchId_++;
  input_.touchBegin(id, *spot.centre);
  releases_.push_back({-1.0, Release::What::Touch, {}, id, *spot.centre});
}

void InputScriptPlayer::feed(const InputEvent& e, World& world) {
  const glm::vec2 at(e.a, e.b);
  switch (e.kind) {
    case InputEvent::Kind::Press:
      input_.setVirtualButton(e.name, true, InputSource::Script);
      releases_.push_back({-1.0, Release::What::Button, e.name});
      break;
    case InputEvent::Kind::Hold:
      input_.setVirtualButton(e.name, true, InputSource::Script);
      // The end counts from the scripted time, not from the frame that fed it: a hold at 1.0 for
      // 0.5 ends in the first frame at or after 1.5, even if it began late.
      releases_.push_back({e.time + e.a, Release::What::Button, e.name});
      break;
    case InputEvent::Kind::Axis:
      input_.setVirtualAxis(e.name, e.a, InputSource::Script);
      break;
    case InputEvent::Kind::Pad:
      input_.addPadDrag({e.a, e.b});
      break;
    case InputEvent::Kind::Key:
      input_.keyDown(e.name);
      releases_.push_back({-1.0, Release::What::Key, e.name});
      break;
    case InputEvent::Kind::Back:
      input_.backKey();
      break;
    case InputEvent::Kind::Tap:
      tap(e.name, world);
      break;
    case InputEvent::Kind::Touch:
      if (e.phase == InputEvent::Phase::Down)
        input_.touchBegin(e.touchId, at);
      else if (e.phase == InputEvent::Phase::Move)
        input_.touchMove(e.touchId, at);
      else
        input_.touchEnd(e.touchId, at);
      break;
    case InputEvent::Kind::Mouse:
      if (e.phase == InputEvent::Phase::Move)
        input_.mouseMove(at);
      else
        input_.mouseButton(e.button, e.phase == InputEvent::Phase::Down, at);
      break;
    case InputEvent::Kind::KeyChange:
      if (e.phase == InputEvent::Phase::Down)
        input_.keyDown(e.name);
      else
        input_.keyUp(e.name);
      break;
    case InputEvent::Kind::GamepadButton:
      input_.gamepadButton(e.name, e.phase == InputEvent::Phase::Down);
      break;
    case InputEvent::Kind::GamepadAxis:
      input_.gamepadAxis(e.name, e.a);
      break;
    case InputEvent::Kind::GamepadPress:
      input_.gamepadButton(e.name, true);
      releases_.push_back({-1.0, Release::What::GamepadButton, e.name});
      break;
    case InputEvent::Kind::Wheel:
      input_.mouseWheel(e.a);
      break;
    case InputEvent::Kind::ScreenSize:
      input_.setScreenSize(at);
      break;
    case InputEvent::Kind::Focus:
      input_.windowFocus(e.phase == InputEvent::Phase::Down);
      break;
  }
}

void InputScriptPlayer::beginFrame(World& world) {
  // With the tolerance, an event at 1.0 still fires in a frame whose summed time came to
  // 0.9999999, not one frame later.
  const double now = world.unscaledTime() + kTimeEpsilon;
  std::vector<Release> keep;
  // Releases run before new events, so a button pressed in two successive frames goes up and then
  // down again; the other order would cancel the second press. It also keeps a very short hold
  // down until the next frame.
  for (const Release& r : releases_) {
    if (r.time < 0.0 || r.time <= now)
      release(r);
    else
      keep.push_back(r);
  }
  releases_.swap(keep);

  // Relies on the events being sorted by time. After a long frame several may be due, and all are
  // fed now, in order.
  for (; next_ < script_.events.size() && script_.events[next_].time <= now; ++next_)
    feed(script_.events[next_], world);
}

}  // namespace kb
