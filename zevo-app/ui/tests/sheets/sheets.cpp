/*
 * Draws a catalogue of toolkit samples: plain functions over a Ui, gathered in one static table
 * that all() exposes whole and find() searches by name. The table holds instantiations of
 * with_margin, so a sheet's body runs inside a 16-point frame. A sheet takes room from the layout
 * first and paints into the rectangle it gets back, reading colours from the active theme as it
 * draws. State that must outlive a frame, such as selections, field texts, open flags, the drop
 * count and the checker's texture id, is kept in the context's memory, so the functions here hold
 * no mutable state themselves.
 */
#include "zevo-app/ui/tests/sheets/sheets.hpp"
#include "zevo-app/ui/panel.hpp"

#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/combo.hpp"
#include "zevo-app/ui/drag_drop.hpp"
#include "zevo-app/ui/guide_link.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_widgets.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/viewport.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zevo::ui::sheets {

namespace {

// Family strings use the spellings that family_name() returns, so fonts written by hand and fonts
// built from the style's enum name the same families.
FontId small_font() {
    return {"proportional", 13};
}
FontId body_font() {
    return {"proportional", 14};
}
FontId heading_font() {
    return {"inter-semibold", 18};
}

// Turns the enum that the style's text styles carry into the string that FontId takes. The switch
// has no default, which lets a compiler warn when an enumerator has no case.
std::string family_name(FontFamily family) {
    switch (family) {
    case FontFamily::Proportional:
        return "proportional";
    case FontFamily::Monospace:
        return "monospace";
    case FontFamily::InterMedium:
        return "inter-medium";
    case FontFamily::InterSemibold:
        return "inter-semibold";
    case FontFamily::InterBold:
        return "inter-bold";
    }
    // Reached for a value that matches no case above; such text is drawn in the proportional
    // family instead of failing.
    return "proportional";
}

// One line of text as the next item of the layout.
Rect label(Ui& ui, std::string_view text, const FontId& font, Color32 color) {
    // The text is measured with the same font it is painted in, so the room claimed matches what
    // is drawn. Painting starts at the corner of the returned rectangle because the layout, not
    // the caller, decides where the item lands.
    const Rect r = ui.allocate_space(Painter::text_size(text, font));
    ui.painter().text(r.min, Align2::left_top(), text, font, color);
    return r;
}

// The colour is read from the theme on each call, so a theme switched between two draws shows at
// the next one.
void title(Ui& ui, std::string_view text) {
    label(ui, text, heading_font(), theme::active().text);
}

void caption(Ui& ui, std::string_view text) {
    label(ui, text, small_font(), theme::active().text_secondary);
}

// A cell of `size` taken from the layout (so that a wrapped row wraps it),
// filled top-down by `body`.
void cell(Ui& ui, Vec2 size, const Ui::Body& body) {
    // The space is claimed in full before the body runs, so the row places the cell by `size` and
    // not by what the body turns out to draw.
    ui.child_at(ui.allocate_space(size), Layout::top_down(), body);
}

// ---- Shapes ----------------------------------------------------------------

struct ShapeCase {
    std::string_view name;
    // A plain function pointer, so the lambdas in the table below cannot capture; whatever they
    // need arrives through the arguments.
    void (*paint)(const Painter& p, const Rect& r, const theme::Theme& t);
};

// Array order is the order of the cells on the sheet. A new shape needs just an entry here, as
// shapes_sheet walks the whole array.
const ShapeCase shape_cases[] = {
    {"square corners",
     [](const Painter& p, const Rect& r, const theme::Theme& t) { p.rect_filled(r, 0, t.accent); }},
    {"radius 12",
     [](const Painter& p, const Rect& r, const theme::Theme& t) { p.rect_filled(r, 12, t.accent); }},
    {"corners 0 16 4 24",
     [](const Painter& p, const Rect& r, const theme::Theme& t) {
         // Four different radii, so two corners mixed up would show in the picture.
         p.rect_filled(r, CornerRadius(0, 16, 4, 24), t.success);
     }},
    {"stroke 2",
     [](const Painter& p, const Rect& r, const theme::Theme& t) {
         p.rect_stroke(r, 8, Stroke{2, t.border_strong});
     }},
    {"fill and stroke",
     [](const Painter& p, const Rect& r, const theme::Theme& t) {
         p.rect(r, CornerRadius(16, 0, 0, 16), t.accent_soft, Stroke{1.5f, t.accent_line});
     }},
    {"line",
     [](const Painter& p, const Rect& r, const theme::Theme& t) {
         p.line_segment(r.left_bottom(), r.right_top(), Stroke{2, t.text});
     }},
    {"polyline",
     [](const Painter& p, const Rect& r, const theme::Theme& t) {
         // A quarter of the width spaces five points evenly, alternating between foot and top: in
         // a box 104 wide, w is 26 and the points stand at 0, 26, 52, 78 and 104 from the left
         // edge, giving the shape of an M.
         const float w = r.width() / 4;
         const std::array<Vec2, 5> points{r.left_bottom(), Vec2{r.min.x + w, r.min.y},
                                          Vec2{r.min.x + 2 * w, r.max.y}, Vec2{r.min.x + 3 * w, r.min.y},
                                          r.right_bottom()};
         p.line(points, Stroke{2, t.info});
     }},
    {"dashed",
     [](const Painter& p, const Rect& r, const theme::Theme& t) {
         const std::array<Vec2, 2> points{Vec2{r.min.x, r.center().y}, Vec2{r.max.x, r.center().y}};
         p.dashed_line(points, Stroke{2, t.warning}, 8, 4);
     }},
    {"dashed, bent",
     [](const Painter& p, const Rect& r, const theme::Theme& t) {
         // Two segments that meet at the lower left corner, first down and then right, so the dash
         // pattern has a bend to go round.
         const std::array<Vec2, 3> points{r.left_top(), r.left_bottom(), r.right_bottom()};
         p.dashed_line(points, Stroke{2, t.danger}, 6, 4, 3);
     }},
    {"circle",
     [](const Painter& p, const Rect& r, const theme::Theme& t) { p.circle_filled(r.center(), 24, t.live); }},
    {"ring",
     [](const Painter& p, const Rect& r, const theme::Theme& t) {
         p.circle_stroke(r.center(), 24, Stroke{3, t.focus});
     }},
};

void shapes_sheet(Ui& ui) {
    title(ui, "Shapes");
    ui.horizontal_wrapped([](Ui& row) {
        for (const ShapeCase& c : shape_cases)
            cell(row, {120, 84}, [&](Ui& in) {
                // The drawing takes 64 of the cell's 84 points in height, which leaves 20 for the
                // caption and any spacing between the two.
                const Rect area = in.allocate_space({120, 64});
                // An inset of 8 on each side turns 120 x 64 into 104 x 48. A circle of radius 24
                // then exactly fills the height, and strokes have room to spread past the shape's
                // edge. Larger radii in the table would need a larger area here.
                c.paint(in.painter(), area.shrink(8), theme::active());
                caption(in, c.name);
            });
    });
}

// ---- Frames ----------------------------------------------------------------

void frames_sheet(Ui& ui) {
    const theme::Theme& t = theme::active();
    title(ui, "Frames");
    // Room around the window frame for its shadow.
    FrameStyle room;
    room.margins(36);
    ui.frame(room, [&](Ui& around) {
        // The window frame takes its look from the Ui's own style, while the frames nested in it
        // are coloured straight from the theme.
        const Style& st = around.style();
        FrameStyle window;
        window.fill = st.window_fill;
        window.stroke = Stroke{st.window_outline_width, st.window_outline};
        window.radius = st.window_rounding;
        window.shadow = st.window_shadow;
        window.margins(st.window_margin);
        around.frame(window, [&](Ui& w) {
            label(w, "Window frame", body_font(), t.text);
            caption(w, "fill, outline, rounding and the window shadow");
            FrameStyle nested;
            nested.fill = t.surface_alt;
            nested.stroke = Stroke{1, t.border};
            nested.radius = 10;
            nested.margins(12);
            w.frame(nested, [&](Ui& n) {
                label(n, "Nested frame", body_font(), t.text);
                FrameStyle inner;
                inner.fill = t.accent_soft;
                inner.stroke = Stroke{1, t.accent_line};
                // The first two radii belong to the top corners and the last two to the foot,
                // which is what the label below describes.
                inner.radius = CornerRadius(6, 6, 0, 0);
                inner.margins(10, 6);
                n.frame(inner, [&](Ui& i) {
                    label(i, "Innermost, square at the foot", body_font(), t.accent_text);
                });
            });
        });
    });
}

// ---- Text ------------------------------------------------------------------

void text_styles(Ui& ui) {
    const theme::Theme& t = theme::active();
    // Walks the style's own list, so a text style added there appears on the sheet without a
    // change here.
    for (const TextStyle& s : ui.style().text_styles) {
        // The cast shortens the size for the printed line alone: a style of 12.5 would read "12",
        // yet it is drawn at 12.5 because the FontId below takes the size uncut.
        const std::string line = std::string(s.name) + " - " + family_name(s.family) + " " +
                                 std::to_string(static_cast<int>(s.size)) + ": The quick brown fox";
        label(ui, line, FontId{family_name(s.family), s.size}, t.text);
    }
}

void text_colours(Ui& ui) {
    const theme::Theme& t = theme::active();
    ui.with_layout(Layout::left_to_right(), [&](Ui& row) {
        // The names are shortened for display; "accent" stands for accent_text, the text colour,
        // and not for the accent used as a fill.
        const std::pair<std::string_view, Color32> colours[] = {
            {"text", t.text},          {"secondary", t.text_secondary},
            {"muted", t.text_muted},   {"disabled", t.text_disabled},
            {"accent", t.accent_text}, {"danger", t.danger},
        };
        for (const auto& [name, colour] : colours)
            label(row, name, body_font(), colour);
    });
}

void text_anchors(Ui& ui) {
    const theme::Theme& t = theme::active();
    const Rect box = ui.allocate_space({420, 48});
    const Painter p = ui.painter();
    p.rect_stroke(box, 6, Stroke{1, t.border});
    // The three words share one height, and the alignment says which point of the text lands on
    // the given position. In a box from x = 0 to 420, "left" starts at 10, "centre" is centred on
    // 210 and "right" ends at 410.
    const float y = box.center().y;
    p.text({box.min.x + 10, y}, Align2::left_center(), "left", body_font(), t.text);
    p.text(box.center(), Align2::center_center(), "centre", body_font(), t.text);
    p.text({box.max.x - 10, y}, Align2::right_center(), "right", body_font(), t.text);
}

void text_sheet(Ui& ui) {
    title(ui, "Text");
    text_styles(ui);
    caption(ui, "Colours");
    text_colours(ui);
    caption(ui, "Anchors in a box");
    text_anchors(ui);
}

// ---- Image -----------------------------------------------------------------

constexpr std::string_view texture_name = "sheets/checker";

// A 32 x 32 checker with a gradient in its light squares, uploaded once per
// context and service.
TextureId checker(Ctx& ctx, TextureService& service) {
    const Id key = Id::root("sheets").with("checker-texture");
    // The id is kept as a signed 64-bit integer and cast back here; the conversion keeps the bits,
    // so the number that comes out is the one the service gave.
    if (const auto kept = ctx.memory().get<std::int64_t>(key)) {
        const TextureId id{static_cast<std::uint64_t>(*kept)};
        // A remembered id is not enough: the service may no longer know it, or a different service
        // may use the same number for another texture. Asking for its info and comparing the name
        // covers both, and a mismatch falls through to a new upload.
        if (const auto info = service.info(id); info && info->name == texture_name)
            return id;
    }
    constexpr int size = 32;
    // Four bytes to a pixel, 32 * 32 * 4 = 4096 in all.
    std::vector<std::uint8_t> rgba(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixels are stored row by row. The one at x = 5, y = 2 starts at byte (2 * 32 + 5) *
            // 4 = 276.
            std::uint8_t* px = &rgba[static_cast<std::size_t>((y * size + x) * 4)];
            // Integer division groups pixels into squares of 8, and the parity of the sum
            // alternates them: (0, 0) gives 0 and is light, (8, 0) gives 1 and is dark, (8, 8)
            // gives 2 and is light again.
            const bool light = ((x / 8) + (y / 8)) % 2 == 0;
            // Red grows with x and green with y, so a flipped or turned image can be told by its
            // colours. The largest value is 128 + 31 * 4 = 252, which still fits a byte; a larger
            // texture would overflow with this factor.
            px[0] = light ? static_cast<std::uint8_t>(128 + x * 4) : 40;
            px[1] = light ? static_cast<std::uint8_t>(128 + y * 4) : 40;
            px[2] = light ? 230 : 60;
            px[3] = 255;
        }
    const TextureId id = service.upload(std::string(texture_name), size, size, rgba);
    // Replaces a stale id under the same key, so the next draw finds this texture and skips the
    // upload.
    ctx.memory().insert(key, static_cast<std::int64_t>(id.value));
    return id;
}

void image_sheet(Ui& ui) {
    title(ui, "Image");
    TextureService* service = ui.ctx().textures();
    // A context may have no texture service. The sheet then says so and stops before the reference
    // is taken below.
    if (service == nullptr) {
        caption(ui, "No texture service: nothing to show");
        return;
    }
    const TextureId texture = checker(ui.ctx(), *service);
    struct Case {
        std::string_view name;
        // Fractions of the texture, not pixels: {0, 0} to {0.5, 0.5} picks the upper left 16 x 16
        // pixels, four squares of the checker, and spreads them over the same 128 points as the
        // whole.
        Rect uv;
        bool tinted;
    };
    const Case cases[] = {
        {"whole", {{0, 0}, {1, 1}}, false},
        {"top-left quarter", {{0, 0}, {0.5f, 0.5f}}, false},
        {"tinted accent", {{0, 0}, {1, 1}}, true},
    };
    ui.horizontal_wrapped([&](Ui& row) {
        for (const Case& c : cases)
            cell(row, {140, 150}, [&](Ui& in) {
                const Rect r = in.allocate_space({128, 128});
                // White serves as the neutral tint for the cases that are not tinted.
                in.painter().image(texture, r, c.uv, c.tinted ? theme::active().accent : white);
                caption(in, c.name);
            });
    });
}

// ---- Layouts ---------------------------------------------------------------

// Three items of different sizes, numbered in the order they were laid out;
// a justified layout stretches them across.
void three_items(Ui& ui) {
    const theme::Theme& t = theme::active();
    // The sizes differ in both directions, so the alignment across a row or a column can be seen.
    const Vec2 sizes[] = {{28, 20}, {36, 36}, {20, 28}};
    const Color32 fills[] = {t.accent, t.success, t.warning};
    for (int i = 0; i < 3; ++i) {
        // Fill and number use the rectangle that comes back and not sizes[i], because a justified
        // layout may hand out more than was asked for.
        const Rect r = ui.allocate(sizes[i], Sense::hover()).rect;
        ui.painter().rect_filled(r, 4, fills[i]);
        ui.painter().text(r.center(), Align2::center_center(), std::to_string(i + 1), small_font(),
                          t.on_accent);
    }
}

struct LayoutCase {
    std::string_view name;
    Layout layout;
};

void layout_cell(Ui& ui, const LayoutCase& c) {
    cell(ui, {172, 140}, [&](Ui& in) {
        caption(in, c.name);
        // The cell is 140 points high, so a room of 116 leaves 24 for the caption above it. The
        // two heights have to change together.
        const Rect room = in.allocate_space({172, 116});
        in.painter().rect_stroke(room, 6, Stroke{1, theme::active().border});
        // The layout under test governs just this inner region; the caption and the outlined room
        // follow the cell's own top-down layout. The inset keeps the items clear of the outline.
        in.child_at(room.shrink(8), c.layout, three_items);
    });
}

void layouts_sheet(Ui& ui) {
    const LayoutCase directions[] = {
        {"left to right", Layout::left_to_right()},
        {"right to left", Layout::right_to_left()},
        {"top down", Layout::top_down()},
        {"bottom up", Layout::bottom_up()},
    };
    // The alignment works across the main direction: in a row Min is the top and Max the bottom,
    // while in the columns further down the same values mean left and right.
    const LayoutCase across_rows[] = {
        {"row, top", Layout::left_to_right(Align::Min)},
        {"row, centre", Layout::left_to_right(Align::Center)},
        {"row, bottom", Layout::left_to_right(Align::Max)},
        {"row, justified", Layout::left_to_right().with_cross_justify(true)},
    };
    const LayoutCase across_columns[] = {
        {"column, left", Layout::top_down(Align::Min)},
        {"column, centre", Layout::top_down(Align::Center)},
        {"column, right", Layout::top_down(Align::Max)},
        {"column, justified", Layout::top_down().with_cross_justify(true)},
    };
    // The spans point into the three local arrays above and copy nothing, so those arrays must
    // stay in scope until the loop below has finished.
    const std::pair<std::string_view, std::span<const LayoutCase>> groups[] = {
        {"Directions", directions},
        {"Across a row", across_rows},
        {"Across a column", across_columns},
    };
    for (const auto& [name, cases] : groups) {
        title(ui, name);
        ui.horizontal_wrapped([&](Ui& row) {
            for (const LayoutCase& c : cases)
                layout_cell(row, c);
        });
    }
}

// ---- Wrapped rows ----------------------------------------------------------

void chip(Ui& ui, std::string_view text) {
    const theme::Theme& t = theme::active();
    // Padding of 12 points at either side and 5 above and below. Text of 60 x 16 gives a chip of
    // 84 x 26, and half its height, 13, as the radius makes the ends fully round.
    const Vec2 size = Painter::text_size(text, small_font()) + Vec2{24, 10};
    const Response r = ui.allocate_exact(size, Sense::hover());
    ui.painter().rect(r.rect, size.y / 2, r.hovered ? t.surface_hover : t.surface_alt, Stroke{1, t.border});
    ui.painter().text(r.rect.center(), Align2::center_center(), text, small_font(), t.text);
}

void wrap_sheet(Ui& ui) {
    const theme::Theme& t = theme::active();
    title(ui, "Wrapped row");
    caption(ui, "Chips flow on to the next row where the room ends (360 points)");
    FrameStyle box;
    box.stroke = Stroke{1, t.border};
    box.radius = 8;
    box.margins(10);
    // This limit is what ends a row: the wrapped layout inside breaks against it rather than
    // against the width of the window. The caption quotes the same number.
    box.max_content_width = 360;
    ui.frame(box, [](Ui& in) {
        in.horizontal_wrapped([](Ui& row) {
            for (std::string_view word : {"Scenes", "Sources", "Audio mixer", "Transitions", "Controls",
                                          "Stats", "Remote", "Captions", "Replay buffer", "Studio mode",
                                          "Virtual camera", "Filters", "Hotkeys", "Name cards"})
                chip(row, word);
        });
    });
}

// ---- Grid ------------------------------------------------------------------

void grid_sheet(Ui& ui) {
    const theme::Theme& t = theme::active();
    title(ui, "Grid");
    caption(ui, "Three columns as wide as their widest cell");
    // The inner array length has to match the column count passed in GridOptions below, and the
    // first entry is the header, which the loop picks out by r == 0.
    const std::array<std::array<std::string_view, 3>, 5> rows{{
        {"Source", "Kind", "Size"},
        {"Camera", "Video capture", "1920 x 1080"},
        {"Slides", "Presentation", "1280 x 720"},
        {"Lower third", "Name card", "auto"},
        {"Clock", "Text", "96 pt"},
    }};
    FrameStyle box;
    box.fill = t.surface;
    box.stroke = Stroke{1, t.border};
    box.radius = 8;
    box.margins(12, 8);
    ui.frame(box, [&](Ui& in) {
        in.grid(in.id().with("grid"), GridOptions{3, Vec2{24, 6}}, [&](Ui& g) {
            for (std::size_t r = 0; r < rows.size(); ++r) {
                for (std::string_view text : rows[r])
                    label(g, text, r == 0 ? FontId{"inter-semibold", 14} : body_font(),
                          r == 0 ? t.text_secondary : t.text);
                // Closes the row after its three cells, so the next text starts again in the first
                // column.
                g.end_row();
            }
        });
    });
}

// ---- Scroll area -----------------------------------------------------------

void scroll_sheet(Ui& ui) {
    const theme::Theme& t = theme::active();
    title(ui, "Scroll area");
    FrameStyle box;
    box.fill = t.surface;
    box.stroke = Stroke{1, t.border};
    box.radius = 8;
    box.margins(6);
    // Declared outside the frame because it is filled by the body and read by the caption after
    // the frame. This depends on frame() running its body before it returns.
    ScrollOutput out;
    ui.frame(box, [&](Ui& in) {
        ScrollOptions options;
        // Wider than the 300-point rows, so the limits leave the rows their width and make the
        // height the thing to scroll.
        options.max_width = 320;
        options.max_height = 200;
        out = in.scroll_area(in.id().with("scroll"), options, [&](Ui& list) {
            // Forty rows of 28 points come to 1120 before any spacing, far more than the 200-point
            // limit, so there is content to scroll.
            for (int i = 1; i <= 40; ++i) {
                const Rect r = list.allocate_exact({300, 28}, Sense::hover()).rect;
                list.painter().rect_filled(r, 4, i % 2 == 0 ? t.surface_hover : t.surface_alt);
                list.painter().text({r.min.x + 10, r.center().y}, Align2::left_center(),
                                    "Row " + std::to_string(i), body_font(), t.text);
            }
        });
    });
    // Drawn last since the measured sizes exist once the scroll area has run. Both are cut to
    // whole points for display.
    caption(ui, "content " + std::to_string(static_cast<int>(out.content_size.y)) + " points tall in a " +
                    std::to_string(static_cast<int>(out.viewport.height())) + "-point viewport");
}

// ---- Scopes ----------------------------------------------------------------

// A plain button in the style's looks: hovered, inactive, or non-interactive
// with weak text while disabled.
void scope_button(Ui& ui, std::string_view text) {
    const Style& st = ui.style();
    const Response r = ui.allocate_exact({150, 34}, Sense::click_only());
    // Disabled is tested before hovered, so a disabled button keeps the non-interactive look even
    // with the pointer over it.
    const WidgetLook& look = !r.enabled ? st.noninteractive : r.hovered ? st.hovered : st.inactive;
    ui.painter().rect(r.rect, look.rounding, look.fill, Stroke{look.outline_width, look.outline});
    ui.painter().text(r.rect.center(), Align2::center_center(), text, FontId{"inter-medium", 14},
                      r.enabled ? look.text : st.weak_text());
    // The painted text is plain drawing, so name, role and enabled state are reported separately
    // here. Passing r.enabled lets the disabled column be told apart without looking at pixels.
    r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Button, r.enabled, std::string(text)); });
}

