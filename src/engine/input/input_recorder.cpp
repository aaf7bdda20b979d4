#include "engine/input/input_recorder.h"

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"

namespace kb {

InputRecorder::InputRecorder(std::ostream& out, const std::vector<std::pair<std::string, std::string>>& session)
    : FrameSystem(kOrder), out_(out) {
  out_ << "# a recorded session: replay it with keepblade --replay FILE (docs/input.md)\n";
  for (const auto& [key, value] : session) out_ << "0 session " << key << (value.empty() ? "" : " ") << value << "\n";
  out_.flush();
}

// The world is touched only if it is still the current one, since world_ may outlive what it
// points to. Input has no such check and must still exist here.
InputRecorder::~InputRecorder() {
  if (input_) input_->setFeedListener(nullptr);
  if (world_ && World::currentOrNull() == world_) world_->removeSystem(this);
  out_.flush();
}

void InputRecorder::install(World& world, Input& input) {
  world_ = &world;
  input_ = &input;
  input.setFeedListener(this);
  world.addSystem(this);
}

void InputRecorder::fed(const InputEvent& e) { out_ << InputScript::format(e) << "\n"; }

void InputRecorder::beginFrame(World& world) { frameStart_ = world.unscaledTime(); }

void InputRecorder::endFrame(World& world) {
  // A window's load takes as many steps a frame as its time budget allows: the count is the
  // machine's, so the recording keeps it and a replay elsewhere repeats it.
  out_ << InputScript::format(
              InputScript::Frame{frameStart_, world.unscaledDeltaTime(), world.scenes().stepsLastFrame()})
       << "\n";
  out_.flush();
}

}  // namespace kb
