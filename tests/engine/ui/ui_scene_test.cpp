// Widgets built from scene data: every field the UI declares, references between widgets, sprite
// assets by name and buttons bound to operations by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/data_error.h"
#include "engine/core/template.h"
#include "engine/data/data.h"
#include "ui_fixture.h"

namespace kb {
namespace {

// Target component for the button bindings in these tests. The field opened starts at -1, an index
// no scene here passes, so a test can tell a call with 0 from no call at all.
class PanelSwitch : public Behaviour {
 public:
  int opened = -1;
  // Notes the index, then makes the child of HUD/Panels at that position the only active one; an
  // index beyond the last child hides them all. HUD/Panels must exist in the live scene whenever
  // this runs.
  void ShowPanel(int index) {
    opened = index;
    SceneObject* panels = world().find("HUD/Panels");
    for (int i = 0; i < panels->transform().childCount(); ++i)
      panels->transform().child(i)->object().setActive(i == index);
  }
};

class UiScene : public test::UiFixture {
 protected:
  void SetUp() override {
    // SetUp runs for each test, but TypeRegistry and Actions are reached through instance() and
    // shared by them all. The static initialiser therefore registers PanelSwitch on the first
    // SetUp only.
    static bool once = [] {
      TypeRegistry::instance().add<PanelSwitch>("PanelSwitch");
      // Scene data can name this operation as ShowPanel or as PanelSwitch.ShowPanel. Without an
      // onClickTarget, the short form looks only on the button's own object, while the long form
      // goes on to search the active objects.
      Actions::instance().add<PanelSwitch>("PanelSwitch", "ShowPanel", &PanelSwitch::ShowPanel);
      return true;
    }();
    (void)once;
    // The running test's name is part of the path, so the tests do not overwrite one another's
    // files.
    dir =
        std::string(KB_BINARY_DIR) + "/test-data/ui-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears files left by an earlier run; a directory that does not exist yet is no error here.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/scenes");
    std::filesystem::create_directories(dir + "/templates");
    registerUiAssets(world.assets());
  }
  // The folder part of rel must exist already, because ofstream creates files but not directories.
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // caller loads it.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir + "/" + rel) << text; }
  void load(const std::string& hudComponents) {
    // Colours appear both as hex strings and as number arrays, and references both relative to the
    // own object (./Knob, ./Fill) and by name (HUD). The order under Panels matters: Completed is
    // child 0 and Paused child 1, so the pause button's argument "1" means Paused.
    write("scenes/Hud.json", R"({"objects": [
      {"name": "HUD", "components": [{"type": "Canvas", "sortOrder": 2}, {"type": "PanelSwitch"}], "children": [
        {"name": "Controls", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
         "children": [
          {"name": "LeftStick", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [40, 40], "sizeDelta": [260, 260]},
             {"type": "Image", "sprite": "joystick_ring"},
             {"type": "TouchJoystick", "movementRange": 100, "deadZone": 0.1, "knob": "./Knob"}],
           "children": [{"name": "Knob", "components": [
             {"type": "RectTransform", "sizeDelta": [110, 110]}, {"type": "Image", "sprite": "joystick_knob"}]}]},
          {"name": "PauseButton", "components": [
             {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-20, -20], "sizeDelta": [90, 90]},
             {"type": "Image", "sprite": "button_round", "imageType": "Sliced", "color": "#3060c0"},
             {"type": "Button", "onClick": "ShowPanel", "onClickTarget": "HUD", "onClickArgument": "1"}],
           "children": [{"name": "Icon", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-24, -24]},
             {"type": "Image", "sprite": "pause", "preserveAspect": true}]}]},
          {"name": "Health", "components": [
             {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [20, -20], "sizeDelta": [300, 24]},
             {"type": "Image", "color": [0, 0, 0, 0.5]},
             {"type": "Slider", "maxValue": 100, "value": 40, "interactable": false, "fillRect": "./Fill"}],
           "children": [{"name": "Fill", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "Image", "color": "#d02020"}]}]},
          {"name": "Objective", "components": [
             {"type": "RectTransform", "sizeDelta": [500, 80]},
             {"type": "Text", "text": "Kill all the guards", "fontSize": 32, "fontStyle": "Bold", "alignment": "MiddleCenter", "color": "#ffffff"}]}
        ]},
        {"name": "Panels", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
         "children": [
          {"name": "Completed", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
          {"name": "Paused", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}
        ]}
      ]}]})" + hudComponents);
    installData(world, dir);
    world.scenes().loadNow("Hud");
    // Loading a scene unloads the fixture's own canvas: the helpers measure with the HUD's.
    canvasObject = world.find("HUD");
    canvas = canvasObject ? canvasObject->getComponent<Canvas>() : nullptr;
    world.frame(1.0f / 60);
  }
  std::string dir;
};

