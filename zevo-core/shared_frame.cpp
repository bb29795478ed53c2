/*
 * Publishes pictures into a memory-mapped file and copies them out again under a sequence lock
 * made of atomics and fences. write_i420 makes the sequence word odd, fills in the picture and
 * header, then stores the next even value; read_latest loads that word before and after its copy
 * and compares. The picture's length is not stored: both sides derive it from width and height
 * through picture_size, so they must keep using the same formula.
 */
#include "zevo-core/shared_frame.hpp"

#include "zevo-platform/paths.hpp"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

namespace zevo {
namespace {

// Fields are stored in native byte order, and the writer relies on the low half of a 64-bit word
// coming first.
static_assert(std::endian::native == std::endian::little, "the frame file is little-endian");

constexpr std::size_t magic_offset = 0;
constexpr std::size_t sequence_offset = 8;
constexpr std::size_t width_offset = 12;
constexpr std::size_t height_offset = 16;
// The offset jumps from 16 to 24 so that this 8-byte field lies on a multiple of 8, as its atomic
// access requires.
constexpr std::size_t frame_number_offset = 24;
constexpr std::size_t ready_offset = 32;
constexpr int read_attempts = 8;

// Every header field is naturally aligned inside the page-aligned mapping, so
// it can be read and written as an atomic of its own width.
template <typename T> std::atomic_ref<T> field(std::uint8_t* base, std::size_t offset) {
    return std::atomic_ref<T>(*reinterpret_cast<T*>(base + offset));
}

// Strict check: stray continuation bytes, cut-off sequences, overlong forms, surrogates and values
// above 0x10FFFF are all refused.
bool valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte must lie inside the text, so a three-byte lead with one byte
        // after it fails here before anything is read past the end.
        if (i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 =
            // 0xE9.
            cp = (cp << 6) | (d & 0x3F);
        }
        // Indexed by the number of continuation bytes, to refuse overlong forms: C0 80 decodes to
        // 0, below the 0x80 that two bytes must reach.
        constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

inline void spin_hint() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

namespace shared_frame {

Result<std::filesystem::path> frame_path() {
    if (const char* value = std::getenv("ZEVO_FRAME_PATH"); value != nullptr && valid_utf8(value))
        return std::filesystem::path(value);
    auto base = platform::program_data_dir();
    if (!base)
        return fail(base.error());
    return *base / "Zevox" / "frame.bin";
}

std::uint64_t picture_size(std::uint32_t width, std::uint32_t height) {
    // Full-size luma plus two quarter-size chroma planes: 1920 x 1080 gives 2,073,600 + 540 x 1920
    // = 3,110,400. Odd sides round down for chroma, so 3 x 3 gives 9 + 1 x 2 = 11.
    return std::uint64_t{width} * height + std::uint64_t{height / 2} * (width & ~1u);
}

bool valid_size(std::uint64_t size) {
    return size >= 1 && size <= frame_max_picture;
}

} // namespace shared_frame

std::expected<std::shared_ptr<SharedFrame>, platform::OsError>
SharedFrame::open(const std::filesystem::path& path) {
    if (path.has_parent_path()) {
        std::error_code ignored; // the open below reports what is wrong
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    auto file = platform::MappedFile::open(path, frame_file_size);
    if (!file)
        return std::unexpected(file.error());
    return std::make_shared<SharedFrame>(std::move(*file));
}

void SharedFrame::write_i420(std::span<const std::uint8_t> picture, std::uint32_t width,
                             std::uint32_t height) {
    const std::uint64_t size = shared_frame::picture_size(width, height);
    // Checked before anything changes, so a skipped picture neither touches the sequence word nor
    // uses up a frame number. Bytes beyond the computed size are ignored.
    if (!shared_frame::valid_size(size) || picture.size() < size)
        return;
    std::uint8_t* base = file_.data();
    const std::uint64_t number = counter_.fetch_add(1, std::memory_order_relaxed) + 1;

    auto sequence = field<std::uint32_t>(base, sequence_offset);
    // Setting the bit, rather than adding one, also copes with a word left odd by an interrupted
    // write: 6 goes to 7 and then 8, and a leftover 7 stays 7 and then becomes 8.
    const std::uint32_t odd = sequence.load(std::memory_order_relaxed) | 1u;
    sequence.store(odd, std::memory_order_relaxed);
    // The odd value must be visible before any byte of the picture.
    std::atomic_thread_fence(std::memory_order_release);

    std::memcpy(base + frame_header_size, picture.data(), size);
    // One store writes two fields: the magic in the low half at offset 0 and the version in the
    // high half at offset 4.
    field<std::uint64_t>(base, magic_offset)
        .store(std::uint64_t{frame_magic} | (std::uint64_t{frame_version} << 32), std::memory_order_relaxed);
    field<std::uint32_t>(base, width_offset).store(width, std::memory_order_relaxed);
    field<std::uint32_t>(base, height_offset).store(height, std::memory_order_relaxed);
    field<std::uint64_t>(base, frame_number_offset).store(number, std::memory_order_relaxed);
    field<std::uint32_t>(base, ready_offset).store(1, std::memory_order_relaxed);

    // The release order makes the picture and header fields visible to a reader that loads this
    // even value with acquire.
    sequence.store(odd + 1, std::memory_order_release);
}

std::optional<FramePicture> SharedFrame::read_latest(std::vector<std::uint8_t>& buffer) const {
    std::uint8_t* base = file_.data();
    auto sequence = field<std::uint32_t>(base, sequence_offset);
    auto width_field = field<std::uint32_t>(base, width_offset);
    auto height_field = field<std::uint32_t>(base, height_offset);
    for (int attempt = 0; attempt < read_attempts; ++attempt) {
        const std::uint32_t before = sequence.load(std::memory_order_acquire);
        // Odd means a copy is in progress. Waiting here uses up an attempt, which keeps the loop
        // bounded.
        if ((before & 1u) != 0) {
            spin_hint();
            continue;
        }
        const auto magic = field<std::uint32_t>(base, magic_offset).load(std::memory_order_relaxed);
        const auto ready = field<std::uint32_t>(base, ready_offset).load(std::memory_order_relaxed);
        // This ends the call without a retry, since the file holds no published picture.
        if (magic != frame_magic || ready == 0)
            return std::nullopt;
        const std::uint32_t width = width_field.load(std::memory_order_relaxed);
        const std::uint32_t height = height_field.load(std::memory_order_relaxed);
        const std::uint64_t size = shared_frame::picture_size(width, height);
        // The sides come from shared memory, so the size is checked before it sets the buffer's
        // length and how much of the mapping is read.
        if (!shared_frame::valid_size(size))
            return std::nullopt;
        buffer.resize(size);
        std::memcpy(buffer.data(), base + frame_header_size, size);
        // Keeps the reads of the copy from moving after the second load of the sequence word,
        // which would let a torn picture pass.
        std::atomic_thread_fence(std::memory_order_acquire);
        // The size was computed from the first reading of the fields; the
        // copy counts only if they still say the same.
        const std::uint32_t width_after = width_field.load(std::memory_order_relaxed);
        const std::uint32_t height_after = height_field.load(std::memory_order_relaxed);
        if (sequence.load(std::memory_order_relaxed) == before && width_after == width &&
            height_after == height) {
            return FramePicture{width, height};
        }
    }
    // After failed attempts the buffer may hold a mix of two pictures, so its content counts only
    // when a FramePicture is returned.
    return std::nullopt;
}

// Each field is loaded on its own, so during a write the result can combine values of two
// pictures.
FrameHeader SharedFrame::header() const {
    std::uint8_t* base = file_.data();
    FrameHeader h;
    h.magic = field<std::uint32_t>(base, magic_offset).load(std::memory_order_relaxed);
    h.version = field<std::uint32_t>(base, 4).load(std::memory_order_relaxed);
    h.sequence = field<std::uint32_t>(base, sequence_offset).load(std::memory_order_acquire);
    h.width = field<std::uint32_t>(base, width_offset).load(std::memory_order_relaxed);
    h.height = field<std::uint32_t>(base, height_offset).load(std::memory_order_relaxed);
    h.frame_number = field<std::uint64_t>(base, frame_number_offset).load(std::memory_order_relaxed);
    h.ready = field<std::uint32_t>(base, ready_offset).load(std::memory_order_relaxed);
    return h;
}

} // namespace zevo
