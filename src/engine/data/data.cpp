/*
 * Connects the data folder to a world. installData sets the folder on the asset library, registers
 * loadTemplate as the loader for templates, gives the scene manager a JsonSceneSource and then
 * applies the settings file if there is one. loadTemplate runs while a scene, or another template,
 * is being parsed, so it can be re-entered before an outer call has returned.
 */
#include "engine/data/data.h"

#include <filesystem>
#include <set>

#include "engine/core/data_error.h"
#include "engine/core/json_text.h"
#include "engine/core/settings.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/data/json_scene_source.h"
#include "engine/data/object_spec.h"
#include "engine/data/scene_builder.h"

namespace kb {

namespace {

std::unique_ptr<Asset> loadTemplate(AssetLibrary& assets, const std::string& name) {
  static std::set<std::string> loading;  // templates being read now, to catch cycles
  const std::string file = assets.dataDir() + "/templates/" + name + ".json";
  if (name.empty() || name.find('/') != std::string::npos || !std::filesystem::exists(file)) return nullptr;
  // A name still in the set belongs to a call further up the stack: A includes B, B includes A,
  // and the second request for A throws here instead of recursing without end.
  if (loading.count(name)) throw DataError(file, "", "template \"" + name + "\" includes itself");
  loading.insert(name);
  // Erases the name on a throw as well; otherwise a template that failed once would be reported as
  // including itself on the next try.
  struct Guard {
    std::string n;
    ~Guard() { loading.erase(n); }
  } guard{name};
  nlohmann::json j = readJsonFile(file);
  SpecParser parser(file, assets);
  ObjectSpec spec = parser.parseObject(j, "");
  // A template built on another one keeps its name unset here.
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
  for (auto& [key, v] : j.items()) {
    // Settings are stored as text: true becomes "true" and 0.5 becomes "0.5". Null, arrays and
    // objects throw, and keys set before the bad one stay set.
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
  if (!std::filesystem::exists(file)) return;
  applySettingsText(readDataFile(file), file);
}

}  // namespace

void installData(World& world, const std::string& dataDir) {
  world.assets().setDataDir(dataDir);
  world.assets().registerKind(Template::kAssetKind, loadTemplate);
  // adopt() shares ownership, so the source lives as long as the world while the scene manager
  // gets a plain pointer.
  world.scenes().setSource(world.adopt(std::make_shared<JsonSceneSource>(world, dataDir)));
  loadSettings(dataDir);
}

}  // namespace kb
