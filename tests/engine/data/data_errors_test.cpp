/*
 * Loads faulty scenes and templates and compares the whole error text, so both the wording and the
 * place it points to are fixed. The table cases share one parametrised test that writes a scene,
 * loads it and checks the message. The remaining tests build their own files for faults that come
 * from templates including templates, or from a scene that does not exist. They all work in the
 * fixture's folder, dir, through write and tryLoad, which hands the failure back as text.
 */
#include "engine/data/data_fixture.h"

namespace {

// The expected text leaves out the file prefix, because the folder is known at run time and the
// test puts it in front.
struct ErrorCase {
  const char* scene;     // text of scenes/Bad.json
  const char* expected;  // the message after "<dir>/scenes/Bad.json: "
};

// WithParamInterface adds the parameter to the ordinary fixture, so the same type serves both the
// TEST_P table and the TEST_F cases below.
struct DataErrors : kbtest::DataFolder, ::testing::WithParamInterface<ErrorCase> {};

TEST_P(DataErrors, NameTheFileAndTheFieldPath) {
  write("templates/Loop.json", R"({"template": "Loop"})");
  const ErrorCase c = GetParam();
  write("scenes/Bad.json", c.scene);
  std::string msg = tryLoad("Bad");
  EXPECT_EQ(msg, dir + "/scenes/Bad.json: " + c.expected);
}

// Indices in a path count from zero: the bad rangeDistance sits in the fourth object's second
// component, hence objects[3].components[1]. A syntax error has no field path and gives line and
// column instead: in the second line of that text, two spaces and {"name": "a", fill columns 1 to
// 15, so the stray brace is at column 16.
INSTANTIATE_TEST_SUITE_P(
    Table, DataErrors,
    ::testing::Values(
        ErrorCase{R"({"objects": [{"name": "a"}, {"name": "b"}, {"name": "c"},
                    {"name": "d", "components": [{"type": "Guard"}, {"type": "Guard", "rangeDistance": "far"}]}]})",
                  R"(objects[3].components[1].rangeDistance: expected a number, got "far")"},
        ErrorCase{R"({"objects": [{"name": "a", "components": [{"type": "Goblin"}]}]})",
                  R"(objects[0].components[0].type: unknown component type "Goblin")"},
        ErrorCase{R"({"objects": [{"name": "a", "components": [{"type": "Guard", "speed": 1}]}]})",
                  R"(objects[0].components[0].speed: "Guard" has no field "speed")"},
        ErrorCase{R"({"objects": [{"name": "a", "components": [{"type": "Guard", "target": "Nobody"}]}]})",
                  R"(objects[0].components[0].target: no object at "Nobody")"},
        ErrorCase{R"({"objects": [{"name": "a"}, {"name": "b", "components": [{"type": "Guard", "buddy": "a"}]}]})",
                  R"(objects[1].components[0].buddy: "a" has no Guard)"},
        ErrorCase{R"({"objects": [{"name": "a", "components": [{"type": "Guard", "mood": "Sleepy"}]}]})",
                  R"(objects[0].components[0].mood: expected one of Calm, Alert, Angry, got "Sleepy")"},
        ErrorCase{R"({"objects": [{"name": "a", "components": [{"type": "Guard", "health": 2.5}]}]})",
                  R"(objects[0].components[0].health: expected a whole number, got the number 2.5)"},
        ErrorCase{R"({"objects": [{"name": "a", "children": [{"name": "b", "positon": [0, 0, 0]}]}]})",
                  "objects[0].children[0].positon: unknown key (expected name, tag, layer, active, position, "
                  "rotation, scale, template, components, children, overrides or comment)"},
        ErrorCase{R"({"objects": [{"name": "a", "position": [0, 0]}]})",
                  R"(objects[0].position: expected [x, y, z], got an array of 2)"},
        ErrorCase{R"({"objects": [{"template": "Nothing"}]})", R"(objects[0].template: no template "Nothing")"},
        ErrorCase{"{\"objects\": [\n  {\"name\": \"a\",}\n]}",
                  "line 2, column 16: syntax error while parsing object key - unexpected '}'; expected string literal"},
        ErrorCase{R"({"objects": [{"name": "a", "components": [{"type": "Guard", "patrol": "a"}]}]})",
                  R"(objects[0].components[0].patrol: expected an array of object paths, got "a")"}));

// The message names the template's own file, not the scene that asked for it.
TEST_F(DataErrors, TemplateThatIncludesItself) {
  write("templates/Loop.json", R"({"template": "Loop"})");
  write("scenes/Bad.json", R"({"objects": [{"template": "Loop"}]})");
  EXPECT_EQ(tryLoad("Bad"), dir + "/templates/Loop.json: template \"Loop\" includes itself");
}

// A chain of templates, each including the next, stops at the nesting limit with the chain named
// (3,000 of them overflowed the stack).
TEST_F(DataErrors, TemplatesNestedTooDeepNameTheChain) {
  // T0 includes T1 and so on up to T39, which includes the plain T40. No name repeats, so the
  // depth limit has to stop it, not the check for a template including itself. T0 to T15 are the
  // 16 levels allowed, and T16 is the first beyond them.
  for (int i = 0; i < 40; ++i)
    write("templates/T" + std::to_string(i) + ".json", R"({"template": "T)" + std::to_string(i + 1) + R"("})");
  write("templates/T40.json", R"({"name": "leaf"})");
  write("scenes/Deep.json", R"({"objects": [{"template": "T0"}]})");
  EXPECT_EQ(tryLoad("Deep"), dir +
                                 "/templates/T16.json: templates nest deeper than 16: T0 > T1 > T2 > T3 > T4 > "
                                 "T5 > T6 > T7 > T8 > T9 > T10 > T11 > T12 > T13 > T14 > T15 > T16");
}

// Templates copying templates ten times over multiply: refused before the copies are made.
TEST_F(DataErrors, AFileThatWouldBuildTooManyObjectsIsRefused) {
  // Each wall is one object plus ten copies of the level below: W1 builds 11 objects, W2 111, W4
  // 11,111 and W8 over 111 million. Inside W5 the first W4 fits under 20,000 but a second passes
  // 22,000, so the message points at children[1] of W5.
  write("templates/W0.json", R"({"name": "brick"})");
  for (int i = 1; i < 9; ++i) {
    std::string copies;
    // The comma goes before every copy but the first, since JSON allows none at the start or end
    // of an array.
    for (int k = 0; k < 10; ++k)
      copies += std::string(k ? "," : "") + R"({"template": "W)" + std::to_string(i - 1) + R"("})";
    write("templates/W" + std::to_string(i) + ".json", R"({"name": "wall", "children": [)" + copies + "]}");
  }
  write("scenes/Huge.json", R"({"objects": [{"template": "W8"}]})");
  EXPECT_EQ(tryLoad("Huge"), dir +
                                 "/templates/W5.json: children[1]: builds more than 20000 objects (copies of "
                                 "templates included)");
}

// With no file to blame, the message starts with the scene's name and gives the path where it was
// looked for.
TEST_F(DataErrors, UnknownScene) {
  EXPECT_EQ(tryLoad("Nowhere"), "scene \"Nowhere\" does not exist (no " + dir + "/scenes/Nowhere.json)");
}

}  // namespace
