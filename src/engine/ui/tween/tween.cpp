/*
 * Turns named arguments into a TweenRunner::Active record and hands it to the runner on the
 * object, which is added on first need. The move and rotate calls run common() first, so an
 * unknown easing name throws before the object moves or gains a runner. Start and end values are
 * read at the call, even when there is a delay.
 */
#include "engine/ui/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/portable_math.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/tween/tween_runner.h"

namespace kb {

namespace {

TweenRunner& runnerOf(SceneObject& o) {
  if (auto* r = o.getComponent<TweenRunner>()) return *r;
  return o.addComponent<TweenRunner>();
}

TweenRunner::Active common(const TweenArgs& args) {
  TweenRunner::Active a;
  a.duration = std::max(0.0f, args.number("time").value_or(1.0f));
  a.delay = std::max(0.0f, args.number("delay").value_or(0.0f));
  a.local = args.flag("islocal", false);
  a.realTime = args.flag("ignoretimescale", false);
  if (auto e = args.text("easetype")) {
    Tween::ease(*e, 0.5f);  // rejects unknown names now
    a.ease = *e;
  }
  if (auto name = args.text("oncomplete")) a.onCompleteName = *name;
  if (auto* fn = args.function("oncomplete")) a.onComplete = *fn;
  return a;
}

glm::vec3 positionOf(SceneObject& o, bool local) {
  return local ? o.transform().localPosition() : o.transform().position();
}

// An axis without an argument keeps its value: (10, 20, 0) with only x = 1280 gives (1280, 20, 0).
glm::vec3 withGiven(glm::vec3 v, const TweenArgs& args) {
  if (auto x = args.number("x")) v.x = *x;
  if (auto y = args.number("y")) v.y = *y;
  if (auto z = args.number("z")) v.z = *z;
  return v;
}

void setPosition(SceneObject& o, bool local, const glm::vec3& p) {
  if (local)
    o.transform().setLocalPosition(p);
  else
    o.transform().setPosition(p);
}

}  // namespace

void Tween::moveTo(SceneObject& object, const TweenArgs& args) {
  TweenRunner::Active a = common(args);
  a.from = positionOf(object, a.local);
  a.to = withGiven(a.from, args);
  runnerOf(object).add(std::move(a));
}

void Tween::moveFrom(SceneObject& object, const TweenArgs& args) {
  TweenRunner::Active a = common(args);
  a.to = positionOf(object, a.local);
  a.from = withGiven(a.to, args);
  // The jump happens now, even with a delay, and must follow the read of a.to, or the way back
  // would be lost.
  setPosition(object, a.local, a.from);
  runnerOf(object).add(std::move(a));
}

void Tween::rotateBy(SceneObject& object, const TweenArgs& args) {
  TweenRunner::Active a = common(args);
  a.kind = TweenRunner::Active::Kind::Rotate;
  // Rotation works on the local rotation whatever "islocal" says.
  a.local = true;
  a.startRotation = object.transform().localRotation();
  // Turns become degrees, so z = 0.25 gives 90. Kept as angles, a full 360 does not vanish as it
  // would in a quaternion.
  a.to = glm::vec3(args.number("x").value_or(0.0f), args.number("y").value_or(0.0f), args.number("z").value_or(0.0f)) *
         360.0f;
  runnerOf(object).add(std::move(a));
}

void Tween::stop(SceneObject& object) {
  if (auto* r = object.getComponent<TweenRunner>()) r->clear();
}

int Tween::count(const SceneObject& object) {
  auto* r = object.getComponent<TweenRunner>();
  return r ? r->count() : 0;
}

float Tween::ease(const std::string& type, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (type == "linear") return t;
  if (type == "easeInQuad") return t * t;
  if (type == "easeOutQuad") return t * (2.0f - t);
  // The halves meet at 0.5; 0.25 gives 0.125 and 0.75 gives 0.875.
  if (type == "easeInOutQuad") return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
  // The formula reaches only about 0.999 at t = 1, so the end value is returned exactly.
  if (type == "easeOutExpo") return t >= 1.0f ? 1.0f : 1.0f - kb::pmath::pow(2.0f, -10.0f * t);
  throw std::invalid_argument("unknown tween easetype \"" + type + "\"");
}

}  // namespace kb
