#include "engine/core/portable_math.h"

// Only the functions that every C library computes exactly are taken from it: sqrt, ldexp, frexp,
// fmod, nearbyint and the classification ones.
#include <cmath>
#include <initializer_list>
#include <limits>

namespace kb::pmath {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kTwoOverPi = 0.63661977236758134308;
constexpr double kTwoPi = 6.28318530717958647692;
constexpr double kLn2 = 0.69314718055994530942;
// pi/2 in three parts, the first two with few enough bits that k * part is exact for |k| < 2^20.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050650619224932e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
// ln 2 in two parts, the first with its low bits clear so that k * part is exact.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Taylor series, each far below a double's last bit on its reduced range.
double sinSeries(double r) {  // |r| <= pi/4
  const double r2 = r * r;
  double p = 2.8114572543455206e-15;
  p = p * r2 - 7.647163731819816e-13;
  p = p * r2 + 1.6059043836821613e-10;
  p = p * r2 - 2.505210838544172e-08;
  p = p * r2 + 2.7557319223985893e-06;
  p = p * r2 - 0.0001984126984126984;
  p = p * r2 + 0.008333333333333333;
  p = p * r2 - 0.16666666666666666;
  return r + r * r2 * p;
}

double cosSeries(double r) {  // |r| <= pi/4
  const double r2 = r * r;
  double p = -1.5619206968586225e-16;
  p = p * r2 + 4.779477332387385e-14;
  p = p * r2 - 1.1470745597729725e-11;
  p = p * r2 + 2.08767569878681e-09;
  p = p * r2 - 2.755731922398589e-07;
  p = p * r2 + 2.48015873015873e-05;
  p = p * r2 - 0.001388888888888889;
  p = p * r2 + 0.041666666666666664;
  p = p * r2 - 0.5;
  return 1.0 + r2 * p;
}

double atanSeries(double t) {  // |t| <= tan(pi/16)
  const double t2 = t * t;
  double p = 0.0;
  for (int n = 25; n >= 3; n -= 2) p = (((n / 2) % 2 == 0) ? 1.0 : -1.0) / n + t2 * p;
  return t + t * t2 * p;
}

// x = k * pi/2 + r with |r| <= pi/4 (about), k's two low bits returned as the quadrant.
int reduceHalfPi(double x, double& r) {
  if (std::fabs(x) > 1.0e6) x = std::fmod(x, kTwoPi);
  const double k = std::nearbyint(x * kTwoOverPi);
  r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  return static_cast<int>(static_cast<long long>(k) & 3);
}

}  // namespace

double sin(double x) {
  if (!std::isfinite(x)) return kNan;
  if (x == 0.0) return x;  // keeps the sign of zero
  double r;
  switch (reduceHalfPi(x, r)) {
    case 0:
      return sinSeries(r);
    case 1:
      return cosSeries(r);
    case 2:
      return -sinSeries(r);
    default:
      return -cosSeries(r);
  }
}

double cos(double x) {
  if (!std::isfinite(x)) return kNan;
  double r;
  switch (reduceHalfPi(x, r)) {
    case 0:
      return cosSeries(r);
    case 1:
      return -sinSeries(r);
    case 2:
      return -cosSeries(r);
    default:
      return sinSeries(r);
  }
}

double tan(double x) { return x == 0.0 ? x : sin(x) / cos(x); }

double atan(double x) {
  if (std::isnan(x)) return x;
  const double a = std::fabs(x);
  double result;
  if (a > 1.0) {
    result = kHalfPi - atan(1.0 / a);
  } else {
    // Two half-angle steps bring the argument below tan(pi/16), where the series is short.
    double t = a / (1.0 + std::sqrt(1.0 + a * a));
    t = t / (1.0 + std::sqrt(1.0 + t * t));
    result = 4.0 * atanSeries(t);
  }
  return std::copysign(result, x);
}

double atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return kNan;
  if (y == 0.0) return std::signbit(x) ? std::copysign(kPi, y) : y;
  if (x == 0.0) return std::copysign(kHalfPi, y);
  if (std::isinf(x)) {
    const double a = std::isinf(y) ? kHalfPi / 2.0 : 0.0;
    return std::copysign(x > 0.0 ? a : kPi - a, y);
  }
  if (std::isinf(y)) return std::copysign(kHalfPi, y);
  const double a = atan(std::fabs(y) / std::fabs(x));
  return std::copysign(x > 0.0 ? a : kPi - a, y);
}

