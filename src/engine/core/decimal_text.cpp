/*
 * Reads a number in two passes: a hand-written scan accepts or refuses the form, then strtod or
 * strtof computes the value. The scan has to come first because strto* also take leading blanks,
 * '+', hexadecimal, inf and nan.
 */
#include "engine/core/decimal_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kb {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the whole text is -?(digits[.digits] | .digits)([eE][+-]?digits)?
bool plainDecimal(std::string_view s) {
  std::size_t i = 0, n = s.size();
  if (i < n && s[i] == '-') ++i;
  // Counts digits on both sides of the point together, so "5." and ".5" pass but "." and "-" do
  // not.
  std::size_t digits = 0;
  while (i < n && isDigit(s[i])) ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && isDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponent = 0;
    while (i < n && isDigit(s[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == n;
}

// strto* read the C locale's decimal point: the game never changes LC_NUMERIC.
template <typename T, typename Convert>
std::optional<T> parse(std::string_view text, Convert convert) {
  if (!plainDecimal(text)) return std::nullopt;
  const std::string copy(text);  // strto* need the terminating NUL
  // strto* set errno on a range error but never clear it, so an older ERANGE would refuse a good
  // number. "1e39" overflows float and gives nullopt there, yet parses as double.
  errno = 0;
  char* end = nullptr;
  const T v = convert(copy.c_str(), &end);
  if (errno == ERANGE || end != copy.c_str() + copy.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

std::optional<double> parseDecimal(std::string_view text) { return parse<double>(text, std::strtod); }
std::optional<float> parseDecimalFloat(std::string_view text) { return parse<float>(text, std::strtof); }

}  // namespace kb
