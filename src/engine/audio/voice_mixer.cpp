#include "engine/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace kb {

namespace {

constexpr float kRampSeconds = 0.005f;

// Four-point cubic (Hermite) interpolation: far weaker images than a straight line when a 22 kHz
// clip is played at 48 kHz. Neighbours past the ends wrap for a loop and repeat the edge otherwise.
float hermite(const std::vector<float>& s, std::size_t i, float t, bool loop) {
  const std::size_t n = s.size();
  float y0, y1 = s[i], y2, y3;
  if (i >= 1 && i + 2 < n) {
    y0 = s[i - 1];
    y2 = s[i + 1];
    y3 = s[i + 2];
  } else {
    auto at = [&](std::ptrdiff_t k) {
      if (k >= 0 && static_cast<std::size_t>(k) < n) return s[static_cast<std::size_t>(k)];
      if (loop)
        return s[static_cast<std::size_t>((k % static_cast<std::ptrdiff_t>(n) + static_cast<std::ptrdiff_t>(n)) %
                                          static_cast<std::ptrdiff_t>(n))];
      return k < 0 ? s.front() : s.back();
    };
    const auto k = static_cast<std::ptrdiff_t>(i);
    y0 = at(k - 1);
    y2 = at(k + 1);
    y3 = at(k + 2);
  }
  const float c1 = 0.5f * (y2 - y0);
  const float c2 = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
  const float c3 = 0.5f * (y3 - y0) + 1.5f * (y1 - y2);
  return ((c3 * t + c2) * t + c1) * t + y1;
}

}  // namespace

VoiceMixer::VoiceMixer(int outputRate) : rate_(outputRate > 0 ? outputRate : 48000) {}

void VoiceMixer::sync(const std::vector<AudioVoice>& voices, float masterVolume) {
  master_ = std::clamp(masterVolume, 0.0f, 4.0f);
  for (Playing& p : voices_) p.leaving = true;
  for (const AudioVoice& v : voices) {
    if (!v.samples || v.samples->empty()) continue;
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Playing& p) { return p.source == v.source; });
    const double step = std::max(0.0f, v.pitch) * static_cast<double>(v.sampleRate) / rate_;
    const float target = v.pitch > 0.0f ? std::max(0.0f, v.gain) : 0.0f;
    if (it != voices_.end() && it->playCount == v.playCount && it->samples == v.samples) {
      it->leaving = false;
      it->step = step;
      it->target = target;
      it->loop = v.loop;
      continue;
    }
    if (it != voices_.end()) {
      it->leaving = true;  // the old sound of a restarted source fades while the new one starts
      it->source = 0;
    }
    Playing p;
    p.source = v.source;
    p.playCount = v.playCount;
    p.samples = v.samples;
    p.cursor = std::max(0.0, v.position) * v.sampleRate;
    p.step = step;
    // A clip started from its beginning begins with its own envelope; one joined midway fades in.
    p.gain = v.position <= 0.0 ? target : 0.0f;
    p.target = target;
    p.loop = v.loop;
    if (p.loop) p.cursor = std::fmod(p.cursor, static_cast<double>(p.samples->size()));
    voices_.push_back(std::move(p));
  }
}

std::size_t VoiceMixer::activeVoices() const {
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const Playing& p) { return !p.ended; }));
}

void VoiceMixer::mix(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  if (frames <= 0) return;
  const float ramp = 1.0f / (kRampSeconds * static_cast<float>(rate_));
  for (Playing& p : voices_) {
    if (p.ended) continue;
    const std::vector<float>& s = *p.samples;
    const double n = static_cast<double>(s.size());
    const float target = p.leaving ? 0.0f : p.target;
    for (int f = 0; f < frames; ++f) {
      if (p.gain != target)
        p.gain = p.gain < target ? std::min(target, p.gain + ramp) : std::max(target, p.gain - ramp);
      if (p.cursor >= n) {
        if (!p.loop) {
          p.ended = true;
          break;
        }
        p.cursor = std::fmod(p.cursor, n);
      }
      const std::size_t i = static_cast<std::size_t>(p.cursor);
      const float frac = static_cast<float>(p.cursor - static_cast<double>(i));
      const float v = hermite(s, i, frac, p.loop) * p.gain;
      out[2 * f] += v;
      out[2 * f + 1] += v;
      p.cursor += p.step;
    }
    if (p.leaving && p.gain <= 0.0f) p.ended = true;
  }
  // A voice that ran out stays as a marker while the game still lists it, so it is not restarted.
  std::erase_if(voices_, [](const Playing& p) { return p.ended && p.leaving; });
  // Master volume, ramped, then a soft limit so that many loud voices saturate instead of wrapping.
  for (int f = 0; f < frames; ++f) {
    if (masterNow_ != master_)
      masterNow_ = masterNow_ < master_ ? std::min(master_, masterNow_ + ramp) : std::max(master_, masterNow_ - ramp);
    for (int c = 0; c < 2; ++c) {
      float x = out[2 * f + c] * masterNow_;
      const float a = std::fabs(x);
      if (a > 0.8f) x = std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f), x);
      out[2 * f + c] = x;
    }
  }
}

}  // namespace kb
