#include "engine/core/asset.h"

namespace kb {

void AssetLibrary::registerKind(const std::string& kind, Loader loader) { loaders_[kind] = std::move(loader); }

const Asset* AssetLibrary::get(const std::string& kind, const std::string& name) {
  auto key = std::make_pair(kind, name);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
  auto loader = loaders_.find(kind);
  if (loader == loaders_.end()) return nullptr;
  auto asset = loader->second(*this, name);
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
