// The trace stays valid JSON Lines whatever the values, and a failed write is noticed.
#include "app/trace_writer.h"

#include <cmath>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace {

// JSON has no literal for nan or infinity, so the writer must spell them as strings while finite
// numbers stay numbers.
TEST(TraceWriter, EveryLineIsJsonWithoutNullForNumbers) {
  kb::World world;
  std::ostringstream out;
  {
    app::TraceWriter trace(world, out);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
      kb::FieldValue value;
      nlohmann::json expected;
    };
    // In the vector only the bad component turns into a string: (1, nan, 2) becomes [1.0, "nan",
    // 2.0]. The lone byte ff is not valid UTF-8 and comes out as U+FFFD, whose encoding is ef bf
    // bd.
    const Case cases[] = {
        {kb::FieldValue(nan), "nan"},
        {kb::FieldValue(inf), "inf"},
        {kb::FieldValue(-inf), "-inf"},
        {kb::FieldValue(1.5f), 1.5},
        {kb::FieldValue(glm::vec3(1.0f, nan, 2.0f)), nlohmann::json::array({1.0, "nan", 2.0})},
        {kb::FieldValue(std::string("bad \xff byte")), "bad \xef\xbf\xbd byte"},
        {kb::FieldValue(kb::FieldList{kb::FieldValue(1), kb::FieldValue(inf)}), nlohmann::json::array({1, "inf"})},
    };
    for (const Case& c : cases) {
      // Emptied for each case, so that the text read back is the one event just written; two
      // objects in it would not parse.
      out.str("");
      trace.event("var", {{"name", std::string("x")}, {"value", c.value}});
      const std::string line = out.str();
      ASSERT_EQ(line.back(), '\n');
      nlohmann::json j;
      ASSERT_NO_THROW(j = nlohmann::json::parse(line)) << line;
      EXPECT_EQ(j["value"], c.expected) << line;
      EXPECT_TRUE(j["t"].is_number()) << line;
    }
    EXPECT_TRUE(trace.ok());
  }
}

// A stream buffer that refuses every byte, as a full disk does.
struct FullBuffer : std::streambuf {
  // Refusing in both overrides makes the stream go bad whether bytes arrive singly or in blocks.
  int overflow(int) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(TraceWriter, AFailedWriteIsReported) {
  kb::World world;
  FullBuffer full;
  std::ostream out(&full);
  app::TraceWriter trace(world, out);
  EXPECT_TRUE(trace.ok());
  trace.event("scene", {{"name", std::string("Sandbox")}});
  EXPECT_FALSE(trace.ok());
  // The buffer keeps the default sync, which reports success, so the false here has to come from
  // the refused write.
  EXPECT_FALSE(trace.flush());
}

}  // namespace
