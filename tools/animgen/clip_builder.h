#pragma once
// ClipBuilder: turns a clip description (a pose as a function of time, made from key poses with
// easing or from a gait description) into a clip file. Frames are sampled at a fixed rate; the
// hips are lowered or raised so that the lowest point of the feet (or of the whole body, for
// clips that end on the ground) touches the ground, unless the clip is airborne.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/rig.h"
#include "pose.h"

namespace animgen {

enum class Ground { None, Feet, Body };

struct Key {
  float time;
  Pose pose;
  Ease ease = Ease::InOut;  // easing of the segment that ends at this key
};

struct ClipEvent {
  float time = 0.0f;
  std::string function;
  enum class Arg { None, Int, Float, String } arg = Arg::None;
  int i = 0;
  float f = 0.0f;
  std::string s;
};

// A gait cycle: legs swing with opposite phases, arms counter-swing, the body leans and twists.
struct Gait {
  float period = 1.0f;   // seconds per two steps
  float speed = 0.0f;    // metres per second of root motion
  float heading = 0.0f;  // degrees: 0 forward, 180 back, -90 left, 90 right
  float thigh = 25.0f;   // swing amplitude, degrees
  float kneeSwing = 45.0f, kneeStance = 8.0f;
  float crouch = 0.0f;  // constant extra knee bend (sneaking)
  float armSwing = 20.0f, elbow = 15.0f, armOut = 8.0f;
  float lean = 4.0f, twist = 6.0f, roll = 0.0f;
  float flight = 0.0f;  // extra lift of the hips between contacts (running)
  // Applied on top of the generated pose (arms holding something, a wall-run tilt).
  std::function<void(Pose&, float phase)> overlay;
};

struct ClipSpec {
  std::string path;  // file below clips/, without extension ("hero/walk_f")
  std::string name;  // the clip's own name
  bool loop = false;
  float length = 1.0f;
  float fps = 30.0f;
  Ground ground = Ground::Feet;
  std::function<Pose(float)> pose;
  std::function<float(float)> lift;  // hips lift after grounding
  std::function<glm::vec3(float)> rootPos;
  std::function<float(float)> rootYaw;
  std::vector<ClipEvent> events;
  std::vector<std::pair<std::string, float>> contacts;
  // Clips of a scene object instead of a skeleton: one track for the object named `objectName`
  // below the animated object ("" is the animated object itself).
  std::function<void(float, glm::vec3& pos, glm::vec3& euler)> objectTrack;
  bool objectMoves = true;  // false: the object's track turns it but leaves it where it is
  std::string objectName;
};

// A pose function through key poses (the first at time 0); holds the last key after it.
std::function<Pose(float)> keyed(std::vector<Key> keys);
// A clip through key poses, set on the ground as `g` says.
ClipSpec keys(const std::string& path, const std::string& name, float length, bool loop, Ground g, std::vector<Key> k);
// A looping gait clip; sets length, loop, pose, lift, root motion and foot contacts.
ClipSpec gaitClip(const std::string& path, const std::string& name, const Gait& g);

class ClipBuilder {
 public:
  explicit ClipBuilder(const kb::Rig& rig) : rig_(rig) {}
  std::string build(const ClipSpec& spec) const;
  // Model-space height of the lowest point of the given bones' shapes.
  float lowest(const Pose& p, const std::vector<int>& bones) const;

 private:
  const kb::Rig& rig_;
};

}  // namespace animgen
