/*
 * Turns parsed JSON into checked specs that a builder can use without looking at raw text again,
 * references aside. parseObject recurses through children and hands components to parseComponent,
 * which looks up the type and passes each field to parseField and on to convert. A path string
 * grows along with the descent, so that fail() can name the exact place. Assets and templates are
 * fetched during the parse, while references to objects are carried along as JSON because their
 * targets don't exist yet.
 */
#include "engine/data/object_spec.h"

#include "engine/core/asset.h"
#include "engine/core/data_error.h"
#include "engine/core/json_text.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"

namespace kb {

using nlohmann::json;

json readJsonFile(const std::string& file) { return parseJsonText(readDataFile(file), file); }

// Words a value for the "got ..." end of an error message. Strings are quoted, so the text "5" can
// be told from the number 5, and arrays and objects are summarised instead of printed in full.
std::string describeJson(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case json::value_t::string:
      return "\"" + v.get<std::string>() + "\"";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "the number " + v.dump();
    case json::value_t::array:
      return "an array of " + std::to_string(v.size());
    case json::value_t::object:
      return "an object";
    default:
      return v.dump();
  }
}

// Always throws. Callers rely on that: they dereference optionals and pointers right after a
// failed check without returning first.
void SpecParser::fail(const std::string& path, const std::string& what) const { throw DataError(file_, path, what); }

float SpecParser::number(const json& v, const std::string& path) const {
  const std::optional<float> f = jsonFloat(v);
  // A value that is a number but was still turned down gets its reason from jsonNumberFault;
  // anything else is reported as the wrong type.
  if (!f) fail(path, v.is_number() ? jsonNumberFault(v, false) : "expected a number, got " + describeJson(v));
  return *f;
}

// Like number(), but a fraction such as 2.5 that jsonInt turns down counts as the wrong type:
// "expected a whole number, got the number 2.5". jsonNumberFault explains just the integers that
// were refused.
int SpecParser::whole(const json& v, const std::string& path) const {
  const std::optional<int> i = jsonInt(v);
  if (!i)
    fail(path, v.is_number_integer() ? jsonNumberFault(v, true) : "expected a whole number, got " + describeJson(v));
  return *i;
}

glm::vec3 SpecParser::vec3(const json& v, const std::string& path) {
  if (!v.is_array() || v.size() != 3) fail(path, "expected [x, y, z], got " + describeJson(v));
  glm::vec3 out;
  for (int i = 0; i < 3; ++i) {
    out[i] = number(v[static_cast<std::size_t>(i)], path + "[" + std::to_string(i) + "]");
  }
  return out;
}

// Parses one object and, by recursion, its children. Keys that are absent leave their spec members
// at the defaults, and an unknown key is an error, so a misspelt one can't be silently ignored.
ObjectSpec SpecParser::parseObject(const json& j, const std::string& path) {
  if (!j.is_object()) fail(path, "expected an object, got " + describeJson(j));
  ObjectSpec spec;
  spec.path = path;
  for (auto& [key, v] : j.items()) {
    // The root of a template has an empty path, so its keys stand alone: "tag", not ".tag". Deeper
    // down the parts add up, as in "objects[0].children[2].tag".
    const std::string p = path.empty() ? key : path + "." + key;
    if (key == "name" || key == "tag") {
      if (!v.is_string()) fail(p, "expected a string, got " + describeJson(v));
      (key == "name" ? spec.name : spec.tag) = v.get<std::string>();
    } else if (key == "layer") {
      const std::optional<int> layer = jsonInt(v);
      // A fraction, a string and an out-of-range number such as 32 all end in this one message.
      if (!layer || *layer < 0 || *layer > 31) fail(p, "expected a layer number 0 to 31, got " + describeJson(v));
      spec.layer = *layer;
    } else if (key == "active") {
      if (!v.is_boolean()) fail(p, "expected true or false, got " + describeJson(v));
      spec.active = v.get<bool>();
    } else if (key == "position") {
      spec.position = vec3(v, p);
    } else if (key == "rotation") {
      spec.rotation = vec3(v, p);
    } else if (key == "scale") {
      spec.scale = vec3(v, p);
    } else if (key == "template") {
      if (!v.is_string()) fail(p, "expected a template name, got " + describeJson(v));
      // The name is checked before the library is asked, so a malformed name reports its own fault
      // rather than "no template".
      if (const std::string fault = AssetLibrary::nameFault(v.get<std::string>()); !fault.empty()) fail(p, fault);
      // This may load the template's file on the spot, which parses it with a SpecParser of its
      // own; faults inside it then name that file.
      const Asset* a = assets_.get(Template::kAssetKind, v.get<std::string>());
      // The cast gives null both for a missing asset and for one that isn't a Template, so one
      // check covers the two.
      spec.fromTemplate = dynamic_cast<const Template*>(a);
      if (!spec.fromTemplate) fail(p, "no template \"" + v.get<std::string>() + "\"");
    } else if (key == "components") {
      if (!v.is_array()) fail(p, "expected an array, got " + describeJson(v));
      for (std::size_t i = 0; i < v.size(); ++i)
        spec.components.push_back(parseComponent(v[i], p + "[" + std::to_string(i) + "]"));
    } else if (key == "children") {
      if (!v.is_array()) fail(p, "expected an array, got " + describeJson(v));
      for (std::size_t i = 0; i < v.size(); ++i)
        spec.children.push_back(parseObject(v[i], p + "[" + std::to_string(i) + "]"));
    } else if (key == "overrides") {
      if (!v.is_array()) fail(p, "expected an array, got " + describeJson(v));
      for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string op = p + "[" + std::to_string(i) + "]";
        const json& o = v[i];
        // "components" is required, while "path" may be left out, in which case objectPath keeps
        // its default.
        if (!o.is_object() || !o.contains("components")) fail(op, "expected {\"path\": ..., \"components\": [...]}");
        OverrideSpec ov;
        // ov.path is the place in the file, for error messages; objectPath below is the target
        // inside the template.
        ov.path = op;
        if (o.contains("path")) {
          if (!o["path"].is_string()) fail(op + ".path", "expected a string, got " + describeJson(o["path"]));
          ov.objectPath = o["path"].get<std::string>();
        }
        for (auto& [k, _] : o.items())
          if (k != "path" && k != "components") fail(op + "." + k, "unknown key");
        const json& comps = o["components"];
        if (!comps.is_array()) fail(op + ".components", "expected an array, got " + describeJson(comps));
        for (std::size_t c = 0; c < comps.size(); ++c)
          ov.components.push_back(parseComponent(comps[c], op + ".components[" + std::to_string(c) + "]"));
        spec.overrides.push_back(std::move(ov));
      }
    } else if (key == "comment") {
      // Free text for the reader of the file.
    } else {
      fail(p,
           "unknown key (expected name, tag, layer, active, position, rotation, scale, template, "
           "components, children, overrides or comment)");
    }
  }
  // A template's root (path "") takes the template's name when it has none.
  if (!spec.name && !spec.fromTemplate && !path.empty()) fail(path, "an object needs a \"name\" (or a \"template\")");
  // This has to wait for the end of the loop: nlohmann::json iterates keys in sorted order, so
  // "overrides" is met before "template" has been read.
  if (!spec.overrides.empty() && !spec.fromTemplate) fail(path + ".overrides", "overrides apply to a template only");
  return spec;
}

