// What the camera library tells about itself where nobody sees a console: a
// trace of every call its host makes (only while the switch file "debug.txt"
// existed in the shared Zevox folder when the library was loaded) and a crash
// file when it fails unexpectedly.
#pragma once

#include "zevo-platform/com.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::mf::diag {

// The trace file stops growing at this size.
inline constexpr std::uint64_t trace_cap_bytes = 4 * 1024 * 1024;

// The switch folder when the switch file existed at the first call of the process.
const std::optional<std::filesystem::path>& tracing_enabled();

void trace(std::string_view message);

// "{object} REJECTED QI {identifier}".
void com_trace_qi_rejected(std::string_view object, const com::Guid* iid);

// Identifiers as trace lines show them: 8-4-4-4-12 upper-case hex, no braces.
std::string id_text(const com::Guid& guid);

// Writes "zevo-crash-<unix seconds>.txt" into the temporary folder, with the
// failure and a backtrace of the calling thread; failures to write are ignored.
void write_crash_file(std::string_view failure);

// Replaces the process's terminate handler, once: an exception or broken
// invariant inside the library writes a crash file, then ends the process.
void install_crash_hook();

} // namespace zevo::mf::diag
