// The icon set and its painter on headless frames: the set's order and
// form, texture sizes from the points and the pixel scale, one upload per
// (name, size), white drawings under the tint, and what an unknown name
// paints.
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/icon_cache.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/pptx/picture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string_view>
#include <vector>

namespace {

using namespace zevo;
using icons::icon_pixel_size;
using ui::PaintCall;
using ui::PaintKind;
using ui::testing::Harness;

TEST(Icons, PixelSizeRoundsAndStaysInRange) {
    struct Case {
        float size, pixels_per_point;
        std::uint32_t expected;
    };
    // The product of size and scale is rounded to the nearest pixel, halves upwards: 13 x 1.5 =
    // 19.5 gives 20, while 16.49 gives 16. The result is held between 1 and the largest 32-bit
    // value, so a texture side is never zero and a huge size does not wrap.
    const Case cases[] = {
        {20, 1, 20}, {16, 1.5f, 24}, {13, 1.5f, 20},          {12, 2, 24}, {16.5f, 1, 17}, {16.49f, 1, 16},
        {0, 1, 1},   {-3, 1, 1},     {1e12f, 1, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(icon_pixel_size(c.size, c.pixels_per_point), c.expected)
            << c.size << " x " << c.pixels_per_point;
    // NaN is tested apart from the table because it compares false with everything, so a plain
    // range check could let it through; it has to end at the lower limit too.
    EXPECT_EQ(icon_pixel_size(std::numeric_limits<float>::quiet_NaN(), 1), 1u);
}

namespace icons_tests {

// Every name of the set, in its order.
constexpr std::string_view set_names[] = {
    "_logo",    "alignc",     "alignl",    "alignr",   "annotation", "arrowdown", "arrowleft",  "arrowright",
    "arrowup",  "blank",      "book",      "border",   "breakic",    "bug",       "camera",     "cards",
    "check",    "chevdown",   "chevright", "chevup",   "clock",      "close",     "cloud",      "command",
    "contact",  "copy",       "countdown", "cpu",      "cut",        "drag",      "duplicate",  "elapsed",
    "exportic", "eye",        "eyeoff",    "fade",     "file",       "flip",      "float",      "folder",
    "freeze",   "fullscreen", "globe",     "grid",     "guide",      "halo",      "headphones", "help",
    "hotkey",   "image",      "info",      "keyboard", "layers",     "link",      "live",       "location",
    "lock",     "lowerthird", "master",    "maximise", "media",      "mic",       "minimise",   "monitor",
    "moon",     "more",       "mute",      "namecard", "note",       "outlines",  "palette",    "pen",
    "pencil",   "phone",      "pills",     "pin",      "play",       "plus",      "plusc",      "popout",
    "preset",   "qr",         "record",    "redo",     "reload",     "remote",    "remotecam",  "rocket",
    "rotate",   "safe",       "saved",     "scene",    "scenes",     "screen",    "search",     "select",
    "settings", "shape",      "sketchpad", "sliders",  "slides",     "snap",      "sparkle",    "speaker",
    "sticky",   "stop",       "stopwatch", "stream",   "sun",        "switcher",  "take",       "temperature",
    "text",     "transition", "trash",     "undo",     "update",     "user",      "video",      "warning",
    "web",      "wifi",       "window",    "zevo",
};

// The root element of a document: its text up to the first '>'.
std::string_view root_of(std::string_view svg) {
    // When there is no '>', find gives npos, npos + 1 wraps to 0 and the result is an empty view.
    return svg.substr(0, svg.find('>') + 1);
}

bool has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace icons_tests

using namespace icons_tests;

TEST(Icons, TheSetIsInByteOrderAndEveryLineIconStrokesInTheCurrentColour) {
    const auto set = icons::icon_set();
    ASSERT_FALSE(set.empty());
    // Byte order puts "_logo" first, since '_' comes before the lower-case letters.
    EXPECT_TRUE(std::ranges::is_sorted(set, {}, &icons::IconEntry::name));
    // In a sorted set equal names would be neighbours, so looking at adjacent pairs is enough to
    // prove them unique.
    EXPECT_EQ(std::ranges::adjacent_find(set, {}, &icons::IconEntry::name), set.end()) << "names are unique";
    for (const icons::IconEntry& e : set) {
        // The logo has its own view box and colours, so the rules for line icons do not apply to
        // it.
        if (e.name == "_logo")
            continue;
        EXPECT_NE(e.svg.find("viewBox=\"0 0 20 20\""), std::string_view::npos) << e.name;
        EXPECT_NE(e.svg.find("currentColor"), std::string_view::npos) << e.name;
    }
    for (std::string_view name : {"camera", "check", "chevdown", "chevup", "guide", "palette"})
        EXPECT_TRUE(icons::icon_svg(name)) << name;
    // Neither another case nor a mere prefix of a name may find an icon.
    EXPECT_FALSE(icons::icon_svg("Check")) << "names match exactly";
    EXPECT_FALSE(icons::icon_svg("chec"));
}

TEST(Icons, TheSetHoldsItsHundredAndTwentyFourNamesInOrder) {
    const auto set = icons::icon_set();
    ASSERT_EQ(std::size(set_names), 124u);
    // The sizes have to agree before the loop, which uses one index for both lists.
    ASSERT_EQ(set.size(), std::size(set_names));
    for (std::size_t i = 0; i < set.size(); ++i)
        EXPECT_EQ(set[i].name, set_names[i]) << "at " << i;
    // A lookup by name must give the same document as a linear search of the set, for every name
    // and not just a few.
    for (std::string_view name : set_names)
        EXPECT_EQ(icons::icon_svg(name), std::ranges::find(set, name, &icons::IconEntry::name)->svg) << name;
    std::size_t characters = 0;
    for (const icons::IconEntry& e : set) {
        // The total is bounded as well as each document: 124 documents of just under 600
        // characters would come to more than 74,000, well past the limit of 40,000.
        characters += e.svg.size();
        EXPECT_LT(e.svg.size(), 600u) << e.name;
    }
    EXPECT_LT(characters, 40000u) << "small drawings";
}

TEST(Icons, EveryLineIconSharesOneRootAndCarriesNoColourOfItsOwn) {
    // The root is compared character for character, so a new line icon has to use this exact
    // attribute order, stroke width and line ends.
    constexpr std::string_view line_root =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" "
        "viewBox=\"0 0 20 20\" fill=\"none\" stroke=\"currentColor\" "
        "stroke-width=\"1.5\" stroke-linecap=\"round\" "
        "stroke-linejoin=\"round\">";
    // The icons that may use dashed strokes. The check below compares both ways: one of these
    // without dashes fails, and so does any other line icon with them.
    const std::set<std::string_view> dashed = {"border",   "fade", "flip",      "halo",
                                               "outlines", "safe", "transition"};
    for (const icons::IconEntry& e : icons::icon_set()) {
        if (e.name == "_logo")
            continue;
        EXPECT_EQ(root_of(e.svg), line_root) << e.name;
        // A '#' would start a hex colour, or a reference such as url(#id); line icons may hold
        // neither.
        EXPECT_FALSE(has(e.svg, "#")) << e.name << " names a colour";
        // The root is cut off first because its own fill="none" would fail the check on the fills.
        const std::string_view body = e.svg.substr(root_of(e.svg).size());
        // Visits each "fill=" in turn; starting again at at + 1 steps past the match just checked,
        // otherwise the loop would never end.
        for (std::size_t at = body.find("fill="); at != std::string_view::npos;
             at = body.find("fill=", at + 1))
            EXPECT_TRUE(body.substr(at).starts_with("fill=\"currentColor\"")) << e.name;
        EXPECT_EQ(has(e.svg, "stroke-dasharray"), dashed.contains(e.name)) << e.name;
    }
    EXPECT_TRUE(has(*icons::icon_svg("record"), "fill=\"currentColor\"")) << "the record dot is filled";
}

TEST(Icons, TheLogoIsTheOneIconInItsOwnColours) {
    const std::string_view logo = *icons::icon_svg("_logo");
    const std::string_view root = root_of(logo);
    EXPECT_TRUE(has(root, "width=\"26\"")) << root;
    EXPECT_TRUE(has(root, "height=\"26\"")) << root;
    EXPECT_TRUE(has(root, "viewBox=\"0 0 26 26\"")) << root;
    EXPECT_FALSE(has(logo, "currentColor"));
    EXPECT_TRUE(has(logo, "linearGradient"));
    // Compares two truths, so it fails for a line icon without currentColor as well as for a logo
    // with it.
    for (const icons::IconEntry& e : icons::icon_set())
        EXPECT_EQ(has(e.svg, "currentColor"), e.name != "_logo") << e.name;
}

TEST(Icons, EveryDocumentRendersWithSomethingDrawnInsideTheSquare) {
    for (const icons::IconEntry& e : icons::icon_set()) {
        // 20 is the view box side of the line icons and 40 is twice that, so the drawings are also
        // tried scaled up.
        for (const std::uint32_t side : {20u, 40u}) {
            // The renderer takes bytes while the set holds text; the span only views the entry's
            // characters and copies nothing.
            const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(e.svg.data()), e.svg.size());
            const std::optional<RgbaImage> image = pptx::render_svg(bytes, side, side);
            ASSERT_TRUE(image) << e.name << " @" << side;
            EXPECT_EQ(image->width, side) << e.name;
            EXPECT_EQ(image->height, side) << e.name;
            std::size_t covered = 0;
            // Pixels are four bytes with alpha last, so starting at 3 and stepping by 4 reads the
            // alpha values alone.
            for (std::size_t i = 3; i < image->pixels.size(); i += 4)
                covered += image->pixels[i] != 0 ? 1 : 0;
            // More pixels than one full row must be covered: at side 20 that is at least 21 of the
            // 400.
            EXPECT_GT(covered, side) << e.name << " @" << side << " draws next to nothing";
        }
    }
}

// Keeps the pixels it is given, to look at what was rasterised.
class KeptTextures : public ui::TextureService {
public:
    using TextureService::upload;
    ui::TextureId upload(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba,
                         ui::TextureFilter) override {
        // The pixels are copied because the span is only a view of the caller's buffer, while the
        // tests read them after the frame.
        uploads.push_back({name, width, height, std::vector<std::uint8_t>(rgba.begin(), rgba.end())});
        // The id is the count after the push, so the first upload gets 1 and its entry sits at
        // index 0.
        return ui::TextureId{uploads.size()};
    }
    std::optional<ui::TextureInfo> info(ui::TextureId id) const override {
        // Turns the id back into an index; at() throws for an id this service never gave out.
        const Upload& u = uploads.at(id.value - 1);
        return ui::TextureInfo{u.name, u.width, u.height};
    }
    // Nothing is erased, so ids keep matching their indices and the tests can still read pixels
    // after a release.
    void release(ui::TextureId) override {}

    struct Upload {
        std::string name;
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };
    std::vector<Upload> uploads;
};

std::vector<PaintCall> images(const Harness& h) {
    return h.paint().of_kind(PaintKind::Image);
}

TEST(Icons, EachNameAndPixelSizeIsRasterisedOnceAtTheScaledSize) {
    // The scale of 1.5 pixels per point keeps the two units apart: uploads are measured in pixels,
    // painted rectangles in points.
    Harness h({400, 300}, 1.5f);
    KeptTextures kept;
    h.ctx().set_textures(&kept);
    const ui::Color32 tint{10, 100, 15, 128};
    const auto draw = [&](float size) {
        h.frame([&](ui::Ui& ui) {
            icons::paint_icon(ui, ui::Rect{{100, 100}, {140, 120}}, "check", size, tint);
        });
    };
    // 16 points x 1.5 is 24 pixels, which shows in the texture's name and in both of its sides.
    draw(16);
    ASSERT_EQ(kept.uploads.size(), 1u);
    EXPECT_EQ(kept.uploads[0].name, "icon:check@24");
    EXPECT_EQ(kept.uploads[0].width, 24);
    EXPECT_EQ(kept.uploads[0].height, 24);
    ASSERT_EQ(images(h).size(), 1u);
    const PaintCall image = images(h)[0];
    EXPECT_EQ(image.fill, tint) << "the tint multiplies the white drawing";
    // The centre is (120, 110) and half the icon is 8 points, which gives 112 to 128 across and
    // 102 to 118 down. The pixel scale has no part in this.
    EXPECT_EQ(image.rect, (ui::Rect{{112, 102}, {128, 118}})) << "a 16-point square centred in the rectangle";

    draw(16);
    draw(16);
    EXPECT_EQ(kept.uploads.size(), 1u) << "later frames draw the kept texture";
    draw(13);
    ASSERT_EQ(kept.uploads.size(), 2u);
    EXPECT_EQ(kept.uploads[1].name, "icon:check@20") << "19.5 pixels round up";
    // Going back to the first size must find its texture again: the 20-pixel one was added beside
    // it and did not replace it.
    draw(16);
    EXPECT_EQ(kept.uploads.size(), 2u);

    // The drawing is white wherever it covers: the tint alone colours it.
    std::size_t covered = 0;
    const auto& rgba = kept.uploads[0].rgba;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // Pixels that are not covered are skipped, since their colour has no effect on what is
        // seen.
        if (rgba[i + 3] == 0)
            continue;
        ++covered;
        EXPECT_EQ(rgba[i], 255);
        EXPECT_EQ(rgba[i + 1], 255);
        EXPECT_EQ(rgba[i + 2], 255);
    }
    // Guards the loop above, which would pass without checking anything if the whole image were
    // transparent.
    EXPECT_GT(covered, 10u);
    // `kept` is declared after the harness and so destroyed before it; the context has to let go
    // of the pointer first.
    h.ctx().set_textures(nullptr);
}

TEST(Icons, AnotherTextureServiceGetsItsOwnUpload) {
    // Two separate services under one context: the same icon at the same size is drawn with each,
    // so only the change of service can cause a second upload.
    KeptTextures first, second;
    Harness h({200, 200});
    const auto draw = [&] {
        h.frame([&](ui::Ui& ui) {
            icons::paint_icon(ui, ui::Rect{{0, 0}, {40, 40}}, "guide", 16, ui::white);
        });
    };
    h.ctx().set_textures(&first);
    draw();
    h.ctx().set_textures(&second);
    draw();
    EXPECT_EQ(first.uploads.size(), 1u);
    ASSERT_EQ(second.uploads.size(), 1u) << "a texture id means nothing to another service";
    ASSERT_EQ(images(h).size(), 1u);
    // Both services number their textures from 1, so the id alone cannot tell whose texture was
    // drawn; the upload counts above do that.
    EXPECT_EQ(images(h)[0].texture, ui::TextureId{1});
    h.ctx().set_textures(nullptr);
}

TEST(Icons, AnUnknownNameIsAnOutlineSquareOrNothing) {
    Harness h({200, 200});
    const ui::Color32 tint{200, 40, 40, 255};
    h.frame([&](ui::Ui& ui) { icons::paint_icon(ui, ui::Rect{{0, 0}, {40, 40}}, "no-such-icon", 12, tint); });
    EXPECT_TRUE(images(h).empty());
    const auto rects = h.paint().of_kind(PaintKind::Rect);
    ASSERT_EQ(rects.size(), 1u);
    // The centre is (20, 20) and half of 12 is 6, so the outline runs from 14 to 26 on both axes.
    EXPECT_EQ(rects[0].rect, (ui::Rect{{14, 14}, {26, 26}}));
    EXPECT_EQ(rects[0].stroke, (ui::Stroke{1, tint}));
    EXPECT_EQ(rects[0].radius, ui::CornerRadius(3));
    EXPECT_EQ(rects[0].fill.a, 0) << "an outline only";
    // The failed lookup must not leave a texture behind under the name it would have had.
    EXPECT_FALSE(h.textures().find("icon:no-such-icon@12"));

    h.frame([&](ui::Ui& ui) {
        // The variant that takes a context and a painter has no fallback: for an unknown name it
        // paints nothing, where paint_icon draws the outline. The count of zero covers just this
        // frame, as the outline from the frame before is gone.
        icons::paint_icon_with(ui.ctx(), ui.painter(), ui::Rect{{0, 0}, {40, 40}}, "no-such-icon", 12, tint);
    });
    EXPECT_EQ(h.paint().size(), 0u) << "the painter of the caller's gets nothing";
    EXPECT_FALSE(icons::icon_texture(h.ctx(), "no-such-icon", 12));
}

TEST(Icons, ATinyOrEmptySizeStillMakesAOnePixelTexture) {
    Harness h({200, 200});
    // A size of 0 becomes 1 pixel, which is why the texture is found under "camera@1". It is asked
    // for outside a frame, so no painting is needed to create it.
    ASSERT_TRUE(icons::icon_texture(h.ctx(), "camera", icon_pixel_size(0, 1)));
    const auto* entry = h.textures().find("icon:camera@1");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->width, 1);
}

TEST(Icons, TheLogoKeepsItsColoursUnderAWhiteTint) {
    Harness h({200, 200});
    KeptTextures kept;
    h.ctx().set_textures(&kept);
    // Size 26 matches the logo's own view box, so at the harness's default scale the drawing is
    // neither enlarged nor reduced.
    h.frame([&](ui::Ui& ui) { icons::paint_icon(ui, ui::Rect{{0, 0}, {40, 40}}, "_logo", 26, ui::white); });
    ASSERT_EQ(kept.uploads.size(), 1u);
    ASSERT_EQ(images(h).size(), 1u);
    EXPECT_EQ(images(h)[0].fill, ui::white) << "a white tint leaves the drawing as it is";
    // Each flag is set once any pixel fits its colour. The tests are ranges and not exact values
    // because the logo holds a gradient, so its shades vary.
    bool violet = false, red = false, white = false;
    const auto& rgba = kept.uploads[0].rgba;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2], a = rgba[i + 3];
        // Leaves out edge pixels, where a shape only partly covers the pixel and its colour may be
        // mixed with its neighbour's.
        if (a < 250)
            continue;
        // Blue has to lead clearly: (124, 108, 255) fits, as 255 is above 154 and above 168, while
        // white fails because 255 is not above 285.
        violet = violet || (b > r + 30 && b > g + 60);
        red = red || (r > 200 && g < 120 && b < 140);
        white = white || (r > 245 && g > 245 && b > 245);
    }
    EXPECT_TRUE(violet) << "the violet square";
    EXPECT_TRUE(red) << "the red mark";
    EXPECT_TRUE(white) << "the white mark";
    h.ctx().set_textures(nullptr);
}

