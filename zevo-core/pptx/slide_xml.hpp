// Turns the XML of one slide into its drawable items.
#pragma once

#include "zevo-core/pptx/deck.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zevo::pptx {

// Relationship id to archive entry name, for one slide.
using RelationshipMap = std::unordered_map<std::string, std::string>;

// Reads the relationships part of a slide; missing or malformed parts give
// what could be read.
RelationshipMap parse_relationships(std::string_view rels_xml);

// A slide as its XML gives it, before its pictures are read: each picture
// item holds no bytes yet, and `pictures` names the archive entry of each,
// by the item's index, in item order.
struct ParsedSlide {
    Slide slide;
    std::vector<std::pair<std::size_t, std::string>> pictures;
};

// Never fails: malformed XML ends the walk with the items read so far.
ParsedSlide parse_slide_xml(std::string_view xml, const RelationshipMap& relationships,
                            std::int64_t width_emu, std::int64_t height_emu);

} // namespace zevo::pptx
