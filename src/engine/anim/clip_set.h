#pragma once
// ClipSet: the named clips of one kind of character ("guard", "civilian", "spectator"). Asset kind
// "ClipSet", read from <data>/anim/clipsets/<name>.json: {"clips": ["guard/idle", ...]}. Each clip
// is known by its own name ("idle"); two clips of one name in a set are a data fault.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/asset.h"

namespace kb {

class AssetLibrary;

class ClipSet : public Asset {
 public:
  static constexpr const char* kAssetKind = "ClipSet";
  std::vector<const AnimationClip*> clips;

  const AnimationClip* find(std::string_view clipName) const;
  static std::unique_ptr<ClipSet> parse(const std::string& text, const std::string& file, AssetLibrary& assets);
};

}  // namespace kb
