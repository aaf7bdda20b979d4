/*
 * Loads a data file's bytes, parses JSON text into a tree, and narrows the tree's numbers to float
 * or int. Reading and parsing share no state, so each checks the size for itself. Their failures
 * throw DataError, while the number readers return nullopt and leave jsonNumberFault to word the
 * refusal.
 */
#include "engine/core/json_text.h"

#include <sys/stat.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/data_error.h"

namespace kb {

using nlohmann::json;

namespace {

std::string lineAndColumn(const std::string& text, std::size_t byte) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// The library's messages start with "[json.exception.<kind>.<id>] "; the reader needs the rest.
std::string plainReason(const std::string& what) {
  std::string why = what;
  if (!why.empty() && why[0] == '[') {
    std::size_t close = why.find("] ");
    if (close != std::string::npos) why = why.substr(close + 2);
  }
  // "parse error at line 3, column 7: syntax error while parsing value - invalid literal; ..."
  std::size_t colon = why.find(": ", why.find("column"));
  // The library's own position is cut off because parseJsonText puts its line and column in front.
  if (why.rfind("parse error", 0) == 0 && colon != std::string::npos) why = why.substr(colon + 2);
  return why;
}

struct TooDeep {
  std::size_t byte;
};

}  // namespace

std::string readDataFile(const std::string& file, std::size_t maxBytes) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0)
    throw DataError(file, "",
                    errno == ENOENT ? "cannot be read (no such file)"
                                    : std::string("cannot be read (") + std::strerror(errno) + ")");
  // This comes before the open because opening a pipe for reading can block until a writer
  // appears.
  if (!S_ISREG(st.st_mode)) throw DataError(file, "", "is not a regular file");
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    throw DataError(file, "", "is larger than the limit of " + std::to_string(maxBytes) + " bytes");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(file, "", "cannot be read");
  std::string text;
  text.resize(static_cast<std::size_t>(st.st_size));
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // The file may have changed size between stat and read: keep what was read, refuse any growth.
  text.resize(static_cast<std::size_t>(in.gcount()));
  // After a short read the stream has already failed, so peek gives eof and the shorter text is
  // kept. After a full read it gives a byte if the file now holds more than stat reported.
  if (in.peek() != std::char_traits<char>::eof())
    throw DataError(file, "", "is larger than the limit of " + std::to_string(maxBytes) + " bytes");
  return text;
}

json parseJsonText(const std::string& text, const std::string& file) {
  if (text.size() > kMaxJsonFileBytes)
    throw DataError(file, "", "is larger than the limit of " + std::to_string(kMaxJsonFileBytes) + " bytes");
  // The depth is checked while parsing, before any loader walks the tree recursively.
  std::size_t deepest = 0;
  int depth = 0;
  std::size_t pos = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '"') {
      // Brackets inside strings must not count as nesting. Skipping the character after a
      // backslash keeps an escaped quote from ending the string early; an unterminated string just
      // runs to the end.
      for (++pos; pos < text.size() && text[pos] != '"'; ++pos)
        if (text[pos] == '\\') ++pos;
    } else if (c == '[' || c == '{') {
      // 64 open brackets pass; the 65th stops the scan with depth still at 65, which the test
      // after the loop relies on.
      if (++depth > kMaxJsonDepth) {
        deepest = pos;
        break;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  if (depth > kMaxJsonDepth)
    throw DataError(file, "",
                    lineAndColumn(text, deepest) + ": nested deeper than the limit of " +
                        std::to_string(kMaxJsonDepth) + " levels");
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    // e.byte counts the characters read, the offending one included.
    throw DataError(file, "", lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + plainReason(e.what()));
  } catch (const json::exception& e) {
    // A number too large for a double ("number overflow parsing '1e400'") has no position in
    // the library's message: find the literal to name its line.
    std::string why = plainReason(e.what());
    std::size_t q1 = why.find('\''), q2 = q1 == std::string::npos ? q1 : why.find('\'', q1 + 1);
    if (q2 != std::string::npos) {
      std::size_t at = text.find(why.substr(q1 + 1, q2 - q1 - 1));
      if (at != std::string::npos) throw DataError(file, "", lineAndColumn(text, at) + ": " + why);
    }
    throw DataError(file, "", why);
  }
}

std::optional<float> jsonFloat(const json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  // Tested before the cast, since converting a double beyond float's range is undefined: 1e39 is
  // refused, while 1e-50 passes and becomes 0.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<int> jsonInt(const json& v) {
  // Unsigned goes first because is_number_integer is also true for unsigned values:
  // 18446744073709551615 read as int64 would turn into -1 and pass the range check.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
    return static_cast<int>(u);
  }
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    if (i < INT_MIN || i > INT_MAX) return std::nullopt;
    return static_cast<int>(i);
  }
  return std::nullopt;
}

// Expects a value already refused: it looks at the type alone, so an acceptable 5 would also be
// called out of range.
std::string jsonNumberFault(const json& v, bool wholeNumber) {
  if (wholeNumber) {
    if (v.is_number_integer()) return "the whole number " + v.dump() + " is out of range";
    return "expected a whole number";
  }
  if (v.is_number()) return "the number " + v.dump() + " is out of range";
  return "expected a number";
}

}  // namespace kb
