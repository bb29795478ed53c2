#pragma once
// Names for files that carry only the time to the second in their name.

#include <filesystem>
#include <string_view>

namespace zevo {

// "<stem>.<extension>" in the folder, or "<stem>-2.<extension>" and so on
// when that name is taken. The name is reserved by creating the empty file,
// so two saves within one second never write to one file. When a file
// cannot be made for another reason than a taken name, that name is
// returned: the writer then reports why.
std::filesystem::path reserve_new_file(const std::filesystem::path& folder, std::string_view stem,
                                       std::string_view extension);

} // namespace zevo
