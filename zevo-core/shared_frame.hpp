// The frame file: the one channel between the compositor of zevo-app, which
// publishes each composed I420 picture, and the camera library, which reads
// the newest one. A 40-byte header precedes the picture; the writer makes the
// sequence word odd while it copies, and readers retry until they copied a
// picture during which the word stayed even and unchanged. No lock is shared.
#pragma once

#include "zevo-base/result.hpp"
#include "zevo-platform/mapped_file.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace zevo {

inline constexpr std::uint32_t frame_magic = 0x5A45564F;
inline constexpr std::uint32_t frame_version = 2;
inline constexpr std::size_t frame_header_size = 40;
inline constexpr std::uint64_t frame_max_picture = 3'110'400; // 1920x1080
inline constexpr std::size_t frame_file_size = frame_header_size + frame_max_picture;

// The header fields as they stand in the file, read without the sequence
// protocol (for the check tool and the second-writer check before going live).
struct FrameHeader {
    std::uint32_t magic = 0;
    std::uint32_t version = 0;
    std::uint32_t sequence = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t frame_number = 0;
    std::uint32_t ready = 0;
};

struct FramePicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

namespace shared_frame {

// $ZEVO_FRAME_PATH taken whole when it is set and valid UTF-8; else "frame.bin"
// in the "Zevox" folder of the shared program-data folder. Fails only when
// that folder cannot be found safely.
Result<std::filesystem::path> frame_path();

// width x height + (height / 2) x (width with its lowest bit cleared), in 64
// bits so that no size wraps into the valid range.
std::uint64_t picture_size(std::uint32_t width, std::uint32_t height);

// Whether a picture of that size fits the file (1..=3,110,400 bytes).
bool valid_size(std::uint64_t size);

} // namespace shared_frame

class SharedFrame {
public:
    // Creates or opens the file at `path`, sizes it to exactly 3,110,440
    // bytes and maps it; missing parent folders are created first. The
    // content of an existing file is left as it was.
    static std::expected<std::shared_ptr<SharedFrame>, platform::OsError>
    open(const std::filesystem::path& path);

    // Publishes one picture; a picture of an invalid size, or a slice shorter
    // than its size, is skipped and leaves the file unchanged. One writer
    // thread per handle.
    void write_i420(std::span<const std::uint8_t> picture, std::uint32_t width, std::uint32_t height);

    // Copies the newest complete picture into `buffer` (resized to its size).
    // At most 8 attempts while the writer copies; never blocks, never writes.
    std::optional<FramePicture> read_latest(std::vector<std::uint8_t>& buffer) const;

    FrameHeader header() const;

    // Pictures written through this handle.
    std::uint64_t frames_written() const { return counter_.load(std::memory_order_relaxed); }

    explicit SharedFrame(platform::MappedFile file) : file_(std::move(file)) {}

private:
    platform::MappedFile file_;
    std::atomic<std::uint64_t> counter_{0};
};

} // namespace zevo
