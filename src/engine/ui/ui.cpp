#include "engine/ui/ui.h"

#include "engine/core/build_checks.h"
#include "engine/core/type_registry.h"
#include "engine/ui/picture_sprite.h"

namespace kb {

void registerUiTypes(TypeRegistry& r) {
  r.addEnum<Image::Type>("Image.Type", std::vector<std::string>{"Simple", "Sliced", "Filled"});
  r.addEnum<FontStyle>("FontStyle", std::vector<std::string>{"Normal", "Bold"});
  r.addEnum<TextAnchor>("TextAnchor",
                        std::vector<std::string>{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                                 "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
  r.addEnum<Canvas::ScreenMatchMode>("Canvas.ScreenMatchMode",
                                     std::vector<std::string>{"MatchWidthOrHeight", "Expand", "Shrink"});
  r.add<RectTransform>("RectTransform");
  r.add<CanvasGroup>("CanvasGroup");
  r.add<StackLayout>("StackLayout");
  r.add<PortraitLayout>("PortraitLayout");
  r.add<Canvas>("Canvas");
  r.add<Graphic>("Graphic");
  r.add<Image, Graphic>("Image");
  r.add<Text, Graphic>("Text");
  r.add<Button>("Button");
  r.add<Slider>("Slider");
  r.add<Stepper>("Stepper");
  r.add<TouchJoystick>("TouchJoystick");
  r.add<TouchPad>("TouchPad");
  r.add<VirtualButton>("VirtualButton");
  // Every button of a scene or template copy must reach its operation.
  BuildChecks::instance().add("Button.onClick", [](const Component& c, World&) -> std::optional<BuildChecks::Fault> {
    const auto* b = dynamic_cast<const Button*>(&c);
    if (!b) return std::nullopt;
    if (auto why = b->bindingProblem()) return BuildChecks::Fault{"Button.onClick", *why};
    return std::nullopt;
  });
}

namespace {
// A copy of an icon owned by the asset library (the atlas keeps its own), else a picture file;
// nullptr for an unknown name, which the data loader reports with the file and the field.
std::unique_ptr<Asset> loadSprite(AssetLibrary& assets, const std::string& name) {
  if (const Sprite* s = UiAtlases::instance().iconAtlas().find(name)) return std::make_unique<Sprite>(*s);
  return loadPictureSprite(assets.dataDir(), name);
}
}  // namespace

void registerUiAssets(AssetLibrary& assets) { assets.registerKind(Sprite::kAssetKind, &loadSprite); }

}  // namespace kb
