// The element table, the palette's rules and its popup with the category
// body; the cards themselves are in palette_cards.cpp.
#include "zevo-app/canvas/element_palette.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/add_element.hpp"
#include "zevo-app/canvas/tools_window.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/prefs.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace zevo::element_palette {

namespace {

using K = ElementKind;

// One row of the look-up table behind icon_name and drag_hint. Both texts are views into constant
// data, so handing them out copies nothing.
struct KindLook {
    std::string_view icon;
    // Kept in English here; drag_hint returns it untranslated, so whoever shows it has to
    // translate it.
    std::string_view hint;
};

// In the order of the kinds.
constexpr std::array<KindLook, toolbars::palette_element_count> looks{{
    {"camera", i18n::key("Drag your webcam onto the stage")},
    {"remotecam", i18n::key("Drag a guest's camera onto the stage")},
    {"screen", i18n::key("Drag a shared display onto the stage")},
    {"window", i18n::key("Drag a shared window onto the stage")},
    {"video", i18n::key("Drag a looping video onto the stage")},
    {"sketchpad", i18n::key("Drag a drawing canvas onto the stage")},
    {"border", i18n::key("Drag a frame onto the stage")},
    {"lowerthird", i18n::key("Drag a name card onto the stage")},
    {"clock", i18n::key("Drag a clock onto the stage")},
    {"countdown", i18n::key("Drag the break countdown onto the stage")},
    {"temperature", i18n::key("Drag the temperature onto the stage")},
    {"text", i18n::key("Drag a line of text onto the stage")},
    {"elapsed", i18n::key("Drag the time-on-air counter onto the stage")},
    {"image", i18n::key("Drag a picture onto the stage")},
    {"web", i18n::key("Drag a web page onto the stage")},
    {"slides", i18n::key("Drag your slides onto the stage")},
    {"note", i18n::key("Drag a private note onto the stage")},
}};

// The kind's numeric value is the row index, so the table must follow the order of the enum. A
// value past the end is clamped to the last row instead of reading outside the array.
const KindLook& look_of(ElementKind kind) {
    return looks[std::min<std::size_t>(static_cast<std::size_t>(kind), looks.size() - 1)];
}

// Indexed by category number, so the order must match that of the entries table below. The texts
// stay English until header translates them for drawing.
constexpr std::array<std::string_view, category_count> titles = {
    i18n::key("Capture"), i18n::key("Files & Pages"), i18n::key("Text & Data"),
    i18n::key("Extras"),  i18n::key("Draw"),          i18n::key("Frame"),
};

// The order here is the order of the cards. The last field is expert_only: in Starter mode this
// category shows Camera and Screen, while Window and RemoteCamera go to the hidden list.
constexpr PaletteEntry capture[] = {
    {K::Camera, i18n::key("Your webcam. Add it to the scene and place it where you like."), false},
    {K::Screen, i18n::key("Share a whole display."), false},
    {K::Window, i18n::key("Share one window, even when it is behind other windows."), true},
    {K::RemoteCamera,
     i18n::key("A camera someone sends from a phone or another computer, over the internet."), true},
};
constexpr PaletteEntry files[] = {
    {K::Image, i18n::key("A picture file — a logo, a frame, a slide."), false},
    {K::Video, i18n::key("A video file, looping while the scene is on."), false},
    {K::PowerPoint,
     i18n::key("A .pptx file, drawn directly from the file — drag it, resize it, and add anything else "
               "alongside it."),
     false},
    {K::WebPage, i18n::key("A live web page, rendered by a browser."), true},
};
constexpr PaletteEntry text_and_data[] = {
    {K::Text, i18n::key("A line of text — a title, a name, a note."), false},
    {K::Clock, i18n::key("The time of day, in any timezone."), false},
    {K::ElapsedTime, i18n::key("How long you have been live."), true},
    {K::Countdown, i18n::key("Big digits while the break countdown runs."), true},
    {K::Temperature, i18n::key("The current temperature for a place you choose."), true},
};
// Both entries are Expert-only, so Starter mode shows no card here, just the box that names the
// two.
constexpr PaletteEntry extras[] = {
    {K::LowerThirds, i18n::key("A name card that animates on and off — your name, a title."), true},
    {K::Note, i18n::key("A note for yourself. Never part of the picture."), true},
};
// With its one element Expert-only, Starter mode still has the Annotation card here, because
// category_view adds that by category and not by entry.
constexpr PaletteEntry draw[] = {
    {K::Sketchpad, i18n::key("A shared drawing canvas you can sketch on from a tablet."), true},
};
constexpr PaletteEntry frame[] = {
    {K::Border, i18n::key("A frame around the whole picture."), true},
};

// Row n belongs to title n. The Draw row must stay at index 4, the value of draw_category, or the
// Annotation card would turn up in another category.
constexpr std::array<std::span<const PaletteEntry>, category_count> entries = {
    capture, files, text_and_data, extras, draw, frame,
};

// The popup's frame: inner margins, and the space under the header.
constexpr float margin_x = 14, margin_y = 18;
// The width left for content between the side margins: 432 - 92 - 2 * 14 = 312.
constexpr float panel_width = popup_right - popup_left - 2 * margin_x;
// Has to hold both header lines; the second one starts 24 below the top, and what remains
// separates it from the first card.
constexpr float header_space = 52;
constexpr float item_spacing = 4;

// Names both the popup's area and the claim on Escape in show_popup, so the two must keep using
// the same id.
ui::Id popup_id() {
    return ui::Id::root("element-palette");
}

// The margins set here are the ones panel_width and the inner height in show_popup subtract;
// changing them in one place only would make the popup miss its intended size.
ui::FrameStyle popup_frame() {
    const theme::Theme& t = theme::active();
    ui::FrameStyle style;
    style.fill = t.surface;
    style.stroke = ui::Stroke{1, t.border};
    style.radius = 0;
    style.margin_left = style.margin_right = margin_x;
    style.margin_top = style.margin_bottom = margin_y;
    style.shadow = ui::Shadow{{24, 0}, 48, 0, ui::Color32{0, 0, 0, 90}};
    return style;
}

// Whether a pointer button went down in this frame where the popup does
// not reach.
bool pressed_outside(ui::Ctx& ctx, const ui::Rect& popup) {
    // Each press is judged by the position stored in its own event, not by where the pointer is
    // now. Any button counts, and releases are ignored.
    for (const ui::InputEvent& e : ctx.input().events())
        if (e.kind == ui::InputEvent::Kind::PointerButton && e.pressed && press_closes(popup, e.pos))
            return true;
    return false;
}

// Reserves its whole height first and then paints into that rectangle, so the cards start below it
// however long the texts are.
void header(App& app, ui::Ui& ui, std::uint8_t category) {
    const theme::Theme& t = theme::active();
    const ui::Rect top = ui.allocate_space({ui.available_size().x, header_space});
    const ui::Painter painter = ui.painter();
    painter.text({top.min.x + 8, top.min.y}, ui::Align2::left_top(), i18n::tr(category_title(category)),
                 ui::FontId{"inter-semibold", 16}, t.text);
    painter.text({top.min.x + 8, top.min.y + 24}, ui::Align2::left_top(),
                 i18n::tr_fill("Click to add to “{}”.", app.config().active_profile_ref().name),
                 ui::FontId{"proportional", 13}, t.text_muted);
}

} // namespace

