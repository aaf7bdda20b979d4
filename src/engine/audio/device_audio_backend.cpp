/*
 * Opens an SDL output device whose callback, on SDL's audio thread, pulls stereo float frames from
 * a mixer, while submit hands that mixer the current voices from the calling thread. One mutex in
 * Impl keeps the two from using the mixer at once. The device opens paused and is started after
 * the mixer has its final rate.
 */
#include "engine/audio/device_audio_backend.h"

#include <mutex>

#include <SDL.h>

#include "engine/audio/voice_mixer.h"

namespace kb {

struct DeviceAudioBackend::Impl {
  explicit Impl(int rate) : mixer(rate) {}
  SDL_AudioDeviceID device = 0;
  std::string driver;
  std::mutex lock;
  VoiceMixer mixer;

  static void callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<Impl*>(user);
    std::lock_guard<std::mutex> g(self->lock);
    // A stereo float frame takes 8 bytes, so a buffer of 1024 frames arrives as 8192 bytes.
    self->mixer.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
  }
};

std::unique_ptr<DeviceAudioBackend> DeviceAudioBackend::open(int rate, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(rate);
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &Impl::callback;
  // SDL keeps this raw pointer. Impl lives on the heap, so its address holds when the unique_ptr
  // is moved.
  want.userdata = impl.get();
  SDL_AudioSpec have{};
  impl->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (impl->device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The device may run at another rate than asked for. The mixer can be replaced without the lock
  // because callbacks start with the unpause below.
  if (have.freq != rate) impl->mixer = VoiceMixer(have.freq);
  const char* driver = SDL_GetCurrentAudioDriver();
  impl->driver = driver ? driver : "unknown";
  SDL_PauseAudioDevice(impl->device, 0);
  return std::unique_ptr<DeviceAudioBackend>(new DeviceAudioBackend(std::move(impl)));
}

DeviceAudioBackend::DeviceAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

DeviceAudioBackend::~DeviceAudioBackend() {
  // Closing the device first ends the callbacks before impl_ is freed.
  SDL_CloseAudioDevice(impl_->device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string DeviceAudioBackend::name() const { return "device (" + impl_->driver + ")"; }

int DeviceAudioBackend::outputRate() const { return impl_->mixer.outputRate(); }

void DeviceAudioBackend::submit(const std::vector<AudioVoice>& voices, float masterVolume) {
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->mixer.sync(voices, masterVolume);
}

}  // namespace kb
