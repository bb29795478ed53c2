/*
 * Gathers the texts whose translation lookup missed in one process-wide map, and writes them to
 * the file the environment names. A recorder is installed at the start and taken away before
 * writing; with the variable unset, neither step does anything.
 */
#include "tools/zevo-ui-shot/misses.hpp"

#include "tools/zevo-i18n/table_file.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-core/config/text_file.hpp"

#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <string>

namespace zevo::ui_shot {

namespace {

struct Kept {
    std::mutex mutex;
    std::map<std::string, bool, std::less<>> misses; // text → has a row
};

Kept& kept() {
    static Kept k;
    return k;
}

// Repeated texts are dropped, so the first has_row given for a text stands.
void keep(std::string_view english, bool has_row) {
    Kept& k = kept();
    const std::lock_guard lock(k.mutex);
    if (!k.misses.contains(english))
        k.misses.emplace(std::string(english), has_row);
}

const char* file_named() {
    const char* file = std::getenv("ZEVO_UI_SHOT_MISSES");
    // A variable set to nothing counts as unset.
    return file != nullptr && *file != '\0' ? file : nullptr;
}

} // namespace

void keep_misses_from_environment() {
    if (file_named() != nullptr)
        i18n::set_miss_recorder(keep);
}

bool write_misses() {
    const char* file = file_named();
    if (file == nullptr)
        return true;
    i18n::set_miss_recorder(nullptr);
    std::string out;
    {
        Kept& k = kept();
        const std::lock_guard lock(k.mutex);
        // The map's order sorts the lines by text, whatever order the lookups came in.
        for (const auto& [text, has_row] : k.misses)
            out += std::string(has_row ? "no cell\t" : "no row\t") + i18n_tool::escape_cell(text) + "\n";
    }
    if (auto written = config::write_text_file(file, out); !written) {
        std::cerr << "zevo-ui-shot: cannot write " << file << ": " << written.error() << "\n";
        return false;
    }
    return true;
}

} // namespace zevo::ui_shot
