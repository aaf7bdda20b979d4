/*
 * Checks the exact text of the errors that loading bad scene data gives. A parameterised test
 * writes each row's JSON as a scene, loads it and compares the whole message, which starts with
 * the file and then gives the path of the field or the line and column. Two further tests cover a
 * template that includes itself and a scene without a file.
 */
#include "engine/data/data_fixture.h"

namespace {

struct ErrorCase {
  const char* scene;     // text of scenes/Bad.json
  const char* expected;  // the message after "<dir>/scenes/Bad.json: "
};

// The data folder supplies the fixture and the second base adds the row. TEST_P runs once for each
// row, while the TEST_F tests below use the same fixture without one.
struct DataErrors : kbtest::DataFolder, ::testing::WithParamInterface<ErrorCase> {};

TEST_P(DataErrors, NameTheFileAndTheFieldPath) {
  write("templates/Loop.json", R"({"template": "Loop"})");
  const ErrorCase c = GetParam();
  write("scenes/Bad.json", c.scene);
  std::string msg = tryLoad("Bad");
  // tryLoad returns an empty string when the scene loads, so a row that is wrongly accepted fails
  // here as well.
  EXPECT_EQ(msg, dir + "/scenes/Bad.json: " + c.expected);
}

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

TEST_F(DataErrors, TemplateThatIncludesItself) {
  write("templates/Loop.json", R"({"template": "Loop"})");
  write("scenes/Bad.json", R"({"objects": [{"template": "Loop"}]})");
  // The message names the template's file, not the scene that asked for it, because the fault lies
  // in the template.
  EXPECT_EQ(tryLoad("Bad"), dir + "/templates/Loop.json: template \"Loop\" includes itself");
}

TEST_F(DataErrors, UnknownScene) {
  // No file exists to prefix the message with, so it gives the path that was looked for instead.
  EXPECT_EQ(tryLoad("Nowhere"), "scene \"Nowhere\" does not exist (no " + dir + "/scenes/Nowhere.json)");
}

}  // namespace
