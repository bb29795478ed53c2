// Where new keys go: each key the code uses that no table has yet becomes a
// row of the table its code belongs to, by the code's folder under
// zevo-app/ (shell and general; widget kits; stage and inspector; scenes and
// live; settings, tour and support). A key used in several folders goes to
// the first of their tables.
#pragma once

#include "tools/zevo-i18n/checks.hpp"

namespace zevo::i18n_tool {

// The index of the table, 0 to 4, for a source file's path.
std::size_t table_for(std::string_view file);

struct NewRow {
    std::string key;
    std::size_t table = 0;
    std::string file; // the first use
    std::size_t line = 0;
};

// In the order of first use; empty texts and never-keys are left out.
std::vector<NewRow> new_rows(std::span<const Table> tables, const Extracted& code, const Lists& lists);

} // namespace zevo::i18n_tool
