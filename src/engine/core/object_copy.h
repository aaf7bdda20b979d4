#pragma once
// Copying an object tree: the same names, tags, layers, active flags and local poses, fresh
// components of every registered type with their declared fields copied. References that point
// into the source tree are redirected into the copy; others are kept. No hooks run: the caller
// activates the copy (or keeps it detached, in a Template).
#include <functional>
#include <string>

namespace kb {

class SceneObject;
using ObjectFactory = std::function<SceneObject*(const std::string& name, SceneObject* parent)>;

SceneObject* copyObjectTree(const SceneObject& original, SceneObject* parent, const ObjectFactory& create);

}  // namespace kb
