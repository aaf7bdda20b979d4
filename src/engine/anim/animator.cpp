/*
 * Holds the animator's parameters and per-layer playback state, and answers the game's questions
 * about them. Everything is indexed in step with the controller: values_ and velocities_ follow
 * its parameter list, layers_ its layer list, and reset() rebuilds them when the controller
 * changes. Parameter calls turn a name into an index through param(), and floats, integers, bools
 * and triggers share one float array. With no controller the lists are empty, so lookups fail and
 * layer queries return their defaults.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/portable_math.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace kb {

const std::string& AnimatorStateInfo::fullName() const {
  // The return type is a reference, so a snapshot without a state needs an empty string that
  // outlives the call.
  static const std::string none;
  return state ? state->fullName : none;
}

const std::string& AnimatorStateInfo::tag() const {
  static const std::string none;
  return state ? state->tag() : none;
}

void Animator::describe(TypeBuilder<Animator>& t) {
  // Properties go through their setters, so assigning a controller here also runs reset();
  // applyRootMotion is a plain field with no side effect.
  t.property("controller", &Animator::controller, &Animator::setController)
      .property("speed", &Animator::speed, &Animator::setSpeed)
      .property("updateMode", &Animator::updateMode, &Animator::setUpdateMode)
      .property("cullingMode", &Animator::cullingMode, &Animator::setCullingMode)
      .field("applyRootMotion", &Animator::applyRootMotion);
}

void Animator::onEnable() {
  if (auto* sys = world().service<AnimationSystem>()) {
    sys->add(this);
    // Set only when a system was found, so onDisable and setUpdateMode know whether there is a
    // registration to undo.
    registered_ = true;
  }
}

void Animator::onDisable() {
  if (registered_)
    if (auto* sys = world().service<AnimationSystem>()) sys->remove(this);
  registered_ = false;
}

void Animator::setUpdateMode(AnimatorUpdateMode m) {
  if (m == updateMode_) return;
  const bool wasRegistered = registered_;
  // The old mode must still be set while the animator leaves the system, and the new one before it
  // joins again, since the system keeps the two modes in separate lists. An unregistered animator
  // just stores the mode.
  if (wasRegistered) onDisable();
  updateMode_ = m;
  if (wasRegistered) onEnable();
}

void Animator::setController(const AnimatorController* c) {
  if (c == controller_) return;
  controller_ = c;
  // Indices and state numbers belong to one controller, so none of the old run state can be
  // carried over. Setting the same controller again returns above and restarts nothing.
  reset();
}

void Animator::reset() {
  values_.clear();
  velocities_.clear();
  layers_.clear();
  warned_.clear();
  localDelta_ = glm::vec3(0.0f);
  worldDelta_ = glm::vec3(0.0f);
  deltaYaw_ = 0.0f;
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters) values_.push_back(p.defaultValue);
  velocities_.assign(values_.size(), 0.0f);
  layers_.resize(controller_->layers.size());
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayer& L = controller_->layers[i];
    LayerRun& R = layers_[i];
    R.weight = L.defaultWeight;
    R.cur.state = L.defaultState;
    R.mask.clear();  // rebuilt by the next bind
  }
  rigBound_ = false;
}

int Animator::param(std::string_view name) const {
  if (!controller_) return -1;
  const int i = controller_->findParameter(name);
  // insert() reports true only for a name not seen before, which limits the log to one line per
  // name until reset() clears the set. Without a controller nothing is logged.
  if (i < 0 && warned_.insert(std::string(name)).second)
    Log::write("anim: '" + object().name() + "' has no animation parameter '" + std::string(name) + "'");
  return i;
}

bool Animator::hasParameter(std::string_view name) const {
  // Asks the controller directly instead of using param(), so probing for an optional parameter
  // logs nothing.
  return controller_ && controller_->findParameter(name) >= 0;
}

void Animator::setFloat(std::string_view name, float value) {
  const int i = param(name);
  if (i < 0) return;
  values_[static_cast<std::size_t>(i)] = value;
  // Drops any speed left by damping, so a later damped call starts from rest at this value.
  velocities_[static_cast<std::size_t>(i)] = 0.0f;
}

void Animator::setFloat(std::string_view name, float target, float dampTime, float dt) {
  const int i = param(name);
  if (i < 0) return;
  float& x = values_[static_cast<std::size_t>(i)];
  float& v = velocities_[static_cast<std::size_t>(i)];
  if (dampTime <= 0.0f) {
    x = target;
    v = 0.0f;
    return;
  }
  // Example: from x = 0 at rest to target 1 with dampTime 0.2 and dt 0.1, w = 10, e = -1, c = -10
  // and k = 0.368, giving x = 0.264 and v = 3.68. The velocity is kept per parameter, so the next
  // call continues the same curve.
  const float w = 2.0f / dampTime;
  const float e = x - target;
  const float k = kb::pmath::exp(-w * dt);
  const float c = v + w * e;
  x = target + (e + c * dt) * k;
  v = (v - w * c * dt) * k;
}

float Animator::getFloat(std::string_view name) const {
  const int i = param(name);
  return i < 0 ? 0.0f : values_[static_cast<std::size_t>(i)];
}

void Animator::setInteger(std::string_view name, int value) {
  const int i = param(name);
  // Stored as a float, so whole numbers are exact only up to 16777216 in size.
  if (i >= 0) values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}

int Animator::getInteger(std::string_view name) const {
  const int i = param(name);
  // Rounds to nearest with halves away from zero: a stored 2.5 reads as 3, -2.5 as -3.
  return i < 0 ? 0 : static_cast<int>(std::lround(values_[static_cast<std::size_t>(i)]));
}

void Animator::setBool(std::string_view name, bool value) {
  const int i = param(name);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::getBool(std::string_view name) const {
  const int i = param(name);
  return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.0f;
}

// A trigger is stored like a bool, as 1 or 0, so getBool reads it too.
void Animator::setTrigger(std::string_view name) { setBool(name, true); }
void Animator::resetTrigger(std::string_view name) { setBool(name, false); }

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

float Animator::layerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0.0f;
  return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::setLayerWeight(int layer, float w) {
  if (layer < 0 || layer >= layerCount()) return;
  layers_[static_cast<std::size_t>(layer)].weight = std::clamp(w, 0.0f, 1.0f);
}

AnimatorStateInfo Animator::currentState(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0 || layer >= layerCount()) return info;
  const AnimatorLayer& L = controller_->layers[static_cast<std::size_t>(layer)];
  // During a transition cur is still the source state; nextState() reports the destination from
  // next.
  const StatePlay& p = layers_[static_cast<std::size_t>(layer)].cur;
  const AnimatorState& s = L.states[static_cast<std::size_t>(p.state)];
  info.state = &s;
  info.normalizedTime = p.time;
  info.length = stateLength(s);
  info.speed = stateSpeed(s);
  info.loop = s.loop;
  return info;
}

std::optional<AnimatorStateInfo> Animator::nextState(int layer) const {
  // Also covers the range check, as isInTransition is false for a layer out of range.
  if (!isInTransition(layer)) return std::nullopt;
  const AnimatorLayer& L = controller_->layers[static_cast<std::size_t>(layer)];
  const StatePlay& p = layers_[static_cast<std::size_t>(layer)].next;
  const AnimatorState& s = L.states[static_cast<std::size_t>(p.state)];
  AnimatorStateInfo info;
  info.state = &s;
  info.normalizedTime = p.time;
  info.length = stateLength(s);
  info.speed = stateSpeed(s);
  info.loop = s.loop;
  return info;
}

bool Animator::isInTransition(int layer) const {
  if (layer < 0 || layer >= layerCount()) return false;
  return layers_[static_cast<std::size_t>(layer)].transition >= 0;
}

bool Animator::play(std::string_view fullName, int layer, float normalizedTime) {
  if (layer < 0 || layer >= layerCount()) return false;
  const int s = controller_->layers[static_cast<std::size_t>(layer)].findState(fullName);
  if (s < 0) return false;
  LayerRun& R = layers_[static_cast<std::size_t>(layer)];
  R.cur.state = s;
  // Both times get the same value, so the jump itself does not count as played time.
  R.cur.time = R.cur.prevTime = normalizedTime;
  // Cancels a running transition; next keeps its old contents, but nextState() no longer reports
  // them. An unknown state name returned earlier and left the layer as it was.
  R.transition = -1;
  R.fromFrozen = false;
  return true;
}

glm::vec3 Animator::deltaPosition() const {
  // Reading counts as taking the motion, which is why a const getter writes this mutable flag.
  // deltaRotation() sets the same one, so either call is enough.
  deltaRead_ = true;
  return worldDelta_;
}

glm::quat Animator::deltaRotation() const {
  deltaRead_ = true;
  // Root rotation is yaw only, kept in degrees and turned here into a rotation about the y axis.
  return kb::pmath::angleAxis(glm::radians(deltaYaw_), glm::vec3(0, 1, 0));
}

void Animator::setIKPosition(AvatarIKGoal goal, const glm::vec3& p) { goals_[static_cast<int>(goal)].position = p; }

void Animator::setIKPositionWeight(AvatarIKGoal goal, float w) {
  goals_[static_cast<int>(goal)].weight = std::clamp(w, 0.0f, 1.0f);
}

glm::vec3 Animator::getIKPosition(AvatarIKGoal goal) const { return goals_[static_cast<int>(goal)].position; }

void Animator::setLookAtWeight(float weight, float body, float head, float eyes, float clamp) {
  lookWeight_ = std::clamp(weight, 0.0f, 1.0f);
  lookBody_ = std::clamp(body, 0.0f, 1.0f);
  lookHead_ = std::clamp(head, 0.0f, 1.0f);
  lookEyes_ = std::clamp(eyes, 0.0f, 1.0f);
  lookClamp_ = std::clamp(clamp, 0.0f, 1.0f);
}

}  // namespace kb