namespace icons_tests {

// What one frame of an icon button gave.
struct Pressed {
    ui::Response response;
};

// Runs one frame holding only the "help" button and returns its response. The harness can run the
// last body again in a later frame, after this function has returned, so the body captures
// everything by value and shares ownership of the result instead of pointing at a local.
Pressed button_frame(Harness& h, float button_size, float icon_size, bool selected) {
    auto kept = std::make_shared<Pressed>();
    h.frame([=](ui::Ui& ui) {
        kept->response = icons::icon_button(ui, "help", "Help", button_size, icon_size, selected);
    });
    return *kept;
}

// The rectangles painted over exactly `rect`.
std::vector<PaintCall> rects_over(const Harness& h, const ui::Rect& rect) {
    std::vector<PaintCall> found;
    // The match is exact, so a focus ring, which is larger than its button, is not taken for the
    // button's fill.
    for (const PaintCall& c : h.paint().of_kind(PaintKind::Rect))
        if (c.rect == rect)
            found.push_back(c);
    return found;
}

TEST(IconsIconButton, SelectedWinsOverHoverAndAnIdleButtonHasNoFill) {
    struct Case {
        bool selected, hovered;
        // Index into the active theme's colours, or nothing when no background may be painted;
        // `tint` is an index into the same colours for the icon.
        std::optional<int> fill;
        int tint;
    };
    // The two selected rows expect the same colours, which is what shows that hovering changes
    // nothing on a selected button.
    const Case cases[] = {
        {false, false, std::nullopt, 9},
        {false, true, 3, 8},
        {true, false, 15, 13},
        {true, true, 15, 13},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.selected ? "selected" : "unselected") + (c.hovered ? " hovered" : "");
        Harness h;
        // The first frame is run to learn where the button lies. It is laid out the same way each
        // time, so the rectangle still holds for the frames after the pointer has moved there.
        const ui::Rect square = button_frame(h, 36, 20, c.selected).response.rect;
        if (c.hovered)
            h.move_to(square.center());
        button_frame(h, 36, 20, c.selected);
        // Only the last frame is judged, after one frame has already run with the pointer in
        // place.
        const Pressed last = button_frame(h, 36, 20, c.selected);
        EXPECT_EQ(last.response.hovered, c.hovered) << what;
        const std::vector<PaintCall> fills = rects_over(h, square);
        // Asserted before fills[0] is read, and in the idle case it is the whole check: no
        // rectangle may cover the square.
        ASSERT_EQ(fills.size(), c.fill ? 1u : 0u) << what;
        if (c.fill) {
            EXPECT_EQ(fills[0].fill, theme::active()[*c.fill]) << what;
            EXPECT_EQ(fills[0].radius, ui::CornerRadius(8)) << what;
            EXPECT_EQ(fills[0].stroke.width, 0) << what;
        }
        const std::vector<PaintCall> icon = images(h);
        ASSERT_EQ(icon.size(), 1u) << what;
        EXPECT_EQ(icon[0].fill, theme::active()[c.tint]) << what;
        const ui::TreeNode* node = h.find("Help", ui::WidgetRole::Button);
        ASSERT_NE(node, nullptr) << what;
        // The selected state is compared as a set optional, so an unselected button has to report
        // false and not leave the state out.
        EXPECT_EQ(node->selected, std::optional(c.selected)) << what;
    }
}

