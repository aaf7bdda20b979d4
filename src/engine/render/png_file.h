#pragma once
// PngFile: writes RGBA8 pixels (top row first) as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace kb {

class PngFile {
 public:
  // Returns false with a one-line reason naming the file when it cannot be written.
  static bool write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                    std::string* error);
};

}  // namespace kb
