// The compiled-in translation rows: column 0 is the English key, columns 1 to
// 15 its translations in the order of LANGUAGE_CODES.
#pragma once

#include "zevo-app/shell/i18n.hpp"

#include <span>

namespace zevo::i18n {

using CatalogueRow = std::array<std::string_view, language_count>;

// The catalogue's tables, read in order.
std::span<const std::span<const CatalogueRow>> catalogue_tables();

} // namespace zevo::i18n
