#pragma once
// Plain decimal numbers read from text: an optional '-', digits with an optional '.', an optional
// exponent ("2.5", "-3", "1e2", ".5"). No '+', no blanks, no hexadecimal, no inf or nan, nothing
// after the number; a value that does not fit the type is refused. One reader for the command
// line, input scripts and actions, and one that builds with every standard library the game meets
// (some have no floating-point std::from_chars).
#include <optional>
#include <string_view>

namespace kb {

std::optional<double> parseDecimal(std::string_view text);
std::optional<float> parseDecimalFloat(std::string_view text);

}  // namespace kb
