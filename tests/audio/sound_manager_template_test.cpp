// The sound manager as the data folder ships it: every clip and source of the template resolves,
// and the manager comes up playing the menu music.
#include <gtest/gtest.h>

#include <set>

#include "audio/sound_manager.h"
#include "engine/audio/audio.h"
#include "engine/core/template.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/data/data.h"

namespace {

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
  EXPECT_EQ(SoundManager::Instance(), sm);

  const kb::TypeInfo* info = kb::TypeRegistry::instance().find("SoundManager");
  ASSERT_NE(info, nullptr);
  for (const kb::FieldInfo* f : info->fields()) {
    kb::FieldValue v = f->get(*sm);
    if (auto* a = v.as<const kb::Asset*>()) {
      EXPECT_NE(*a, nullptr) << f->name;
    }
    if (auto* c = v.as<kb::Component*>()) {
      EXPECT_NE(*c, nullptr) << f->name;
    }
    if (auto* l = v.as<kb::FieldList>()) {
      EXPECT_EQ(l->size(), 2u) << f->name;
      for (const kb::FieldValue& e : *l) EXPECT_NE(*e.as<const kb::Asset*>(), nullptr) << f->name;
    }
  }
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
  const float held = steps->time();
  for (int i = 0; i < 30; ++i) world.frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(steps->time(), held);  // standing still: the loop holds, silent
  sm->PlayExtraSound(3, 1.0f);
  for (int i = 0; i < 30; ++i) world.frame(1.0f / 60.0f);
  EXPECT_NE(steps->time(), held);
}

}  // namespace
