#pragma once
// SceneBuilder: turns parsed object specs into objects (pending, through a factory), then resolves
// references by path and sets every field. Internal to engine/data.
//
// A reference is a path of object names: "HUD/Panel" starts at a root object of the same file;
// "./Hand/Sword" starts at the object that holds the component ("." is that object itself).
#include <string>
#include <vector>

#include "engine/core/object_copy.h"
#include "engine/data/object_spec.h"

namespace kb {

class SceneObject;
class Component;

class SceneBuilder {
 public:
  // The most objects one file may build, copies of templates included (docs/data-format.md): the
  // largest level builds about 2,500, and a few lines copying templates that copy others could
  // otherwise ask for billions. Checked before each copy is made.
  static constexpr std::size_t kMaxObjects = 20000;

  SceneBuilder(std::string file, ObjectFactory create) : file_(std::move(file)), create_(std::move(create)) {}
  // Builds every spec as a root; returns the roots, all still pending.
  std::vector<SceneObject*> build(const std::vector<const ObjectSpec*>& roots);

 private:
  struct Pending {
    Component* component;
    const ComponentSpec* spec;
    SceneObject* holder;
  };
  SceneObject* make(const ObjectSpec& s, SceneObject* parent);
  void applyComponents(SceneObject& o, const std::vector<ComponentSpec>& specs, bool merge);
  void setFields(const Pending& p);
  FieldValue resolve(const FieldSpec& f, const nlohmann::json& ref, const std::string& path, SceneObject& holder);
  SceneObject* findPath(const std::string& path, SceneObject& holder) const;
  [[noreturn]] void fail(const std::string& path, const std::string& what) const;

  std::string file_;
  ObjectFactory create_;
  std::vector<SceneObject*> roots_;
  std::vector<Pending> pending_;
  std::size_t built_ = 0;  // objects made so far, copies included
};

}  // namespace kb
