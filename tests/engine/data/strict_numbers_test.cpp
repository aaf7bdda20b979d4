// Numbers that do not fit their field, nesting that would overflow the loader's stack and names
// that leave their folder are data faults with file and field, never an abort or a silent wrap.
#include <string>

#include "engine/data/data_fixture.h"

namespace {

struct StrictCase {
  const char* scene;     // text of scenes/Bad.json
  const char* expected;  // the message after "<dir>/scenes/Bad.json: "
};

struct StrictNumbers : kbtest::DataFolder, ::testing::WithParamInterface<StrictCase> {};

TEST_P(StrictNumbers, AreRefusedWithFileAndField) {
  const StrictCase c = GetParam();
  write("scenes/Bad.json", c.scene);
  EXPECT_EQ(tryLoad("Bad"), dir + "/scenes/Bad.json: " + c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StrictNumbers,
    ::testing::Values(
        // Beyond a double: the parser's own exception used to escape every handler.
        StrictCase{R"({"objects": [{"name": "a", "components": [{"type": "Guard", "rangeDistance": 1e400}]}]})",
                   "line 1, column 78: number overflow parsing '1e400'"},
        // Beyond a float: would load as infinity.
        StrictCase{R"({"objects": [{"name": "a", "components": [{"type": "Guard", "rangeDistance": 1e39}]}]})",
                   "objects[0].components[0].rangeDistance: the number 1e+39 is out of range"},
        StrictCase{R"({"objects": [{"name": "a", "components": [{"type": "Guard", "offset": [0, -1e39, 0]}]}]})",
                   "objects[0].components[0].offset[1]: the number -1e+39 is out of range"},
        StrictCase{R"({"objects": [{"name": "a", "components": [{"type": "Guard", "colour": [1, 1, 1e300]}]}]})",
                   "objects[0].components[0].colour[2]: the number 1e+300 is out of range"},
        // Beyond an int: 4294967296 used to wrap to 0 and pass every range check.
        StrictCase{R"({"objects": [{"name": "a", "layer": 4294967296}]})",
                   "objects[0].layer: expected a layer number 0 to 31, got the number 4294967296"},
        StrictCase{R"({"objects": [{"name": "a", "components": [{"type": "Guard", "health": 4294967396}]}]})",
                   "objects[0].components[0].health: the whole number 4294967396 is out of range"},
        StrictCase{R"({"objects": [{"name": "a", "components": [{"type": "Guard", "health": -2147483649}]}]})",
                   "objects[0].components[0].health: the whole number -2147483649 is out of range"},
        StrictCase{R"({"objects": [{"name": "a", "components": [{"type": "Guard", "mood": 4294967297}]}]})",
                   "objects[0].components[0].mood: the whole number 4294967297 is out of range"},
        StrictCase{R"({"objects": [{"name": "a", "components": [{"type": "Guard", "pace": [1, 1e39]}]}]})",
                   "objects[0].components[0].pace[1]: the number 1e+39 is out of range"},
        // Template names stay in the templates folder.
        StrictCase{R"({"objects": [{"template": "../scenes/Bad"}]})",
                   "objects[0].template: the asset name \"../scenes/Bad\" leaves its folder (no \"..\", \".\" or "
                   "empty parts)"},
        StrictCase{R"({"objects": [{"template": "/tmp/x"}]})",
                   "objects[0].template: the asset name \"/tmp/x\" is an absolute path"}));

TEST_F(StrictNumbers, LimitsAtTheEdgesStillLoad) {
  write("scenes/Edge.json", R"({"objects": [{"name": "a", "layer": 31, "components": [
      {"type": "Guard", "health": 2147483647, "rangeDistance": 3.4e38, "mood": 2}]},
      {"name": "b", "components": [{"type": "Guard", "health": -2147483648}]}]})");
  EXPECT_EQ(tryLoad("Edge"), "");
}

std::string nested(int depth) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
  s += R"({"name": "leaf"})";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

TEST_F(StrictNumbers, DeepNestingIsRefusedBeforeTheLoaderRecurses) {
  // Eight thousand nested children used to overflow the stack.
  write("scenes/Deep.json", nested(8000));
  const std::string msg = tryLoad("Deep");
  EXPECT_EQ(msg.rfind(dir + "/scenes/Deep.json: line 1, column ", 0), 0u) << msg;
  EXPECT_NE(msg.find("nested deeper than the limit of 64 levels"), std::string::npos) << msg;
  // A hierarchy within the limit loads.
  write("scenes/Tall.json", nested(25));
  EXPECT_EQ(tryLoad("Tall"), "");
}

TEST_F(StrictNumbers, BracketsInsideStringsDoNotCountAsNesting) {
  write("scenes/Text.json", R"({"objects": [{"name": "a", "components": [{"type": "Guard", "label": ")" +
                                std::string(200, '[') + R"("}]}]})");
  EXPECT_EQ(tryLoad("Text"), "");
}

}  // namespace