std::string_view icon_name(ElementKind kind) {
    return look_of(kind).icon;
}

std::string_view drag_hint(ElementKind kind) {
    return look_of(kind).hint;
}

// A number past the last category, palette_closed included, gives an empty title instead of an
// out-of-range read.
std::string_view category_title(std::uint8_t category) {
    return category < category_count ? titles[category] : std::string_view{};
}

std::span<const PaletteEntry> category_entries(std::uint8_t category) {
    return category < category_count ? entries[category] : std::span<const PaletteEntry>{};
}

// Splits the entries in one pass, so cards and hidden kinds both keep the table's order. In Expert
// mode nothing is hidden.
CategoryView category_view(std::uint8_t category, bool expert) {
    CategoryView view;
    for (const PaletteEntry& e : category_entries(category))
        if (e.expert_only && !expert)
            view.hidden.push_back(e.kind);
        else
            view.cards.push_back(e);
    view.annotation = category == draw_category;
    return view;
}

// The count comes first and only the phrase after it is translated, so the number always leads. An
// empty list would read as "0 more", which category_panel avoids by not showing the box then.
std::string hidden_names_text(std::span<const ElementKind> hidden) {
    std::string text = std::to_string(hidden.size());
    text += ' ';
    text += i18n::tr("more here in Expert");
    text += ": ";
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += i18n::tr(toolbars::element_name(hidden[i]));
    }
    return text;
}

// The bottom never lies above the top: with top 100 and bottom 60 the result has height 0, not
// -40.
ui::Rect popup_rect(float top, float bottom) {
    return ui::Rect{{popup_left, top}, {popup_right, std::max(top, bottom)}};
}

