#pragma once
// engine/audio: clips, sources and the mixer.
//
// Every clip of the game is synthesized at load time from a recipe under the data folder
// (data/sounds/<name>.json; the format is in docs/audio.md), so a fresh checkout has all of them
// and the same recipe always gives the same samples. AudioSources keep their own playback clock
// on real (unscaled) frame time, so a headless run times every sound exactly without any device.
// The AudioMixer hands the playing sources to a back end once per frame: the null back end for
// headless runs, or the device back end (SDL audio), which falls back to null by itself when no
// device can be opened.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"

namespace kb {

class TypeRegistry;
class World;

struct AudioOptions {
  enum class Output { Null, Device };
  Output output = Output::Null;
  float masterVolume = 1.0f;  // 0 to 1
  int deviceRate = 48000;     // output frames per second of the device back end
};

// Registers the component types of this module (AudioSource).
void registerAudioTypes(TypeRegistry& registry);

// Installs audio into a world: the "AudioClip" asset kind (clips by recipe name from the world's
// data folder), the mixer as a frame system and World service, and the back end the options ask
// for. Keep the returned mixer for as long as the world runs and destroy it before the world.
[[nodiscard]] std::unique_ptr<AudioMixer> installAudio(World& world, const AudioOptions& options);

// Builds one clip from its recipe file (throws DataError naming the file and field).
std::unique_ptr<AudioClip> loadAudioClip(const std::string& dataDir, const std::string& name);

}  // namespace kb
