/*
 * Hands out ids and unique names for library entries and looks entries up again by id or by equal
 * source. New entries are appended in add alone; find_or_add reaches it only when a search from
 * the front meets no equal source. remove leaves next_id untouched, which keeps the id of a
 * removed entry from coming back.
 */
#include "zevo-core/config/source_library.hpp"

#include "zevo-core/unique_name.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace zevo {

namespace {

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The sizes are compared first because this form of std::equal reads as many characters of b as a
// has.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ascii_lower(x) == ascii_lower(y);
           });
}

} // namespace

std::string NamedSource::display_label() const {
    std::string description = source::describe(source);
    if (equal_ignoring_ascii_case(name, description))
        return name;
    return name + " — " + description;
}

std::uint64_t SourceLibrary::add(Source source, std::string_view name) {
    std::uint64_t candidate = 1;
    if (!sources.empty()) {
        const auto largest = std::max_element(sources.begin(), sources.end(),
                                              [](const auto& a, const auto& b) { return a.id < b.id; });
        // Only a library read from a file can hold the largest id there is;
        // the candidate then wraps to 0 and next_id or 1 stands in.
        candidate = largest->id + 1;
    }
    // With ids 3 and 7 and next_id 5 the new id is 8 and next_id becomes 9. If 8 is then removed,
    // the candidate is 8 again, but next_id lifts the next id to 9.
    std::uint64_t id = std::max(candidate, next_id);
    if (id == 0)
        id = 1;
    next_id = id + 1;
    NamedSource entry;
    entry.id = id;
    entry.name = unique_name(name);
    entry.source = std::move(source);
    sources.push_back(std::move(entry));
    return id;
}

std::uint64_t SourceLibrary::find_or_add(Source source, std::string_view name) {
    // The name plays no part in the match: an entry found here keeps its own name and the one
    // passed in is dropped.
    for (const auto& entry : sources)
        if (entry.source == source)
            return entry.id;
    return add(std::move(source), name);
}

void SourceLibrary::remove(std::uint64_t id) {
    std::erase_if(sources, [id](const NamedSource& s) { return s.id == id; });
}

std::string SourceLibrary::unique_name(std::string_view name) const {
    return text::unique_name(name, [this](std::string_view candidate) {
        return std::any_of(sources.begin(), sources.end(),
                           [&](const auto& s) { return s.name == candidate; });
    });
}

const NamedSource* SourceLibrary::find(const std::vector<NamedSource>& sources,
                                       std::optional<std::uint64_t> id) {
    if (!id)
        return nullptr;
    const auto it = std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return s.id == *id; });
    return it == sources.end() ? nullptr : &*it;
}

NamedSource* SourceLibrary::find(std::vector<NamedSource>& sources, std::optional<std::uint64_t> id) {
    // as_const selects the const overload; without it the call would recurse into itself. Casting
    // const away is allowed because the caller's vector is not const.
    return const_cast<NamedSource*>(find(std::as_const(sources), id));
}

} // namespace zevo
