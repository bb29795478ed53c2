// zevo-frame: the frame file and the virtual camera as another program sees
// them.
//   zevo-frame info               the frame file's path and header fields
//   zevo-frame write PICTURE      a PNG or JPEG, scaled to 1920x1080, written as the compositor would
//   zevo-frame register           the camera library's registration entry point, as the installer calls it
//   zevo-frame unregister         its unregistration entry point
//   zevo-frame camera N OUT.y4m   opens the registered camera, takes N samples, writes them as Y4M
// ZEVO_FRAME_PATH, PROGRAMDATA and APPDATA choose the files, as for the program.
#include "zevo-core/shared_frame.hpp"
#include "zevo-core/watermark/i420.hpp"
#include "zevo-platform/com.hpp"
#include "zevo-platform/virtual_camera.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include <dlfcn.h>
#include <fmt/format.h>
#include <stb_image.h>

namespace {

using zevo::RgbaImage;

// Kept as text and turned into a GUID when `camera` runs. It has to be the class the camera was
// registered under, because the open goes by this ID.
constexpr const char* camera_class = "{9E3C6C4F-2B7A-4E1D-9B0A-5C6D7E8F9A0B}";

// Returns 2, so a script can tell a wrong command line from a command that ran and failed, which
// returns 1.
int usage() {
    std::fputs("usage: zevo-frame info | write PICTURE | register | unregister | camera N OUT.y4m\n", stderr);
    return 2;
}

// Returns the exit code 1, so a command can print its reason and leave in one statement.
int error(const std::string& text) {
    fmt::print(stderr, "zevo-frame: {}\n", text);
    return 1;
}

// On failure the result is null and `failure` holds the reason. On success `failure` is left
// untouched, so read it only after a null result.
std::shared_ptr<zevo::SharedFrame> open_frame(std::string& failure) {
    auto path = zevo::shared_frame::frame_path();
    if (!path) {
        failure = path.error();
        return nullptr;
    }
    auto frame = zevo::SharedFrame::open(*path);
    if (!frame) {
        failure = frame.error().message;
        return nullptr;
    }
    return *frame;
}

int info() {
    std::string failure;
    auto frame = open_frame(failure);
    if (!frame)
        return error(failure);
    // Held by value, so the fields printed below come from one copy of the header.
    const zevo::FrameHeader h = frame->header();
    fmt::print(
        "path: {}\nmagic: 0x{:08X}\nversion: {}\nsequence: {}\nwidth: {}\nheight: {}\nframe number: {}\n"
        "ready: {}\n",
        zevo::shared_frame::frame_path()->string(), h.magic, h.version, h.sequence, h.width, h.height,
        h.frame_number, h.ready);
    return 0;
}

// A plain bilinear scale; good enough for a check picture.
RgbaImage scale(const std::uint8_t* src, int w, int h, std::uint32_t tw, std::uint32_t th) {
    // Width and height are scaled independently, so a picture that is not 16:9 comes out stretched
    // rather than cropped or padded.
    RgbaImage out = RgbaImage::make(tw, th);
    for (std::uint32_t y = 0; y < th; ++y) {
        // The half-pixel shifts line up pixel centres instead of corners. Scaling 540 rows to
        // 1080, row 1 gives 1.5 * 0.5 - 0.5 = 0.25, a quarter of the way from source row 0 to row
        // 1. Row 0 gives -0.25, which the max raises to 0.
        const float fy = std::max(0.0f, (static_cast<float>(y) + 0.5f) * static_cast<float>(h) / th - 0.5f);
        const int y0 = std::min(static_cast<int>(fy), h - 1);
        // On the last source row the neighbour is the row itself, so nothing is read past the
        // picture. In the same example, row 1079 gives 539.25, and y0 and y1 are both 539.
        const int y1 = std::min(y0 + 1, h - 1);
        const float wy = fy - static_cast<float>(y0);
        for (std::uint32_t x = 0; x < tw; ++x) {
            const float fx =
                std::max(0.0f, (static_cast<float>(x) + 0.5f) * static_cast<float>(w) / tw - 0.5f);
            const int x0 = std::min(static_cast<int>(fx), w - 1);
            const int x1 = std::min(x0 + 1, w - 1);
            const float wx = fx - static_cast<float>(x0);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int xx, int yy) { return static_cast<float>(src[(yy * w + xx) * 4 + c]); };
                const float top = at(x0, y0) * (1 - wx) + at(x1, y0) * wx;
                const float bottom = at(x0, y1) * (1 - wx) + at(x1, y1) * wx;
                // The cast cuts off the fraction, so adding 0.5 first makes it round to the
                // nearest value.
                out.pixel(x, y)[c] = static_cast<std::uint8_t>(top * (1 - wy) + bottom * wy + 0.5f);
            }
        }
    }
    return out;
}

