/*
 * Turns sound names into clips and wires sound into a world. The loader registered with the asset
 * library reads a recipe, then takes the samples from the disk cache or synthesizes and stores
 * them. The mixer is built last, on top of whichever back end could be had.
 */
#include "engine/audio/audio.h"

#include "engine/audio/clip_cache.h"
#include "engine/audio/clip_synth.h"
#include "engine/audio/device_audio_backend.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sound_recipe.h"
#include "engine/core/data_error.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace kb {

void registerAudioTypes(TypeRegistry& registry) { registry.add<AudioSource>("AudioSource"); }

std::unique_ptr<AudioClip> loadAudioClip(const std::string& dataDir, const std::string& name) {
  // Keeps the path inside the sounds folder; the name also becomes part of the cache file's name.
  for (char c : name)
    if (c == '/' || c == '\\' || c == '.')
      throw DataError(dataDir + "/sounds", "", "\"" + name + "\" is not a sound name (letters, digits, _ and -)");
  const std::string file = dataDir + "/sounds/" + name + ".json";
  const std::string text = readDataFile(file);
  // Parsed even when the samples are cached: the key needs the recipe's sample rate, and a broken
  // recipe still throws.
  SoundRecipe recipe = parseSoundRecipe(text, file, name);
  const std::optional<ClipCache> cache = ClipCache::standard();
  const std::uint64_t key = ClipCache::keyOf(text, recipe.sampleRate);
  std::optional<std::vector<float>> samples = cache ? cache->read(name, key, recipe.sampleRate) : std::nullopt;
  if (!samples) {
    samples = synthesizeClip(recipe);
    if (cache) cache->write(name, key, recipe.sampleRate, *samples);
  }
  auto clip = std::make_unique<AudioClip>(std::move(*samples), recipe.sampleRate);
  clip->setName(name);
  return clip;
}

std::unique_ptr<AudioMixer> installAudio(World& world, const AudioOptions& options) {
  world.assets().registerKind(AudioClip::kAssetKind, [](AssetLibrary& lib, const std::string& name) {
    return std::unique_ptr<Asset>(loadAudioClip(lib.dataDir(), name));
  });
  std::unique_ptr<AudioBackend> backend;
  if (options.output == AudioOptions::Output::Device) {
    std::string error;
    backend = DeviceAudioBackend::open(options.deviceRate, error);
    if (!backend) Log::write("audio: no sound device (" + error + "), playing silently");
  }
  // Covers both a request for Null and a device that failed to open, so the mixer always gets a
  // back end.
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  auto mixer = std::make_unique<AudioMixer>(world, std::move(backend));
  mixer->setMasterVolume(options.masterVolume);
  return mixer;
}

}  // namespace kb
