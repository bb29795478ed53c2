#include "zevo-app/shell/i18n.hpp"

#include "zevo-app/shell/i18n_catalogue.hpp"

#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace zevo::i18n {

std::atomic<unsigned> LANGUAGE{0};

namespace {

using Map = std::unordered_map<std::string_view, std::string_view>;

std::atomic<MissRecorder> miss_recorder{nullptr};

bool has_row(std::string_view english) {
    for (const auto table : catalogue_tables())
        for (const CatalogueRow& row : table)
            if (row[0] == english)
                return true;
    return false;
}

// One map per translated language (1 to 15), built on the first lookup in a
// language other than English; both sides point into the catalogue. A cell
// not written yet is left out, so that its key shows in English rather
// than as nothing.
const std::array<Map, language_count - 1>& maps() {
    static std::array<Map, language_count - 1> built;
    static std::once_flag once;
    std::call_once(once, [] {
        for (const auto table : catalogue_tables()) {
            for (const CatalogueRow& row : table)
                for (std::size_t column = 1; column < language_count; ++column)
                    if (!row[column].empty())
                        built[column - 1][row[0]] = row[column];
        }
    });
    return built;
}

} // namespace

unsigned language_index(std::string_view code) {
    const auto found = std::find(LANGUAGE_CODES.begin(), LANGUAGE_CODES.end(), code);
    return found == LANGUAGE_CODES.end() ? 0 : static_cast<unsigned>(found - LANGUAGE_CODES.begin());
}

namespace {

// The translation of `english` in the current language; none in English or
// without a row.
std::optional<std::string_view> lookup(std::string_view english) {
    const unsigned language =
        std::min<unsigned>(LANGUAGE.load(std::memory_order_relaxed), language_count - 1);
    if (language == 0)
        return std::nullopt;
    const Map& map = maps()[language - 1];
    const auto found = map.find(english);
    if (found == map.end())
        return std::nullopt;
    return found->second;
}

} // namespace

std::string_view tr(std::string_view english) {
    if (const auto translated = lookup(english))
        return *translated;
    if (LANGUAGE.load(std::memory_order_relaxed) != 0)
        if (const MissRecorder recorder = miss_recorder.load(std::memory_order_relaxed))
            recorder(english, has_row(english));
    return english;
}

std::string_view tr_stored(std::string_view text) {
    return lookup(text).value_or(text);
}

void set_miss_recorder(MissRecorder recorder) {
    miss_recorder.store(recorder);
}

std::string tr_fill(std::string_view english, std::string_view argument) {
    std::string text(tr(english));
    if (const auto at = text.find("{}"); at != std::string::npos)
        text.replace(at, 2, argument);
    return text;
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    std::size_t at = 0;
    for (const std::string_view value : values) {
        const std::size_t mark = pattern.find("{}", at);
        if (mark == std::string_view::npos)
            break;
        out.append(pattern.substr(at, mark - at)).append(value);
        at = mark + 2;
    }
    out.append(pattern.substr(at));
    return out;
}

} // namespace zevo::i18n
