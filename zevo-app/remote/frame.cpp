/*
 * Encodes an RGBA picture as JPEG bytes with TurboJPEG, keeping the encoder handle and the
 * library's output buffer in owners so that the early returns release them too.
 */
#include "zevo-app/remote/pages.hpp"

#include <turbojpeg.h>

#include <memory>

namespace zevo::remote {

namespace {
struct CompressorFree {
    void operator()(void* handle) const { tjDestroy(handle); }
};
} // namespace

Result<std::vector<std::uint8_t>> encode_jpeg(const RgbaImage& picture) {
    if (picture.width == 0 || picture.height == 0 ||
        picture.pixels.size() < RgbaImage::byte_size(picture.width, picture.height))
        return fail("the picture is empty");
    std::unique_ptr<void, CompressorFree> handle(tjInitCompress());
    if (!handle)
        return fail("the JPEG encoder could not be made");
    // TJPF_RGBX reads four bytes per pixel and ignores the fourth, so alpha
    // is dropped without a copy.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // The pitch of 0 tells the library that rows follow each other without padding. As jpeg starts
    // out null, the library allocates the output buffer itself.
    const int rc = tjCompress2(handle.get(), picture.pixels.data(), static_cast<int>(picture.width), 0,
                               static_cast<int>(picture.height), TJPF_RGBX, &jpeg, &size, TJSAMP_420, 85, 0);
    // Taken over before the result is checked, so a buffer left by a failed call is freed as well;
    // unique_ptr skips the deleter for null.
    std::unique_ptr<unsigned char, decltype(&tjFree)> owned(jpeg, &tjFree);
    if (rc != 0 || jpeg == nullptr)
        return fail("the JPEG encoder failed");
    return std::vector<std::uint8_t>(jpeg, jpeg + size);
}

} // namespace zevo::remote
