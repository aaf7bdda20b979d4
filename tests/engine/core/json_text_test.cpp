// The one JSON reader of every data file: errors with line and column, limits, strict numbers.
#include "engine/core/json_text.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/data_error.h"

namespace {

// Returns the DataError text, or an empty string when parsing succeeds; another exception type
// would escape and fail the test.
std::string parseError(const std::string& text) {
  try {
    kb::parseJsonText(text, "f.json");
  } catch (const kb::DataError& e) {
    return e.what();
  }
  return "";
}

TEST(JsonText, FaultsNameTheLineAndColumn) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Lines and columns count from 1 and point at the start of the bad token: after two spaces,
  // -1e400 is at column 3. An overflowing number is refused rather than becoming infinity.
  const Case cases[] = {
      {"{\n  \"a\": 1,\n}",
       "f.json: line 3, column 1: syntax error while parsing object key - unexpected '}'; "
       "expected string literal"},
      {"{\"a\":\n  -1e400}", "f.json: line 2, column 3: number overflow parsing '-1e400'"},
      {"[1e400]", "f.json: line 1, column 2: number overflow parsing '1e400'"},
      {"[NaN]", "f.json: line 1, column 2: syntax error while parsing value - invalid literal; last read: '[N'"},
      {"",
       "f.json: line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', "
       "'{', or a literal"},
  };
  for (const Case& c : cases) EXPECT_EQ(parseError(c.text), c.expected) << c.text;
}

TEST(JsonText, NestingLimit) {
  // Exactly 64 open brackets pass, and the 65th is refused at its own column, 65.
  std::string ok(kb::kMaxJsonDepth, '['), deep(kb::kMaxJsonDepth + 1, '[');
  ok += std::string(kb::kMaxJsonDepth, ']');
  deep += std::string(kb::kMaxJsonDepth + 1, ']');
  EXPECT_EQ(parseError(ok), "");
  EXPECT_EQ(parseError(deep), "f.json: line 1, column 65: nested deeper than the limit of 64 levels");
  // An escaped quote does not end a string: its brackets stay text.
  EXPECT_EQ(parseError(R"({"a": "\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})"),
            "");
}

TEST(JsonText, NumbersFitTheirField) {
  using nlohmann::json;
  // nullopt means the converter refuses the value.
  struct Case {
    json value;
    std::optional<float> asFloat;
    std::optional<int> asInt;
  };
  // Floats may round, so 2147483647 reads as 2147483648.0f, but must stay within the float range
  // of about 3.4e38: 1e39 is refused. Ints must be JSON integers within 32 bits; strings and
  // booleans do not convert. The lowest int is written -2147483647 - 1 because 2147483648 does not
  // fit an int literal.
  const Case cases[] = {
      {json(1.5), 1.5f, std::nullopt},
      {json(3), 3.0f, 3},
      {json(2147483647), 2147483648.0f, 2147483647},
      {json(-2147483648LL), -2147483648.0f, -2147483647 - 1},
      {json(4294967296LL), 4294967296.0f, std::nullopt},
      {json(18446744073709551615ULL), 18446744073709551615.0f, std::nullopt},
      {json(-2147483649LL), -2147483649.0f, std::nullopt},
      {json(1e39), std::nullopt, std::nullopt},
      {json(-3.4e38), -3.4e38f, std::nullopt},
      {json("1"), std::nullopt, std::nullopt},
      {json(true), std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kb::jsonFloat(c.value), c.asFloat) << c.value.dump();
    EXPECT_EQ(kb::jsonInt(c.value), c.asInt) << c.value.dump();
  }
}

std::string readError(const std::string& file, std::size_t limit = kb::kMaxJsonFileBytes) {
  try {
    kb::readDataFile(file, limit);
  } catch (const kb::DataError& e) {
    return e.what();
  }
  return "";
}

TEST(JsonText, ReadsOnlyRegularFilesWithinTheLimit) {
  const std::string dir = std::string(KB_BINARY_DIR) + "/test-json-text";
  // A pipe left by an earlier run would make mkfifo fail.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the reads.
  std::ofstream(dir + "/small.json") << "{}";
  ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
  EXPECT_EQ(readError(dir + "/small.json"), "");
  EXPECT_EQ(kb::readDataFile(dir + "/small.json"), "{}");
  // The file holds two bytes, one over the limit.
  EXPECT_EQ(readError(dir + "/small.json", 1), dir + "/small.json: is larger than the limit of 1 bytes");
  EXPECT_EQ(readError(dir), dir + ": is not a regular file");
  // Opening a pipe without a writer for plain reading blocks, and /dev/zero has no end, so a
  // reader that skipped the type check would hang here.
  EXPECT_EQ(readError(dir + "/pipe"), dir + "/pipe: is not a regular file");
  EXPECT_EQ(readError("/dev/zero"), "/dev/zero: is not a regular file");
  EXPECT_EQ(readError(dir + "/none.json"), dir + "/none.json: cannot be read (no such file)");
}

}  // namespace