// Knows nothing of the scope it is drawn in. It pairs a widget with a bare label so that the
// effect of a scope can be seen on both.
void scope_column(Ui& ui, std::string_view name, std::string_view button) {
    ui.vertical([&](Ui& col) {
        caption(col, name);
        scope_button(col, button);
        label(col, "and its text", body_font(), theme::active().text);
    });
}

void scopes_sheet(Ui& ui) {
    title(ui, "Scopes");
    ui.with_layout(Layout::left_to_right(), [](Ui& row) {
        scope_column(row, "Enabled", "Enabled button");
        // The scope acts through the Ui handed to the body; scope_button learns of it from the
        // enabled flag of its response.
        row.disabled(true, [](Ui& d) { scope_column(d, "Disabled", "Disabled button"); });
        row.with_opacity(0.4f, [](Ui& o) { scope_column(o, "Opacity 0.4", "Faded button"); });
        // Nested opacities multiply, as the caption says: 0.6 x 0.5 = 0.3, so this column comes
        // out fainter than the one at 0.4.
        row.with_opacity(0.6f, [](Ui& o) {
            o.with_opacity(0.5f, [](Ui& oo) { scope_column(oo, "Opacity 0.6 x 0.5", "Twice faded button"); });
        });
    });
}

// ---- kit:ui ----------------------------------------------------------------

