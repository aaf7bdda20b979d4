// Animator: one update of the state machine, pose blending and root motion.
#include <algorithm>
#include <cmath>

#include "engine/anim/animation_events.h"
#include "engine/anim/animator.h"
#include "engine/anim/rotation.h"
#include "engine/core/world.h"

namespace kb {

namespace {
// Trees are capped at load; a tree built in code past the cap blends its first children only.
constexpr std::size_t kMaxTreeChildren = BlendTree::kMaxChildren;
}  // namespace

// The state's rate times the current value of its speed parameter. The parameter is not limited
// here: 0 holds the state still and a negative value runs it backwards.
float Animator::stateSpeed(const AnimatorState& s) const {
  float sp = s.speed;
  if (s.speedParameter >= 0) sp *= values_[static_cast<std::size_t>(s.speedParameter)];
  return sp;
}

// Length of one pass in seconds at rate 1, never below a millisecond because advancePlay divides
// by it. For a tree it is the weighted mean of the children's lengths at their own speeds: a 1.0 s
// and a 0.6 s clip at half weight each give 0.8 s.
float Animator::stateLength(const AnimatorState& s) const {
  if (s.clip) return std::max(s.clip->length(), 1e-3f);
  if (s.tree) {
    const BlendTree& t = *s.tree;
    float w[kMaxTreeChildren];
    const float x = t.parameterX >= 0 ? values_[static_cast<std::size_t>(t.parameterX)] : 0.0f;
    const float y = t.parameterY >= 0 ? values_[static_cast<std::size_t>(t.parameterY)] : 0.0f;
    const std::size_t n = std::min<std::size_t>(t.children.size(), kMaxTreeChildren);
    t.weights(x, y, w);
    float len = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
      len += w[i] * t.children[i].clip->length() / std::max(std::fabs(t.children[i].speed), 1e-3f);
    return std::max(len, 1e-3f);
  }
  return 1.0f;  // a state without motion lasts a second
}

// Time is normalized and not wrapped: 2.3 means 30 percent into the third pass. With dt = 0.1,
// speed 2 and a length of 0.5 s it grows by 0.4. The old time is kept because events, exit times
// and root motion all work on the span from prevTime to time.
void Animator::advancePlay(const AnimatorLayer& L, StatePlay& p, float dt) {
  const AnimatorState& s = L.states[static_cast<std::size_t>(p.state)];
  p.prevTime = p.time;
  p.time += dt * stateSpeed(s) / stateLength(s);
}

// All conditions must hold, and an empty list holds. Only reads the values; triggers are cleared
// in startTransition, so a transition that is tested but not taken does not use them up.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const float v = values_[static_cast<std::size_t>(c.parameter)];
    bool ok = false;
    switch (c.op) {
      case ConditionOp::If:
        ok = v != 0.0f;
        break;
      case ConditionOp::IfNot:
        ok = v == 0.0f;
        break;
      case ConditionOp::Greater:
        ok = v > c.threshold;
        break;
      case ConditionOp::Less:
        ok = v < c.threshold;
        break;
      case ConditionOp::Equals:
        // Ints are stored as floats, so both sides are rounded before they are compared.
        ok = std::lround(v) == std::lround(c.threshold);
        break;
      case ConditionOp::NotEqual:
        ok = std::lround(v) != std::lround(c.threshold);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// In a state that does not loop, the exit stays open once the time has passed it. In a looping
// state it is open only during the update that crosses the mark, so a condition that becomes true
// later waits for the next pass.
bool Animator::exitReached(const AnimatorTransition& t, const AnimatorLayer& L, const StatePlay& p) const {
  if (!t.hasExitTime) return true;
  const AnimatorState& s = L.states[static_cast<std::size_t>(p.state)];
  if (!s.loop) return p.time >= t.exitTime;
  // Looping: the exit time is met each time a pass crosses it (exitTime + k, k = 0, 1, ...).
  if (p.time <= p.prevTime) return false;
  // Finds the first mark after prevTime. With exitTime 0.95 and a step from 1.9 to 2.1, k =
  // floor(0.95) + 1 = 1 and the mark is 1.95, which was crossed. The lower bound of 0 keeps marks
  // from falling before exitTime itself.
  const double k = std::max(0.0, std::floor(static_cast<double>(p.prevTime) - t.exitTime) + 1.0);
  const double mark = t.exitTime + k;
  return p.prevTime < mark && mark <= p.time;
}

// Any-state transitions come first, then those of the source state, each in list order; the first
// that fits wins. Returns an index into the layer's transitions, or -1.
int Animator::pickTransition(const AnimatorLayer& L, const StatePlay& source, int currentTarget) const {
  for (int ti : L.anyState) {
    const AnimatorTransition& t = L.transitions[static_cast<std::size_t>(ti)];
    // Without this test, an any-state transition whose condition stays true would restart its own
    // destination at every update.
    if (t.to == currentTarget && !t.canTransitionToSelf) continue;
    if (conditionsHold(t)) return ti;
  }
  const AnimatorState& s = L.states[static_cast<std::size_t>(source.state)];
  for (int ti : s.transitions) {
    const AnimatorTransition& t = L.transitions[static_cast<std::size_t>(ti)];
    if (exitReached(t, L, source) && conditionsHold(t)) return ti;
  }
  return -1;
}

// Expects that the events of this update are already collected, because it overwrites the times of
// R.next and perhaps R.cur. Clearing a trigger affects the shared values_, so layers updated later
// no longer see it set.
void Animator::startTransition(const AnimatorLayer& L, LayerRun& R, int ti, int layerIndex) {
  const AnimatorTransition& t = L.transitions[static_cast<std::size_t>(ti)];
  // The transition that fires consumes the triggers it tested.
  for (const AnimatorCondition& c : t.conditions)
    if (controller_->parameters[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
      values_[static_cast<std::size_t>(c.parameter)] = 0.0f;
  if (R.transition >= 0) {
    // Interrupted: freeze the blend as it stands and fade from that.
    const float a = R.duration > 0.0f ? std::clamp(R.elapsed / R.duration, 0.0f, 1.0f) : 1.0f;
    const std::vector<char>* mask = R.mask.empty() ? nullptr : &R.mask;
    PoseBuffer& tmp = R.scratch;
    tmp.reset(binding_.size());
    if (R.fromFrozen)
      tmp.add(R.frozen, 1.0f - a, binding_.restRotation());
    else
      samplePlay(L, R.cur, 1.0f - a, tmp, mask);
    samplePlay(L, R.next, a, tmp, mask);
    tmp.normalize();
    // The swap keeps the new pose and leaves the old frozen buffer as scratch, so neither has to
    // be copied.
    std::swap(R.frozen, tmp);
    R.fromFrozen = true;
    // The interrupted destination becomes the current state. Its time goes on and its events still
    // fire, while the pose of this side now comes from the frozen buffer.
    R.cur = R.next;
  }
  (void)layerIndex;
  R.next.state = t.to;
  // Equal times give an empty span, so the new state has no events or root motion until its first
  // advance.
  R.next.time = R.next.prevTime = t.offset;
  // A transition without duration switches at once. Returning here also keeps R.duration above
  // zero while a transition started here runs, which evaluate and advance need for their division.
  if (t.duration <= 0.0f) {
    R.cur = R.next;
    R.transition = -1;
    R.fromFrozen = false;
    return;
  }
  R.transition = ti;
  R.elapsed = 0.0f;
  R.duration = t.duration;
}

// Order matters: advance the times, finish a completed fade, choose the next transition, collect
// events, and only then start the new transition.
void Animator::updateLayer(int index, float dt) {
  const AnimatorLayer& L = controller_->layers[static_cast<std::size_t>(index)];
  LayerRun& R = layers_[static_cast<std::size_t>(index)];
  advancePlay(L, R.cur, dt);
  if (R.transition >= 0) {
    advancePlay(L, R.next, dt);
    R.elapsed += dt;
    if (R.elapsed >= R.duration) {
      // The outgoing state is about to be replaced, so the events of its last step must be taken
      // now. The destination has already advanced by dt and is collected further down as the
      // current state.
      collectEvents(L, R.cur);
      R.cur = R.next;
      R.transition = -1;
      R.fromFrozen = false;
    }
  }
  int ti = -1;
  if (R.transition < 0) {
    ti = pickTransition(L, R.cur, R.cur.state);
  } else if (L.transitions[static_cast<std::size_t>(R.transition)].interruptible) {
    // While an interruptible fade runs, the destination counts as the source: its transitions can
    // cut in, and those of the state being left cannot.
    ti = pickTransition(L, R.next, R.next.state);
  }
  // Events of the states that played this update, before a new transition resets their times.
  collectEvents(L, R.cur);
  if (R.transition >= 0) collectEvents(L, R.next);
  if (ti >= 0) startTransition(L, R, ti, index);
}

// Fills cw with the tree's weights for the current parameter values and returns how many are
// valid. The caller's array must have room for kMaxTreeChildren entries.
std::size_t Animator::treeWeights(const BlendTree& t, float* cw) const {
  const float x = t.parameterX >= 0 ? values_[static_cast<std::size_t>(t.parameterX)] : 0.0f;
  const float y = t.parameterY >= 0 ? values_[static_cast<std::size_t>(t.parameterY)] : 0.0f;
  t.weights(x, y, cw);
  return std::min<std::size_t>(t.children.size(), kMaxTreeChildren);
}

// Adds the state's pose to `out` with weight w. Each tree child is sampled at the same normalized
// time scaled by its own length, so clips of different lengths stay in step: at time 0.5 each is
// halfway through.
void Animator::samplePlay(const AnimatorLayer& L, const StatePlay& p, float w, PoseBuffer& out,
                          const std::vector<char>* mask) {
  if (w <= 0.0f) return;
  const AnimatorState& s = L.states[static_cast<std::size_t>(p.state)];
  if (s.clip) {
    binding_.sample(*s.clip, p.time * s.clip->length(), s.loop, w, out, mask);
  } else if (s.tree) {
    const BlendTree& t = *s.tree;
    float cw[kMaxTreeChildren];
    const std::size_t n = treeWeights(t, cw);
    for (std::size_t i = 0; i < n; ++i)
      if (cw[i] > 1e-4f)
        binding_.sample(*t.children[i].clip, p.time * t.children[i].clip->length(), s.loop, w * cw[i], out, mask);
  }
}

// Adds the state's root movement over this update's span to d and yaw, which the caller must have
// initialized. Uses the same weights and cutoff as samplePlay, so the motion matches the blended
// pose.
void Animator::playRootMotion(const AnimatorLayer& L, const StatePlay& p, float w, glm::vec3& d, float& yaw) const {
  if (w <= 0.0f) return;
  const AnimatorState& s = L.states[static_cast<std::size_t>(p.state)];
  auto addClip = [&](const AnimationClip& c, float cw) {
    if (!c.hasRootMotion()) return;
    glm::vec3 cd;
    float cy;
    const double len = c.length();
    double t0 = p.prevTime * len, t1 = p.time * len;
    // Without looping, both ends stop at the clip's length. Once the state is past its end the
    // span is empty and the clip stops moving the root.
    if (!s.loop) {
      t0 = std::min(t0, len);
      t1 = std::min(t1, len);
    }
    c.rootDelta(t0, t1, cd, cy);
    d += cd * cw;
    yaw += cy * cw;
  };
  if (s.clip) {
    addClip(*s.clip, w);
  } else if (s.tree) {
    const BlendTree& t = *s.tree;
    float cw[kMaxTreeChildren];
    const std::size_t n = treeWeights(t, cw);
    for (std::size_t i = 0; i < n; ++i)
      if (cw[i] > 1e-4f) addClip(*t.children[i].clip, w * cw[i]);
  }
}

// Queues the events whose time lies in [prevTime, time). The half-open span means that an event on
// the border of two updates fires once, in the later one. Backward or halted playback queues
// nothing.
void Animator::collectEvents(const AnimatorLayer& L, const StatePlay& p) {
  if (p.time <= p.prevTime) return;
  const AnimatorState& s = L.states[static_cast<std::size_t>(p.state)];
  const AnimationClip* c = s.clip;
  if (!c && s.tree) {
    // A blend tree fires the events of its heaviest child.
    const BlendTree& t = *s.tree;
    float cw[kMaxTreeChildren];
    const float x = t.parameterX >= 0 ? values_[static_cast<std::size_t>(t.parameterX)] : 0.0f;
    const float y = t.parameterY >= 0 ? values_[static_cast<std::size_t>(t.parameterY)] : 0.0f;
    t.weights(x, y, cw);
    std::size_t best = 0;
    const std::size_t n = std::min<std::size_t>(t.children.size(), kMaxTreeChildren);
    // The strict comparison gives equal weights to the earlier child.
    for (std::size_t i = 1; i < n; ++i)
      if (cw[i] > cw[best]) best = i;
    c = t.children[best].clip;
  }
  if (!c || c->events.empty()) return;
  const float len = c->length();
  if (!s.loop) {
    for (const AnimationEvent& e : c->events) {
      // Event times are in seconds and play times are normalized: an event at 0.3 s in a 1.2 s
      // clip is met at 0.25.
      const float at = len > 0.0f ? e.time / len : 0.0f;
      if (p.prevTime <= at && at < p.time) pendingEvents_.push_back(&e);
    }
    return;
  }
  // Every pass whose copy of an event lies in [prevTime, time) fires it once, in time order.
  const double firstPass = std::max(0.0, std::floor(static_cast<double>(p.prevTime)));
  for (double k = firstPass; k <= p.time; k += 1.0)
    for (const AnimationEvent& e : c->events) {
      const double at = (len > 0.0f ? e.time / len : 0.0) + k;
      if (p.prevTime <= at && at < p.time) pendingEvents_.push_back(&e);
    }
}

// Looks up the slots of clips, masks, limbs and look-at bones once; advance calls it while
// rigBound_ is false. Bones without a slot are marked by a negative index, which later code tests
// for.
void Animator::bindRig() {
  binding_.setRoot(&object());
  for (const AnimationClip* c : controller_->clips()) binding_.slotsOf(*c);
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayer& L = controller_->layers[i];
    LayerRun& R = layers_[i];
    R.mask.clear();
    if (!L.mask.empty()) {
      std::vector<int> slots;
      // All slots are looked up before the mask is sized, so it covers any that the lookups add.
      // Missing bones are dropped without making the mask empty, which would mean that the layer
      // moves everything.
      for (const std::string& b : L.mask) slots.push_back(binding_.slot(b));
      R.mask.assign(binding_.size(), 0);
      for (int s : slots)
        if (s >= 0) R.mask[static_cast<std::size_t>(s)] = 1;
    }
  }
  static const char* const kLimbs[4][3] = {{"upperLeg_L", "lowerLeg_L", "foot_L"},
                                           {"upperLeg_R", "lowerLeg_R", "foot_R"},
                                           {"upperArm_L", "lowerArm_L", "hand_L"},
                                           {"upperArm_R", "lowerArm_R", "hand_R"}};
  hips_ = binding_.slot("hips");
  chest_ = binding_.slot("chest");
  head_ = binding_.slot("head");
  for (int g = 0; g < 4; ++g)
    for (int j = 0; j < 3; ++j) limb_[g][j] = binding_.slot(kLimbs[g][j]);
  // Brings the masks up to the final slot count after the limb and look-at lookups; bones added
  // since then are masked out.
  for (LayerRun& R : layers_)
    if (!R.mask.empty()) R.mask.resize(binding_.size(), 0);
  rigBound_ = true;
}

// Builds the final pose from the rest pose upward, each layer blending over the result of the ones
// before it. Only computes into final_; advance writes it to the bones.
void Animator::evaluate() {
  const std::size_t n = binding_.size();
  const std::vector<glm::quat>& rest = binding_.restRotation();
  final_.rot = rest;
  final_.pos = binding_.restPosition();
  for (std::size_t li = 0; li < layers_.size(); ++li) {
    const AnimatorLayer& L = controller_->layers[li];
    LayerRun& R = layers_[li];
    // The base layer always counts in full, whatever its stored weight is.
    const float lw = li == 0 ? 1.0f : R.weight;
    if (lw <= 0.0f) continue;
    const std::vector<char>* mask = R.mask.empty() ? nullptr : &R.mask;
    PoseBuffer& work = R.scratch;
    work.reset(n);
    const float a = R.transition >= 0 ? std::clamp(R.elapsed / R.duration, 0.0f, 1.0f) : 1.0f;
    if (R.transition >= 0) {
      if (R.fromFrozen)
        work.add(R.frozen, 1.0f - a, rest);
      else
        samplePlay(L, R.cur, 1.0f - a, work, mask);
      samplePlay(L, R.next, a, work, mask);
    } else {
      samplePlay(L, R.cur, 1.0f, work, mask);
    }
    work.normalize();
    for (std::size_t s = 0; s < n && s < work.rot.size(); ++s) {
      // A bone's own weight scales the layer's: 0.5 on a layer at 0.5 moves it a quarter of the
      // way. A slot with weight 0 keeps the result of the layers below.
      const float cr = std::min(work.rotWeight[s], 1.0f) * lw;
      if (cr > 0.0f) final_.rot[s] = cr >= 1.0f ? work.rot[s] : anim::nlerpShort(final_.rot[s], work.rot[s], cr);
      const float cp = std::min(work.posWeight[s], 1.0f) * lw;
      if (cp > 0.0f) final_.pos[s] = glm::mix(final_.pos[s], work.pos[s], cp);
    }
  }
}

// Runs one update in a fixed order: state machines, root motion, bones, onAnimatorMove, inverse
// kinematics, events. Each step uses the results of the ones before it.
void Animator::advance(float dt) {
  if (!controller_ || layers_.empty()) return;
  if (!rigBound_) bindRig();
  dt *= speed_;
  pendingEvents_.clear();
  for (int i = 0; i < layerCount(); ++i) updateLayer(i, dt);

  // Root motion of the base layer: the states that play, weighted as they blend.
  glm::vec3 d(0.0f);
  float yaw = 0.0f;
  {
    const AnimatorLayer& L = controller_->layers[0];
    const LayerRun& R = layers_[0];
    if (R.transition >= 0) {
      const float a = std::clamp(R.elapsed / R.duration, 0.0f, 1.0f);
      // A frozen pose has no playback span to take motion from, so only the destination moves the
      // root after an interruption.
      if (!R.fromFrozen) playRootMotion(L, R.cur, 1.0f - a, d, yaw);
      playRootMotion(L, R.next, a, d, yaw);
    } else {
      playRootMotion(L, R.cur, 1.0f, d, yaw);
    }
  }
  localDelta_ = d;
  deltaYaw_ = yaw;
  Transform& self = transform();
  // The motion is in the object's own space, so it is scaled and turned into world space with the
  // rotation from before this update's yaw.
  worldDelta_ = self.rotation() * (d * self.lossyScale());

  // Culling skips only the bones and the inverse kinematics. States, events and root motion go on,
  // so a hidden character stays in step.
  const bool writeBones = cullingMode_ == AnimatorCullingMode::AlwaysAnimate || visible_;
  if (writeBones) {
    evaluate();
    binding_.write(final_);
  }

  // onAnimatorMove: a behaviour that reads the motion takes it; otherwise it moves the transform.
  deltaRead_ = false;
  // The behaviours are gathered before they are called, so a callback that adds or removes
  // components does not disturb the loop over them.
  std::vector<Behaviour*>& behaviours = behaviourScratch_;
  behaviours.clear();
  for (auto& c : object().components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()))
      if (b != this && !b->isDestroyed()) behaviours.push_back(b);
  for (Behaviour* b : behaviours)
    if (b->isActiveAndEnabled()) b->onAnimatorMove();
  if (applyRootMotion && !deltaRead_ && (d != glm::vec3(0.0f) || yaw != 0.0f)) {
    self.setPositionAndRotation(self.position() + worldDelta_, self.rotation() * deltaRotation());
    deltaRead_ = false;
  }

  // Asked again here because an onAnimatorMove callback may have disabled the animator.
  if (writeBones && isActiveAndEnabled()) {
    bool anyIK = false;
    for (const AnimatorLayer& L : controller_->layers) anyIK = anyIK || L.ikPass;
    if (anyIK) {
      // Goals and look-at weight start from zero at each pass, so a behaviour must set them again
      // in every onAnimatorIK call or the limb returns to its animation.
      for (IKGoalState& g : goals_) g.weight = 0.0f;
      lookWeight_ = 0.0f;
      // Read after the bones are written and the root has moved. runIK shifts the hips by the
      // difference between bodyPosition_ and this value, so an untouched body position moves
      // nothing.
      animatedBody_ = hips_ >= 0 ? binding_.transform(hips_)->position() : self.position();
      bodyPosition_ = animatedBody_;
      for (int g = 0; g < 4; ++g)
        goals_[g].position = limb_[g][2] >= 0 ? binding_.transform(limb_[g][2])->position() : self.position();
      for (std::size_t li = 0; li < controller_->layers.size(); ++li) {
        if (!controller_->layers[li].ikPass) continue;
        for (Behaviour* b : behaviours)
          if (!b->isDestroyed() && b->isActiveAndEnabled()) b->onAnimatorIK(static_cast<int>(li));
      }
      runIK();
    }
  }

  // Events go out last, when the transform and any bones written in this update are in place. A
  // receiver may destroy or deactivate the object, so this is checked before each event and the
  // rest are dropped.
  if (!pendingEvents_.empty()) {
    std::vector<const AnimationEvent*> events;
    events.swap(pendingEvents_);  // receivers may advance this animator again
    SceneObject& o = object();
    for (const AnimationEvent* e : events) {
      if (isDestroyed() || !o.activeInHierarchy()) break;
      dispatchAnimationEvent(o, *e);
    }
  }
}

}  // namespace kb
