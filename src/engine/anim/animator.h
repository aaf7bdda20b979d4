#pragma once
// Animator: the animation state machine component. It runs an AnimatorController on the object's
// bones: parameters, layers, states and transitions, blends their poses, extracts root motion and
// runs the inverse-kinematics pass. The AnimationSystem advances it once per frame (Normal mode,
// frame step 7) or once per physics step (AnimatePhysics, step 4).
//
// One update: times advance, then each layer takes at most one transition, then the pose is
// written, onAnimatorMove runs on the object's behaviours, then onAnimatorIK(layer) for every
// layer that asks for it, then the goals set there are solved, then clip events fire.
//
// During a transition the layer's current state is still the source; nextState() names the
// destination. Normalized time counts whole loops (2.25 is a quarter into the third loop) and
// runs past 1 for states that do not loop.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator_controller.h"
#include "engine/anim/pose_binding.h"
#include "engine/core/component.h"

namespace kb {

template <class T>
class TypeBuilder;

enum class AnimatorUpdateMode { Normal, AnimatePhysics };
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms };
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// A snapshot of one layer's state, as the game samples it.
struct AnimatorStateInfo {
  const AnimatorState* state = nullptr;
  float normalizedTime = 0.0f;
  float length = 0.0f;  // seconds of one pass at speed 1
  float speed = 1.0f;
  bool loop = false;

  const std::string& fullName() const;
  const std::string& tag() const;
  bool isName(std::string_view name) const { return state && state->isName(name); }
  bool isTag(std::string_view t) const { return state && state->hasTag(t); }
};

class Animator : public Behaviour {
 public:
  // --- setup ---------------------------------------------------------------------------------
  const AnimatorController* controller() const { return controller_; }
  // Swaps the controller: parameters, layer weights and states restart from the new defaults.
  void setController(const AnimatorController* c);
  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void setUpdateMode(AnimatorUpdateMode m);
  AnimatorCullingMode cullingMode() const { return cullingMode_; }
  void setCullingMode(AnimatorCullingMode m) { cullingMode_ = m; }
  // The renderer reports whether the character was visible; CullUpdateTransforms then skips
  // writing bones (the state machine and root motion go on).
  void setVisible(bool v) { visible_ = v; }
  // When true and no behaviour of the object takes the motion in onAnimatorMove (reads
  // deltaPosition or deltaRotation there), root motion moves the transform.
  bool applyRootMotion = true;

  // --- parameters (unknown names are logged once and ignored) ----------------------------------
  void setFloat(std::string_view name, float value);
  // Critically damped follow of `target`: with w = 2 / dampTime, the error e and its rate v after
  // a step dt are e' = (e + (v + w e) dt) exp(-w dt), v' = (v - w (v + w e) dt) exp(-w dt).
  // dampTime <= 0 sets the target at once.
  void setFloat(std::string_view name, float target, float dampTime, float deltaTime);
  float getFloat(std::string_view name) const;
  void setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool hasParameter(std::string_view name) const;

  // --- state ---------------------------------------------------------------------------------
  int layerCount() const;
  float layerWeight(int layer) const;
  void setLayerWeight(int layer, float w);
  AnimatorStateInfo currentState(int layer) const;
  std::optional<AnimatorStateInfo> nextState(int layer) const;
  bool isInTransition(int layer) const;
  // Jumps a layer to a state by full name at a normalized time (no transition).
  bool play(std::string_view fullName, int layer = 0, float normalizedTime = 0.0f);

  // --- root motion of the last update, world space ---------------------------------------------
  glm::vec3 deltaPosition() const;
  glm::quat deltaRotation() const;

