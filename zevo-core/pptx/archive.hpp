// Read access to the entries of a ZIP archive, with a cap on what one entry
// and the whole archive may unpack to, so that a crafted file cannot make us
// allocate without bound.
#pragma once

#include "zevo-base/result.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

struct zip;

namespace zevo::pptx {

// Largest number of bytes read out of one entry.
inline constexpr std::uint64_t max_entry_bytes = 128ull << 20;
// Largest number of bytes read out of one archive in all.
inline constexpr std::uint64_t max_archive_bytes = 1ull << 30;

class Archive {
public:
    // Fails with the system's text when the file cannot be opened, and with
    // `not_zip` set when it opens but is no ZIP archive.
    struct OpenError {
        std::string system_text;
        bool not_zip = false;
    };
    // A stop request makes every later read fail, and ends one under way
    // between two chunks.
    static std::expected<Archive, OpenError> open(const std::string& path, std::stop_token stop = {});

    std::size_t entry_count() const;
    // The entry's name when the ZIP reader can open it, else none.
    std::optional<std::string> openable_entry_name(std::size_t index) const;
    // The entry's bytes; none when missing, unreadable or over a cap. An
    // entry is never inflated past the size the archive states for it.
    std::optional<std::vector<std::uint8_t>> read(const std::string& name);

    // The first of `names` that reading them all in this order would leave
    // unread for passing a cap, judged by the sizes the archive states,
    // without inflating anything; none when all of them fit. Missing entries
    // count as empty.
    std::optional<std::string> first_over_cap(std::span<const std::string> names) const;

    // The first entry that was left unread because it passed a cap.
    const std::optional<std::string>& oversized_entry() const { return oversized_; }

private:
    struct Closer {
        void operator()(zip* archive) const;
    };
    Archive(zip* archive, std::stop_token stop) : zip_(archive), stop_(std::move(stop)) {}

    std::unique_ptr<zip, Closer> zip_;
    std::stop_token stop_;
    std::uint64_t bytes_read_ = 0;
    std::optional<std::string> oversized_;
};

// Entry text; none when the entry is missing, unreadable or not valid UTF-8.
std::optional<std::string> read_entry_text(Archive& archive, const std::string& name);
std::optional<std::vector<std::uint8_t>> read_entry_bytes(Archive& archive, const std::string& name);

bool is_valid_utf8(const std::string& text);

} // namespace zevo::pptx