int write(const char* picture) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds, which the four-byte steps
    // in `scale` rely on. `channels` receives the file's own count and is not used.
    std::uint8_t* pixels = stbi_load(picture, &w, &h, &channels, 4);
    if (pixels == nullptr)
        return error(fmt::format("cannot read {}: {}", picture, stbi_failure_reason()));
    RgbaImage frame = scale(pixels, w, h, 1920, 1080);
    // `scale` has made its own copy, so the decoded picture can go before the returns below.
    stbi_image_free(pixels);
    std::string failure;
    auto file = open_frame(failure);
    if (!file)
        return error(failure);
    const auto i420 = zevo::watermark::rgba_to_i420(frame);
    file->write_i420(i420, frame.width, frame.height);
    fmt::print("wrote {}x{} from {} ({}x{})\n", frame.width, frame.height, picture, w, h);
    return 0;
}

int call_entry(const char* name) {
    // RTLD_NOW makes a missing symbol fail here with a message instead of in the middle of the
    // entry call. The library stays loaded until the program exits.
    void* library = dlopen(ZEVO_MF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return error(fmt::format("cannot load {}: {}", ZEVO_MF_LIBRARY, dlerror()));
    auto entry = reinterpret_cast<zevo::com::HResult (*)()>(dlsym(library, name));
    if (entry == nullptr)
        return error(fmt::format("{} has no {}", ZEVO_MF_LIBRARY, name));
    const zevo::com::HResult hr = entry();
    fmt::print("{}: {}\n", name, zevo::com::hresult_text(hr));
    return zevo::com::succeeded(hr) ? 0 : 1;
}

int camera(const char* count_text, const char* out_path) {
    char* end = nullptr;
    const long count = std::strtol(count_text, &end, 10);
    // Refuses text without digits, trailing characters as in "12x", and counts outside 1 to
    // 10,000. A number too large for long comes back from strtol as its limit and fails the range
    // test too.
    if (end == count_text || *end != '\0' || count < 1 || count > 10'000)
        return error(fmt::format("not a sample count: {}", count_text));
    auto opened =
        zevo::platform::virtual_camera::OpenedCamera::open(*zevo::com::guid_from_text(camera_class));
    if (!opened)
        return error(opened.error());
    // Opened after the camera, so a camera that fails to open does not empty an existing output
    // file.
    std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
    if (!out)
        return error(fmt::format("cannot write {}", out_path));
    // The size and rate are fixed text, not taken from the samples. With this header a reader
    // expects 1920 * 1080 * 3 / 2 = 3,110,400 bytes after each FRAME line, which can be compared
    // with the byte count printed per sample.
    out << "YUV4MPEG2 W1920 H1080 F30:1 Ip A1:1 C420jpeg XCOLORRANGE=LIMITED\n";
    for (long i = 0; i < count; ++i) {
        auto sample = (*opened)->next_sample();
        if (!sample)
            return error(sample.error());
        out << "FRAME\n";
        out.write(reinterpret_cast<const char*>(sample->bytes.data()),
                  static_cast<std::streamsize>(sample->bytes.size()));
        fmt::print("sample {} time {} duration {} bytes {}\n", i + 1, sample->time, sample->duration,
                   sample->bytes.size());
    }
    // Stream error bits stay set, so a write that failed at an earlier sample still shows here.
    return out ? 0 : error(fmt::format("cannot write {}", out_path));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    // Safe to read because argc was tested above. Each command also demands its exact argument
    // count, and anything else ends in the usage text.
    const std::string_view command = argv[1];
    if (command == "info" && argc == 2)
        return info();
    if (command == "write" && argc == 3)
        return write(argv[2]);
    if (command == "register" && argc == 2)
        return call_entry("DllRegisterServer");
    if (command == "unregister" && argc == 2)
        return call_entry("DllUnregisterServer");
    if (command == "camera" && argc == 4)
        return camera(argv[2], argv[3]);
    return usage();
}
