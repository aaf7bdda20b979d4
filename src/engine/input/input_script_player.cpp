#include "engine/input/input_script_player.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace kb {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // headless frames sum 1/60 s steps: forgive the rounding
}

InputScriptPlayer::InputScriptPlayer(InputScript script, Input& input)
    : FrameSystem(kOrder), script_(std::move(script)), input_(input) {}

InputScriptPlayer::~InputScriptPlayer() {
  if (world_ && World::currentOrNull() == world_) world_->removeSystem(this);
}

void InputScriptPlayer::install(World& world) {
  world_ = &world;
  world.addSystem(this);
}

void InputScriptPlayer::release(const Release& r) {
  if (r.key)
    input_.keyUp(r.name);
  else
    input_.setVirtualButton(r.name, false, InputSource::Script);
}

void InputScriptPlayer::beginFrame(World& world) {
  const double now = world.unscaledTime() + kTimeEpsilon;
  std::vector<Release> keep;
  for (const Release& r : releases_) {
    if (r.time < 0.0 || r.time <= now)
      release(r);
    else
      keep.push_back(r);
  }
  releases_.swap(keep);

  for (; next_ < script_.events.size() && script_.events[next_].time <= now; ++next_) {
    const InputEvent& e = script_.events[next_];
    switch (e.kind) {
      case InputEvent::Kind::Press:
        input_.setVirtualButton(e.name, true, InputSource::Script);
        releases_.push_back({-1.0, false, e.name});
        break;
      case InputEvent::Kind::Hold:
        input_.setVirtualButton(e.name, true, InputSource::Script);
        releases_.push_back({e.time + e.a, false, e.name});
        break;
      case InputEvent::Kind::Axis:
        input_.setVirtualAxis(e.name, e.a, InputSource::Script);
        break;
      case InputEvent::Kind::Pad:
        input_.addPadDrag({e.a, e.b});
        break;
      case InputEvent::Kind::Key:
        input_.keyDown(e.name);
        releases_.push_back({-1.0, true, e.name});
        break;
      case InputEvent::Kind::Back:
        input_.backKey();
        break;
      case InputEvent::Kind::Tap:
        input_.requestTap(e.name);
        break;
    }
  }
}

}  // namespace kb
