/*
 * Reads a line-based input recording into time-ordered events, frames and session pairs, and
 * writes events and frames back as lines. load() fetches the text under a size limit and passes it
 * to parse(), which checks the shape and ranges of each line and stops at the first bad one by
 * throwing. Names that depend on the game's bindings are left to checkNames(), a separate call to
 * make after parsing. A new event kind needs a branch in parse() and a matching case in format(),
 * or a recording will not read back.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/data_error.h"
#include "engine/core/decimal_text.h"
#include "engine/core/json_text.h"
#include "engine/input/input_bindings.h"

namespace kb {

namespace {

// 16 MiB, that is 16,777,216 bytes.
constexpr std::size_t kMaxScriptBytes = 16u << 20;

// Leaves `out` untouched when the text is not a number, so the caller must look at the result
// first.
bool toNumber(const std::string& s, double& out) {
  const std::optional<double> v = parseDecimal(s);
  if (v) out = *v;
  return v.has_value();
}

// Checks the words of one line and puts the file and line number in front of every complaint. It
// holds a reference to the file name, so it must not outlive that string.
struct LineParser {
  const std::string& file;
  int line;

  // Being noreturn, it lets phase() and mouseButton() end in a call to it without returning a
  // value, and lets callers use a checked value straight away.
  [[noreturn]] void fail(const std::string& what) const {
    throw InputScriptError(file + ":" + std::to_string(line) + ": " + what);
  }
  double number(const std::string& s, const char* what) const {
    double v = 0.0;
    if (!toNumber(s, v)) fail("expected " + std::string(what) + ", got \"" + s + "\"");
    return v;
  }
  void arity(const std::vector<std::string>& w, std::size_t n, const char* usage) const {
    if (w.size() != n) fail("expected \"" + std::string(usage) + "\"");
  }
  // Accepts all three words for every device. Keys and gamepad buttons have no "move", so their
  // branches in parse() refuse it afterwards.
  InputEvent::Phase phase(const std::string& s) const {
    if (s == "down") return InputEvent::Phase::Down;
    if (s == "move") return InputEvent::Phase::Move;
    if (s == "up") return InputEvent::Phase::Up;
    fail("expected down, move or up, got \"" + s + "\"");
  }
  // The whole word must be used up, so "12x" fails although from_chars reads 12 from it. A number
  // too big for an int fails through `ec`, and 1000 fails the range test, which keeps script
  // fingers below the ids used for taps.
  int touchId(const std::string& s) const {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < 0 || v > InputScript::kMaxTouchId)
      fail("expected a touch id from 0 to " + std::to_string(InputScript::kMaxTouchId) + ", got \"" + s + "\"");
    return v;
  }
  MouseButton mouseButton(const std::string& s) const {
    if (s == "left") return MouseButton::Left;
    if (s == "right") return MouseButton::Right;
    if (s == "middle") return MouseButton::Middle;
    fail("expected left, right or middle, got \"" + s + "\"");
  }
};

}  // namespace

// Uses the line number kept in each event, so the complaint still points at the right line after
// parse() has sorted the events.
void InputScript::checkNames(const InputBindings& bindings) const {
  for (const InputEvent& e : events) {
    const LineParser p{file, e.line};
    switch (e.kind) {
      case InputEvent::Kind::Press:
      case InputEvent::Kind::Hold:
        if (!bindings.button(e.name)) p.fail("unknown button \"" + e.name + "\"");
        break;
      case InputEvent::Kind::Axis:
        if (!bindings.axis(e.name)) p.fail("unknown axis \"" + e.name + "\"");
        break;
      case InputEvent::Kind::GamepadButton:
        if (!InputBindings::isGamepadButtonName(e.name)) p.fail("unknown gamepad button \"" + e.name + "\"");
        break;
      case InputEvent::Kind::GamepadAxis:
        if (!InputBindings::isGamepadAxisName(e.name)) p.fail("unknown gamepad axis \"" + e.name + "\"");
        break;
      // Key names and the one-frame gamepad press were already checked in parse(), and the name of
      // a tapped object is not something the bindings can confirm.
      default:
        break;
    }
  }
}

// Each line becomes one event, one frame or one session pair. Frame and session lines leave the
// loop body with `continue`, so they never reach `events`.
InputScript InputScript::parse(const std::string& text, const std::string& fileName) {
  InputScript script;
  script.file = fileName;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // Cuts the comment before splitting, so no name or session value can contain '#'. Lines left
    // empty are skipped but still counted, which keeps reported line numbers true to the file.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;

    LineParser p{fileName, lineNo};
    InputEvent e;
    e.line = lineNo;
    e.time = p.number(w[0], "a time in seconds");
    if (e.time < 0.0) p.fail("time must not be negative");
    if (w.size() < 2) p.fail("expected an event after the time");
    const std::string& kind = w[1];
    if (kind == "press") {
      p.arity(w, 3, "TIME press BUTTON");
      e.kind = InputEvent::Kind::Press;
      e.name = w[2];
    } else if (kind == "hold") {
      p.arity(w, 4, "TIME hold BUTTON SECONDS");
      e.kind = InputEvent::Kind::Hold;
      e.name = w[2];
      e.a = static_cast<float>(p.number(w[3], "a duration in seconds"));
      // Tested after narrowing to float, so a duration too small for a float, such as 1e-60, is
      // refused as zero.
      if (e.a <= 0.0f) p.fail("hold duration must be positive");
    } else if (kind == "axis") {
      p.arity(w, 4, "TIME axis NAME VALUE");
      e.kind = InputEvent::Kind::Axis;
      e.name = w[2];
      e.a = static_cast<float>(p.number(w[3], "an axis value"));
    } else if (kind == "pad") {
      p.arity(w, 4, "TIME pad HORIZONTAL VERTICAL");
      e.kind = InputEvent::Kind::Pad;
      e.a = static_cast<float>(p.number(w[2], "a horizontal drag value"));
      e.b = static_cast<float>(p.number(w[3], "a vertical drag value"));
    } else if (kind == "key") {
      if (w.size() != 3 && w.size() != 4) p.fail("expected \"TIME key KEY [down|up]\"");
      // Three words mean a key pressed for one frame, which the player lifts by itself. Four words
      // mean a single change, and the matching "up" must come from another line.
      e.kind = w.size() == 3 ? InputEvent::Kind::Key : InputEvent::Kind::KeyChange;
      e.name = w[2];
      if (!InputBindings::isKeyName(e.name)) p.fail("unknown key \"" + e.name + "\"");
      if (w.size() == 4) {
        e.phase = p.phase(w[3]);
        if (e.phase == InputEvent::Phase::Move) p.fail("a key goes down or up");
      }
    } else if (kind == "back") {
      p.arity(w, 2, "TIME back");
      e.kind = InputEvent::Kind::Back;
    } else if (kind == "tap") {
      p.arity(w, 3, "TIME tap OBJECT_NAME");
      e.kind = InputEvent::Kind::Tap;
      e.name = w[2];
    } else if (kind == "touch") {
      p.arity(w, 6, "TIME touch down|move|up ID X Y");
      e.kind = InputEvent::Kind::Touch;
      e.phase = p.phase(w[2]);
      e.touchId = p.touchId(w[3]);
      e.a = static_cast<float>(p.number(w[4], "an x position in pixels"));
      e.b = static_cast<float>(p.number(w[5], "a y position in pixels"));
    } else if (kind == "mouse") {
      if (w.size() < 3) p.fail("expected \"TIME mouse down|move|up X Y [left|right|middle]\"");
      e.kind = InputEvent::Kind::Mouse;
      e.phase = p.phase(w[2]);
      if (e.phase == InputEvent::Phase::Move)
        p.arity(w, 5, "TIME mouse move X Y");
      else if (w.size() != 5 && w.size() != 6)
        p.fail("expected \"TIME mouse down|up X Y [left|right|middle]\"");
      e.a = static_cast<float>(p.number(w[3], "an x position in pixels"));
      e.b = static_cast<float>(p.number(w[4], "a y position in pixels"));
      // Without a sixth word the button stays at the event's default, Left.
      if (w.size() == 6) e.button = p.mouseButton(w[5]);
    } else if (kind == "gamepad") {
      // The four-word form is taken first and the next test refuses whatever is not five words, so
      // the last two branches can read w[4] without checking.
      if (w.size() == 4 && w[2] == "button") {
        e.kind = InputEvent::Kind::GamepadPress;
        e.name = w[3];
        if (!InputBindings::isGamepadButtonName(e.name)) p.fail("unknown gamepad button \"" + e.name + "\"");
      } else if (w.size() != 5 || (w[2] != "button" && w[2] != "axis")) {
        p.fail("expected \"TIME gamepad button NAME [down|up]\" or \"TIME gamepad axis NAME VALUE\"");
      } else if (w[2] == "button") {
        e.name = w[3];
        e.kind = InputEvent::Kind::GamepadButton;
        e.phase = p.phase(w[4]);
        if (e.phase == InputEvent::Phase::Move) p.fail("a gamepad button goes down or up");
      } else {
        e.kind = InputEvent::Kind::GamepadAxis;
        e.name = w[3];
        e.a = static_cast<float>(p.number(w[4], "an axis value"));
      }
    } else if (kind == "focus") {
      p.arity(w, 3, "TIME focus lost|gained");
      if (w[2] != "lost" && w[2] != "gained") p.fail("expected lost or gained, got \"" + w[2] + "\"");
      e.kind = InputEvent::Kind::Focus;
      // Focus has no field of its own: Down stands for gained and Up for lost, and format() and
      // the player read it the same way.
      e.phase = w[2] == "gained" ? InputEvent::Phase::Down : InputEvent::Phase::Up;
    } else if (kind == "wheel") {
      p.arity(w, 3, "TIME wheel DELTA");
      e.kind = InputEvent::Kind::Wheel;
      e.a = static_cast<float>(p.number(w[2], "a wheel turn"));
    } else if (kind == "size") {
      p.arity(w, 4, "TIME size WIDTH HEIGHT");
      e.kind = InputEvent::Kind::ScreenSize;
      e.a = static_cast<float>(p.number(w[2], "a width in pixels"));
      e.b = static_cast<float>(p.number(w[3], "a height in pixels"));
      if (e.a < 1.0f || e.b < 1.0f || e.a > 16384.0f || e.b > 16384.0f) p.fail("a window from 1 to 16384 pixels");
    } else if (kind == "frame") {
      if ((w.size() != 3 && w.size() != 5) || (w.size() == 5 && w[3] != "load"))
        p.fail("expected \"TIME frame DELTA [load STEPS]\"");
      const double delta = p.number(w[2], "a frame's real delta in seconds");
      if (delta < 0.0 || delta > 60.0) p.fail("a frame's delta from 0 to 60 seconds");
      // Frames are not sorted later as events are, so their order is enforced here. Two frames
      // with the same time are accepted.
      if (!script.frames.empty() && e.time < script.frames.back().time) p.fail("frames go forward in time");
      int steps = 0;
      if (w.size() == 5) {
        const double n = p.number(w[4], "a count of loading steps");
        // The range tests come before the cast because converting a double that does not fit an
        // int is undefined. The last test refuses fractions: 2.5 casts to 2, which differs from
        // 2.5.
        if (n < 1.0 || n > 1e6 || n != static_cast<double>(static_cast<int>(n)))
          p.fail("a frame's loading steps are a whole number from 1 to 1000000");
        steps = static_cast<int>(n);
      }
      script.frames.push_back({e.time, static_cast<float>(delta), steps});
      continue;
    } else if (kind == "session") {
      if (w.size() < 3) p.fail("expected \"0 session KEY [VALUE]\"");
      if (e.time != 0.0) p.fail("session lines come at time 0");
      std::string value;
      // Joins the remaining words with single spaces, so a run of spaces inside a value shrinks to
      // one. A line with only a key stores an empty value.
      for (std::size_t i = 3; i < w.size(); ++i) value += (i > 3 ? " " : "") + w[i];
      script.session.emplace_back(w[2], value);
      continue;
    } else {
      p.fail("unknown event \"" + kind + "\" (press, hold, axis, pad, key, back, tap, touch, mouse, gamepad or focus)");
    }
    script.events.push_back(std::move(e));
  }
  // The sort must be stable: a down and an up written for the same moment would otherwise be free
  // to change places and leave the button held.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const InputEvent& x, const InputEvent& y) { return x.time < y.time; });
  return script;
}

namespace {
// 17 significant digits are enough to get any double back exactly, and 9 do the same for a float
// in the overload below. Fewer digits would make a replay drift from its recording.
std::string exact(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}
std::string exact(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}
const char* phaseName(InputEvent::Phase p) {
  return p == InputEvent::Phase::Down ? "down" : p == InputEvent::Phase::Up ? "up" : "move";
}
const char* buttonName(MouseButton b) {
  return b == MouseButton::Left ? "left" : b == MouseButton::Right ? "right" : "middle";
}
}  // namespace

// The words must match the counts parse() asks for. The event's line number is not written, so it
// is the one field that can differ after reading back.
std::string InputScript::format(const InputEvent& e) {
  std::string s = exact(e.time) + " ";
  const std::string xy = exact(e.a) + " " + exact(e.b);
  switch (e.kind) {
    case InputEvent::Kind::Press:
      return s + "press " + e.name;
    case InputEvent::Kind::Hold:
      return s + "hold " + e.name + " " + exact(e.a);
    case InputEvent::Kind::Axis:
      return s + "axis " + e.name + " " + exact(e.a);
    case InputEvent::Kind::Pad:
      return s + "pad " + xy;
    case InputEvent::Kind::Key:
      return s + "key " + e.name;
    case InputEvent::Kind::Back:
      return s + "back";
    case InputEvent::Kind::Tap:
      return s + "tap " + e.name;
    case InputEvent::Kind::Touch:
      return s + "touch " + phaseName(e.phase) + " " + std::to_string(e.touchId) + " " + xy;
    case InputEvent::Kind::Mouse:
      // A move is written without a button because parse() accepts exactly five words for it; down
      // and up always name theirs.
      return s + "mouse " + phaseName(e.phase) + " " + xy +
             (e.phase == InputEvent::Phase::Move ? "" : std::string(" ") + buttonName(e.button));
    case InputEvent::Kind::KeyChange:
      return s + "key " + e.name + " " + phaseName(e.phase);
    case InputEvent::Kind::GamepadButton:
      return s + "gamepad button " + e.name + " " + phaseName(e.phase);
    case InputEvent::Kind::GamepadAxis:
      return s + "gamepad axis " + e.name + " " + exact(e.a);
    case InputEvent::Kind::GamepadPress:
      return s + "gamepad button " + e.name;
    case InputEvent::Kind::Wheel:
      return s + "wheel " + exact(e.a);
    case InputEvent::Kind::ScreenSize:
      return s + "size " + xy;
    case InputEvent::Kind::Focus:
      return s + "focus " + (e.phase == InputEvent::Phase::Down ? "gained" : "lost");
  }
  return s;
}

std::string InputScript::format(const Frame& f) {
  std::string s = exact(f.time) + " frame " + exact(f.delta);
  // Zero steps are left out, since parse() refuses a "load" count below 1 and a missing count
  // reads back as 0.
  if (f.loadSteps > 0) s += " load " + std::to_string(f.loadSteps);
  return s;
}

InputScript InputScript::load(const std::string& path) {
  // A folder, a pipe or a device that never ends is refused before reading, as is a huge file.
  std::string text;
  // The read error is rethrown as InputScriptError, so a caller handles one type for both an
  // unreadable file and a malformed line.
  try {
    text = readDataFile(path, kMaxScriptBytes);
  } catch (const DataError& e) {
    throw InputScriptError(std::string(e.what()) + " (the input script)");
  }
  return parse(text, path);
}

}  // namespace kb