// The type is resolved before the loop because the other keys only have meaning as fields of that
// type.
ComponentSpec SpecParser::parseComponent(const json& j, const std::string& path) {
  if (!j.is_object()) fail(path, "expected an object, got " + describeJson(j));
  if (!j.contains("type") || !j["type"].is_string()) fail(path + ".type", "every component needs a \"type\" name");
  ComponentSpec spec;
  spec.path = path;
  const std::string typeName = j["type"].get<std::string>();
  spec.type = TypeRegistry::instance().find(typeName);
  if (!spec.type) fail(path + ".type", "unknown component type \"" + typeName + "\"");
  // A type can be registered without a create function; it is refused here, before any object is
  // built.
  if (!spec.type->create) fail(path + ".type", "component type \"" + typeName + "\" cannot be created");
  for (auto& [key, v] : j.items()) {
    const std::string p = path + "." + key;
    if (key == "type" || key == "comment") continue;
    // "enabled" belongs to the component itself and is taken before the field lookup, so a
    // registered field of that name would not be reached from a file.
    if (key == "enabled") {
      if (!v.is_boolean()) fail(p, "expected true or false, got " + describeJson(v));
      spec.enabled = v.get<bool>();
      continue;
    }
    const FieldInfo* f = spec.type->field(key);
    if (!f) fail(p, "\"" + typeName + "\" has no field \"" + key + "\"");
    spec.fields.push_back(parseField(*f, v, p));
  }
  return spec;
}

// Takes one of two routes. References are shape-checked and kept as JSON in refs with isRef set;
// other kinds are converted now into value. The spec points at the registry's FieldInfo and does
// not copy it.
FieldSpec SpecParser::parseField(const FieldInfo& f, const json& v, const std::string& path) {
  FieldSpec spec;
  spec.field = &f;
  spec.path = path;
  if (f.kind == FieldKind::Object || f.kind == FieldKind::Component) {
    // References wait for the objects; only their shape is checked now.
    auto check = [&](const json& e, const std::string& p) {
      if (!e.is_string() && !e.is_null()) fail(p, "expected an object path or null, got " + describeJson(e));
    };
    // Null is accepted inside a list too, so ["HUD/Panel", null] passes and keeps its two entries.
    if (f.isList) {
      if (!v.is_array()) fail(path, "expected an array of object paths, got " + describeJson(v));
      for (std::size_t i = 0; i < v.size(); ++i) check(v[i], path + "[" + std::to_string(i) + "]");
    } else {
      check(v, path);
    }
    spec.isRef = true;
    spec.refs = v;
    return spec;
  }
  if (f.isList) {
    if (!v.is_array()) fail(path, "expected an array, got " + describeJson(v));
    FieldList list;
    // Each element carries its index in the path, so a fault in the second one is reported at
    // "[1]". An empty array gives an empty list.
    for (std::size_t i = 0; i < v.size(); ++i)
      list.push_back(convert(f, v[i], path + "[" + std::to_string(i) + "]", true));
    spec.value = FieldValue(std::move(list));
  } else {
    spec.value = convert(f, v, path, false);
  }
  return spec;
}

