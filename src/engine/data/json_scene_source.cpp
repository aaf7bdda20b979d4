/*
 * Loads scenes in slices so that a caller can spread the work and show progress. The source reads
 * the list of scene names when constructed, and open() checks that a scene's file is there and
 * hands out a build for it. Each advance() of that build does one piece of reading or parsing;
 * instantiate() finishes what is left, creates the objects and activates them. No object is made
 * before the whole file has parsed, so a parse fault leaves the world without a half-built scene.
 */
#include "engine/data/json_scene_source.h"

#include <filesystem>

#include "engine/core/build_checks.h"
#include "engine/core/data_error.h"
#include "engine/core/path_lookup.h"
#include "engine/core/world.h"
#include "engine/data/object_spec.h"
#include "engine/data/scene_builder.h"

namespace kb {

namespace {

// Reads the file in the first slice, parses one root object (and its assets) per later slice.
class JsonSceneBuild : public SceneBuild {
 public:
  JsonSceneBuild(World& world, std::string file) : world_(world), file_(std::move(file)) {}

  // Returns the progress after this slice. Once everything is parsed, further calls change nothing
  // and return 1.
  float advance() override {
    if (!read_) {
      doc_ = readJsonFile(file_);
      read_ = true;
      if (!doc_.is_object()) throw DataError(file_, "", "expected an object with \"objects\"");
      for (auto& [k, _] : doc_.items())
        if (k != "objects" && k != "comment") throw DataError(file_, k, "unknown key (expected objects)");
      if (!doc_.contains("objects") || !doc_["objects"].is_array())
        throw DataError(file_, "objects", "expected an array of objects");
      total_ = doc_["objects"].size();
      return progress();
    }
    // One root per call: with three roots the calls return 0.25, 0.5, 0.75 and 1. An empty array
    // is complete right after the read, at 1/1.
    if (parsed_.size() < total_) {
      SpecParser parser(file_, world_.assets());
      std::size_t i = parsed_.size();
      parsed_.push_back(parser.parseObject(doc_["objects"][i], "objects[" + std::to_string(i) + "]"));
    }
    return progress();
  }

  // May be called at any point of the loading, even before the first advance().
  void instantiate(World& world) override {
    while (advance() < 1.0f) {
    }
    SceneBuilder builder(file_, [&world](const std::string& n, SceneObject* p) { return world.createObject(n, p); });
    // These pointers stay valid because the loop above has finished and parsed_ no longer grows.
    std::vector<const ObjectSpec*> roots;
    for (auto& s : parsed_) roots.push_back(&s);
    const std::vector<SceneObject*> made = builder.build(roots);
    // Activation waits until build() has made every root and set the fields, so an object that
    // wakes finds its references in place.
    for (SceneObject* root : made) world.activate(*root);
    // Only now: a binding may name an object that the file lists after the one that holds it.
    BuildChecks::instance().run(made, world, file_);
  }

 private:
  float progress() const {
    // Before the read total_ is still 0, and the division below would report a finished build.
    if (!read_) return 0.0f;
    return static_cast<float>(parsed_.size() + 1) / static_cast<float>(total_ + 1);
  }

  World& world_;
  std::string file_;
  bool read_ = false;
  nlohmann::json doc_;
  std::size_t total_ = 0;
  std::vector<ObjectSpec> parsed_;
};

}  // namespace

JsonSceneSource::JsonSceneSource(World& world, std::string dataDir) : world_(world), dataDir_(std::move(dataDir)) {
  const std::string list = dataDir_ + "/scenes/scenes.json";
  const PathLookup found = lookUpPath(list);
  if (!found.fault.empty()) throw DataError(pathFault(list, found));
  // Without a list there are no scene names to give, but open() can still load a scene by its
  // name.
  if (!found.exists()) return;
  nlohmann::json j = readJsonFile(list);
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
    throw DataError(list, "scenes", "expected an array of scene names");
  for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
    const auto& n = j["scenes"][i];
    if (!n.is_string())
      throw DataError(list, "scenes[" + std::to_string(i) + "]", "expected a scene name, got " + describeJson(n));
    names_.push_back(n.get<std::string>());
  }
}

std::unique_ptr<SceneBuild> JsonSceneSource::open(const std::string& name) {
  const std::string file = fileOf(name);
  // The name becomes part of a path, so one with a slash or ".." is never looked up on disk.
  const bool plainName = !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
  const PathLookup found = plainName ? lookUpPath(file) : PathLookup{};
  if (!found.fault.empty()) throw DataError("scene \"" + name.substr(0, 64) + "\": " + pathFault(file, found));
  if (!found.exists()) throw DataError("scene \"" + name + "\" does not exist (no " + file + ")");
  return std::make_unique<JsonSceneBuild>(world_, file);
}

}  // namespace kb