// A tile that toggles its selection on each click; the selection is kept in
// the context's memory under the tile's id.
void toggle_tile(Ui& ui, std::string_view text) {
    const theme::Theme& t = theme::active();
    const Response r = ui.allocate_exact({120, 40}, Sense::click_only());
    Memory& memory = ui.ctx().memory();
    // A tile with nothing stored yet counts as unselected.
    bool selected = memory.get<bool>(r.id).value_or(false);
    // The click is handled before painting, so the new state shows in the same frame, and both the
    // fill and the reported selection below agree with it.
    if (r.clicked) {
        selected = !selected;
        memory.insert(r.id, selected);
    }
    ui.painter().rect(r.rect, 8, selected ? t.accent_soft : t.surface_alt,
                      selected ? Stroke{1.5f, t.accent} : Stroke{});
    ui.painter().text(r.rect.center(), Align2::center_center(), text, body_font(),
                      selected ? t.accent_text : t.text);
    r.widget_info([&] {
        return WidgetInfo::selected_labeled(WidgetRole::Button, r.enabled, selected, std::string(text));
    });
}

void numbered_box(Ui& ui, std::string_view text, int number) {
    const theme::Theme& t = theme::active();
    const Response r = ui.allocate_exact({40, 40}, Sense::hover());
    ui.painter().rect_filled(r.rect, 0, r.hovered ? t.accent : t.accent_fill);
    ui.painter().text(r.rect.center(), Align2::center_center(), std::to_string(number), small_font(),
                      t.on_accent);
    // The box shows just its number, while the name reported is the full text, such as "Box 1".
    r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Other, r.enabled, std::string(text)); });
}

