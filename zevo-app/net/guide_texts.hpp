// The visible texts of the guide page in each language; the page builder
// puts them into the same structure for every language.
#pragma once

#include "zevo-app/net/guide.hpp"

#include <array>
#include <cstddef>
#include <string_view>

namespace zevo::help_doc {

inline constexpr std::size_t section_count = std::size(anchors);

struct GuideTexts {
    std::string_view code;
    std::string_view lang; // the html lang attribute
    std::string_view title;
    std::string_view intro;
    std::array<std::string_view, 5> groups;
    std::array<std::string_view, section_count> headings;
    std::array<std::string_view, 4> start_steps;
    // The HTML of each section after the first steps, in page order from
    // "scenes".
    std::array<std::string_view, section_count - 1> bodies;
};

extern const GuideTexts guide_en;
extern const GuideTexts guide_es;
extern const GuideTexts guide_fr;
extern const GuideTexts guide_de;
extern const GuideTexts guide_it;
extern const GuideTexts guide_pt;
extern const GuideTexts guide_nl;
extern const GuideTexts guide_pl;
extern const GuideTexts guide_tr;
extern const GuideTexts guide_cs;
extern const GuideTexts guide_sv;
extern const GuideTexts guide_ru;
extern const GuideTexts guide_uk;
extern const GuideTexts guide_ja;
extern const GuideTexts guide_ko;
extern const GuideTexts guide_zh;

} // namespace zevo::help_doc
