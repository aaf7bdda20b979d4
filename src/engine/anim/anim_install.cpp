/*
 * Connects animation to a world: it registers component types and enums, tells the asset library
 * how to load each asset kind from JSON, and puts an AnimationSystem into the frame. Each loader
 * builds a path from the asset's name, parses the file and names the result. Installing first
 * removes the system already registered as the world's service, so only one set up this way runs
 * in the frame.
 */
#include <memory>

#include "engine/anim/anim.h"
#include "engine/anim/json_reader.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace kb {

void registerAnimTypes(TypeRegistry& registry) {
  registry.addEnum<AnimatorUpdateMode>("AnimatorUpdateMode", std::vector<std::string>{"Normal", "AnimatePhysics"});
  registry.addEnum<AnimatorCullingMode>("AnimatorCullingMode",
                                        std::vector<std::string>{"AlwaysAnimate", "CullUpdateTransforms"});
  registry.addEnum<BoneShape>("BoneShape", std::vector<std::string>{"None", "Capsule", "Box", "Sphere"});
  registry.add<Bone>("Bone");
  registry.add<Skeleton>("Skeleton");
  registry.add<Animator>("Animator");
  registry.add<ClipPlayer>("ClipPlayer");
}

namespace {

// The name goes into the path unchanged: "walk" in folder "clips" gives
// <data>/anim/clips/walk.json.
std::string fileOf(AssetLibrary& lib, const char* folder, const std::string& name) {
  return lib.dataDir() + "/anim/" + folder + "/" + name + ".json";
}

template <class T>
void nameIt(T& asset, const std::string& name) {
  // This is the name the asset was requested by. For a clip it is separate from clipName, which
  // comes from inside the file.
  asset.setName(name);
}

}  // namespace

AnimationSystem& installAnimation(World& world) {
  AssetLibrary& lib = world.assets();
  lib.registerKind(AnimationClip::kAssetKind, [](AssetLibrary& l, const std::string& name) -> std::unique_ptr<Asset> {
    auto c = AnimationClip::loadFile(fileOf(l, "clips", name));
    nameIt(*c, name);
    return c;
  });
  lib.registerKind(Rig::kAssetKind, [](AssetLibrary& l, const std::string& name) -> std::unique_ptr<Asset> {
    auto r = Rig::loadFile(fileOf(l, "rigs", name));
    nameIt(*r, name);
    return r;
  });
  lib.registerKind(AnimatorController::kAssetKind,
                   [](AssetLibrary& l, const std::string& name) -> std::unique_ptr<Asset> {
                     const std::string file = fileOf(l, "controllers", name);
                     // Controllers and clip sets also receive the library when parsed, unlike
                     // clips and rigs, which load from their file alone.
                     auto c = AnimatorController::parse(anim::JsonReader::readText(file), file, l);
                     nameIt(*c, name);
                     return c;
                   });
  lib.registerKind(ClipSet::kAssetKind, [](AssetLibrary& l, const std::string& name) -> std::unique_ptr<Asset> {
    const std::string file = fileOf(l, "clipsets", name);
    auto s = ClipSet::parse(anim::JsonReader::readText(file), file, l);
    nameIt(*s, name);
    return s;
  });
  // The world keeps the system; installing again replaces the one in the frame.
  uninstallAnimation(world);
  AnimationSystem* sys = world.adopt(std::make_shared<AnimationSystem>());
  world.addSystem(sys);
  world.setService<AnimationSystem>(sys);
  return *sys;
}

void uninstallAnimation(World& world) {
  AnimationSystem* sys = world.service<AnimationSystem>();
  // Makes the call harmless when nothing is installed, which is the case on the first
  // installAnimation.
  if (!sys) return;
  world.removeSystem(sys);
  world.setService<AnimationSystem>(nullptr);
}

}  // namespace kb
