#pragma once
// Assets: shared, read-only data loaded by name from the data folder (audio clips, animation
// controllers, templates, ...). Each kind is loaded by the module that owns it, registered with
// the AssetLibrary; the library caches every asset for the rest of the run.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kb {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

 private:
  std::string name_;
};

class AssetLibrary {
 public:
  // Loads one asset of a kind by name; throws DataError (engine/core/data_error.h) on a fault.
  using Loader = std::function<std::unique_ptr<Asset>(AssetLibrary&, const std::string& name)>;

  void setDataDir(std::string dir) { dataDir_ = std::move(dir); }
  const std::string& dataDir() const { return dataDir_; }

  void registerKind(const std::string& kind, Loader loader);
  bool hasKind(const std::string& kind) const { return loaders_.count(kind) != 0; }
  // Returns the cached asset or loads it; nullptr when the kind is unknown or the name empty. A name that would
  // leave its folder (see nameFault) throws DataError without touching any file.
  const Asset* get(const std::string& kind, const std::string& name);
  template <class T>
  const T* get(const std::string& name) {
    return dynamic_cast<const T*>(get(T::kAssetKind, name));
  }
  // Empty when `name` stays inside its kind's folder, else why not. Names may hold subfolders
  // ("props/barrel") but no "..", no absolute path, no backslash and no control characters:
  // data must never reach files outside the data folder.
  static std::string nameFault(const std::string& name);
  // Puts an asset made in code into the cache (tests, generated content).
  const Asset* add(const std::string& kind, std::unique_ptr<Asset> asset);
  void clear() { cache_.clear(); }

 private:
  std::string dataDir_ = "data";
  std::map<std::string, Loader> loaders_;
  std::map<std::pair<std::string, std::string>, std::unique_ptr<Asset>, std::less<>> cache_;
};

}  // namespace kb
