/*
 * Builds a clip set from its JSON list and looks clips up in it by name; parse() resolves each
 * entry through the asset library and throws on the first fault.
 */
#include "engine/anim/clip_set.h"

#include "engine/anim/json_reader.h"
#include "engine/core/asset.h"

namespace kb {

const AnimationClip* ClipSet::find(std::string_view clipName) const {
  for (const AnimationClip* c : clips)
    if (c->clipName == clipName) return c;
  return nullptr;
}

std::unique_ptr<ClipSet> ClipSet::parse(const std::string& text, const std::string& file, AssetLibrary& assets) {
  anim::JsonReader r(file);
  const auto doc = anim::JsonReader::parseText(text, file);
  r.onlyKeys(doc, "", {"clips"});
  const auto& list = r.array(r.member(doc, "", "clips"), "clips");
  auto set = std::make_unique<ClipSet>();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string p = anim::JsonReader::index("clips", i);
    const std::string name = r.string(list[i], p);
    const AnimationClip* c = nullptr;
    // A load fault is rethrown against this set's file and entry, such as clips[2], with the
    // clip's own error kept in the text.
    try {
      c = assets.get<AnimationClip>(name);
    } catch (const DataError& e) {
      r.fail(p, "clip '" + name + "' does not load: " + e.what());
    }
    if (!c) r.fail(p, "no clip named '" + name + "'");
    // Compares the clips' own names, so two different assets that are both called idle clash.
    if (set->find(c->clipName)) r.fail(p, "a second clip named '" + c->clipName + "'");
    set->clips.push_back(c);
  }
  return set;
}

}  // namespace kb