double asin(double x) {
  if (!(std::fabs(x) <= 1.0)) return kNan;
  return atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double acos(double x) {
  if (!(std::fabs(x) <= 1.0)) return kNan;
  return atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

double exp(double x) {
  if (std::isnan(x)) return x;
  if (x > 709.8) return kInf;
  if (x < -745.2) return 0.0;
  const double k = std::nearbyint(x / kLn2);
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;  // |r| <= ln2 / 2
  double p = 1.1470745597729725e-11;
  for (double c : {1.6059043836821613e-10, 2.08767569878681e-09, 2.505210838544172e-08, 2.755731922398589e-07,
                   2.7557319223985893e-06, 2.48015873015873e-05, 0.0001984126984126984, 0.001388888888888889,
                   0.008333333333333333, 0.041666666666666664, 0.16666666666666666, 0.5})
    p = p * r + c;
  return std::ldexp(1.0 + r + r * r * p, static_cast<int>(k));
}

double log(double x) {
  if (std::isnan(x) || x < 0.0) return kNan;
  if (x == 0.0) return -kInf;
  if (std::isinf(x)) return x;
  int e = 0;
  double m = std::frexp(x, &e);  // [0.5, 1)
  if (m < 0.70710678118654752440) {
    m *= 2.0;
    --e;
  }
  // log m = 2 atanh s, |s| <= 0.172
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  double p = 0.0;
  for (int n = 23; n >= 3; n -= 2) p = 1.0 / n + s2 * p;
  const double logM = 2.0 * (s + s * s2 * p);
  return e * kLn2Hi + (logM + e * kLn2Lo);
}

// Small whole powers by multiplication (exact where the result fits); the rest through
// exp(y log x): a float's worth of precision with a wide margin, a double's to about 1e-14.
double pow(double x, double y) {
  if (y == 0.0 || x == 1.0) return 1.0;
  if (std::isnan(x) || std::isnan(y)) return kNan;
  const bool integral = std::isfinite(y) && std::nearbyint(y) == y;
  if (integral && std::fabs(y) <= 64.0 && std::isfinite(x)) {
    double result = 1.0, base = x;
    for (long long n = static_cast<long long>(std::fabs(y)); n > 0; n >>= 1) {
      if (n & 1) result *= base;
      base *= base;
    }
    return y < 0.0 ? 1.0 / result : result;
  }
  const bool odd = integral && std::fabs(std::fmod(y, 2.0)) == 1.0;
  if (x == 0.0) {
    if (y < 0.0) return odd ? std::copysign(kInf, x) : kInf;
    return odd ? x : 0.0;
  }
  if (x < 0.0) {
    if (std::isinf(y)) return pow(-x, y);
    if (!integral) return kNan;
    const double r = exp(y * log(-x));
    return odd ? -r : r;
  }
  return exp(y * log(x));
}

double tanh(double x) {
  if (std::isnan(x)) return x;
  const double a = std::fabs(x);
  double r;
  if (a > 22.0) {
    r = 1.0;
  } else if (a < 1.0e-4) {
    r = a - a * a * a / 3.0;
  } else {
    const double e = exp(2.0 * a);
    r = (e - 1.0) / (e + 1.0);
  }
  return std::copysign(r, x);
}

glm::quat angleAxis(float radians, const glm::vec3& unitAxis) {
  const float half = radians * 0.5f;
  return glm::quat(cos(half), unitAxis * sin(half));
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
  glm::quat z = b;
  float cosTheta = glm::dot(a, b);
  if (cosTheta < 0.0f) {  // the short way round
    z = -b;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 1.0f - std::numeric_limits<float>::epsilon())
    return glm::quat(glm::mix(a.w, z.w, t), glm::mix(a.x, z.x, t), glm::mix(a.y, z.y, t), glm::mix(a.z, z.z, t));
  const float angle = acos(cosTheta);
  return (sin((1.0f - t) * angle) * a + sin(t * angle) * z) / sin(angle);
}

}  // namespace kb::pmath

// The physics library calls the C library's float functions for its contact points, joints and
// integration, and comes as the platform's build: defining them here makes it take these (the
// program's own symbols are found before the shared C library's, and a static link takes them
// instead of the library's), so its results too are the same on every platform. These are the
// ones it calls; fmodf and sqrtf are exact everywhere.
extern "C" {
float sinf(float x) { return kb::pmath::sin(x); }
float cosf(float x) { return kb::pmath::cos(x); }
float asinf(float x) { return kb::pmath::asin(x); }
float acosf(float x) { return kb::pmath::acos(x); }
float atan2f(float y, float x) { return kb::pmath::atan2(y, x); }
float powf(float x, float y) { return kb::pmath::pow(x, y); }
}
