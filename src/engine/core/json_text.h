#pragma once
// Strict reading of the game's JSON data files. Every loader parses through parseJsonText, so that
// every file gets the same limits and the same one-line errors (file, line and column):
//   - a file larger than kMaxJsonFileBytes, or nested deeper than kMaxJsonDepth, is refused;
//   - a number that does not fit a double (1e400) is a data fault, not an abort.
// The field readers take numbers through jsonFloat / jsonInt, which refuse values that do not fit
// the field's type (a float that would be infinite, an integer that would wrap).
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace kb {

inline constexpr std::size_t kMaxJsonFileBytes = 16u << 20;  // 16 MiB
inline constexpr int kMaxJsonDepth = 64;

// Reads a whole data file. Refuses a missing file, anything but a regular file (a folder, a pipe,
// a device that never ends) and a file over `maxBytes`. Throws DataError naming the file.
std::string readDataFile(const std::string& file, std::size_t maxBytes = kMaxJsonFileBytes);

// Parses JSON text; every fault throws DataError against `file` with the line and column.
nlohmann::json parseJsonText(const std::string& text, const std::string& file);

// The value as a float when it is a number that a float holds finitely; nullopt otherwise.
std::optional<float> jsonFloat(const nlohmann::json& v);
// The value as an int when it is a whole number within int's range; nullopt otherwise.
std::optional<int> jsonInt(const nlohmann::json& v);
// Why jsonFloat / jsonInt refused `v` ("expected a number", "out of range for a whole number", ...).
std::string jsonNumberFault(const nlohmann::json& v, bool wholeNumber);

}  // namespace kb