TEST(IconsIconButton, TheSquareNeverShrinksBelowThirtyTwoPoints) {
    struct Case {
        float button_size, icon_size, side;
    };
    // The side is the larger of the size asked for and 32: 20 and 0 are raised to 32, 32 stays,
    // and 36 is kept.
    const Case cases[] = {{20, 16, 32}, {0, 12, 32}, {32, 16, 32}, {36, 20, 36}};
    for (const Case& c : cases) {
        Harness h;
        const ui::Rect square = button_frame(h, c.button_size, c.icon_size, false).response.rect;
        EXPECT_EQ(square.size(), (ui::Vec2{c.side, c.side})) << c.button_size;
        ASSERT_EQ(images(h).size(), 1u);
        // When the square is raised from 20 to 32 the icon is centred in the larger square and not
        // scaled with it.
        EXPECT_EQ(images(h)[0].rect, ui::Rect::from_center_size(square.center(), {c.icon_size, c.icon_size}))
            << "the icon keeps the size asked for";
    }
}

TEST(IconsIconButton, ClicksShowTheTipOnHoverAndRingTheFocus) {
    Harness h;
    int clicks = 0;
    const auto body = [&](ui::Ui& ui) {
        // Adds up over all frames, including those that the harness runs itself within a click, so
        // a click counted twice would show.
        clicks += icons::icon_button(ui, "close", "Dismiss", 32, 16, false).clicked ? 1 : 0;
    };
    h.frame(body);
    const ui::TreeNode* node = h.find("Dismiss", ui::WidgetRole::Button);
    ASSERT_NE(node, nullptr);
    const ui::Rect square = node->rect;
    h.move_to(square.center());
    h.frame(body);
    // Lets a second pass with the pointer resting on the button before the tooltip is looked for.
    h.advance(1.0);
    h.frame(body);
    bool tip = false;
    for (const PaintCall& c : h.paint().of_kind(PaintKind::Text))
        tip = tip || c.text == "Dismiss";
    EXPECT_TRUE(tip) << "the tooltip follows the hover rule";
    h.click_at(square.center());
    EXPECT_EQ(clicks, 1);

    // The pointer leaves first, so that the button is reached by the keyboard alone.
    h.move_away();
    h.tap(ui::Key::Tab);
    h.frame(body);
    h.frame(body);
    std::vector<PaintCall> rings;
    // The focus ring is picked out by its 2-point stroke in theme colour 22; exactly one may be
    // painted.
    for (const PaintCall& c : h.paint().of_kind(PaintKind::Rect))
        if (c.stroke.width == 2 && c.stroke.color == theme::active()[22])
            rings.push_back(c);
    ASSERT_EQ(rings.size(), 1u);
    // The ring lies 2 points outside the 32-point square, which makes it 36 points wide, and its
    // radius of 10 is the button's 8 plus the same 2.
    EXPECT_EQ(rings[0].rect, square.expand(2));
    EXPECT_EQ(rings[0].radius, ui::CornerRadius(10));
    h.tap(ui::Key::Enter);
    h.frame(body);
    EXPECT_EQ(clicks, 2) << "Enter on the focused button clicks it";
}

} // namespace icons_tests

} // namespace