TEST_F(UiScene, HudFromDataLaysOutAndReactsToTouches) {
  load("");
  SceneObject* hud = world.find("HUD");
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->getComponent<Canvas>()->sortOrder, 2);
  auto* stick = world.find("HUD/Controls/LeftStick")->getComponent<TouchJoystick>();
  // The text "./Knob" has become a pointer to the RectTransform of the stick's own child.
  EXPECT_EQ(stick->knob, world.find("HUD/Controls/LeftStick/Knob")->getComponent<RectTransform>());
  auto* health = world.find("HUD/Controls/Health")->getComponent<Slider>();
  EXPECT_FLOAT_EQ(health->value(), 40.0f);
  // The slider drives its fill through the right anchor: 40 of 100 gives 0.4, replacing the 1 that
  // the data wrote for Fill.
  EXPECT_FLOAT_EQ(health->fillRect->anchorMax.x, 0.4f);
  auto* pauseImg = world.find("HUD/Controls/PauseButton")->getComponent<Image>();
  EXPECT_EQ(pauseImg->imageType, Image::Type::Sliced);
  ASSERT_NE(pauseImg->sprite, nullptr);
  EXPECT_EQ(pauseImg->sprite->name(), "button_round");
  EXPECT_EQ(world.find("HUD/Controls/Objective")->getComponent<Text>()->alignment, TextAnchor::MiddleCenter);

  // The stick, from its centre (40 + 130 units from the bottom-left corner) pushed right.
  input.touchBegin(0, px({170 + 50, 170}));
  world.frame(1.0f / 60);
  // A push of 50 units over a movementRange of 100 is 0.5. The dead zone of 0.1 is taken off and
  // the remaining 0.9 stretched back to a full range, which gives about 0.444.
  EXPECT_NEAR(input.getAxis("Horizontal"), (0.5f - 0.1f) / 0.9f, 1e-4f);
  input.touchEnd(0, px({170 + 50, 170}));

  // The pause button opens panel 1, by name through the data's binding.
  touchTap(1, px({1280 - 20 - 45, 720 - 20 - 45}));
  // The tap at (1215, 655) is the centre of the 90-unit button set 20 units in from the top-right
  // corner. Icon covers that point too, yet the click still reaches the button, and the string "1"
  // arrives as the int 1.
  EXPECT_EQ(hud->getComponent<PanelSwitch>()->opened, 1);
  EXPECT_TRUE(world.find("HUD/Panels/Paused") != nullptr);
  // Completed still exists but is inactive, and find passes over inactive objects; that is also
  // why finding Paused above proves it was switched on.
  EXPECT_EQ(world.find("HUD/Panels/Completed"), nullptr);

  const UiDrawList list = buildUiDrawList(world, {1280, 720});
  // Seven images are active by now, so one quad for each would not be enough; the sliced button
  // and the letters of the text have to add theirs.
  EXPECT_GT(list.quads.size(), 20u);
}

TEST_F(UiScene, UnknownSpriteIsADataError) {
  write("scenes/Bad.json", R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "I", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "hart"}]}]}]})");
  // Stands outside the try block: the error has to come from loading the scene, not from
  // installing the data.
  installData(world, dir);
  try {
    world.scenes().loadNow("Bad");
    FAIL() << "loaded an unknown sprite";
  } catch (const DataError& e) {
    // The message leads to the exact field by zero-based positions, so components[1] is the Image
    // after the RectTransform.
    EXPECT_EQ(std::string(e.what()),
              dir + "/scenes/Bad.json: objects[0].children[0].components[1].sprite: no sprite named \"hart\"");
  }
}

