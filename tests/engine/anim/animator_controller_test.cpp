/*
 * Loads animator controllers from JSON text and checks both what the loader refuses and how blend
 * trees weigh their children. One test feeds in recipes with a single fault each and compares the
 * start of the error message, which must name the file and the path to the field. The other loads
 * two trees and asks them for weights at chosen parameter values. Both depend on clips the fixture
 * registers before a test body runs, because recipes refer to clips by name.
 */
#include "engine/anim/animator_controller.h"

#include <vector>

#include "anim_fixture.h"

namespace kb::test {
namespace {

class ControllerTest : public AnimFixture {
 protected:
  ControllerTest() {
    addClip(makeClip("idle", 1.0f, true));
    addClip(makeClip("run", 0.5f, true));
    addClip(makeClip("punch", 0.5f, false));
  }
  // Gives the message of the DataError that loading throws, or "no error" when the recipe loads,
  // so a fault that slips through shows up as a readable mismatch. An exception of another type is
  // not caught here and fails the test by itself.
  std::string error(const std::string& json) {
    try {
      controller(json, "hero");
    } catch (const DataError& e) {
      return e.what();
    }
    return "no error";
  }
};

TEST_F(ControllerTest, DataFaultsNameFileAndFieldPath) {
  // The head stops inside the open states array, so each body below has to supply its states and
  // then close the array, the layer, the layers and the document: that is the trailing "]}]}".
  const std::string head =
      R"({"parameters":[{"name":"Jump","type":"bool"},{"name":"AxisY","type":"float"},{"name":"RandomM","type":"int"}],"layers":[{"name":"Base","states":[)";
  struct Case {
    std::string body, expected;
  };
  std::vector<Case> cases = {
      {R"({"name":"A","clip":"idle","transitions":[{"to":"B","conditions":[{"parameter":"Jmp"}]}]}]}]})",
       "hero.json: layers[0].states[0].transitions[0].conditions[0].parameter: unknown parameter 'Jmp'"},
      {R"({"name":"A","clip":"idle","transitions":[{"to":"Nowhere","conditions":[{"parameter":"Jump"}]}]}]}]})",
       "hero.json: layers[0].states[0].transitions[0].to: no state named 'Nowhere'"},
      {R"({"name":"A","clip":"nope"}]}]})", "hero.json: layers[0].states[0].clip: clip 'nope' does not load: "},
      {R"({"name":"A","clip":"idle","transitions":[{"to":"A","conditions":[{"parameter":"AxisY","op":"if"}]}]}]}]})",
       "hero.json: layers[0].states[0].transitions[0].conditions[0].op: 'if' does not apply to a number parameter"},
      {R"({"name":"A","clip":"idle","transitions":[{"to":"A","conditions":[{"parameter":"AxisY","op":"equals","value":1}]}]}]}]})",
       "hero.json: layers[0].states[0].transitions[0].conditions[0].op: floats are compared with greater or less only"},
      {R"({"name":"A","clip":"idle","transitions":[{"to":"A"}]}]}]})",
       "hero.json: layers[0].states[0].transitions[0]: a transition needs conditions or an exit time"},
      {R"({"group":"G","states":[{"name":"A","clip":"idle"},{"name":"A","clip":"run"}]}]}]})",
       "hero.json: layers[0].states[0].states[1].name: duplicate state 'G.A'"},
      {R"({"name":"A","tree":{"type":"2d","parameters":["AxisY","Jump"],"children":[{"clip":"idle","position":[0,0]}]}}]}]})",
       "hero.json: layers[0].states[0].tree.parameters[1]: parameter 'Jump' is not a float"},
      {R"({"name":"A","clip":"idle","loops":true}]}]})", "hero.json: layers[0].states[0].loops: unknown field"},
      // A playback rate near zero or beyond a float divides time into infinities.
      {R"({"name":"A","clip":"idle","speed":1e-30}]}]})",
       "hero.json: layers[0].states[0].speed: must be from 0.01 to 100 (or -0.01 to -100)"},
      {R"({"name":"A","clip":"idle","speed":0}]}]})",
       "hero.json: layers[0].states[0].speed: must be from 0.01 to 100 (or -0.01 to -100)"},
      {R"({"name":"A","clip":"idle","speed":1e39}]}]})",
       "hero.json: layers[0].states[0].speed: the number 1e+39 is out of range"},
      {R"({"name":"A","tree":{"type":"1d","parameter":"AxisY","children":[{"clip":"idle","threshold":0,"speed":1e-9}]}}]}]})",
       "hero.json: layers[0].states[0].tree.children[0].speed: must be from 0.01 to 100 (or -0.01 to -100)"},
      {R"({"name":"A","clip":"../clips/idle"}]}]})",
       "hero.json: layers[0].states[0].clip: clip '../clips/idle' does not load: AnimationClip: the asset name "
       "\"../clips/idle\" leaves its folder"},
      {R"({"name":"A","clip":"/etc/passwd"}]}]})",
       "hero.json: layers[0].states[0].clip: clip '/etc/passwd' does not load: AnimationClip: the asset name "
       "\"/etc/passwd\" is an absolute path"},
  };
  // The animator keeps a tree's weights on the stack: a tree past the cap would write beyond them.
  std::string seventeen;
  // Builds thresholds 0 to 16, one child more than the cap of 16; the comma goes before every
  // child but the first, since JSON allows no trailing one.
  for (int i = 0; i < 17; ++i)
    seventeen += std::string(i ? "," : "") + R"({"clip":"idle","threshold":)" + std::to_string(i) + "}";
  cases.push_back({R"({"name":"A","tree":{"type":"1d","parameter":"AxisY","children":[)" + seventeen + "]}}]}]}",
                   "hero.json: layers[0].states[0].tree.children: a tree has at most 16 children, got 17"});
  // Only a prefix is compared, so an expected text may end where a reason from deeper down begins,
  // as "clip 'nope' does not load: " does. A message shorter than the expected text still fails,
  // because substr then returns it whole.
  for (const Case& k : cases) EXPECT_EQ(error(head + k.body).substr(0, k.expected.size()), k.expected);
  EXPECT_EQ(error(R"({"parameters":[],"layers":[{"name":"Base","default":"X","states":[{"name":"A"}]}]})"),
            "hero.json: layers[0].default: no state named 'X'");
  // The stray brace is the 16th character, after the opening brace, the 12 of the quoted key, the
  // colon and the bracket. Searching backwards from position 0 matches only at the start, which
  // leaves the parser's further wording free.
  EXPECT_EQ(error("{\"parameters\":[}").rfind("hero.json: line 1, column 16: syntax error", 0), 0u);
}

TEST_F(ControllerTest, BlendTreeWeightsAreExactAtChildrenAndSumToOne) {
  const AnimatorController* c = controller(R"({"parameters":[{"name":"X","type":"float"},{"name":"Y","type":"float"}],
    "layers":[{"name":"Base","states":[
      {"name":"One","tree":{"type":"1d","parameter":"Y","children":[{"clip":"run","threshold":1},{"clip":"idle","threshold":0}]}},
      {"name":"Two","tree":{"type":"2d","parameters":["X","Y"],"children":[
        {"clip":"idle","position":[0,0]},{"clip":"run","position":[0,1]},{"clip":"run","position":[0,-1]},
        {"clip":"run","position":[-1,0]},{"clip":"run","position":[1,0]}]}}]}]})");
  const BlendTree& one = *c->layers[0].states[0].tree;
  float w[5];
  // 0.25 lies a quarter of the way from idle at 0 to run at 1, so idle keeps 0.75. The recipe
  // lists run first, so the indices below also prove the sorting by threshold.
  one.weights(0.25f, 0, w);
  EXPECT_FLOAT_EQ(w[0], 0.75f);  // sorted: idle first
  EXPECT_FLOAT_EQ(w[1], 0.25f);
  const BlendTree& two = *c->layers[0].states[1].tree;
  // The probes cover the centre, two children's own positions, points between children and, with
  // (3, 3), one far outside them all.
  const glm::vec2 probes[] = {{0, 0}, {0, 1}, {1, 0}, {0.5f, 0.5f}, {-0.3f, -0.9f}, {3, 3}};
  for (const glm::vec2& p : probes) {
    two.weights(p.x, p.y, w);
    float sum = 0;
    for (float x : w) sum += x;
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
  }
  // The 2D indices follow the order of the recipe: w[1] belongs to (0, 1) and w[4] to (1, 0).
  two.weights(0, 1, w);
  EXPECT_NEAR(w[1], 1.0f, 1e-5f);
  two.weights(0.5f, 0.5f, w);
  EXPECT_NEAR(w[1], w[4], 1e-5f);  // halfway between forward and right
  // An even split over the five children would give 0.2 each and pass the equality above; this
  // bound rules it out.
  EXPECT_GT(w[1], 0.2f);
}

}  // namespace
}  // namespace kb::test
