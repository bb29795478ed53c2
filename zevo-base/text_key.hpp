// Marks an English text that is stored or handed on to be shown later, so
// that the translation catalogue's extractor finds it; the text itself is
// unchanged. Here at the ground floor so that the model's own display names
// can be marked where they are written; the interface translates them with
// i18n::tr when it shows them.
#pragma once

#include <string_view>

namespace zevo::i18n {

consteval std::string_view key(std::string_view english) {
    return english;
}

} // namespace zevo::i18n
