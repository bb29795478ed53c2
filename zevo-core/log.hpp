// The program's plain-text log of notable events: logs/zevo.log in the
// settings folder, rotated past 5 MiB into zevo.log.1 and zevo.log.2. Any
// thread may write; every failure is silent, since nothing depends on the log.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace zevo::log {

// Builds the logger on first call (creates the folder, opens the file for
// appending) and returns the log file's path. Until it has been called,
// write() and recent_lines() do nothing.
const std::filesystem::path& log_file_path();

// Appends "[<unix seconds>] <category>: <message>\n" as one unbuffered write.
void write(std::string_view category, std::string_view message);

// The last n lines of the current log joined by "\n" (no final line feed);
// empty when the logger is not built or the file cannot be read as UTF-8.
std::string recent_lines(std::size_t n);

// What tests read the log through. While a sink is set, every write also
// goes to it, whether or not the logger is built; nullptr removes it, and
// once that call has returned the old sink is not called again. The sink
// runs under a lock and must not write to the log itself.
using TestSink = std::function<void(std::string_view category, std::string_view message)>;
void set_test_sink(TestSink sink);

} // namespace zevo::log
