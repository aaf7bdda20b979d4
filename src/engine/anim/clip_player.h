#pragma once
// ClipPlayer: plays named clips with cross-fades, for characters that need no state machine
// (guards, civilians, menu figures). Clips come from a ClipSet and from addClip. Root-motion
// tracks are ignored: these characters are moved by their navigation agents.
//
// The pose is the blend of the active clips by weight; while the weights sum to less than 1 (a
// fade from a stopped player) the rest is the pose the bones hold now, so a cross-fade out of a
// finished one-shot clip starts from where it ended. A one-shot clip stops at its end and leaves
// the bones in its last pose.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip_set.h"
#include "engine/anim/pose_binding.h"
#include "engine/core/component.h"

namespace kb {

template <class T>
class TypeBuilder;

class ClipPlayer : public Behaviour {
 public:
  const ClipSet* clips = nullptr;
  std::string playOnStart;  // clip started when the player starts; empty: none
  float speed = 1.0f;

  // Adds a clip under its own name, or `name` when given; replaces one of that name.
  void addClip(const AnimationClip* clip, std::string name = "");
  bool hasClip(std::string_view name) const;
  // Plays a clip at full weight and stops the others; a clip already playing is not rewound.
  bool play(std::string_view name);
  // Fades the clip in over `fade` seconds and every other clip out. A clip that is not playing
  // starts from its beginning; one that is keeps its time.
  bool crossFade(std::string_view name, float fade = 0.3f);
  // The clip is playing and not fading out.
  bool isPlaying(std::string_view name) const;
  bool isPlaying() const;
  void stop();
  // Seconds into the clip, or -1 when it is not active.
  float time(std::string_view name) const;
  float weight(std::string_view name) const;

  void advance(float dt);

  void onStart() override;
  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<ClipPlayer>& t);

 private:
  struct Entry {
    std::string name;
    const AnimationClip* clip = nullptr;
    bool active = false;
    float time = 0.0f, prevTime = 0.0f;
    float weight = 0.0f, target = 0.0f, rate = 0.0f;  // rate: weight per second
  };
  Entry* find(std::string_view name);
  const Entry* find(std::string_view name) const;
  void ensureClips();

  std::vector<Entry> entries_;
  const ClipSet* loaded_ = nullptr;
  PoseBinding binding_;
  PoseBuffer pose_;
  std::vector<const AnimationEvent*> pending_;
  bool registered_ = false;
};

}  // namespace kb