void kit_ui_sheet(Ui& ui) {
    title(ui, "kit:ui");
    toggle_tile(ui, "Toggle tile");
    // Drawn first, Box 1 stands rightmost.
    ui.with_layout(Layout::right_to_left(), [](Ui& row) {
        numbered_box(row, "Box 1", 1);
        numbered_box(row, "Box 2", 2);
        numbered_box(row, "Box 3", 3);
    });
    // Two fields whose texts the context keeps between frames.
    for (const char* name : {"First field", "Second field"}) {
        // The id comes from the name alone, so the names in this list must differ; two equal ones
        // would share one text.
        const Id id = Id::root(name);
        // Works on a copy: the text is taken out of memory, empty the first time, passed to the
        // field for editing, and written back below whether or not it changed.
        std::string text = ui.ctx().memory().get<std::string>(id.with("text")).value_or("");
        FieldSetup setup;
        setup.label = name;
        setup.hint = name;
        setup.width = 240;
        text_field(ui, id, text, setup);
        ui.ctx().memory().insert(id.with("text"), text);
    }
    // A target for double clicks, which the accessibility events report.
    button(ui, "Double-click me");
}

// ---- Pop-out ---------------------------------------------------------------

// A window of its own, open from a click on "Pop out" until its close
// button or its own "Close" is pressed; the main context keeps whether it
// is open.
void popout_sheet(Ui& ui) {
    const Id open_key = Id::root("popout-sheet").with("open");
    Memory& memory = ui.ctx().memory();
    title(ui, "Pop-out");
    caption(ui, "A window of its own, with its own context");
    // Stored before the flag is read below, so the window already appears in the frame of the
    // click.
    if (button(ui, "Pop out").clicked)
        memory.insert(open_key, true);
    // While the flag is unset the function ends here, and show_viewport is not called at all for a
    // closed window.
    if (!memory.get<bool>(open_key).value_or(false))
        return;
    ViewportSetup setup;
    setup.title = "Pop-out";
    setup.first_size = Vec2{360, 220};
    setup.min_size = Vec2{200, 120};
    bool open = true;
    // The callback reports back through the local `open`, captured by reference, so it has to run
    // before show_viewport returns. A close request sets the flag and leaves without drawing.
    show_viewport(ui.ctx(), "ui-popout", setup, [&open](Ctx& ctx, bool close) {
        if (close) {
            open = false;
            return;
        }
        central_panel(ctx, ctx.viewport().id, PanelStyle{}, [&open](Ui& inner) {
            // Painted ahead of the contents so that the surface colour lies beneath them, over the
            // panel's full area and outside the margin.
            inner.painter().rect_filled(inner.max_rect(), 0, theme::active().surface);
            FrameStyle margin;
            margin.margins(16);
            inner.frame(margin, [&open](Ui& body) {
                title(body, "Pop-out");
                label(body, "This window draws on a context of its own.", body_font(), theme::active().text);
                if (button(body, "Close").clicked)
                    open = false;
            });
        });
    });
    // The flag belongs to the main context, whereas the callback's ctx is the window's own. It is
    // therefore written here, through the reference taken at the top, and the next frame stops at
    // the early return.
    if (!open)
        memory.insert(open_key, false);
}

