#pragma once
// InputScript: a recorded player, one event a line (format in docs/input.md):
//
//   1.0 press Jump        # the named button goes down in the frame at 1.0 s, up the next frame
//   1.0 hold Punch 0.5    # held for 0.5 s
//   0.0 axis Vertical 1   # a scripted axis value, kept until the next axis line of that name
//   2.0 pad 0.3 0         # a touch-pad drag for one frame (horizontal, vertical)
//   3.0 key 1             # a keyboard key, down for one frame
//   4.0 back              # the device back key
//   5.0 tap PlayButton    # a finger's press and lift at the centre of that object on screen
//   6.0 touch down 1 640 360   # finger 1 at window pixels (origin top-left); move, up likewise
//   7.0 mouse down 640 360 left   # a mouse button (left, right, middle; left is touch -1)
//   8.0 focus lost        # the window lost the keyboard focus (gained: got it back)
//
// Recordings of a windowed session (InputRecorder) use the same format with a few more lines,
// each exactly what a device sent: `key A down` / `key A up`, `gamepad button a down`,
// `gamepad axis leftx -0.5`, `wheel 1`, `size 1280 720` (the window's pixels), `frame 0.0166`
// (one frame and its real delta; a script with frame lines is replayed frame by frame), with
// `load 3` after it when the frame built three steps of a loading scene, and, at
// time 0, `session KEY VALUE` lines that tell how the session was started.
//
// Times are seconds of real time since the start of the run. A malformed line throws
// InputScriptError ("file:line: what"); the program reports it and exits with status 2.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace kb {

class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct InputEvent {
  enum class Kind {
    Press,
    Hold,
    Axis,
    Pad,
    Key,
    Back,
    Tap,
    Touch,
    Mouse,
    KeyChange,      // recorded: a key went down or up (phase)
    GamepadButton,  // recorded: a controller button went down or up (phase)
    GamepadAxis,    // recorded: a controller axis moved to `a`
    Wheel,          // recorded: the mouse wheel turned by `a`
    ScreenSize,     // recorded: the window's pixel size became a x b
    Focus,          // the window lost (phase Up) or gained (phase Down) the focus
    GamepadPress    // a controller button down for one frame (`gamepad button a`)
  };
  enum class Phase { Down, Move, Up };
  double time = 0.0;
  Kind kind = Kind::Press;
  std::string name;           // button, axis, key or object name
  float a = 0.0f, b = 0.0f;   // hold: seconds; axis: value; pad: horizontal, vertical; touch, mouse: x, y
  Phase phase = Phase::Down;  // touch, mouse, key and gamepad changes
  int touchId = 0;            // touch
  MouseButton button = MouseButton::Left;
  int line = 0;
};

class InputScript {
 public:
  // Fingers of `touch` lines take ids 0 to kMaxTouchId; −1 is the mouse and taps use their own
  // ids above, so a script never mixes them up.
  static constexpr int kMaxTouchId = 999;

  static InputScript parse(const std::string& text, const std::string& fileName);
  static InputScript load(const std::string& path);
  // The line that parse() reads back as exactly `e` (times and values to the last bit).
  static std::string format(const InputEvent& e);

  struct Frame {
    double time = 0.0;  // real time at the frame's start
    float delta = 0.0f;
    // Steps of a background scene load the frame did (0: none, or a recording from before they
    // were written, whose loads took one step a frame).
    int loadSteps = 0;
  };
  static std::string format(const Frame& f);
  // Refuses a button, axis or gamepad control that the bindings do not know, naming its line
  // (InputScriptError): a misspelt name would otherwise press nothing, without a word.
  void checkNames(const InputBindings& bindings) const;

  std::string file;                // the name given to parse()
  std::vector<InputEvent> events;  // in time order; equal times keep the file's order
  std::vector<Frame> frames;       // a recording's frames, in order; empty for a written script
  std::vector<std::pair<std::string, std::string>> session;  // a recording's start, in order
};

}  // namespace kb
