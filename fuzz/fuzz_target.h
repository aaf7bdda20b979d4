#pragma once
// Shared pieces of the fuzz targets. Each target defines LLVMFuzzerTestOneInput and feeds the bytes
// to one loader exactly as the game reads a file. A target catches only the loader's documented
// error (DataError, InputScriptError, UsageError): anything else escaping is a fault to fix.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace kb {
class World;
}

namespace kbfuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A world with every module installed over the source tree's data folder (assets that the fuzzed
// files name, such as clips and templates, load from there). Built once per process.
kb::World& world();

// Builds what `place` puts into the world as the game builds a level: activation, the navigation
// mesh over its geometry, a few frames; then unloads it, so the next input starts from an empty
// scene. A DataError escapes after the unload.
void playInWorld(const std::function<void()>& place);
void unloadWorld();

// A private temporary folder for targets that must go through a real file.
const std::string& scratchFolder();

}  // namespace kbfuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
