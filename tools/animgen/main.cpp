// animgen: writes the game's animation data (rigs, clips, clip sets, controllers) from the
// descriptions in this folder.
//
//   animgen OUT_DIR          write every file below OUT_DIR (the data folder's anim/)
//   animgen --check DIR      exit 1 and name each file that differs from what would be written
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content.h"
#include "engine/core/data_error.h"
#include "rig_def.h"

using namespace animgen;

namespace {

// `anim` is the data folder's anim/; the cut scenes read the levels beside it.
Files generate(const std::filesystem::path& anim) {
  Files files;
  for (const std::string& kind : rigKinds()) files.push_back({"rigs/" + kind + ".json", rigJson(kind)});
  const std::unique_ptr<kb::Rig> hero = kb::Rig::parse(rigJson("hero"), "rigs/hero.json");
  ClipBuilder builder(*hero);
  std::vector<ClipSpec> clips;
  heroClips(clips);
  npcClips(clips);
  sequenceClips(clips);
  cutsceneClips(clips, (anim / "..").lexically_normal());
  challengeFlightClips(clips, (anim / "..").lexically_normal());
  for (const ClipSpec& c : clips) files.push_back({"clips/" + c.path + ".json", builder.build(c)});
  controllers(files, cutsceneLevels(), challengeFlights());
  clipSets(files);
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (!(argc == 2 && argv[1][0] != '-') && !check) {
    std::fprintf(stderr, "usage: animgen OUT_DIR | animgen --check DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[argc - 1];
  Files files;
  try {
    files = generate(dir);
  } catch (const kb::DataError& e) {
    std::fprintf(stderr, "animgen: %s\n", e.what());
    return 3;
  }
  int differ = 0;
  for (const auto& [name, text] : files) {
    const std::filesystem::path path = dir / name;
    if (check) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      if (!in || ss.str() != text) {
        std::fprintf(stderr, "animgen: %s differs from its source; run animgen to regenerate\n", path.string().c_str());
        ++differ;
      }
      continue;
    }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
      std::fprintf(stderr, "animgen: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  if (check && differ) return 1;
  if (!check) std::printf("animgen: wrote %zu files to %s\n", files.size(), dir.string().c_str());
  return 0;
}
