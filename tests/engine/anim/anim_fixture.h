#pragma once
// A world with the animation system and clips made in code, for the anim tests.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/anim.h"
#include "engine/anim/rotation.h"
#include "engine/core/data_error.h"
#include "engine/core/world.h"

namespace kb::test {

// A clip of `seconds` at 10 frames a second that turns `bone` about x from `fromDeg` to `toDeg`
// and, when `rootSpeed` is not 0, moves the root forward at that speed.
inline std::unique_ptr<AnimationClip> makeClip(const std::string& name, float seconds, bool loop,
                                               const std::string& bone = "arm", float fromDeg = 0.0f,
                                               float toDeg = 90.0f, float rootSpeed = 0.0f) {
  auto c = std::make_unique<AnimationClip>();
  c->clipName = name;
  c->frameRate = 10.0f;
  c->frameCount = static_cast<int>(seconds * 10.0f + 0.5f) + 1;
  c->loop = loop;
  BoneTrack t;
  t.bone = bone;
  for (int i = 0; i < c->frameCount; ++i) {
    const float a = static_cast<float>(i) / static_cast<float>(c->frameCount - 1);
    t.rotation.push_back(anim::eulerDegrees({fromDeg + (toDeg - fromDeg) * a, 0, 0}));
    if (rootSpeed != 0.0f) {
      c->rootPosition.push_back({0, 0, rootSpeed * seconds * a});
      c->rootYaw.push_back(0.0f);
    }
  }
  c->tracks.push_back(std::move(t));
  return c;
}

// Angle in degrees of a transform's local rotation about x.
inline float pitchOf(const Transform& t) {
  const glm::vec3 up = t.localRotation() * glm::vec3(0, 1, 0);
  return glm::degrees(std::atan2(up.z, up.y));
}

class AnimFixture : public ::testing::Test {
 protected:
  AnimFixture() { installAnimation(w); }

  const AnimationClip* addClip(std::unique_ptr<AnimationClip> c) {
    const std::string name = c->clipName;
    c->setName(name);
    return static_cast<const AnimationClip*>(w.assets().add(AnimationClip::kAssetKind, std::move(c)));
  }
  const AnimatorController* controller(const std::string& json, const std::string& name = "test") {
    auto c = AnimatorController::parse(json, name + ".json", w.assets());
    c->setName(name + std::to_string(++serial_));
    return static_cast<const AnimatorController*>(w.assets().add(AnimatorController::kAssetKind, std::move(c)));
  }
  // A character with one bone "arm" and an Animator running `c`.
  Animator& character(const AnimatorController* c, AnimatorUpdateMode mode = AnimatorUpdateMode::Normal) {
    SceneObject* o = w.createObject("hero");
    arm = w.createObject("arm", o);
    Animator& a = o->addComponent<Animator>();
    a.setUpdateMode(mode);
    a.setController(c);
    w.activate(*o);
    root = o;
    return a;
  }

  World w;
  SceneObject* root = nullptr;
  SceneObject* arm = nullptr;
  int serial_ = 0;
};

}  // namespace kb::test
