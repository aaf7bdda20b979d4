/*
 * Keeps the lists of enabled animators and clip players and advances them at their points in the
 * frame. Animators sit in one of two lists by update mode: physics_ is walked before a physics
 * step, normal_ in the animate phase, ahead of the clip players. Pointers are borrowed, so a
 * component must be removed before it goes away.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/core/world.h"

namespace kb {

namespace {
template <class T>
void addOnce(std::vector<T*>& v, T* x) {
  if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}
template <class T>
void removeOne(std::vector<T*>& v, T* x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it != v.end()) v.erase(it);
}
}  // namespace

void AnimationSystem::add(Animator* a) {
  // The list is chosen here once; an animator that changes mode must be removed and added again.
  addOnce(a->updateMode() == AnimatorUpdateMode::AnimatePhysics ? physics_ : normal_, a);
}

void AnimationSystem::remove(Animator* a) {
  // Both lists are tried, so removal does not depend on the animator's present mode.
  removeOne(normal_, a);
  removeOne(physics_, a);
}

void AnimationSystem::add(ClipPlayer* p) { addOnce(players_, p); }
void AnimationSystem::remove(ClipPlayer* p) { removeOne(players_, p); }

// Hooks called while advancing may enable, disable or destroy components: each pass walks a
// snapshot and skips what has left the list meanwhile.
void AnimationSystem::beforePhysicsStep(World&, float dt) {
  scratch_ = physics_;
  for (Animator* a : scratch_)
    if (std::find(physics_.begin(), physics_.end(), a) != physics_.end() && !a->isDestroyed()) a->advance(dt);
}

void AnimationSystem::animate(World&, float dt) {
  scratch_ = normal_;
  for (Animator* a : scratch_)
    if (std::find(normal_.begin(), normal_.end(), a) != normal_.end() && !a->isDestroyed()) a->advance(dt);
  // Copied after the animators ran, so a player enabled by one of their hooks advances in this
  // same pass.
  playerScratch_ = players_;
  for (ClipPlayer* p : playerScratch_)
    if (std::find(players_.begin(), players_.end(), p) != players_.end() && !p->isDestroyed()) p->advance(dt);
}

}  // namespace kb
