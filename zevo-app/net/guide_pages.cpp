// The guide page: the same structure in every language, filled with that
// language's texts.
#include "zevo-app/net/guide.hpp"
#include "zevo-app/net/guide_texts.hpp"

#include <array>
#include <fmt/format.h>

namespace zevo::help_doc {

namespace {

// The navigation group of each section, by index into `groups`.
constexpr std::array<int, section_count> section_group = {0, 0, 0, 1, 1, 1, 1, 1, 2,
                                                          2, 2, 2, 2, 2, 3, 3, 3, 4};

// Pointers to the shared text objects, searched by code, so their order does not affect the
// lookup. A language missing here gets the English page.
const GuideTexts* const languages[] = {&guide_en, &guide_es, &guide_fr, &guide_de, &guide_it, &guide_pt,
                                       &guide_nl, &guide_pl, &guide_tr, &guide_cs, &guide_sv, &guide_ru,
                                       &guide_uk, &guide_ja, &guide_ko, &guide_zh};

// Colours are used through the variables in :root, so the dark scheme only has to redefine those.
// Below 820px the navigation stacks above the text.
constexpr std::string_view style = R"(<style>
:root{--ink:#16181d;--dim:#565b66;--line:#dcdfe6;--bg:#ffffff;--panel:#f5f6f8;--accent:#4a5ce8}
@media (prefers-color-scheme:dark){:root{--ink:#e7e9ee;--dim:#a0a6b4;--line:#333844;--bg:#15171c;--panel:#1d2027;--accent:#7688ff}}
body{margin:0;background:var(--bg);color:var(--ink);font:15px/1.55 system-ui,sans-serif}
a{color:var(--accent)}
.page{max-width:1100px;margin:0 auto;display:flex;gap:32px;padding:24px}
nav{width:230px;flex:none;position:sticky;top:0;align-self:flex-start;max-height:100vh;overflow:auto}
nav p{color:var(--dim);font-weight:600;margin:14px 0 4px}
nav a{display:block;text-decoration:none;padding:2px 0}
main{flex:1;min-width:0}
h1{font-size:30px;margin:0 0 12px}
h2{font-size:21px;border-top:1px solid var(--line);padding-top:18px;margin-top:32px}
h3{font-size:16px}
kbd,code{font-family:ui-monospace,monospace;background:var(--panel);border-radius:4px;padding:1px 5px}
.note{background:var(--panel);border-left:4px solid var(--accent);padding:10px 14px;margin:12px 0}
table{width:100%;border-collapse:collapse}
td,th{border-bottom:1px solid var(--line);text-align:left;padding:6px}
@media (max-width:820px){.page{flex-direction:column}nav{width:auto;position:static;max-height:none}}
</style>)";

// Returns a reference to a namespace-scope constant, so it stays valid after the call.
const GuideTexts& language(std::string_view code) {
    for (const GuideTexts* l : languages)
        if (l->code == code)
            return *l;
    return guide_en;
}

} // namespace

std::string document(std::string_view code) {
    const GuideTexts& l = language(code);
    // The stylesheet goes in as an argument rather than as part of the format string, since fmt
    // would read its braces as replacement fields.
    std::string page =
        fmt::format("<!doctype html>\n<html lang=\"{}\">\n<head>\n<meta charset=\"utf-8\">\n"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                    "<title>{}</title>\n{}\n</head>\n<body>\n<div class=\"page\">\n<nav>\n",
                    l.lang, l.title, style);
    // Matches no group, so the first section also gets a group title.
    int group = -1;
    for (std::size_t i = 0; i < section_count; ++i) {
        // A title is printed only when the group changes, which needs equal groups to be adjacent
        // in section_group. Here titles come before sections 0, 3, 8, 14 and 17.
        if (section_group[i] != group) {
            group = section_group[i];
            page += fmt::format("<p>{}</p>\n", l.groups[static_cast<std::size_t>(group)]);
        }
        page += fmt::format("<a href=\"#{}\">{}</a>\n", anchors[i], l.headings[i]);
    }
    page += fmt::format("</nav>\n<main>\n<h1>{}</h1>\n<p>{}</p>\n", l.title, l.intro);
    for (std::size_t i = 0; i < section_count; ++i) {
        // The id must equal the navigation href and the fragment open_guide appends, so all of
        // them use anchors. Headings, anchors and section_group share one index and must be
        // reordered together.
        page += fmt::format("<h2 id=\"{}\">{}</h2>\n", anchors[i], l.headings[i]);
        if (i == 0) {
            page += "<ol>\n";
            for (auto step : l.start_steps)
                page += fmt::format("<li>{}</li>\n", step);
            page += "</ol>\n";
        } else {
            // Section 0 is built from start_steps and has no body, so bodies run one behind:
            // "scenes" at index 1 takes bodies[0], "trouble" at 17 takes bodies[16]. Bodies carry
            // their own markup and are appended unchanged.
            page += l.bodies[i - 1];
            page += "\n";
        }
    }
    page += "</main>\n</div>\n</body>\n</html>\n";
    return page;
}

} // namespace zevo::help_doc
