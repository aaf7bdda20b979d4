#pragma once
// Finding a level's own objects in a test, switched-off ones too (a checkpoint that waits, a
// sleeping guard, a closing scene not yet shown); destroyed ones are passed over.
#include <string>

namespace kb {
class SceneObject;
class World;
}  // namespace kb

namespace kbtest {

// The first object named `name` anywhere below `parent`, in hierarchy order; nullptr for none.
kb::SceneObject* below(kb::SceneObject& parent, const std::string& name);
// The object at `path` ("Gatehouse/LockupGate", or one name) below the current level's root
// ("Level<n>"): each part is looked for below the one before it, at any depth.
kb::SceneObject* inLevel(kb::World& w, const std::string& path);

}  // namespace kbtest
