// Turns the XML of one slide into its drawable items.
#pragma once

#include "zevo-core/pptx/archive.hpp"
#include "zevo-core/pptx/deck.hpp"

#include <string>
#include <string_view>
#include <unordered_map>

namespace zevo::pptx {

// Relationship id to archive entry name, for one slide.
using RelationshipMap = std::unordered_map<std::string, std::string>;

// Reads the relationships part of a slide; missing or malformed parts give
// what could be read.
RelationshipMap parse_relationships(std::string_view rels_xml);

// Never fails: malformed XML ends the walk with the items read so far.
Slide parse_slide_xml(std::string_view xml, const RelationshipMap& relationships, Archive& archive,
                      std::int64_t width_emu, std::int64_t height_emu);

} // namespace zevo::pptx
