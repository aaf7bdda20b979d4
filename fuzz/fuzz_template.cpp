// A template file: one root object, parsed and built into a template as the asset loader does,
// then copied into the world as a level is: activated, the navigation mesh built over what it
// holds, a few frames run, and unloaded again. The loader's budgets keep each input's cost bounded.
#include "engine/core/data_error.h"
#include "engine/core/json_text.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/data/object_spec.h"
#include "engine/data/scene_builder.h"
#include "engine/nav/nav_system.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::World& world = kbfuzz::world();
  const std::string file = "fuzz/templates/Fuzz.json";
  try {
    const nlohmann::json doc = kb::parseJsonText(kbfuzz::text(data, size), file);
    kb::SpecParser parser(file, world.assets());
    kb::ObjectSpec spec = parser.parseObject(doc, "");
    if (!spec.name && !spec.fromTemplate) spec.name = "Fuzz";
    kb::Template tmpl;
    kb::SceneBuilder builder(file, [&](const std::string& n, kb::SceneObject* p) { return tmpl.createObject(n, p); });
    builder.build({&spec});
    kbfuzz::playInWorld([&] { world.instantiate(*tmpl.root()); });
  } catch (const kb::DataError&) {
    kbfuzz::unloadWorld();
  }
  return 0;
}
