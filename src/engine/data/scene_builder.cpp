/*
 * Turns parsed specs into live objects in two passes. The first pass creates the object trees,
 * attaches or finds their components and queues each component with its spec. The second pass sets
 * the queued fields, resolving reference paths against objects that now all exist. The order in
 * which a file lists its objects therefore does not matter to references. The queue holds pointers
 * into the specs, so these must stay alive and unmoved until build() returns.
 */
#include "engine/data/scene_builder.h"

#include "engine/core/data_error.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"

namespace kb {

void SceneBuilder::fail(const std::string& path, const std::string& what) const { throw DataError(file_, path, what); }

// Returns the roots of this call only, while roots_ keeps those of earlier calls too and findPath
// searches them all.
std::vector<SceneObject*> SceneBuilder::build(const std::vector<const ObjectSpec*>& roots) {
  std::vector<SceneObject*> made;
  for (const ObjectSpec* s : roots) {
    SceneObject* o = make(*s, nullptr);
    roots_.push_back(o);
    made.push_back(o);
  }
  for (const Pending& p : pending_) setFields(p);
  pending_.clear();
  return made;
}

SceneObject* SceneBuilder::make(const ObjectSpec& s, SceneObject* parent) {
  SceneObject* o = nullptr;
  // A copy is counted whole before it is made. With 19,990 objects built, a template of 10 still
  // fits and one of 11 fails.
  const std::size_t adds = s.fromTemplate ? s.fromTemplate->objectCount() : 1;
  if (built_ + adds > kMaxObjects)
    fail(s.path.empty() ? "objects" : s.path,
         "builds more than " + std::to_string(kMaxObjects) + " objects (copies of templates included)");
  built_ += adds;
  if (s.fromTemplate) {
    if (!s.fromTemplate->root()) fail(s.path + ".template", "the template is empty");
    o = copyObjectTree(*s.fromTemplate->root(), parent, create_);
    if (s.name) o->setName(*s.name);
  } else {
    o = create_(*s.name, parent);
  }
  if (s.tag) o->setTag(*s.tag);
  if (s.layer) o->setLayer(*s.layer);
  if (s.active) o->setActive(*s.active);
  Transform& t = o->transform();
  if (s.position) t.setLocalPosition(*s.position);
  if (s.rotation) t.setLocalEulerAngles(*s.rotation);
  if (s.scale) t.setLocalScale(*s.scale);
  applyComponents(*o, s.components, s.fromTemplate != nullptr);
  // Overrides run before the children below are made, so their paths cannot reach objects that
  // this spec adds. They are queued after the spec's own components, so where both set the same
  // field on the root, the override wins.
  for (const OverrideSpec& ov : s.overrides) {
    Transform* target = ov.objectPath.empty() ? &t : t.find(ov.objectPath);
    if (!target) fail(ov.path + ".path", "the template has no object at \"" + ov.objectPath + "\"");
    applyComponents(target->object(), ov.components, true);
  }
  for (const ObjectSpec& c : s.children) make(c, o);
  return o;
}

void SceneBuilder::applyComponents(SceneObject& o, const std::vector<ComponentSpec>& specs, bool merge) {
  const TypeRegistry& reg = TypeRegistry::instance();
  for (const ComponentSpec& cs : specs) {
    Component* target = nullptr;
    // Merging changes the first component of exactly this type, not of a derived one, and attaches
    // a new one if there is none. Without merging, each spec attaches its own component, so a type
    // may occur twice.
    if (merge)
      for (auto& c : o.components())
        if (reg.typeOf(*c) == cs.type) {
          target = c.get();
          break;
        }
    if (!target) target = &o.attach(cs.type->create());
    // The cast yields null for a component that is not a Behaviour, and then nothing is set.
    if (cs.enabled)
      if (auto* b = dynamic_cast<Behaviour*>(target)) b->setEnabled(*cs.enabled);
    pending_.push_back({target, &cs, &o});
  }
}

void SceneBuilder::setFields(const Pending& p) {
  for (const FieldSpec& f : p.spec->fields) {
    FieldValue v = f.value;
    if (f.isRef) {
      if (f.field->isList) {
        FieldList list;
        // Each entry gets its own index in the path, so a fault in the third one is reported at
        // "[2]".
        for (std::size_t i = 0; i < f.refs.size(); ++i)
          list.push_back(resolve(f, f.refs[i], f.path + "[" + std::to_string(i) + "]", *p.holder));
        v = FieldValue(std::move(list));
      } else {
        v = resolve(f, f.refs, f.path, *p.holder);
      }
    }
    if (!f.field->set(*p.component, v)) fail(f.path, "the value does not fit this field");
  }
}

FieldValue SceneBuilder::resolve(const FieldSpec& f, const nlohmann::json& ref, const std::string& path,
                                 SceneObject& holder) {
  // A null reference clears the field. The null pointer is typed to match the field's kind, since
  // the value carries its type along.
  if (ref.is_null()) {
    if (f.field->kind == FieldKind::Component) return FieldValue(static_cast<Component*>(nullptr));
    return FieldValue(static_cast<SceneObject*>(nullptr));
  }
  const std::string text = ref.get<std::string>();
  SceneObject* o = findPath(text, holder);
  if (!o) fail(path, "no object at \"" + text + "\"");
  if (f.field->kind == FieldKind::Object) return FieldValue(o);
  // The first component on that object whose registered type is (or derives from) the field's.
  const TypeRegistry& reg = TypeRegistry::instance();
  const TypeInfo* wanted = reg.find(f.field->refType);
  if (!wanted) fail(path, "the field's component type is not registered");
  for (auto& c : o->components()) {
    const TypeInfo* info = reg.typeOf(*c);
    if (info && info->isA(*wanted)) return FieldValue(c.get());
  }
  fail(path, "\"" + text + "\" has no " + wanted->name);
}

SceneObject* SceneBuilder::findPath(const std::string& path, SceneObject& holder) const {
  if (path == ".") return &holder;
  // Tests for a leading "./"; the rest, such as "Hand/Sword", is searched below the holder.
  if (path.rfind("./", 0) == 0) {
    Transform* t = holder.transform().find(path.substr(2));
    return t ? &t->object() : nullptr;
  }
  std::size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  // Roots may share a name. For "HUD/Panel" a HUD without a Panel is passed over and the next HUD
  // is tried; a bare "HUD" gives the first one.
  for (SceneObject* r : roots_) {
    if (r->name() != first) continue;
    if (slash == std::string::npos) return r;
    if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->object();
  }
  return nullptr;
}

}  // namespace kb
