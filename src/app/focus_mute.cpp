/*
 * Each frame sets the mixer's mute from Input's current focus, and does nothing if either service
 * is absent.
 */
#include "app/focus_mute.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace app {

void FocusMute::beginFrame(kb::World& world) {
  const kb::Input* input = world.service<kb::Input>();
  kb::AudioMixer* mixer = world.service<kb::AudioMixer>();
  if (input && mixer) mixer->setMuted(!input->hasFocus());
}

}  // namespace app
