// A scene file: parsed object by object, built into the world and activated as the scene loader
// does, the navigation mesh built over it and a few frames run, then unloaded again.
#include "engine/core/data_error.h"
#include "engine/core/json_text.h"
#include "engine/core/world.h"
#include "engine/data/object_spec.h"
#include "engine/data/scene_builder.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::World& world = kbfuzz::world();
  const std::string file = "fuzz/scenes/Fuzz.json";
  try {
    const nlohmann::json doc = kb::parseJsonText(kbfuzz::text(data, size), file);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) return 0;
    std::vector<kb::ObjectSpec> specs;
    for (std::size_t i = 0; i < doc["objects"].size(); ++i) {
      kb::SpecParser parser(file, world.assets());
      specs.push_back(parser.parseObject(doc["objects"][i], "objects[" + std::to_string(i) + "]"));
    }
    std::vector<const kb::ObjectSpec*> roots;
    for (const auto& s : specs) roots.push_back(&s);
    kbfuzz::playInWorld([&] {
      kb::SceneBuilder builder(file,
                               [&](const std::string& n, kb::SceneObject* p) { return world.createObject(n, p); });
      for (kb::SceneObject* root : builder.build(roots)) world.activate(*root);
    });
  } catch (const kb::DataError&) {
  }
  return 0;
}
