// The one place the PNG writer's implementation is compiled; it stays
// private to this file.
#include "zevo-core/pictures.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace zevo::pictures {

bool write_png(const std::filesystem::path& file, const RgbaImage& picture) {
    return stbi_write_png(file.c_str(), static_cast<int>(picture.width), static_cast<int>(picture.height), 4,
                          picture.pixels.data(), static_cast<int>(picture.width * 4)) != 0;
}

} // namespace zevo::pictures
