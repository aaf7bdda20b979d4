/*
 * Exercises the path from an operation name to a member function call. Two behaviours record their
 * calls as strings and are registered once under test type names. The tests then reach them
 * directly through Actions::invoke, or through a Button that is tapped in a live UI. Comparing the
 * recorded calls shows which object was chosen, in what order and with which argument.
 */
#include "engine/core/actions.h"

#include <gtest/gtest.h>

#include "engine/core/data_error.h"
#include "ui_fixture.h"

namespace kb {
namespace {

class Hud : public Behaviour {
 public:
  std::vector<std::string> calls;
  void PauseLevel() { calls.push_back("PauseLevel"); }
  void SelectLevel(int n) { calls.push_back("SelectLevel " + std::to_string(n)); }
};
// Offers an operation with the same name as one of Hud's, so a bare "PauseLevel" can only be told
// apart by its target.
class Menu : public Behaviour {
 public:
  std::vector<std::string> calls;
  void PauseLevel() { calls.push_back("Menu.PauseLevel"); }
};

class ActionsFixture : public test::UiFixture {
 protected:
  ActionsFixture() {
    // The fixture is constructed anew for each test, but the type and action registries are
    // process-wide singletons, so a static initialiser makes the registration run a single time.
    static bool once = [] {
      TypeRegistry::instance().add<Hud>("TestHud");
      TypeRegistry::instance().add<Menu>("TestMenu");
      Actions& a = Actions::instance();
      a.add<Hud>("TestHud", "PauseLevel", &Hud::PauseLevel);
      a.add<Hud>("TestHud", "SelectLevel", &Hud::SelectLevel);
      a.add<Menu>("TestMenu", "PauseLevel", &Menu::PauseLevel);
      return true;
    }();
    (void)once;
  }
};

TEST_F(ActionsFixture, ResolvesQualifiedAndBareNamesOnTheTarget) {
  SceneObject* hudObj = world.spawn("HUD");
  Hud& hud = hudObj->addComponent<Hud>();
  SceneObject* menuObj = world.spawn("Menu");
  Menu& menu = menuObj->addComponent<Menu>();
  Actions& a = Actions::instance();
  EXPECT_TRUE(a.invoke("PauseLevel", hudObj, world));  // bare: the target's own type
  EXPECT_TRUE(a.invoke("PauseLevel", menuObj, world));
  // The argument travels as text and is converted to the operation's int parameter, hence the
  // recorded "SelectLevel 4".
  EXPECT_TRUE(a.invoke("TestHud.SelectLevel", hudObj, world, "4"));
  EXPECT_TRUE(a.invoke("TestHud.PauseLevel", nullptr, world));   // no target: the first HUD
  EXPECT_FALSE(a.invoke("TestHud.PauseLevel", menuObj, world));  // the target has no HUD
  EXPECT_FALSE(a.invoke("PauseLevel", nullptr, world));          // bare needs a target
  EXPECT_FALSE(a.invoke("TestHud.Explode", hudObj, world));
  EXPECT_EQ(hud.calls, (std::vector<std::string>{"PauseLevel", "SelectLevel 4", "PauseLevel"}));
  EXPECT_EQ(menu.calls, std::vector<std::string>{"Menu.PauseLevel"});

  // checkArgument needs neither a target nor a world. It returns a message for a problem and
  // nullopt when the text fits, and it accepts bare names too.
  EXPECT_EQ(a.checkArgument("TestHud.SelectLevel", "four"), "expected a whole number, got \"four\"");
  EXPECT_EQ(a.checkArgument("SelectLevel", "2"), std::nullopt);
  EXPECT_EQ(a.checkArgument("Explode", ""), "unknown operation \"Explode\"");
}

TEST_F(ActionsFixture, ButtonCallsItsOperationByNameOnClick) {
  SceneObject* hudObj = world.createObject("HUD");
  Hud& hud = hudObj->addComponent<Hud>();
  SceneObject* b = widget("PauseButton", {0, 0}, {100, 100});
  b->addComponent<Image>();
  Button& button = b->addComponent<Button>();
  button.onClick = "TestHud.SelectLevel";
  button.onClickTarget = hudObj;
  button.onClickArgument = "7";
  // createObject leaves the HUD pending. It is not below the canvas, so start() would not bring it
  // to life.
  world.activate(*hudObj);
  start();
  // The button sits at the canvas centre, which is (640, 360) in reference units.
  touchTap(0, px({640, 360}));
  EXPECT_EQ(hud.calls, std::vector<std::string>{"SelectLevel 7"});
}

// Without a target, "Type.Operation" runs on the button's own object when it has that type, else
// on the first active one; a bare name only on the button's own object.
TEST_F(ActionsFixture, AButtonWithoutTargetFindsItsOwnTypeFirstThenTheFirstActiveOne) {
  SceneObject* hudObj = world.createObject("HUD");
  Hud& hud = hudObj->addComponent<Hud>();
  SceneObject* resume = widget("ResumeButton", {-200, 0}, {100, 100});
  resume->addComponent<Image>();
  resume->addComponent<Button>().onClick = "TestHud.PauseLevel";
  SceneObject* own = widget("OwnButton", {200, 0}, {100, 100});
  own->addComponent<Image>();
  own->addComponent<Button>().onClick = "TestHud.SelectLevel";
  own->getComponent<Button>()->onClickArgument = "2";
  Hud& ownHud = own->addComponent<Hud>();
  SceneObject* bare = widget("BareButton", {0, 200}, {100, 100});
  bare->addComponent<Image>();
  bare->addComponent<Button>().onClick = "SelectLevel";
  bare->getComponent<Button>()->onClickArgument = "3";
  // The HUD goes live before start() activates the canvas with OwnButton's Hud, so it is the first
  // active one that ResumeButton finds.
  world.activate(*hudObj);
  start();
  EXPECT_EQ(resume->getComponent<Button>()->bindingProblem(), std::nullopt);
  EXPECT_EQ(bare->getComponent<Button>()->bindingProblem(),
            "\"SelectLevel\": no component of the button's object offers it (give an onClickTarget)");
  scriptTap("ResumeButton");
  scriptTap("OwnButton");
  scriptTap("BareButton");
  EXPECT_EQ(hud.calls, std::vector<std::string>{"PauseLevel"});
  EXPECT_EQ(ownHud.calls, std::vector<std::string>{"SelectLevel 2"});
  // The refused tap calls nothing and logs the bindingProblem text once, prefixed with the
  // button's name.
  EXPECT_EQ(logged, std::vector<std::string>{"Button BareButton: \"SelectLevel\": no component of the button's "
                                             "object offers it (give an onClickTarget)"});
}

}  // namespace
}  // namespace kb