// ---- Floating surfaces ------------------------------------------------------

// A box that opens its menu on a secondary click.
void context_target(Ui& ui) {
    const theme::Theme& t = theme::active();
    const Response r = ui.allocate_exact({260, 80}, Sense::click_only());
    ui.painter().rect(r.rect, 8, r.hovered ? t.surface_hover : t.surface_alt, Stroke{1, t.border});
    ui.painter().text(r.rect.center(), Align2::center_center(), "Right-click for a menu", body_font(),
                      t.text_secondary);
    r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Other, r.enabled, "Context menu target"); });
    // Called on each draw with the response of the box; no open flag is kept here, unlike for the
    // pop-out and the backdrop.
    context_menu(r, [](Ui& menu) {
        menu_row(menu, "Copy");
        menu_row(menu, "Paste");
        separator(menu);
        submenu_row(menu, "Move to", 160, [](Ui& sub) {
            menu_row(sub, "Front");
            menu_row(sub, "Back");
        });
    });
}

void floating_sheet(Ui& ui) {
    title(ui, "Floating");
    caption(ui, "A popup below its opener, a context menu with a submenu, and a combo box");
    const Response opener = button(ui, "Open popup");
    // The opener's response ties the popup to the button, for its place and for the click that
    // opens it; the id keeps it distinct from the combo box under the same root.
    popup_below(ui, Id::root("floating").with("popup"), opener, 160, [](Ui& popup) {
        menu_row(popup, "First choice");
        menu_row(popup, "Second choice");
    });
    context_target(ui);

    static const std::string sizes[] = {"Small", "Medium", "Large"};
    Memory& memory = ui.ctx().memory();
    const Id id = Id::root("floating").with("combo");
    // An index into `sizes`. Until a choice has been stored it is 1, which is "Medium".
    auto selected = static_cast<std::size_t>(memory.get<std::int64_t>(id.with("selected")).value_or(1));
    ComboSetup setup;
    setup.label = "Size";
    // The combo changes `selected` in place, so the index is written to memory just in frames
    // where it reports a change.
    if (combo(ui, id, selected, sizes, setup).changed)
        memory.insert(id.with("selected"), static_cast<std::int64_t>(selected));
}

