#pragma once
// engine/ui/tween: moves and turns scene objects over time with named arguments (tween_args.h).
//
//   kb::Tween::moveFrom(dialog, {{"x", 1280.0f}, {"time", 2.0f}});          // slide in from x
//   kb::Tween::moveTo(dialog, {{"y", -1440.0f}, {"time", 1.25f}, {"oncomplete", "hideObject"}});
//   kb::Tween::rotateBy(button, {{"z", 1.0f}, {"time", 2.0f}, {"ignoretimescale", true}});
//
// A tween runs on the object's TweenRunner (added on first use) and advances once a frame in the
// update step, by game time (slowed by the time scale) or, with "ignoretimescale", real time.
// UI widgets move by their transform's local position, so for them "islocal" moves in canvas
// units. Several tweens may run on one object at once. Deactivating the object drops its tweens
// without completing them. Bad arguments throw std::invalid_argument before anything moves.
#include <string>

#include "engine/ui/tween/tween_args.h"

namespace kb {

class SceneObject;

class Tween {
 public:
  // From the current position to the given coordinates.
  static void moveTo(SceneObject& object, const TweenArgs& args);
  // Puts the object at the given coordinates at once and moves it back to where it was.
  static void moveFrom(SceneObject& object, const TweenArgs& args);
  // Turns the object by the given number of full turns about its own x, y and z axes.
  static void rotateBy(SceneObject& object, const TweenArgs& args);
  // Drops the object's tweens without completing them.
  static void stop(SceneObject& object);
  static int count(const SceneObject& object);

  // The easing curves by name, for t in 0..1; throws std::invalid_argument for an unknown name.
  static float ease(const std::string& type, float t);
};

}  // namespace kb
