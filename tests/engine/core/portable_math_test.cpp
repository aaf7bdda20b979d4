// The platform-independent maths: as accurate as a C library's, its special values the C
// library's, and the C library's float entry points the physics library calls taken over.
#include "engine/core/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace {

using kb::pmath::acos;
using kb::pmath::asin;
using kb::pmath::atan;
using kb::pmath::atan2;
using kb::pmath::cos;
using kb::pmath::exp;
using kb::pmath::log;
using kb::pmath::pow;
using kb::pmath::sin;
using kb::pmath::tan;
using kb::pmath::tanh;

// Distance in units in the last place between two finite floats of the same sign.
std::int64_t ulps(float a, float b) {
  // Copying the bytes reads the bit pattern without breaking the aliasing rules.
  std::int32_t ia, ib;
  std::memcpy(&ia, &a, 4);
  std::memcpy(&ib, &b, 4);
  // Negative floats are stored as sign and magnitude, so their raw integers run backwards. The
  // subtraction turns them round: -0.0 becomes 0, the same as +0.0, and the next float below it
  // becomes -1.
  if (ia < 0) ia = std::numeric_limits<std::int32_t>::min() - ia;
  if (ib < 0) ib = std::numeric_limits<std::int32_t>::min() - ib;
  // Widened before subtracting, as two far-apart values could overflow 32 bits.
  return std::llabs(static_cast<std::int64_t>(ia) - ib);
}

// One function under test, its reference and the inclusive range over which the two are compared.
struct Sweep {
  const char* name;
  std::function<float(float)> ours;
  std::function<long double(long double)> reference;  // the C library in extended precision
  float from, to;
};

TEST(PortableMath, WithinOneUlpOfTheExtendedPrecisionLibraryOverEachRange) {
  // The ranges stay where the results are finite: tan stops short of its poles at about 1.5708 and
  // log starts above 0. The second sin sweep is there because steps of about 0.01 over the wide
  // range hardly touch small arguments. The last reference widens 2.2f rather than using 2.2L, so
  // both sides raise to the same exponent.
  const Sweep sweeps[] = {
      {"sin", [](float x) { return sin(x); }, [](long double x) { return std::sin(x); }, -100.0f, 100.0f},
      {"cos", [](float x) { return cos(x); }, [](long double x) { return std::cos(x); }, -100.0f, 100.0f},
      {"sin near 0", [](float x) { return sin(x); }, [](long double x) { return std::sin(x); }, -1e-3f, 1e-3f},
      {"tan", [](float x) { return tan(x); }, [](long double x) { return std::tan(x); }, -1.5f, 1.5f},
      {"atan", [](float x) { return atan(x); }, [](long double x) { return std::atan(x); }, -50.0f, 50.0f},
      {"asin", [](float x) { return asin(x); }, [](long double x) { return std::asin(x); }, -1.0f, 1.0f},
      {"acos", [](float x) { return acos(x); }, [](long double x) { return std::acos(x); }, -1.0f, 1.0f},
      {"exp", [](float x) { return exp(x); }, [](long double x) { return std::exp(x); }, -80.0f, 80.0f},
      {"log", [](float x) { return log(x); }, [](long double x) { return std::log(x); }, 1e-6f, 1e6f},
      {"tanh", [](float x) { return tanh(x); }, [](long double x) { return std::tanh(x); }, -10.0f, 10.0f},
      {"pow 2^x", [](float x) { return pow(2.0f, x); }, [](long double x) { return std::pow(2.0L, x); }, -60.0f, 60.0f},
      {"pow x^2.2", [](float x) { return pow(x, 2.2f); },
       [](long double x) { return std::pow(x, static_cast<long double>(2.2f)); }, 0.0f, 100.0f},
  };
  constexpr int kSteps = 20011;
  for (const Sweep& s : sweeps) {
    SCOPED_TRACE(s.name);
    std::int64_t worst = 0;
    float worstAt = 0.0f;
    for (int i = 0; i <= kSteps; ++i) {
      // The last step lands on the end of the range; for asin that is 2 * 20011 / 20011 - 1 = 1,
      // the edge of its domain.
      const float x = s.from + (s.to - s.from) * static_cast<float>(i) / kSteps;
      const float want = static_cast<float>(s.reference(x));
      const float got = s.ours(x);
      // Next to zero, a negligible difference spans a huge number of ulps. When either side is
      // exactly 0, a gap up to 1e-30 therefore counts as none and a larger one as 99, far over the
      // limit.
      const std::int64_t d =
          (want == 0.0f || got == 0.0f) ? (std::fabs(want - got) > 1e-30f ? 99 : 0) : ulps(got, want);
      if (d > worst) worst = d, worstAt = x;
    }
    EXPECT_LE(worst, 1) << "at " << worstAt;
  }
}