// ---- Pieces ----------------------------------------------------------------

// A tile that carries a payload while it is dragged.
void drag_source(Ui& ui) {
    const theme::Theme& t = theme::active();
    const Response r = ui.allocate_exact({120, 48}, Sense::drag_only());
    ui.painter().rect(r.rect, 8, r.dragged ? t.accent_fill : t.surface_alt, Stroke{1, t.border});
    ui.painter().text(r.rect.center(), Align2::center_center(), "Drag me", body_font(), t.text);
    r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Other, r.enabled, "Drag source"); });
    // The payload is set once, in the frame the drag begins, and is looked up by its type;
    // drop_target has to ask for std::string as well.
    if (r.drag_started)
        set_payload<std::string>(ui.ctx(), "a dragged tile");
}

// A target that counts the payloads dropped on it.
void drop_target(Ui& ui) {
    const theme::Theme& t = theme::active();
    Memory& memory = ui.ctx().memory();
    const Id count_key = Id::root("pieces").with("dropped");
    const Response r = ui.allocate_exact({160, 48}, Sense::hover());
    // Read ahead of the release check below, so the highlight reflects the payload as it was when
    // the frame reached this target.
    const bool hovered = hovered_payload<std::string>(r) != nullptr;
    if (released_payload<std::string>(r))
        memory.insert(count_key, memory.get<std::int64_t>(count_key).value_or(0) + 1);
    // Read again after the possible increment, so a drop is counted in the text of the same frame:
    // a stored 2 becomes 3 and "Dropped: 3" is painted at once.
    const std::int64_t dropped = memory.get<std::int64_t>(count_key).value_or(0);
    ui.painter().rect(r.rect, 8, hovered ? t.accent_soft : t.surface,
                      Stroke{1, hovered ? t.accent : t.border});
    ui.painter().text(r.rect.center(), Align2::center_center(), "Dropped: " + std::to_string(dropped),
                      body_font(), t.text);
    r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Other, r.enabled, "Drop target"); });
}

