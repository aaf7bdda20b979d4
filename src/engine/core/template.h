#pragma once
// Template: a detached tree of scene objects that World::instantiate copies. Its objects belong
// to no world and run no hooks; a copy gets fresh components whose declared fields are copied,
// with references inside the tree pointing into the copy.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/scene_object.h"

namespace kb {

class Template : public Asset {
 public:
  static constexpr const char* kAssetKind = "Template";
  Template() = default;
  ~Template() override;

  // The first object created is the root.
  SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
  SceneObject* root() const { return objects_.empty() ? nullptr : objects_.front().get(); }
  std::size_t objectCount() const { return objects_.size(); }
  // The data file it was read from, for the errors of its copies ("" when made in code).
  const std::string& sourceFile() const { return sourceFile_; }
  void setSourceFile(std::string file) { sourceFile_ = std::move(file); }

 private:
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::string sourceFile_;
};

}  // namespace kb
