// The source library: named sources with numeric ids that scenes and layers
// refer to, so that any number of scenes can show the same source.
#pragma once

#include "zevo-core/color.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/config/source.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {

struct NamedSource {
    std::uint64_t id = 0;
    std::string name;
    Source source;
    Rgb letterbox{0, 0, 0}; // bars left when the picture is fitted whole
    bool flip_h = false;
    bool flip_v = false;
    std::uint8_t rotate = 0; // quarter turns clockwise, modulo 4; turned before flipped
    Crop crop;

    // The name alone when it equals the description but for ASCII letter
    // case, else "name — description".
    std::string display_label() const;

    bool operator==(const NamedSource&) const = default;
};

// Ids given out are at least 1, above every id in the library and not below
// next_id, which then moves past them; names given out are unique. A library
// read from a file that breaks these rules is left as it is.
struct SourceLibrary {
    std::vector<NamedSource> sources; // in the order they were added
    std::uint64_t next_id = 0;        // lower bound for the next id

    // Appends the source under a unique form of the name; the new id.
    std::uint64_t add(Source source, std::string_view name);
    // The first entry with an equal source, else as add.
    std::uint64_t find_or_add(Source source, std::string_view name);
    // Takes out every entry with that id; the id is not given again.
    void remove(std::uint64_t id);
    // The name itself when free, else "name 2", "name 3", ... (exact,
    // case-sensitive comparison).
    std::string unique_name(std::string_view name) const;

    // The first entry with that id.
    static const NamedSource* find(const std::vector<NamedSource>& sources, std::optional<std::uint64_t> id);
    static NamedSource* find(std::vector<NamedSource>& sources, std::optional<std::uint64_t> id);

    bool operator==(const SourceLibrary&) const = default;
};

} // namespace zevo
