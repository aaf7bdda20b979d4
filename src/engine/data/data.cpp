/*
 * Connects a world to its data folder: templates load on demand through the asset library, scenes
 * through a scene source, and settings are read at once. Loading a template parses its JSON into
 * an ObjectSpec, then a SceneBuilder makes the objects inside the Template. Parsing can load
 * further templates, so loadTemplate may re-enter itself and tracks the names in progress in one
 * static list. A file that does not exist is passed over quietly, while a faulty path or faulty
 * content throws DataError.
 */
#include "engine/data/data.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/data_error.h"
#include "engine/core/json_text.h"
#include "engine/core/path_lookup.h"
#include "engine/core/settings.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/data/json_scene_source.h"
#include "engine/data/object_spec.h"
#include "engine/data/scene_builder.h"

namespace kb {

namespace {

// How deep templates may include templates, across files: the game's deepest chain is a level,
// its pieces and their parts; a long chain would exhaust the stack.
constexpr std::size_t kMaxTemplateNesting = 16;

std::string chainOf(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " > ") + n;
  return out;
}

std::unique_ptr<Asset> loadTemplate(AssetLibrary& assets, const std::string& name) {
  // Static because nested calls arrive through the asset library and have no other way to share
  // it. With 16 names in it, the next nested template is refused.
  static std::vector<std::string> loading;  // templates being read now, outermost first
  const std::string file = assets.dataDir() + "/templates/" + name + ".json";
  if (name.empty() || name.find('/') != std::string::npos) return nullptr;
  const PathLookup found = lookUpPath(file);
  if (!found.fault.empty()) throw DataError(pathFault(file, found));
  if (!found.exists()) return nullptr;
  if (std::find(loading.begin(), loading.end(), name) != loading.end())
    throw DataError(file, "", "template \"" + name + "\" includes itself");
  if (loading.size() >= kMaxTemplateNesting)
    throw DataError(
        file, "",
        "templates nest deeper than " + std::to_string(kMaxTemplateNesting) + ": " + chainOf(loading) + " > " + name);
  loading.push_back(name);
  // Pops the name on a throw as well; a name left behind would make a later load of the same
  // template look like a self-include.
  struct Guard {
    ~Guard() { loading.pop_back(); }
  } guard;
  nlohmann::json j = readJsonFile(file);
  SpecParser parser(file, assets);
  ObjectSpec spec = parser.parseObject(j, "");
  // SceneBuilder needs a name for an object that copies no template, so such a root falls back to
  // the file's name.
  if (!spec.name && !spec.fromTemplate) spec.name = name;
  auto tmpl = std::make_unique<Template>();
  tmpl->setSourceFile(file);
  Template* t = tmpl.get();
  SceneBuilder builder(file, [t](const std::string& n, SceneObject* p) { return t->createObject(n, p); });
  builder.build({&spec});
  return tmpl;
}

}  // namespace

void applySettingsText(const std::string& text, const std::string& file) {
  nlohmann::json j = parseJsonText(text, file);
  if (!j.is_object()) throw DataError(file, "", "expected an object of settings");
  // Values are stored as text: true becomes "true" and 0.5 becomes "0.5". They are set one by one,
  // so those handled before a faulty key stay set.
  for (auto& [key, v] : j.items()) {
    if (v.is_string())
      Settings::instance().set(key, v.get<std::string>());
    else if (v.is_boolean())
      Settings::instance().set(key, v.get<bool>() ? "true" : "false");
    else if (v.is_number())
      Settings::instance().set(key, v.dump());
    else
      throw DataError(file, key, "expected a string, a number or true/false, got " + describeJson(v));
  }
}

namespace {

void loadSettings(const std::string& dataDir) {
  const std::string file = dataDir + "/settings.json";
  const PathLookup found = lookUpPath(file);
  if (!found.fault.empty()) throw DataError(pathFault(file, found));
  if (!found.exists()) return;
  applySettingsText(readDataFile(file), file);
}

}  // namespace

void installData(World& world, const std::string& dataDir) {
  // The folder is set first because loadTemplate builds its paths from it.
  world.assets().setDataDir(dataDir);
  world.assets().registerKind(Template::kAssetKind, loadTemplate);
  world.scenes().setSource(world.adopt(std::make_shared<JsonSceneSource>(world, dataDir)));
  loadSettings(dataDir);
}

}  // namespace kb