// A backdrop over the whole window that swallows presses, with a small
// window above it that closes it.
void backdrop(Ui& ui, const Id open_key) {
    Ctx& ctx = ui.ctx();
    const theme::Theme& t = theme::active();
    const Rect screen = Rect::from_min_size({0, 0}, ctx.window().inner_size());
    AreaSetup dim{Id::root("pieces-backdrop"), Order::Foreground, AreaPlace::fixed({0, 0}), true, false};
    area(ctx, dim, [&](Ui& b) {
        // One click-sensing item the size of the window is what takes the presses. Its clicks are
        // not acted on, so pressing the backdrop does not close it.
        const Response r = b.allocate_exact(screen.size(), Sense::click_only());
        b.painter().rect_filled(r.rect, 0, t.shade);
        r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Other, r.enabled, "Backdrop area"); });
    });
    // Shares Order::Foreground with the backdrop and is issued after it; keep the two calls in
    // this order so that the small window stays above.
    AreaSetup modal{Id::root("pieces-modal"), Order::Foreground, AreaPlace::centred(), true, true};
    area(ctx, modal, [&](Ui& w) {
        FrameStyle box;
        box.margins(20);
        box.fill = t.surface;
        box.stroke = Stroke{1, t.border};
        box.radius = 12;
        w.frame(box, [&](Ui& body) {
            title(body, "Above the backdrop");
            // Changes the stored flag, not the caller's local copy. The backdrop is still drawn in
            // this frame and is gone in the next, when pieces_sheet reads the flag again and the
            // check box shows as clear too.
            if (button(body, "Close backdrop").clicked)
                ctx.memory().insert(open_key, false);
        });
    });
}

