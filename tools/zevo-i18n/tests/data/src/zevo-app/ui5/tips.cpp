/*
 * Marks a text with i18n::key for the key listing to find.
 */
#include "zevo-app/shell/i18n.hpp"

constexpr std::string_view close_label = i18n::key("Close");
