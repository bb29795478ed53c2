// Test support: small one-colour JPEG pictures, as cameras and browsers send them.
#pragma once

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdint>
#include <vector>

namespace zevo::testing {

inline std::vector<std::uint8_t> solid_jpeg(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g,
                                            std::uint8_t b, int quality = 100) {
    std::vector<std::uint8_t> rgb;
    for (std::uint32_t i = 0; i < w * h; ++i)
        rgb.insert(rgb.end(), {r, g, b});
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Pitch 0 means tightly packed rows of w * 3 bytes, and TJSAMP_444 keeps colour at full
    // resolution. With out null, TurboJPEG allocates the buffer itself.
    EXPECT_EQ(tjCompress2(handle, rgb.data(), static_cast<int>(w), 0, static_cast<int>(h), TJPF_RGB, &out,
                          &size, TJSAMP_444, quality, 0),
              0);
    // Copied out first, because the buffer is TurboJPEG's and has to go back through tjFree.
    std::vector<std::uint8_t> jpeg(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return jpeg;
}

} // namespace zevo::testing
