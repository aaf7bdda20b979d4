// The decimal reader behind the command line, input scripts and actions.
#include "engine/core/decimal_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalText, ReadsPlainDecimals) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"0", 0.0},  {"2.5", 2.5}, {"-3", -3.0},     {"1e2", 100.0},     {"1E-2", 0.01},
                        {".5", 0.5}, {"5.", 5.0},  {"-0.25", -0.25}, {"2.5e+3", 2500.0}, {"0.1", 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Stops the test on an empty result, since dereferencing an empty optional is undefined.
    ASSERT_TRUE(kb::parseDecimal(c.text).has_value());
    EXPECT_EQ(*kb::parseDecimal(c.text), c.value);  // correctly rounded, as the compiler rounds the literal
    ASSERT_TRUE(kb::parseDecimalFloat(c.text).has_value());
    // The float reader is held to the double value rounded to float.
    EXPECT_EQ(*kb::parseDecimalFloat(c.text), static_cast<float>(c.value));
  }
}

TEST(DecimalText, RefusesAnythingElse) {
  // The whole text must be a number: "12abc" and "1 " fail despite a good start. A leading plus is
  // refused, although "2.5e+3" above may carry one in its exponent.
  for (const char* text : {"", "-", ".", "+1", " 1", "1 ", "1e", "1e+", "0x10", "inf", "-inf", "nan", "1..2", "1.2.3",
                           "e5", "1,5", "12abc", "--1"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(kb::parseDecimal(text).has_value());
    EXPECT_FALSE(kb::parseDecimalFloat(text).has_value());
  }
}

TEST(DecimalText, RefusesValuesTheTypeCannotHold) {
  // Doubles end near 1.8e308 and floats near 3.4e38, so 1e40 is refused as a float yet read as a
  // double.
  EXPECT_FALSE(kb::parseDecimal("1e400").has_value());
  EXPECT_FALSE(kb::parseDecimalFloat("1e40").has_value());
  EXPECT_TRUE(kb::parseDecimal("1e40").has_value());
  EXPECT_FALSE(kb::parseDecimalFloat("-1e39").has_value());
}

}  // namespace
