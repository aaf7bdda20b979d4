// The key-value store file: opened, written and reopened, as a run does.
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/platform/key_value_store.h"
#include "fuzz_target.h"

constexpr int kAbsent = -1234567;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dir = kbfuzz::scratchFolder() + "/store";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/store.txt", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::map<std::string, int> ints;
  {
    kb::KeyValueStore store(dir);
    store.keepHighest("unlockedLevel_ep");
    store.clampInt("unlockedLevel_ep", 0, 9);
    store.setInt("unlockedLevel_ep", 1);
    store.setString("note", "a\nb\\c");
    if (!store.save()) return 0;
    // A key may hold a string: the same default on both sides tells them apart.
    for (const char* k : {"unlockedLevel_ep", "RateUS"}) ints[k] = store.getInt(k, kAbsent);
  }
  // What was saved reads back the same, with nothing set aside.
  kb::KeyValueStore again(dir);
  if (again.setAside() || again.getString("note") != "a\nb\\c") __builtin_trap();
  for (const auto& [k, v] : ints)
    if (again.getInt(k, kAbsent) != v) __builtin_trap();
  return 0;
}
