// kb_soundgen: renders sound recipes to 16-bit WAV files for listening and inspection
// (sox stat, spectrograms). The game itself synthesizes clips at load; this tool only shows them.
//
//   kb_soundgen DATA_DIR OUT_DIR [NAME...]     (no names: every recipe in DATA_DIR/sounds)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/data_error.h"

namespace {

// Writes a mono 16-bit PCM file. Numbers are copied straight from memory, which matches WAV's
// little-endian layout only on a little-endian machine.
void writeWav(const std::string& path, const std::vector<float>& s, int rate) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = static_cast<std::uint32_t>(s.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36, plus the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (float v : s) {
    // Clamped first because a value beyond the 16-bit range has no defined conversion. Both ends
    // map evenly, to 32767 and -32767.
    auto q = static_cast<std::int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    u16(static_cast<std::uint16_t>(q));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kb_soundgen DATA_DIR OUT_DIR [NAME...]\n");
    return 2;
  }
  const std::string data = argv[1], outDir = argv[2];
  std::vector<std::string> names;
  for (int i = 3; i < argc; ++i) names.emplace_back(argv[i]);
  if (names.empty())
    for (auto& e : std::filesystem::directory_iterator(data + "/sounds"))
      if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // Directory order is unspecified, so sorting keeps the listing the same from run to run. Names
  // given by hand are sorted too.
  std::sort(names.begin(), names.end());
  std::filesystem::create_directories(outDir);
  double total = 0.0;
  try {
    for (const std::string& n : names) {
      auto t0 = std::chrono::steady_clock::now();
      auto clip = kb::loadAudioClip(data, n);
      // Stops the clock before the file is written, so the figure covers loading and synthesis
      // only.
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      total += ms;
      writeWav(outDir + "/" + n + ".wav", clip->samples(), clip->sampleRate());
      std::printf("%-24s %6.2f s  %7.2f ms\n", n.c_str(), clip->length(), ms);
    }
  } catch (const kb::DataError& e) {
    // The first recipe that throws DataError ends the run with code 3; files written before it
    // stay in place. Wrong usage returns 2.
    std::fprintf(stderr, "%s\n", e.what());
    return 3;
  }
  std::printf("%zu clips synthesized in %.1f ms\n", names.size(), total);
  return 0;
}
