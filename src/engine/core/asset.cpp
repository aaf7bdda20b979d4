/*
 * Loads named assets on demand and keeps one per kind and name. A request passes the name check,
 * then the cache, and only then the loader of its kind. The cache owns the assets; callers hold
 * plain pointers, which die when an entry is replaced or the cache is cleared.
 */
#include "engine/core/asset.h"

#include "engine/core/data_error.h"

namespace kb {

void AssetLibrary::registerKind(const std::string& kind, Loader loader) { loaders_[kind] = std::move(loader); }

std::string AssetLibrary::nameFault(const std::string& name) {
  if (name.empty()) return "an asset name may not be empty";
  if (name.front() == '/') return "the asset name \"" + name + "\" is an absolute path";
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '\\')
      return "the asset name \"" + name + "\" holds a control character or a backslash";
  std::size_t begin = 0;
  // The <= makes a trailing slash count as an empty last part: for "props/" the second pass begins
  // at 6, equal to the size, and the name is refused.
  while (begin <= name.size()) {
    std::size_t end = name.find('/', begin);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(begin, end - begin);
    if (part.empty() || part == "." || part == "..")
      return "the asset name \"" + name + "\" leaves its folder (no \"..\", \".\" or empty parts)";
    begin = end + 1;
  }
  return "";
}

const Asset* AssetLibrary::get(const std::string& kind, const std::string& name) {
  if (name.empty()) return nullptr;
  if (const std::string fault = nameFault(name); !fault.empty()) throw DataError(kind + ": " + fault);
  auto key = std::make_pair(kind, name);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
  auto loader = loaders_.find(kind);
  if (loader == loaders_.end()) return nullptr;
  auto asset = loader->second(*this, name);
  // A failed load is not cached, so the next request runs the loader again.
  if (!asset) return nullptr;
  asset->setName(name);
  const Asset* ref = asset.get();
  cache_[key] = std::move(asset);
  return ref;
}

const Asset* AssetLibrary::add(const std::string& kind, std::unique_ptr<Asset> asset) {
  const Asset* ref = asset.get();
  cache_[std::make_pair(kind, asset->name())] = std::move(asset);
  return ref;
}

}  // namespace kb