void pieces_sheet(Ui& ui) {
    title(ui, "Pieces");
    caption(ui, "A tooltip target, a backdrop, and a drag source with its target");
    on_hover_text(button(ui, "Hover for a tip"), "A tip shown after the pointer rests");
    const Id open_key = Id::root("pieces").with("backdrop");
    // A local copy for the check box to edit; it goes back to memory when the box reports a
    // change.
    bool open = ui.ctx().memory().get<bool>(open_key).value_or(false);
    if (check_box(ui, open, "Backdrop").changed)
        ui.ctx().memory().insert(open_key, open);
    ui.horizontal([](Ui& row) {
        drag_source(row);
        drop_target(row);
    });
    // Tests the copy after the check box has run, so ticking it brings up the backdrop in the same
    // frame.
    if (open)
        backdrop(ui, open_key);
}

// Every sheet stands in from the edges of its room.
template <void (*Body)(Ui&)> void with_margin(Ui& ui) {
    // The sheet is a template argument and not a captured value, so each instantiation is itself a
    // plain void(Ui&) function and fits the draw pointer in the table.
    FrameStyle margin;
    margin.margins(16);
    ui.frame(margin, Body);
}

// The program's own small drawings, each in every look it has.
void shell_sheet(Ui& ui) {
    title(ui, "Shell widgets");
    caption(ui, "Badges");
    ui.horizontal([](Ui& row) {
        theme::pill(row, true, "LIVE");
        theme::pill(row, false, "OFF AIR");
    });
    caption(ui, "Divider and caption");
    theme::separator(ui);
    theme::semibold_label(ui, "SCENES");
    caption(ui, "Section tools");
    // The heading gets a cell of fixed width and the style's interaction height, so its room does
    // not depend on how wide the sheet is.
    cell(ui, {360, ui.style().interact_y},
         [](Ui& c) { theme::section_heading(c, "the border", std::nullopt); });
    caption(ui, "Tiles");
    ui.horizontal([](Ui& row) {
        // Title and look are all that vary between these calls, so differences between the tiles
        // come from the look.
        theme::card_title(row, "camera", "Normal", theme::card_look::Normal{}, false);
        theme::card_title(row, "camera", "Selected", theme::card_look::Selected{}, false);
        theme::card_title(row, "camera", "On", theme::card_look::On{}, false);
        theme::card_title(row, "camera", "Alert", theme::card_look::Alert{true}, false);
        theme::card_title(row, "camera", "Locked", theme::card_look::Locked{}, false);
    });
    caption(ui, "Guide link");
    help_doc::learn_more_link(ui, "border");
}

// A sheet can be reached from outside through its entry here. The order is the one all() gives,
// and a name must not repeat, because find() stops at the first match.
const Sheet table[] = {
    {"shapes", with_margin<shapes_sheet>},   {"frames", with_margin<frames_sheet>},
    {"text", with_margin<text_sheet>},       {"image", with_margin<image_sheet>},
    {"layouts", with_margin<layouts_sheet>}, {"wrap", with_margin<wrap_sheet>},
    {"grid", with_margin<grid_sheet>},       {"scroll", with_margin<scroll_sheet>},
    {"scopes", with_margin<scopes_sheet>},   {"ui", with_margin<kit_ui_sheet>},
    {"popout", with_margin<popout_sheet>},   {"floating", with_margin<floating_sheet>},
    {"pieces", with_margin<pieces_sheet>},   {"shell", with_margin<shell_sheet>},
};

} // namespace

std::span<const Sheet> all() {
    // The span views the static table, so it stays valid for the life of the program and nothing
    // is copied.
    return table;
}

const Sheet* find(std::string_view name) {
    // Compares the name member of the entries in turn, exactly and with regard to case.
    const auto found = std::ranges::find(table, name, &Sheet::name);
    // An unknown name gives null, which the caller must test for before drawing. Otherwise the
    // pointer leads into the static table and is not to be freed.
    return found == std::end(table) ? nullptr : &*found;
}

} // namespace zevo::ui::sheets