// The objects that a binding needs may come later in the file than the button: it is checked once
// the whole scene is live, and a tap through the pointer path reaches the operation.
TEST_F(UiScene, ABindingResolvesOnTheFirstActiveComponentListedAnywhereInTheScene) {
  // OpenButton gives no onClickTarget and its own object has no PanelSwitch, so the search has to
  // reach HUD, which is listed after the canvas.
  write("scenes/Menu.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "OpenButton", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "onClick": "PanelSwitch.ShowPanel", "onClickArgument": "0"}]}]},
    {"name": "HUD", "components": [{"type": "PanelSwitch"}], "children": [
      {"name": "Panels", "children": [{"name": "Only", "active": false}]}]}]})");
  installData(world, dir);
  world.scenes().loadNow("Menu");
  world.frame(1.0f / 60);
  scriptTap("OpenButton");
  EXPECT_EQ(world.find("HUD")->getComponent<PanelSwitch>()->opened, 0);
}

// A binding that reaches nothing stops the load, naming the file, the button and the field.
TEST_F(UiScene, ABrokenBindingIsADataErrorOfTheSceneFile) {
  // The button text is a JSON fragment pasted into the Button component below; message is the end
  // of the expected error, after the part all cases share.
  struct Case {
    const char* button;
    const char* message;
  };
  // The third case fails because a bare operation name without a target looks no further than the
  // button's object. The last one fails although HUD carries a PanelSwitch, because HUD is
  // inactive in this scene.
  const Case cases[] = {
      {R"("onClick": "PanelSwitch.Explode")", R"(unknown operation "PanelSwitch.Explode")"},
      {R"("onClick": "ShowPanel", "onClickTarget": "HUD", "onClickArgument": "one")",
       R"(expected a whole number, got "one")"},
      {R"("onClick": "ShowPanel", "onClickArgument": "1")",
       R"("ShowPanel": no component of the button's object offers it (give an onClickTarget))"},
      {R"("onClick": "PanelSwitch.ShowPanel", "onClickTarget": "Canvas", "onClickArgument": "1")",
       R"("PanelSwitch.ShowPanel": Canvas has no PanelSwitch)"},
      {R"("onClick": "PanelSwitch.ShowPanel", "onClickArgument": "1")",
       R"("PanelSwitch.ShowPanel": neither the button's object nor any active object has a PanelSwitch)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Empties the world between cases, so nothing left from an earlier round can satisfy a
    // binding.
    world.unloadScene();
    // GoButton sits under an inactive panel and its binding is still checked, so a broken button
    // on a hidden panel is reported at load and not when the panel first opens.
    write("scenes/Broken.json", std::string(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "active": false, "children": [
          {"name": "GoButton", "components": [{"type": "RectTransform"}, {"type": "Button", )") +
                                    c.button + R"(}]}]}]},
      {"name": "HUD", "active": false, "components": [{"type": "PanelSwitch"}]}]})");
    installData(world, dir);
    try {
      world.scenes().loadNow("Broken");
      // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the test.
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      // Binding errors name the button by its object path, unlike the sprite error above, which
      // gives positions in the JSON.
      EXPECT_EQ(std::string(e.what()),
                dir + "/scenes/Broken.json: Canvas/Panel/GoButton: Button.onClick: " + c.message);
    }
  }
}

// A template copy is checked as it is instantiated, against the world it joins.
TEST_F(UiScene, ATemplateCopyWithABindingThatReachesNothingNamesTheTemplateFile) {
  write("templates/Popup.json", R"({"name": "Popup", "components": [{"type": "Canvas"}], "children": [
    {"name": "CloseButton", "components": [{"type": "RectTransform"}, {"type": "Button",
      "onClick": "PanelSwitch.ShowPanel", "onClickArgument": "2"}]}]})");
  installData(world, dir);
  // Fetching the template succeeds although its binding reaches nothing yet; the error comes only
  // from instantiate.
  const Template* popup = world.assets().get<Template>("Popup");
  ASSERT_NE(popup, nullptr);
  try {
    world.instantiate(*popup, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    FAIL() << "instantiated";
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()), dir +
                                         "/templates/Popup.json: Popup/CloseButton: Button.onClick: "
                                         "\"PanelSwitch.ShowPanel\": neither the button's object nor any "
                                         "active object has a PanelSwitch");
  }
  // With an active PanelSwitch in the world the same template now instantiates, so the earlier
  // failure belonged to that one copy and did not spoil the template.
  world.spawn("Switch")->addComponent<PanelSwitch>();
  EXPECT_NE(world.instantiate(*popup, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)), nullptr);
}

}  // namespace
}  // namespace kb
