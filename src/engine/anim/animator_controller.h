#pragma once
// AnimatorController: the description of an animation state machine. Asset kind
// "AnimatorController", read from <data>/anim/controllers/<name>.json (docs/animation.md).
//
// Parameters (float, int, bool, trigger) with defaults; layers with a default weight, an optional
// bone mask and the inverse-kinematics flag; states named "Group.State" (groups nest) with tags,
// a clip or a 1D/2D blend tree, a speed and a loop flag; transitions from a state or from any
// state, with conditions, exit time, duration and interruption.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/core/asset.h"

namespace kb {

class AssetLibrary;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0.0f;  // ints, bools and triggers hold whole numbers (0 or 1)
};

enum class ConditionOp { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;
  ConditionOp op = ConditionOp::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  int from = -1;  // state index; -1: from any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0.0f;             // normalized time of the source
  float duration = 0.0f;             // seconds of cross-fade
  float offset = 0.0f;               // normalized time the destination starts at
  bool interruptible = false;        // while it runs, the destination's and any-state transitions may cut in
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct BlendChild {
  const AnimationClip* clip = nullptr;
  float threshold = 0.0f;    // 1D position
  glm::vec2 position{0.0f};  // 2D position
  float speed = 1.0f;
};

struct BlendTree {
  // The most children a tree may have: the animator keeps a tree's weights on the stack, and no
  // locomotion blend needs more. The controller loader refuses a larger tree.
  static constexpr std::size_t kMaxChildren = 16;
  int dimensions = 1;
  int parameterX = -1, parameterY = -1;
  std::vector<BlendChild> children;  // 1D: sorted by threshold
  // Child weights for the parameter value(s); writes min(children.size(), kMaxChildren) weights
  // summing to 1.
  void weights(float x, float y, float* out) const;
};

struct AnimatorState {
  std::string name;      // own name ("slash2.5")
  std::string fullName;  // with its groups ("SwordCombo_L.slash2.5")
  std::vector<std::string> tags;
  const AnimationClip* clip = nullptr;
  std::unique_ptr<BlendTree> tree;
  float speed = 1.0f;
  int speedParameter = -1;  // float parameter multiplying speed, or -1
  bool loop = false;
  std::vector<int> transitions;  // indices into the layer's transitions, in priority order

  bool isName(std::string_view n) const { return n == fullName || n == name; }
  bool hasTag(std::string_view t) const {
    for (const std::string& s : tags)
      if (s == t) return true;
    return false;
  }
  const std::string& tag() const;
  bool hasMotion() const { return clip != nullptr || tree != nullptr; }
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1.0f;
  bool ikPass = false;
  std::vector<std::string> mask;  // bone names this layer may move; empty: all
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<int> anyState;  // indices into transitions with from == -1, in priority order

  int findState(std::string_view fullName) const;
};

class AnimatorController : public Asset {
 public:
  static constexpr const char* kAssetKind = "AnimatorController";

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  int findParameter(std::string_view name) const;
  // Every clip the controller uses, each once.
  std::vector<const AnimationClip*> clips() const;

  // Parses a controller file; clips are fetched from `assets` ("AnimationClip" by name).
  static std::unique_ptr<AnimatorController> parse(const std::string& text, const std::string& file,
                                                   AssetLibrary& assets);
};

}  // namespace kb
