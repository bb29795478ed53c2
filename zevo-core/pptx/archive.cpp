/*
 * Opens a ZIP file read-only through libzip and hands out its entries under two caps, one per
 * entry and one for all reads together. Archive::read keeps the running total and remembers the
 * first entry refused for its size; first_over_cap makes a like test beforehand from the stated
 * sizes alone. read_entry_text and read_entry_bytes sit on top of read, the former adding a UTF-8
 * check.
 */
#include "zevo-core/pptx/archive.hpp"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zevo::pptx {

namespace {

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFile = std::unique_ptr<zip_file_t, FileCloser>;

} // namespace

void Archive::Closer::operator()(zip* archive) const {
    // Closes the archive without writing anything back.
    zip_discard(archive);
}

std::expected<Archive, Archive::OpenError> Archive::open(const std::string& path, std::stop_token stop) {
    // Opening the file ourselves first tells "cannot open" apart from
    // "not an archive" with the system's own wording.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(OpenError{std::strerror(errno), false});
    int error = 0;
    // On success the archive owns the descriptor and closes it later; only on failure is it still
    // ours to close.
    zip_t* archive = zip_fdopen(fd, ZIP_RDONLY, &error);
    if (!archive) {
        ::close(fd);
        return std::unexpected(OpenError{{}, true});
    }
    return Archive(archive, std::move(stop));
}

std::size_t Archive::entry_count() const {
    zip_int64_t count = zip_get_num_entries(zip_.get(), 0);
    return count < 0 ? 0 : static_cast<std::size_t>(count);
}

std::optional<std::string> Archive::openable_entry_name(std::size_t index) const {
    const char* name = zip_get_name(zip_.get(), index, 0);
    if (!name)
        return std::nullopt;
    // Opened only to learn whether it can be; the handle closes again on return.
    ZipFile file(zip_fopen_index(zip_.get(), index, 0));
    if (!file)
        return std::nullopt;
    return std::string(name);
}

std::optional<std::vector<std::uint8_t>> Archive::read(const std::string& name) {
    if (stop_.stop_requested())
        return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(zip_.get(), name.c_str(), 0, &stat) != 0)
        return std::nullopt;
    ZipFile file(zip_fopen_index(zip_.get(), stat.index, 0));
    if (!file)
        return std::nullopt;

    // bytes_read_ never passes max_archive_bytes, so the subtraction cannot wrap. With 960 MiB
    // already read, 64 MiB are left, which then counts instead of the 128 MiB entry cap.
    std::uint64_t budget = std::min(max_entry_bytes, max_archive_bytes - bytes_read_);
    auto over_cap = [&]() -> std::optional<std::vector<std::uint8_t>> {
        if (!oversized_)
            oversized_ = name;
        return std::nullopt;
    };
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > budget)
        return over_cap();
    // An entry that inflates to more than it states is cut where it passes
    // its statement, so that what the caps allowed is all that is inflated.
    if (stat.valid & ZIP_STAT_SIZE)
        budget = stat.size;

    // Read in chunks and stop at the cap whatever the data holds.
    std::vector<std::uint8_t> bytes;
    if (stat.valid & ZIP_STAT_SIZE)
        bytes.reserve(static_cast<std::size_t>(stat.size));
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        if (stop_.stop_requested())
            return std::nullopt;
        zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        // Tested before the chunk is appended, so the buffer never holds more than the budget. An
        // entry that states 100 bytes but yields 150 is refused here and recorded as oversized.
        if (bytes.size() + static_cast<std::uint64_t>(got) > budget)
            return over_cap();
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // Only complete reads count towards the total, and reading the same entry again counts again.
    bytes_read_ += bytes.size();
    return bytes;
}

std::optional<std::string> Archive::first_over_cap(std::span<const std::string> names) const {
    // Starts from what was already read, so the answer depends on when it is asked.
    std::uint64_t total = bytes_read_;
    for (const std::string& name : names) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(zip_.get(), name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            continue;
        // total stays within the archive cap, so the subtraction cannot wrap. A name listed twice
        // is counted twice, as two reads would be.
        if (stat.size > max_entry_bytes || stat.size > max_archive_bytes - total)
            return name;
        total += stat.size;
    }
    return std::nullopt;
}

bool is_valid_utf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // Stray continuation bytes, C0 and C1, which could only start overlong forms, and F5
            // upward end here.
            return false;
        }
        // i + extra is the index of the sequence's last byte, which must lie inside the text.
        if (i + extra >= n)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Two-byte forms need no test, as starting at C2 already rules out overlong ones. E0 80 80
        // decodes to 0 and F4 90 80 80 to 0x110000; both are refused.
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

std::optional<std::string> read_entry_text(Archive& archive, const std::string& name) {
    auto bytes = archive.read(name);
    if (!bytes)
        return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    if (!is_valid_utf8(text))
        return std::nullopt;
    return text;
}

std::optional<std::vector<std::uint8_t>> read_entry_bytes(Archive& archive, const std::string& name) {
    return archive.read(name);
}

} // namespace zevo::pptx