TEST(PortableMath, AtanTwoKeepsItsQuadrantsAndSigns) {
  const double pi = 3.14159265358979323846;
  struct Case {
    double y, x, want;
  };
  // The sign of a zero y picks the side of the negative x axis: 0.0 gives pi and -0.0 gives -pi.
  const Case cases[] = {{0.0, 1.0, 0.0},           {-0.0, 1.0, -0.0},    {0.0, -1.0, pi},    {-0.0, -1.0, -pi},
                        {1.0, 0.0, pi / 2},        {-1.0, 0.0, -pi / 2}, {1.0, 1.0, pi / 4}, {1.0, -1.0, 3 * pi / 4},
                        {-1.0, -1.0, -3 * pi / 4}, {0.0, -0.0, pi},      {-0.0, 0.0, -0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + ", " + std::to_string(c.x));
    const double got = atan2(c.y, c.x);
    EXPECT_NEAR(got, c.want, 1e-15);
    // The near comparison takes 0.0 and -0.0 for equal, so the sign is checked apart.
    EXPECT_EQ(std::signbit(got), std::signbit(c.want));
  }
  const double inf = std::numeric_limits<double>::infinity();
  // Dividing infinity by infinity would give NaN; these cases must come out on the diagonals
  // instead.
  EXPECT_NEAR(atan2(inf, inf), pi / 4, 1e-15);
  EXPECT_NEAR(atan2(-inf, -inf), -3 * pi / 4, 1e-15);
  EXPECT_NEAR(atan2(1.0, -inf), pi, 1e-15);
  EXPECT_TRUE(std::isnan(atan2(std::nan(""), 1.0)));
}

TEST(PortableMath, SpecialValuesAreTheLibrarys) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(std::isnan(sin(inf)));
  EXPECT_TRUE(std::isnan(cos(-inf)));
  EXPECT_TRUE(std::isnan(asin(1.5)));
  EXPECT_TRUE(std::isnan(acos(-1.0000001)));
  EXPECT_TRUE(std::isnan(log(-1.0)));
  EXPECT_EQ(log(0.0), -inf);
  EXPECT_EQ(exp(-inf), 0.0);
  // e^1000 is beyond a double, whose limit lies near e^709, and must overflow to infinity.
  EXPECT_EQ(exp(1000.0), inf);
  EXPECT_EQ(exp(0.0), 1.0);
  EXPECT_EQ(pow(0.0, -1.0), inf);
  // A negative base has a real power only for a whole exponent, and an odd one keeps the minus
  // sign; with 0.5 the result is NaN.
  EXPECT_EQ(pow(-2.0, 3.0), -8.0);
  EXPECT_TRUE(std::isnan(pow(-2.0, 0.5)));
  EXPECT_EQ(pow(std::nan(""), 0.0), 1.0);
  EXPECT_EQ(pow(0.5, inf), 0.0);
  EXPECT_EQ(tanh(-inf), -1.0);
  EXPECT_EQ(std::signbit(sin(-0.0)), true);
  EXPECT_EQ(acos(1.0), 0.0);
}

// The physics library calls these C functions by name: the program's own definitions must be the
// ones it gets, or its contacts would be computed by each platform's library again.
TEST(PortableMath, TheCLibrarysFloatFunctionsAreOurs) {
  volatile float x = 0.7312f, y = -1.25f;  // volatile: no compile-time folding
  // The leading :: picks the global C function, while the plain name is the one from kb::pmath.
  // The comparison is exact, so even one ulp between them fails.
  EXPECT_EQ(::sinf(x), sin(static_cast<float>(x)));
  EXPECT_EQ(::cosf(x), cos(static_cast<float>(x)));
  EXPECT_EQ(::asinf(x), asin(static_cast<float>(x)));
  EXPECT_EQ(::acosf(x), acos(static_cast<float>(x)));
  EXPECT_EQ(::atan2f(y, x), atan2(static_cast<float>(y), static_cast<float>(x)));
  EXPECT_EQ(::powf(x, y), pow(static_cast<float>(x), static_cast<float>(y)));
}

TEST(PortableMath, QuaternionHelpersMatchGlm) {
  const glm::vec3 axis = glm::normalize(glm::vec3(0.3f, 1.0f, -0.2f));
  for (float a : {-3.0f, -0.5f, 0.0f, 0.001f, 1.0f, 2.9f}) {
    const glm::quat ours = kb::pmath::angleAxis(a, axis), theirs = glm::angleAxis(a, axis);
    // The dot product of two unit quaternions is 1 only when they agree, sign included.
    EXPECT_NEAR(glm::dot(ours, theirs), 1.0f, 1e-6f) << a;
  }
  const glm::quat p = glm::angleAxis(0.2f, axis), q = glm::angleAxis(2.0f, glm::vec3(0, 1, 0));
  for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
    const glm::quat ours = kb::pmath::slerp(p, q, t), theirs = glm::slerp(p, q, t);
    // A quaternion and its negative are the same rotation, so here either sign is accepted.
    EXPECT_NEAR(std::fabs(glm::dot(ours, theirs)), 1.0f, 1e-6f) << t;
  }
}

}  // namespace
