/*
 * Checks the text of the SVG images drawn for keys: tile, icon, number badge, dot and text line.
 * It also covers the icon table they draw from and the helpers that unwrap an icon, escape text
 * and build data URLs. Most checks look for exact fragments of markup, so a change in attribute
 * order or number format fails them even if the picture looks the same.
 */
#include "zevo-streamdeck/key_image.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zevo::key_image {
namespace {

// The opening tag of a key image, a square of 144 units. The icons have their own 20-unit square
// and must be scaled into it.
constexpr std::string_view root =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="144" height="144" viewBox="0 0 144 144">)";

std::size_t count(const std::string& text, std::string_view part) {
    std::size_t n = 0;
    // The search goes on one character after each match, so overlapping matches would be counted
    // too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The whole document is compared, so nothing may be added to a key without badge and dot. The
// scale turns the 20-unit icon into 64 units; placed at x 40 it reaches to 104, which leaves 40 on
// both sides.
TEST(KeyImage, PlainSceneKeyIsTileIconAndNothingElse) {
    const std::string svg = key_svg(KeyLook{*icon_svg("scene"), KeyTone::Idle, std::nullopt, false});
    const std::string expected =
        std::string(root) +
        R"(<rect x="2" y="2" width="140" height="140" rx="22" fill="#151821" stroke="#2A2C35" stroke-width="2"/>)"
        R"svg(<g transform="translate(40 28) scale(3.2)" fill="none" stroke="#E6E8EF" stroke-width="1.5" )svg"
        R"(stroke-linecap="round" stroke-linejoin="round">)"
        R"(<rect x="2.75" y="4.25" width="14.5" height="11.5" rx="2"/><path d="M2.75 8h14.5"/></g></svg>)";
    EXPECT_EQ(svg, expected);
}

TEST(KeyImage, BadgeColourFollowsTheDot) {
    const std::string icon = *icon_svg("scene");
    const std::string red = key_svg(KeyLook{icon, KeyTone::Active, 12u, true});
    EXPECT_NE(red.find(R"(<circle cx="26" cy="26" r="15" fill="#FF4D64"/>)"), std::string::npos);
    EXPECT_NE(red.find(R"(font-weight="700" fill="#FFFFFF">12</text>)"), std::string::npos);
    // The dot is drawn last, on top of the rest. Its centre at x 118 mirrors the badge at 26, as
    // 118 + 26 = 144.
    EXPECT_TRUE(red.ends_with(R"(<circle cx="118" cy="26" r="6" fill="#FF4D64"/></svg>)"));

    // The number alone does not make the badge red. Without the dot it takes the idle colours, and
    // no circle is drawn on the right.
    const std::string grey = key_svg(KeyLook{icon, KeyTone::Idle, 12u, false});
    EXPECT_NE(grey.find(R"(<circle cx="26" cy="26" r="15" fill="#2A2C35"/>)"), std::string::npos);
    EXPECT_NE(grey.find(R"(fill="#E6E8EF">12</text>)"), std::string::npos);
    EXPECT_EQ(grey.find(R"(cx="118")"), std::string::npos);
}

// A tone sets three colours. Fill and stroke belong to the tile, the ink to the icon group.
// Unavailable has the same tile as the idle key and differs in its ink.
TEST(KeyImage, ToneColoursReachTileAndIcon) {
    const std::string icon = *icon_svg("live");
    struct Case {
        KeyTone tone;
        std::string_view fill, stroke, ink;
    };
    for (const Case& c : {Case{KeyTone::Active, "#3A1A24", "#FF4D64", "#FF4D64"},
                          Case{KeyTone::Toggled, "#262440", "#9C90FF", "#9C90FF"},
                          Case{KeyTone::OnAir, "#143126", "#1FD08A", "#1FD08A"},
                          Case{KeyTone::Unavailable, "#151821", "#2A2C35", "#5A5E6B"}}) {
        const std::string svg = key_svg(KeyLook{icon, c.tone, std::nullopt, false});
        EXPECT_NE(svg.find("fill=\"" + std::string(c.fill) + "\" stroke=\"" + std::string(c.stroke) + "\""),
                  std::string::npos);
        EXPECT_NE(svg.find("fill=\"none\" stroke=\"" + std::string(c.ink) + "\""), std::string::npos);
    }
}

TEST(KeyImage, TextLineIsEscapedAndClosesTheImageOnce) {
    const std::string svg = key_svg_with_text(*icon_svg("status"), KeyTone::OnAir, "A&B <1>");
    EXPECT_NE(svg.find(">A&amp;B &lt;1&gt;</text>"), std::string::npos);
    EXPECT_TRUE(svg.ends_with("</text></svg>"));
    // The text line goes inside the image, so the closing tag must still occur exactly once, after
    // it.
    EXPECT_EQ(count(svg, "</svg>"), 1u);
    EXPECT_NE(svg.find(R"(<text x="72" y="126" text-anchor="middle" font-family="Inter, Segoe UI, Arial, )"
                       R"(sans-serif" font-size="18" font-weight="700" fill="#1FD08A">)"),
              std::string::npos);
}

TEST(KeyImage, IconTableSharesDocumentsAndComparesExactly) {
    EXPECT_EQ(icon_svg("set"), icon_svg("scenedial"));
    EXPECT_EQ(icon_svg("nextset"), icon_svg("nextscene"));
    EXPECT_EQ(icon_svg("prevset"), icon_svg("prevscene"));
    EXPECT_NE(icon_svg("nextset"), icon_svg("prevset"));
    EXPECT_FALSE(icon_svg("Scene"));
    EXPECT_FALSE(icon_svg("scenes"));
    EXPECT_FALSE(icon_svg(""));
    // These are 23 names, as many as the manifest has actions. A new action needs its icon here as
    // well.
    for (std::string_view name :
         {"live",     "show",     "status",   "mute",      "flip",      "blank",     "break",    "layer",
          "scene",    "set",      "stream",   "record",    "freeze",    "nextset",   "prevset",  "preview",
          "namecard", "annotate", "snapshot", "nextscene", "prevscene", "countdown", "scenedial"}) {
        const auto svg = icon_svg(name);
        ASSERT_TRUE(svg) << name;
        EXPECT_TRUE(
            svg->starts_with(R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" )"
                             R"(viewBox="0 0 20 20" fill="none" stroke="currentColor" stroke-width="1.5" )"
                             R"(stroke-linecap="round" stroke-linejoin="round">)"))
            << name;
        // The stored documents end with a line break, which icon_body has to trim away.
        EXPECT_TRUE(svg->ends_with("</svg>\n")) << name;
    }
}

TEST(KeyImage, IconBodyDropsRootTagsAndSpace) {
    EXPECT_EQ(icon_body(*icon_svg("scene")),
              R"(<rect x="2.75" y="4.25" width="14.5" height="11.5" rx="2"/><path d="M2.75 8h14.5"/>)");
    EXPECT_EQ(icon_body(" plain "), "plain");    // no tag at all: the whole text
    EXPECT_EQ(icon_body("<svg> <b/> "), "<b/>"); // no closing tag: runs to the end
    // The cut runs from the first ">" to the last closing tag, so an earlier closing tag stays in
    // the body.
    EXPECT_EQ(icon_body("<svg></svg>x</svg>"), "</svg>x");
}

TEST(KeyImage, EscapingAndDataUrls) {
    EXPECT_EQ(xml_escape(R"(a&b<c>"d"'e')"), "a&amp;b&lt;c&gt;&quot;d&quot;'e'");
    // Text that already looks escaped is escaped again, so callers must pass plain text once.
    EXPECT_EQ(xml_escape("&lt;"), "&amp;lt;");
    EXPECT_EQ(svg_data_url(""), "data:image/svg+xml;base64,");
    EXPECT_EQ(svg_data_url("<svg/>"), "data:image/svg+xml;base64,PHN2Zy8+");
    // Two bytes need one "=" of padding, while the six bytes of the line above fill their groups
    // of three exactly.
    EXPECT_EQ(svg_data_url("ab"), "data:image/svg+xml;base64,YWI=");
}

} // namespace
} // namespace zevo::key_image
