// Translations of the user-visible texts. Every text is written in English in
// the code and passes through tr() where it is shown; the English text is the
// lookup key.
#pragma once

// i18n::key, which marks an English text stored or handed on to be shown
// later.
#include "zevo-base/text_key.hpp"

#include <array>
#include <atomic>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zevo::i18n {

inline constexpr std::size_t language_count = 16;

// The language codes in their fixed order; the index is the language index.
inline constexpr std::array<std::string_view, language_count> LANGUAGE_CODES = {
    "en", "es", "fr", "de", "it", "pt", "nl", "pl", "tr", "cs", "sv", "ru", "uk", "ja", "ko", "zh"};

// The current language index; 0 (English) at start. Written by the UI thread.
extern std::atomic<unsigned> LANGUAGE;

// The index of a language code compared exactly ("de" but not "DE"); 0 for
// anything else, the empty text included.
unsigned language_index(std::string_view code);

// `english` in the current language; `english` itself in English or when the
// catalogue has no row for it. The result points into the catalogue or into
// the argument.
std::string_view tr(std::string_view english);

// A stored text that is either an English key (marked i18n::key where it
// was stored) or one already written in the language with its values
// filled in, such as the status line: the key's translation, else the text
// as it stands. Unlike tr(), it records no miss: a text already translated
// is no missing row.
std::string_view tr_stored(std::string_view text);

// tr(english) with its first "{}" replaced by `argument`; later "{}" stay.
std::string tr_fill(std::string_view english, std::string_view argument);

// `pattern` (a text tr() gave) with each "{}" in turn replaced by the next
// value; a value's own text is never searched again, so a name holding "{}"
// stays as it is. "{}" beyond the values stay.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// For tests: called by tr() with each text it finds no translation for in
// a language other than English, and whether the catalogue has a row for it
// (a row whose cell is not written yet). From any thread that translates;
// none by default, and none with a null recorder.
using MissRecorder = void (*)(std::string_view english, bool has_row);
void set_miss_recorder(MissRecorder recorder);

} // namespace zevo::i18n
