/*
 * Copies a tree in two passes. Copier::tree first creates the objects and components from the root
 * down, noting which copy stands for which source; copyObjectTree then fills in the component
 * fields, sending each value through remap. Fields have to wait for the second pass because a
 * reference may point to an object or component in a branch that has not been created yet.
 */
#include "engine/core/object_copy.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace kb {

namespace {

using ObjectMap = std::unordered_map<const SceneObject*, SceneObject*>;
using ComponentMap = std::unordered_map<const Component*, Component*>;

// Lists are rebuilt element by element through recursion, so a list with one reference inside the
// tree and one outside comes out with the first redirected and the second unchanged. A null
// reference matches no map key and is returned as it was.
FieldValue remap(const FieldValue& v, const ObjectMap& objects, const ComponentMap& components) {
  if (auto* o = v.as<SceneObject*>()) {
    auto it = objects.find(*o);
    return it == objects.end() ? v : FieldValue(it->second);
  }
  if (auto* c = v.as<Component*>()) {
    auto it = components.find(*c);
    return it == components.end() ? v : FieldValue(it->second);
  }
  if (auto* l = v.as<FieldList>()) {
    FieldList out;
    out.reserve(l->size());
    for (auto& e : *l) out.push_back(remap(e, objects, components));
    return FieldValue(std::move(out));
  }
  return v;
}

struct Copier {
  explicit Copier(const ObjectFactory& f) : create(f) {}
  const ObjectFactory& create;
  TypeRegistry& reg = TypeRegistry::instance();
  ObjectMap objects;
  ComponentMap components;
  std::vector<std::pair<const Component*, Component*>> pairs;

  SceneObject* tree(const SceneObject& src, SceneObject* parent) {
    SceneObject* dst = create(src.name(), parent);
    dst->setTag(src.tag());
    dst->setLayer(src.layer());
    dst->setActive(src.activeSelf());
    const Transform& st = src.transform();
    dst->transform().setLocalPosition(st.localPosition());
    dst->transform().setLocalRotation(st.localRotation());
    dst->transform().setLocalScale(st.localScale());
    objects[&src] = dst;
    for (auto& c : src.components()) {
      if (c->isDestroyed()) continue;
      const TypeInfo* info = reg.typeOf(*c);
      // A skipped component gets no map entry, so a reference to it keeps its original value.
      if (!info || !info->create) continue;  // unregistered components are not copied
      Component& ref = dst->attach(info->create());
      // After attaching: the flag needs its object (a pending one runs no hooks for it).
      if (auto* sb = dynamic_cast<const Behaviour*>(c.get()))
        if (auto* db = dynamic_cast<Behaviour*>(&ref)) db->setEnabled(sb->enabled());
      components[c.get()] = &ref;
      pairs.emplace_back(c.get(), &ref);
    }
    for (Transform* child : st.children()) tree(child->object(), dst);
    return dst;
  }
};

}  // namespace

SceneObject* copyObjectTree(const SceneObject& original, SceneObject* parent, const ObjectFactory& create) {
  Copier c(create);
  SceneObject* root = c.tree(original, parent);
  for (auto& [src, dst] : c.pairs) {
    // The lookup cannot come back null here: tree() adds a pair only after finding the type of its
    // source.
    const TypeInfo* info = c.reg.typeOf(*src);
    for (const FieldInfo* f : info->fields()) f->set(*dst, remap(f->get(*src), c.objects, c.components));
  }
  return root;
}

}  // namespace kb
