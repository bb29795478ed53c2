/*
 * Answers questions about the studio's state by walking its JSON anew on each call; nothing is
 * cached. The small helpers absorb missing and mistyped members, so the lookups built on them
 * answer with an empty optional, a null pointer or an empty list instead of failing. Two further
 * functions turn seconds and names into texts short enough for a key.
 */
#include "zevo-streamdeck/state_read.hpp"

#include "zevo-core/text.hpp"
#include "zevo-core/utf8.hpp"

#include <fmt/format.h>

namespace zevo::plugin {

namespace {

// The pointer leads into the state itself and is good only while that value lives unchanged.
const json::JsonValue::Array* array_member(const json::JsonValue& state, std::string_view key) {
    const json::JsonValue* member = state.find(key);
    return member ? member->as_array() : nullptr;
}

std::optional<std::string> string_name(const json::JsonValue& element) {
    const json::JsonValue* name = element.find("name");
    if (name == nullptr || !name->as_string())
        return std::nullopt;
    return *name->as_string();
}

bool is_active(const json::JsonValue& element) {
    const json::JsonValue* active = element.find("active");
    return active && active->as_bool() == true;
}

// Folds A to Z only; all other bytes must match exactly, so accented letters that differ in case
// count as different.
bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Characters (code points) of a UTF-8 text; invalid bytes count one each.
std::vector<std::string_view> characters(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (pos < s.size()) {
        const auto d = utf8::decode_at(s, pos);
        // An undecodable byte still moves the position by one, so the loop always ends.
        const std::size_t len = d ? d->size : 1;
        out.push_back(s.substr(pos, len));
        pos += len;
    }
    return out;
}

// Counts characters, not bytes, so the cut never falls inside a multi-byte character.
std::string first_characters(std::string_view s, std::size_t count) {
    std::string out;
    std::size_t taken = 0;
    for (std::string_view c : characters(s)) {
        if (taken++ == count)
            break;
        out += c;
    }
    return out;
}

} // namespace

std::optional<std::string> active_set(const json::JsonValue& state) {
    const auto* sets = array_member(state, "sets");
    if (!sets)
        return std::nullopt;
    // The first active set decides. If it has no text name the result is empty, and later sets are
    // not tried.
    for (const json::JsonValue& set : *sets)
        if (is_active(set))
            return string_name(set);
    return std::nullopt;
}

std::optional<std::string> scene_name_at(const json::JsonValue& state, std::uint64_t index) {
    const auto* scenes = array_member(state, "scenes");
    if (!scenes || index >= scenes->size())
        return std::nullopt;
    return string_name((*scenes)[index]);
}

// Steps from the first active set and wraps around at both ends of the list.
std::optional<std::string> neighbour_set_name(const json::JsonValue& state, std::int64_t delta) {
    const auto* sets = array_member(state, "sets");
    if (!sets || sets->size() < 2)
        return std::nullopt;
    const auto n = static_cast<std::int64_t>(sets->size());
    for (std::int64_t i = 0; i < n; ++i) {
        if (is_active((*sets)[static_cast<std::size_t>(i)])) {
            // The step is reduced first so that no sum can overflow.
            std::int64_t target = (i + delta % n) % n;
            // The remainder keeps the sign of the left side. With three sets, the first active and
            // a step of -1, the target is -1 and becomes 2, the last set.
            if (target < 0)
                target += n;
            return string_name((*sets)[static_cast<std::size_t>(target)]);
        }
    }
    return std::nullopt;
}

// Compares names exactly, case and blanks included, and returns the first match as a pointer into
// the state.
const json::JsonValue* find_set(const json::JsonValue& state, std::string_view name) {
    const auto* sets = array_member(state, "sets");
    if (!sets)
        return nullptr;
    for (const json::JsonValue& set : *sets)
        if (auto n = string_name(set); n && *n == name)
            return &set;
    return nullptr;
}

std::optional<std::string> set_scene_at(const json::JsonValue& state, std::string_view set_name,
                                        std::uint64_t index) {
    const json::JsonValue* set = find_set(state, set_name);
    if (!set)
        return std::nullopt;
    const auto* scenes = array_member(*set, "scenes");
    if (!scenes || index >= scenes->size())
        return std::nullopt;
    // Inside a set the scenes are plain texts, unlike the state's own "scenes", whose elements are
    // objects with a "name".
    const auto* name = (*scenes)[index].as_string();
    if (!name)
        return std::nullopt;
    return *name;
}

// A result of 0 can mean a real zero or a missing or unusable member.
std::uint64_t state_u64(const json::JsonValue& state, std::string_view key) {
    const json::JsonValue* v = state.find(key);
    if (!v)
        return 0;
    return v->as_u64().value_or(0);
}

std::optional<bool> layer_on(const json::JsonValue& state, std::string_view name) {
    const auto* layers = array_member(state, "layers");
    if (!layers)
        return std::nullopt;
    const std::string_view wanted = text::trim(name);
    for (const json::JsonValue& layer : *layers) {
        const auto n = string_name(layer);
        // Names match regardless of ASCII case and outer blanks, so " Logo" finds "logo". The
        // first match decides, even when its "on" is missing or not a boolean and the answer is
        // therefore empty.
        if (n && ascii_equal_ignoring_case(text::trim(*n), wanted)) {
            const json::JsonValue* on = layer.find("on");
            return on ? on->as_bool() : std::nullopt;
        }
    }
    return std::nullopt;
}

// Elements without a text name are left out, so a position in the result may differ from the
// position in the array.
std::vector<std::string> collect_names(const json::JsonValue& elements) {
    std::vector<std::string> out;
    if (const auto* list = elements.as_array())
        for (const json::JsonValue& e : *list)
            if (auto n = string_name(e))
                out.push_back(std::move(*n));
    return out;
}

// Hours appear only from 3600 seconds on: 3599 gives "59:59" and 3725 gives "1:02:05".
std::string format_mmss(std::uint64_t seconds) {
    if (seconds < 3600)
        return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
    return fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// Fills at most two lines of 11 characters, word by word. "Morning show opening" gives "Morning"
// over "show": the second word would make 12 characters on the first line, and the third would
// make 12 on the second.
std::string wrap_title(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t current_length = 0; // characters of the last line
    for (std::string_view word : text::split_words(text)) {
        const std::size_t length = characters(word).size();
        if (lines.empty()) {
            // A word longer than the line is cut and its rest dropped, not carried over. The
            // length then stands at 11, so nothing more fits on that line.
            lines.push_back(first_characters(word, 11));
            current_length = std::min<std::size_t>(length, 11);
        } else if (current_length + 1 + length <= 11) {
            lines.back() += ' ';
            lines.back() += word;
            current_length += 1 + length;
        } else if (lines.size() == 2) {
            // Stops at the first word that does not fit, so that no later, shorter word can slip
            // in after a gap.
            break;
        } else {
            lines.push_back(first_characters(word, 11));
            current_length = std::min<std::size_t>(length, 11);
        }
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += '\n';
        out += lines[i];
    }
    return out;
}

} // namespace zevo::plugin
