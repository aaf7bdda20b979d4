#pragma once
// engine/anim: animation of characters and scene objects.
//
// Data: controllers (AnimatorController), clips (AnimationClip), rigs (Rig) and clip sets
// (ClipSet) are assets read from <data>/anim/ (layout and formats in docs/animation.md).
// Components: Skeleton builds a rig as bone objects carrying Bone; Animator runs a controller's
// state machine; ClipPlayer plays named clips with cross-fades. Both pose the bones found by name
// below their object and fire clip events through kb::Actions (animation_events.h). AnimationSystem advances them
// in the frame. The module depends on core only.
#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_events.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/bone.h"
#include "engine/anim/clip_player.h"
#include "engine/anim/clip_set.h"
#include "engine/anim/rig.h"
#include "engine/anim/skeleton.h"

namespace kb {

class TypeRegistry;
class World;

// Registers Animator, ClipPlayer, Skeleton and Bone with their fields, and their enums.
void registerAnimTypes(TypeRegistry& registry);

// Registers the four asset kinds with the world's AssetLibrary (files under its dataDir()) and
// creates the world's AnimationSystem, adds it to the frame and sets it as the world's service.
// The world owns the system; uninstallAnimation (or installing again) takes it out of the frame.
// Call it before creating animated objects.
AnimationSystem& installAnimation(World& world);
void uninstallAnimation(World& world);

}  // namespace kb
