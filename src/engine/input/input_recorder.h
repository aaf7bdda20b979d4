#pragma once
// InputRecorder: writes a session down as an input script that replays it (docs/input.md,
// "Recordings"): the `session` lines it is given, then every event the devices feed into Input,
// stamped with the real time of the frame that reads it, and one `frame` line per frame with its
// real delta. Played back headless frame by frame (`--replay`), the same events reach the same
// frames, so the session's trace comes out again byte for byte. A FrameSystem: it notes each
// frame's delta at the frame's end and flushes, so a crash loses at most the frame it happened in.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/input/input_feed_listener.h"

namespace kb {

class Input;
class World;

class InputRecorder : public FrameSystem, public InputFeedListener {
 public:
  static constexpr int kOrder = 1000;  // after every other system's end of frame

  InputRecorder(std::ostream& out, const std::vector<std::pair<std::string, std::string>>& session);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Listens to `world`'s Input and joins its frame; both end with the recorder.
  void install(World& world, Input& input);
  // False once a write has failed (a full disk): the recording is incomplete from there on.
  bool good() const { return out_.good(); }

  void fed(const InputEvent& e) override;
  void beginFrame(World& world) override;
  void endFrame(World& world) override;

 private:
  double frameStart_ = 0.0;
  std::ostream& out_;
  World* world_ = nullptr;
  Input* input_ = nullptr;
};

}  // namespace kb
