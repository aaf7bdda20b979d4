#pragma once
// AnimationClip: bone tracks sampled at a fixed frame rate, an optional root-motion track and
// timed events. Asset kind "AnimationClip", read from <data>/anim/clips/<name>.json (the format
// is in docs/animation.md). Clips are rig-agnostic: tracks name bones, the player binds them.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/asset.h"

namespace kb {

// The argument of an event: none, an int, a float or a string.
struct AnimationEventArg {
  enum class Kind { None, Int, Float, String };
  Kind kind = Kind::None;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};

struct AnimationEvent {
  float time = 0.0f;  // seconds from the clip's start
  std::string function;
  AnimationEventArg arg;
};

// One bone's keys, one per frame. `position` is empty when the clip leaves the bone where it is.
struct BoneTrack {
  std::string bone;  // object name below the animated object; "" is the object itself
  std::vector<glm::quat> rotation;
  std::vector<glm::vec3> position;
};

// A moment at which a foot is planted (authoring metadata, used by checks).
struct FootContact {
  std::string bone;
  float time = 0.0f;
};

class AnimationClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "AnimationClip";
  // Clip time is frames / fps: a rate outside these bounds makes times useless (or NaN).
  static constexpr float kMinFrameRate = 0.1f, kMaxFrameRate = 1000.0f;

  std::string clipName;  // the name clip players know it by ("walking")
  float frameRate = 30.0f;
  int frameCount = 1;
  bool loop = false;
  std::vector<BoneTrack> tracks;
  // Root motion in the clip's own space (x right, z forward), one key per frame; empty if none.
  std::vector<glm::vec3> rootPosition;
  std::vector<float> rootYaw;          // degrees about y
  std::vector<AnimationEvent> events;  // sorted by time
  std::vector<FootContact> contacts;

  float length() const { return frameCount > 1 ? static_cast<float>(frameCount - 1) / frameRate : 0.0f; }
  bool hasRootMotion() const { return !rootPosition.empty(); }

  // Frame pair and blend factor at `time` seconds, which must lie in [0, length].
  void frameAt(float time, int& i0, int& i1, float& a) const;
  glm::quat rotationAt(const BoneTrack& t, float time) const;
  glm::vec3 positionAt(const BoneTrack& t, float time) const;
  // Root motion between two unwrapped times (seconds; a looping clip accumulates whole cycles,
  // a one-shot clip clamps to its ends). Displacement is in the character's space at t0.
  void rootDelta(double t0, double t1, glm::vec3& displacement, float& yawDegrees) const;

  // Parses a clip file's text; `file` names it in errors (DataError).
  static std::unique_ptr<AnimationClip> parse(const std::string& text, const std::string& file);
  static std::unique_ptr<AnimationClip> loadFile(const std::string& file);

 private:
  glm::vec3 rootPosAt(float time) const;
  float rootYawAt(float time) const;
};

}  // namespace kb