  // --- inverse kinematics: valid during onAnimatorIK ------------------------------------------
  void setIKPosition(AvatarIKGoal goal, const glm::vec3& p);
  void setIKPositionWeight(AvatarIKGoal goal, float w);
  glm::vec3 getIKPosition(AvatarIKGoal goal) const;
  // The body (hips) position of this update; setting it moves the hips, and the body above them.
  glm::vec3 bodyPosition() const { return bodyPosition_; }
  void setBodyPosition(const glm::vec3& p) { bodyPosition_ = p; }
  void setLookAtPosition(const glm::vec3& p) { lookAt_ = p; }
  // Overall weight, then the share of the body (chest), head and eyes, and the clamp (0: the head
  // may turn all the way, 1: not at all; 0.5 limits the turn to 90 degrees).
  void setLookAtWeight(float weight, float body = 0.0f, float head = 1.0f, float eyes = 0.0f, float clamp = 0.5f);

  // Advances by dt seconds of game time (the system calls it; tests may too).
  void advance(float dt);

  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<Animator>& t);

 private:
  struct StatePlay {
    int state = -1;
    float time = 0.0f, prevTime = 0.0f;
  };
  struct LayerRun {
    float weight = 1.0f;
    StatePlay cur, next;
    int transition = -1;  // running transition, or -1
    float elapsed = 0.0f, duration = 0.0f;
    bool fromFrozen = false;
    PoseBuffer frozen, scratch;
    std::vector<char> mask;  // by slot; empty: all
  };
  struct IKGoalState {
    glm::vec3 position{0.0f};
    float weight = 0.0f;
  };

  void reset();
  int param(std::string_view name) const;
  float stateLength(const AnimatorState& s) const;
  float stateSpeed(const AnimatorState& s) const;
  void advancePlay(const AnimatorLayer& L, StatePlay& p, float dt);
  bool conditionsHold(const AnimatorTransition& t) const;
  bool exitReached(const AnimatorTransition& t, const AnimatorLayer& L, const StatePlay& p) const;
  int pickTransition(const AnimatorLayer& L, const StatePlay& source, int currentTarget) const;
  void startTransition(const AnimatorLayer& L, LayerRun& R, int transition, int layerIndex);
  void updateLayer(int index, float dt);
  // The tree's child weights for the current parameters into `cw` (kMaxTreeChildren long);
  // returns how many children count.
  std::size_t treeWeights(const BlendTree& t, float* cw) const;
  void samplePlay(const AnimatorLayer& L, const StatePlay& p, float w, PoseBuffer& out, const std::vector<char>* mask);
  void playRootMotion(const AnimatorLayer& L, const StatePlay& p, float w, glm::vec3& d, float& yaw) const;
  void collectEvents(const AnimatorLayer& L, const StatePlay& p);
  void evaluate();
  void runIK();
  void bindRig();

  const AnimatorController* controller_ = nullptr;
  float speed_ = 1.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  AnimatorCullingMode cullingMode_ = AnimatorCullingMode::AlwaysAnimate;
  bool visible_ = true;
  bool registered_ = false;

  std::vector<float> values_, velocities_;
  std::vector<LayerRun> layers_;
  PoseBinding binding_;
  PoseBuffer final_;
  mutable std::set<std::string, std::less<>> warned_;

  glm::vec3 localDelta_{0.0f};
  float deltaYaw_ = 0.0f;
  glm::vec3 worldDelta_{0.0f};
  mutable bool deltaRead_ = false;

  std::vector<const AnimationEvent*> pendingEvents_;
  std::vector<Behaviour*> behaviourScratch_;
  IKGoalState goals_[4];
  glm::vec3 bodyPosition_{0.0f}, animatedBody_{0.0f};
  glm::vec3 lookAt_{0.0f};
  float lookWeight_ = 0.0f, lookBody_ = 0.0f, lookHead_ = 0.0f, lookEyes_ = 0.0f, lookClamp_ = 0.5f;
  // Rig roles for the IK solve (slots), -1 when the rig lacks the bone.
  int hips_ = -1, chest_ = -1, head_ = -1;
  int limb_[4][3] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
  bool rigBound_ = false;
};

}  // namespace kb
