/*
 * Supplies the fixture that the data tests derive from. SetUp registers the component types and
 * empties a directory; a test then writes its JSON files there and calls tryLoad, which installs
 * the directory into the world and turns a data error into text to compare.
 */
#pragma once
// A throw-away data folder with a few component types to build scenes from.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/data/data.h"

namespace kbtest {

// The names passed to addEnum stand in this same order, so a change here needs the same change
// there.
enum class Mood { Calm, Alert, Angry };

struct Guard : kb::Behaviour {
  float rangeDistance = 5.0f;
  int health = 100;
  Mood mood = Mood::Calm;
  std::string label;
  glm::vec3 offset{0.0f};
  glm::vec4 colour{1.0f};
  glm::quat facing{1, 0, 0, 0};
  kb::SceneObject* target = nullptr;
  kb::Transform* hand = nullptr;
  Guard* buddy = nullptr;
  std::vector<kb::SceneObject*> patrol;
  std::vector<float> pace;
  static void describe(kb::TypeBuilder<Guard>& t) {
    t.field("rangeDistance", &Guard::rangeDistance).field("health", &Guard::health).field("mood", &Guard::mood);
    t.field("label", &Guard::label).field("offset", &Guard::offset).field("colour", &Guard::colour);
    t.field("facing", &Guard::facing).field("target", &Guard::target).field("hand", &Guard::hand);
    t.field("buddy", &Guard::buddy).field("patrol", &Guard::patrol).field("pace", &Guard::pace);
  }
};

struct Captain : Guard {
  bool shield = false;
  // Lists only the added field; Guard is named as the base where Captain is registered.
  static void describe(kb::TypeBuilder<Captain>& t) { t.field("shield", &Captain::shield); }
};

inline void registerTestTypes() {
  // The registry outlives each fixture, and SetUp runs for every test, so this flag keeps the
  // types from being registered twice.
  static bool done = false;
  if (done) return;
  done = true;
  auto& reg = kb::TypeRegistry::instance();
  reg.addEnum<Mood>("Mood", {"Calm", "Alert", "Angry"});
  reg.add<Guard>("Guard");
  reg.add<Captain, Guard>("Captain");
}

struct DataFolder : ::testing::Test {
  std::string dir;
  kb::World world;

  void SetUp() override {
    registerTestTypes();
    // Names of parameterised tests contain slashes, which makes this a nested path;
    // create_directories below makes the levels in between.
    dir = std::string(KB_BINARY_DIR) + "/test-data/" +
          ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Files left by an earlier run would otherwise still be there to load.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/scenes");
    std::filesystem::create_directories(dir + "/templates");
  }
  // The temporary stream closes at the end of the statement, so the text is written out before a
  // load follows.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir + "/" + rel) << text; }
  void install() { kb::installData(world, dir); }
  // Loads a scene and returns the error message, or "" when it loaded.
  std::string tryLoad(const std::string& scene) {
    // Installing is inside the try, so its data errors are returned too. Exceptions of other types
    // pass through and fail the test.
    try {
      install();
      world.scenes().loadNow(scene);
    } catch (const kb::DataError& e) {
      return e.what();
    }
    return "";
  }
};

}  // namespace kbtest