// Converts a single value; for a list field it is called once per element, with the field's kind
// describing the element. Each case either returns or ends in fail().
FieldValue SpecParser::convert(const FieldInfo& f, const json& v, const std::string& path, bool) {
  switch (f.kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) fail(path, "expected true or false, got " + describeJson(v));
      return FieldValue(v.get<bool>());
    case FieldKind::Int:
      return FieldValue(whole(v, path));
    case FieldKind::Float:
      return FieldValue(number(v, path));
    case FieldKind::String:
      if (!v.is_string()) fail(path, "expected a string, got " + describeJson(v));
      return FieldValue(v.get<std::string>());
    case FieldKind::Vec2: {
      if (!v.is_array() || v.size() != 2) fail(path, "expected [x, y], got " + describeJson(v));
      return FieldValue(glm::vec2(number(v[0], path + "[0]"), number(v[1], path + "[1]")));
    }
    case FieldKind::Vec3:
      return FieldValue(vec3(v, path));
    case FieldKind::Quat:
      // Rotations are written as three Euler angles, not as four quaternion components.
      return FieldValue(eulerToQuat(vec3(v, path)));
    case FieldKind::Vec4: {
      if (v.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = v.get<std::string>();
        // Length and digits are checked first because std::stoi would throw its own exception on
        // bad digits, without the file and path. The search starts at 1 to skip the '#'.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) fail(path, "expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], got " + describeJson(v));
        // Reads two hex digits at i and scales them to 0..1. "#ff8000" gives 255/255 = 1, 128/255
        // = about 0.502 and 0; with no fourth pair, alpha is 1.
        auto byte = [&](std::size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
        return FieldValue(glm::vec4(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f));
      }
      if (!v.is_array() || (v.size() != 4 && v.size() != 3))
        fail(path, "expected [r, g, b, a] or a colour \"#rrggbb\", got " + describeJson(v));
      // Starting from ones makes alpha 1 when just three numbers are given: [0.2, 0.4, 0.6]
      // becomes (0.2, 0.4, 0.6, 1).
      glm::vec4 out(1.0f);
      for (std::size_t i = 0; i < v.size(); ++i) {
        out[static_cast<int>(i)] = number(v[i], path + "[" + std::to_string(i) + "]");
      }
      return FieldValue(out);
    }
    case FieldKind::Enum: {
      // Null when no enumeration is registered under refType. Names are then refused and any whole
      // number that fits is taken.
      const EnumInfo* e = TypeRegistry::instance().findEnum(f.refType);
      if (v.is_string()) {
        if (!e) fail(path, "this field takes a number");
        // Names and numbers both end up as the integer value, so the stored field doesn't show
        // which form the file used.
        if (const int* value = e->valueOf(v.get<std::string>())) return FieldValue(*value);
        std::string names;
        for (auto& [n, _] : e->values) names += (names.empty() ? "" : ", ") + n;
        fail(path, "expected one of " + names + ", got " + describeJson(v));
      }
      if (v.is_number_integer()) {
        const int value = whole(v, path);
        // With a registered enumeration the number has to match one of its values, so combinations
        // that have no name are rejected.
        if (e && !e->nameOf(value)) fail(path, "no " + e->name + " has the value " + v.dump());
        return FieldValue(value);
      }
      fail(path, "expected a name of " + (e ? e->name : std::string("the enumeration")) + ", got " + describeJson(v));
    }
    case FieldKind::Asset: {
      // Null means "no asset" and is a valid value; a name that can't be found is an error. The
      // cast gives the null pointer the same type as a real asset pointer.
      if (v.is_null()) return FieldValue(static_cast<const Asset*>(nullptr));
      if (!v.is_string()) fail(path, "expected the name of a " + f.assetKind + ", got " + describeJson(v));
      // Asked separately so that a kind without a loader isn't reported as a missing asset.
      if (!assets_.hasKind(f.assetKind)) fail(path, "no loader for assets of kind " + f.assetKind);
      if (const std::string fault = AssetLibrary::nameFault(v.get<std::string>()); !fault.empty()) fail(path, fault);
      const Asset* a = assets_.get(f.assetKind, v.get<std::string>());
      if (!a) fail(path, "no " + f.assetKind + " named \"" + v.get<std::string>() + "\"");
      return FieldValue(a);
    }
    // parseField takes these kinds out before calling convert, as single values and as lists, so
    // they have no conversion here.
    case FieldKind::Object:
    case FieldKind::Component:
      break;
  }
  fail(path, "unsupported field");
}

}  // namespace kb
