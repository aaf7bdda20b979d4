#pragma once
// ClipCache: synthesized clips kept on disk between runs, so that only the first start after an
// install or a change pays for synthesis. Each clip is a file <name>-<key>.pcm whose key hashes the
// recipe's text and the identity of the running program (its size and modification time): a
// changed recipe or a rebuilt synthesizer misses the cache and is synthesized again, and the
// stale file of that name is removed. Files are written to a private temporary name and renamed,
// so runs in parallel never read half a file; a file that does not read back whole is ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kb {

class ClipCache {
 public:
  // The standard folder: $XDG_CACHE_HOME/keepblade/sounds, else ~/.cache/keepblade/sounds; none
  // (no cache) without either, or when KEEPBLADE_SOUND_CACHE is "off".
  static std::optional<ClipCache> standard();
  explicit ClipCache(std::string folder) : folder_(std::move(folder)) {}

  static std::uint64_t keyOf(const std::string& recipeText, int sampleRate);

  std::optional<std::vector<float>> read(const std::string& name, std::uint64_t key, int sampleRate) const;
  // Best effort: a folder that cannot be written leaves the game synthesizing, as without a cache.
  void write(const std::string& name, std::uint64_t key, int sampleRate, const std::vector<float>& samples) const;

  std::string fileOf(const std::string& name, std::uint64_t key) const;
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

}  // namespace kb
