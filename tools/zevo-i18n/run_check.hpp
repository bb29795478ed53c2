// The whole check of a catalogue folder against the code: its tables, its
// four lists and its README's count table.
#pragma once

#include "tools/zevo-i18n/counts.hpp"

#include <filesystem>

namespace zevo::i18n_tool {

struct CheckReport {
    std::vector<Problem> problems; // in the order of the checks
    Counts counts;
};

// The lists of a catalogue folder (a missing list is empty).
Result<Lists> read_lists(const std::filesystem::path& folder);

// Fails only when a file cannot be read.
Result<CheckReport> check_catalogue(const std::filesystem::path& folder, const Extracted& code);

} // namespace zevo::i18n_tool
