// The C++ source of the compiled-in catalogue: the tables as plain constant
// data, in the form catalogue_tables() hands out.
#pragma once

#include "tools/zevo-i18n/table_file.hpp"

#include <span>
#include <string>

namespace zevo::i18n_tool {

// A C++ string literal of the bytes: quotes, backslashes and control
// characters escaped (as three-digit octal), a "?" after a "?" too (no
// trigraph warning), everything else as it stands.
std::string cpp_literal(std::string_view bytes);

// The source of zevo-app/shell/i18n_catalogue.cpp; fails with "NAME:LINE:
// reason" on a row that has not exactly 16 cells.
Result<std::string> catalogue_source(std::span<const Table> tables);

} // namespace zevo::i18n_tool
