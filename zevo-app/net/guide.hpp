// The built-in HTML guide: one page per interface language, written once per
// version into the user's own data folder and opened in the browser at a
// section.
#pragma once

#include "zevo-base/result.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::help_doc {

// The section anchors, in page order; callers pass these as topics.
inline constexpr std::string_view anchors[] = {
    "start",      "scenes", "sources",     "split",  "captions",    "layers",
    "background", "border", "transitions", "away",   "lowerthirds", "annotate",
    "triggers",   "cues",   "hotkeys",     "remote", "presets",     "trouble"};

// The two-letter code of a language index (above 15 counts as 15).
std::string_view language_code(unsigned index);
// The page of a language code; English for a code without one.
std::string document(std::string_view code);

// Where the guide of a language is written: a folder of this user's own.
std::filesystem::path guide_path(std::string_view code);

// Starts the browser on an address; the default is the user's default
// program for it (app_paths::open_with_shell).
using Opener = std::function<Result<void>(const std::string& address)>;

// Makes sure the guide of the current language exists and opens it at the
// anchor ("" opens the top of the page).
Result<void> open_guide(std::string_view anchor);
Result<void> open_guide(std::string_view anchor, const Opener& opener);

// The process-wide slot of the last failure, emptied by the UI every frame.
void report_failure(std::string text);
std::optional<std::string> take_failure();

} // namespace zevo::help_doc
