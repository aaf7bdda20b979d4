// The sound manager as the data folder ships it: every clip and source of the template resolves,
// and the manager comes up playing the menu music.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "audio/sound_manager.h"
#include "engine/audio/audio.h"
#include "engine/core/template.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/data/data.h"

namespace {

// Walks the manager's registered fields instead of naming them, so a field registered later is
// checked without touching this test.
TEST(SoundManagerTemplate, EveryClipAndSourceIsAssigned) {
  kb::registerAudioTypes(kb::TypeRegistry::instance());
  registerGameAudioTypes(kb::TypeRegistry::instance());
  kb::World world;
  kb::installData(world, KB_SOURCE_DIR "/data");
  auto mixer = kb::installAudio(world, {});
  const kb::Template* t = world.assets().get<kb::Template>("SoundManager");
  ASSERT_NE(t, nullptr);
  kb::SceneObject* o = world.instantiate(*t, {0, 0, 0}, {1, 0, 0, 0});
  auto* sm = o->getComponent<SoundManager>();
  ASSERT_NE(sm, nullptr);
  // Holds straight after instantiation, before the world has run a frame.
  EXPECT_EQ(SoundManager::Instance(), sm);

  const kb::TypeInfo* info = kb::TypeRegistry::instance().find("SoundManager");
  ASSERT_NE(info, nullptr);
  for (const kb::FieldInfo* f : info->fields()) {
    kb::FieldValue v = f->get(*sm);
    // The typed read yields null when the field holds another type, so a field enters only the
    // branch that fits it. The pointer inside is then the assigned asset, which must not be null.
    if (auto* a = v.as<const kb::Asset*>()) {
      EXPECT_NE(*a, nullptr) << f->name;
    }
    if (auto* c = v.as<kb::Component*>()) {
      EXPECT_NE(*c, nullptr) << f->name;
    }
    // Every list field must have exactly two entries, and all of them must be assets. A registered
    // list of another length or element type needs its own case here.
    if (auto* l = v.as<kb::FieldList>()) {
      EXPECT_EQ(l->size(), 2u) << f->name;
      for (const kb::FieldValue& e : *l) EXPECT_NE(*e.as<const kb::Asset*>(), nullptr) << f->name;
    }
  }
  // A set drops duplicates, so a size of five means that no two of the fields share one source.
  std::set<kb::AudioSource*> sources{sm->SoundAudioSource, sm->MusicAudioSource, sm->VoiceOverAudioSource,
                                     sm->MultipleVoiceOverAudioSource, sm->ExtraAudioSource};
  EXPECT_EQ(sources.size(), 5u);

  world.frame(1.0f / 60.0f);
  EXPECT_EQ(sm->MusicAudioSource->clip(), sm->menuMusic);
  EXPECT_TRUE(sm->MusicAudioSource->isPlaying());
  // The footstep loop runs muted from the start; command 3 makes it heard at the input's pitch.
  kb::AudioSource* steps = sm->ExtraAudioSource;
  EXPECT_EQ(steps->clip(), sm->footStepsSound);
  EXPECT_TRUE(steps->isPlaying());
  EXPECT_TRUE(steps->mute());
  sm->PlayExtraSound(3, 0.0f);
  EXPECT_FALSE(steps->mute());
  // The position is taken after unmuting at input 0, then compared after 30 frames, half a second
  // of game time.
  const float held = steps->time();
  for (int i = 0; i < 30; ++i) world.frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(steps->time(), held);  // standing still: the loop holds, silent
  sm->PlayExtraSound(3, 1.0f);
  for (int i = 0; i < 30; ++i) world.frame(1.0f / 60.0f);
  // Tests for a difference and not for a larger value, because a loop can wrap back to an earlier
  // position.
  EXPECT_NE(steps->time(), held);
}

// Two scenes that both hold the manager: loading the second keeps the first manager, its copy
// removes itself, and the music goes on.
TEST(SoundManagerTemplate, SurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
  namespace fs = std::filesystem;
  // Repeated from the test above so that either one can run alone.
  kb::registerAudioTypes(kb::TypeRegistry::instance());
  registerGameAudioTypes(kb::TypeRegistry::instance());
  const fs::path dir = fs::path(KB_BINARY_DIR) / "sound_manager_scenes";
  // Clears what an aborted run left behind; creating the links below would throw if they already
  // existed. Removal deletes the links themselves and not the real data they point to.
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  // Only the scenes are made up for this test; sounds and templates are the shipped ones, reached
  // through links.
  fs::create_directory_symlink(fs::path(KB_SOURCE_DIR) / "data" / "sounds", dir / "sounds");
  fs::create_directory_symlink(fs::path(KB_SOURCE_DIR) / "data" / "templates", dir / "templates");
  std::ofstream(dir / "scenes" / "scenes.json") << R"({"scenes": ["Menu", "Play"]})";
  std::ofstream(dir / "scenes" / "Menu.json") << R"({"objects": [{"template": "SoundManager"}, {"name": "Title"}]})";
  std::ofstream(dir / "scenes" / "Play.json") << R"({"objects": [{"name": "Arena"}, {"template": "SoundManager"}]})";

  kb::World world;
  kb::installData(world, dir.string());
  auto mixer = kb::installAudio(world, {});
  world.scenes().loadNow("Menu");
  SoundManager* first = SoundManager::Instance();
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 60; ++i) world.frame(1.0f / 60.0f);
  EXPECT_EQ(first->MusicAudioSource->clip(), first->menuMusic);
  const float before = first->MusicAudioSource->time();

  world.scenes().loadScene("Play");
  // The scene change is requested above and checked only after these frames, which also give the
  // second manager time to remove itself.
  for (int i = 0; i < 30; ++i) world.frame(1.0f / 60.0f);
  EXPECT_EQ(world.scenes().activeSceneName(), "Play");
  EXPECT_EQ(SoundManager::Instance(), first);
  EXPECT_EQ(world.findObjectsOfType<SoundManager>().size(), 1u);
  // The title went away with the first scene, which shows that the manager outlived a real unload.
  EXPECT_EQ(world.find("Title"), nullptr);
  EXPECT_NE(world.find("Arena"), nullptr);
  EXPECT_EQ(first->MusicAudioSource->clip(), first->menuMusic);
  // The music ran for 60 frames before the load and 30 after it, so it should have moved on by
  // about 0.5 s; 0.4 leaves some slack. A restarted clip would stand near 0.5 at most, well below
  // the roughly 1.4 required.
  EXPECT_GT(first->MusicAudioSource->time(), before + 0.4f);  // not restarted by the copy
  fs::remove_all(dir);
}

}  // namespace