bool press_closes(const ui::Rect& popup, ui::Vec2 at) {
    // Tested before anything else, so a press at x = 50 keeps the popup open at any height. The
    // left edge itself, x = 92, counts as the rail.
    if (at.x <= popup_left)
        return false;
    // The edges belong to the popup: x = 432 keeps it open, anything beyond closes it.
    return at.x > popup.max.x || at.y < popup.min.y || at.y > popup.max.y;
}

ui::TextLayout description_layout(std::string_view translated, float width, ui::Color32 colour) {
    ui::TextFormat format;
    format.size = 13;
    format.color = colour;
    ui::TextLayout layout = ui::TextLayout::single(std::string(translated), format);
    // A card narrower than its other contents could pass zero or less, so the wrap width is kept
    // at 1 or more.
    layout.wrap_width = std::max(width, 1.0f);
    layout.max_rows = 2;
    return layout;
}

void show_popup(App& app, ui::Ctx& ctx, float top, float bottom) {
    // A reference to the shared panel state, not a copy: category_panel writes the same field when
    // a card is clicked, and the check at the end relies on seeing that.
    std::uint8_t& open = app.panels().palette_category;
    if (open >= category_count)
        return;
    // The category as it was when drawing began, for the body and for telling afterwards whether
    // it changed.
    const std::uint8_t category = open;
    const ui::Rect rect = popup_rect(top, bottom);
    const bool expert = config::ui_mode(app.config().ui.mode) == UiMode::Expert;
    bool escape = false;
    ui::area(ctx,
             ui::AreaSetup{.id = popup_id(),
                           .order = ui::Order::Middle,
                           .place = ui::AreaPlace::fixed(rect.min),
                           .interactive = true,
                           .fade_in = false},
             [&](ui::Ui& ui) {
                 // Only noted here; the palette is closed after the area has been drawn, so this
                 // frame still shows it whole.
                 escape = ui::take_escape(ui, popup_id());
                 ui.frame(popup_frame(), [&](ui::Ui& inside) {
                     // The clipped scope after the body adds nothing below
                     // it: the popup stays exactly as high as its room.
                     inside.style_mut().item_spacing_y = 0;
                     // The popup's height without its upper and lower margins: 600 leaves 564. A
                     // popup lower than 36 gets 0 instead of a negative height.
                     const float inner_height = std::max(rect.height() - 2 * margin_y, 0.0f);
                     const ui::Rect body = inside.allocate_space({panel_width, inner_height});
                     inside.clipped(body, [&](ui::Ui& clip) {
                         clip.child_at(body, ui::Layout::top_down(),
                                       [&](ui::Ui& panel) { category_panel(app, panel, category, expert); });
                     });
                 });
             });
    // A card let go over the stage in its own window lands there.
    if (app.canvas_floating())
        tools_window::catch_drop(app, ctx);
    // A card click may have closed it already; Escape and a press outside
    // close what is still open.
    if (open == category && (escape || pressed_outside(ctx, rect)))
        open = palette_closed;
}

// Draws everything first and acts on a click last, so the scene and the open category don't change
// while the cards are being laid out.
void category_panel(App& app, ui::Ui& ui, std::uint8_t category, bool expert) {
    const CategoryView view = category_view(category, expert);
    header(app, ui, category);
    // Holds at most one kind; should two cards report a click in the same frame, the later one
    // wins.
    std::optional<ElementKind> clicked;
    for (const PaletteEntry& e : view.cards) {
        if (element_card(app, ui, e.kind, e.description))
            clicked = e.kind;
        ui.add_space(item_spacing);
    }
    if (view.annotation) {
        annotation_card(app, ui);
        ui.add_space(item_spacing);
    }
    if (!view.hidden.empty()) {
        ui.add_space(10);
        expert_more_box(app, ui, view.hidden);
    }
    // Without a card click the palette stays open, also after use of the Annotation card or the
    // Expert box as far as this function goes.
    if (!clicked)
        return;
    // The palette closes whether or not the add changed the scene.
    add_element::add_element(app, *clicked);
    // Raised only while the settings do not yet mark this coaching step as done.
    if (!app.config().ui.coach_after_add_done)
        app.panels().just_added = true;
    // This is the field show_popup holds by reference, so its closing check finds the category
    // changed and does nothing more.
    app.panels().palette_category = palette_closed;
}

// Returns strings that own their text, one for each label and in the same order, so an index into
// the labels also fits the result.
std::vector<std::string> translated_labels(std::span<const std::string_view> labels) {
    std::vector<std::string> translated;
    translated.reserve(labels.size());
    for (std::string_view label : labels)
        translated.emplace_back(i18n::tr(label));
    return translated;
}

} // namespace zevo::element_palette
