/*
 * Checks that the buffer covers the whole image before handing it to stb.
 */
#include "engine/render/png_file.h"

#include <stb/stb_image_write.h>

namespace kb {

bool PngFile::write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                    std::string* error) {
  // Positive sizes are established first; the cast then makes the product a size_t. A 2 by 2 image
  // needs 16 bytes.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
    if (error) *error = path + ": no image to write";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    if (error) *error = path + ": cannot write the PNG file";
    return false;
  }
  return true;
}

}  // namespace kb
