#pragma once
// The transcendental functions the game's rules use, giving the same bits on every platform.
// Each C library rounds sin, atan2, pow ... its own way (and glibc picks a variant by the CPU), so a
// run with the same seed and input would part between builds at the first one-bit difference that
// meets a threshold of a fight. These use only +, -, *, / and sqrt, which IEEE 754 rounds exactly
// the same everywhere; floats are evaluated in double and rounded once, so they are as accurate
// as the library's. Builds must not contract a*b+c into a fused multiply-add (-ffp-contract=off).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace kb::pmath {

double sin(double x);
double cos(double x);
double tan(double x);
double atan(double x);
double atan2(double y, double x);
double asin(double x);
double acos(double x);
double exp(double x);
double log(double x);
double pow(double x, double y);
double tanh(double x);

inline float sin(float x) { return static_cast<float>(sin(static_cast<double>(x))); }
inline float cos(float x) { return static_cast<float>(cos(static_cast<double>(x))); }
inline float tan(float x) { return static_cast<float>(tan(static_cast<double>(x))); }
inline float atan(float x) { return static_cast<float>(atan(static_cast<double>(x))); }
inline float atan2(float y, float x) {
  return static_cast<float>(atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline float asin(float x) { return static_cast<float>(asin(static_cast<double>(x))); }
inline float acos(float x) { return static_cast<float>(acos(static_cast<double>(x))); }
inline float exp(float x) { return static_cast<float>(exp(static_cast<double>(x))); }
inline float log(float x) { return static_cast<float>(log(static_cast<double>(x))); }
inline float pow(float x, float y) { return static_cast<float>(pow(static_cast<double>(x), static_cast<double>(y))); }
inline float tanh(float x) { return static_cast<float>(tanh(static_cast<double>(x))); }
inline float exp2(float x) { return pow(2.0f, x); }
inline float log2(float x) { return static_cast<float>(log(static_cast<double>(x)) / 0.69314718055994530942); }

// glm's quaternion helpers call the C library: these are the same rotations through the above.
glm::quat angleAxis(float radians, const glm::vec3& unitAxis);
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);

}  // namespace kb::pmath
