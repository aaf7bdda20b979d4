#pragma once
// InputFeedListener: told of every event a device feeds into Input (keys, fingers, the mouse, the
// gamepad, the wheel, the back key, the window's size), as the input-script event that replays
// it, at the moment it is fed. InputRecorder is the one listener: it writes a session down.
namespace kb {

struct InputEvent;

class InputFeedListener {
 public:
  virtual ~InputFeedListener() = default;
  virtual void fed(const InputEvent& e) = 0;
};

}  // namespace kb
