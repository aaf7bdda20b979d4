#pragma once
// DataError: a fault in a data file. The message is one line that names the file and the field
// path ("data/scenes/Arena.json: objects[3].components[1].rangeDistance: expected a number").
// The program reports it and exits with status 3.
#include <stdexcept>
#include <string>

namespace kb {

class DataError : public std::runtime_error {
 public:
  DataError(const std::string& file, const std::string& path, const std::string& what)
      : std::runtime_error(file + ": " + (path.empty() ? "" : path + ": ") + what) {}
  explicit DataError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kb
