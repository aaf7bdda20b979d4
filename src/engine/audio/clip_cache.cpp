/*
 * Stores synthesized samples as files made of a fixed header and raw floats in the machine's own
 * byte order. A caller makes a key, tries read, and on a miss synthesizes and calls write with the
 * same key. Failed file operations are not reported: read gives nothing, and write returns without
 * a new file.
 */
#include "engine/audio/clip_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/user_folders.h"

namespace kb {

namespace {

constexpr char kMagic[4] = {'K', 'B', 'S', 'C'};
constexpr std::uint32_t kFormat = 1;

// The reserved word brings the 64-bit fields to offset 16, so the 32 bytes written contain no
// padding.
struct Header {
  char magic[4];
  std::uint32_t format;
  std::uint32_t sampleRate;
  std::uint32_t reserved;
  std::uint64_t key;
  std::uint64_t count;
};

// Takes the running hash as h, so calls can be chained over several pieces of data.
std::uint64_t fnv1a(std::uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// The running program's size and modification time: a rebuilt synthesizer is a new program.
std::uint64_t programIdentity() {
  // Computed once per run. If stat fails, 0 stands in and keys vary with recipe text and sample
  // rate alone.
  static const std::uint64_t id = [] {
    struct stat st {};
    if (::stat("/proc/self/exe", &st) != 0) return std::uint64_t{0};
    std::uint64_t h = 14695981039346656037ull;
    const std::int64_t parts[3] = {static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                                   static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
    return fnv1a(h, parts, sizeof parts);
  }();
  return id;
}

}  // namespace

std::optional<ClipCache> ClipCache::standard() {
  const char* off = std::getenv("KEEPBLADE_SOUND_CACHE");
  if (off && std::strcmp(off, "off") == 0) return std::nullopt;
  const std::string folder = UserFolders::of(UserFolders::Kind::Cache);
  if (folder.empty()) return std::nullopt;
  return ClipCache(folder + "/sounds");
}

std::uint64_t ClipCache::keyOf(const std::string& recipeText, int sampleRate) {
  std::uint64_t h = 14695981039346656037ull;
  h = fnv1a(h, recipeText.data(), recipeText.size());
  h = fnv1a(h, &sampleRate, sizeof sampleRate);
  const std::uint64_t program = programIdentity();
  return fnv1a(h, &program, sizeof program);
}

std::string ClipCache::fileOf(const std::string& name, std::uint64_t key) const {
  char hex[17];
  // Zero padding keeps the key at 16 digits, a length write() relies on to spot stale files.
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
  return folder_ + "/" + name + "-" + hex + ".pcm";
}

std::optional<std::vector<float>> ClipCache::read(const std::string& name, std::uint64_t key, int sampleRate) const {
  FILE* f = std::fopen(fileOf(name, key).c_str(), "rb");
  if (!f) return std::nullopt;
  Header h{};
  std::optional<std::vector<float>> out;
  // The count limit is checked before the vector is sized, so a damaged header cannot ask for 1
  // GiB or more.
  if (std::fread(&h, sizeof h, 1, f) == 1 && std::memcmp(h.magic, kMagic, 4) == 0 && h.format == kFormat &&
      h.key == key && h.sampleRate == static_cast<std::uint32_t>(sampleRate) && h.count < (1ull << 28)) {
    std::vector<float> samples(static_cast<std::size_t>(h.count));
    // Whole and nothing after: a truncated or overlong file is not the clip.
    if (std::fread(samples.data(), sizeof(float), samples.size(), f) == samples.size() && std::fgetc(f) == EOF)
      out = std::move(samples);
  }
  std::fclose(f);
  return out;
}

void ClipCache::write(const std::string& name, std::uint64_t key, int sampleRate,
                      const std::vector<float>& samples) const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return;
  // Lies in the same folder as the target, so the rename stays on one file system and replaces the
  // file in one step. mkstemp fills in the X's in place.
  std::string tmp = folder_ + "/." + name + "-XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return;
  Header h{};
  std::memcpy(h.magic, kMagic, 4);
  h.format = kFormat;
  h.sampleRate = static_cast<std::uint32_t>(sampleRate);
  h.key = key;
  h.count = samples.size();
  bool ok = ::write(fd, &h, sizeof h) == static_cast<ssize_t>(sizeof h);
  const std::size_t bytes = samples.size() * sizeof(float);
  ok = ok && ::write(fd, samples.data(), bytes) == static_cast<ssize_t>(bytes);
  // close comes first in the expression so that the descriptor is released even after a failed
  // write.
  ok = ::close(fd) == 0 && ok;
  const std::string target = fileOf(name, key);
  if (!ok || std::rename(tmp.c_str(), target.c_str()) != 0) {
    std::remove(tmp.c_str());
    return;
  }
  // The clip's earlier files (another recipe, another build) are stale now.
  const std::string prefix = name + "-";
  for (const auto& e : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string file = e.path().filename().string();
    // 20 is 16 hex digits plus ".pcm". For clip "hit" the length must be 24, so a file of clip
    // "hit-2", 26 long, is kept although it also starts with "hit-".
    if (file.size() == prefix.size() + 20 && file.rfind(prefix, 0) == 0 && e.path().string() != target)
      std::filesystem::remove(e.path(), ec);
  }
}

}  // namespace kb
