// The scene strip's items on plain values: eleven scenes of which the first
// is current (one with a tab colour, one split, one with a picture, one with
// a key of its own), a second scene set for "Move to set", gallery buttons
// for cards or pills and live or off air, and the last request the items
// stored, as a text line scripts can read.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/scenes/strip_items.hpp"
#include "zevo-app/scenes/strip_menu.hpp"
#include "zevo-app/scenes/strip_requests.hpp"
#include "zevo-app/scenes/transition_names.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-core/image.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zevo::ui_shot {

namespace {

// Runs the strip's item drawing on values held by the session, without an App. The values are
// built once; each frame the gallery buttons may change them, scene_cards draws them and stores
// what was asked in a new record, and that record becomes a line of text. Apart from ending a
// drag, a request is only written out here, not carried out, so asking to delete a scene removes
// nothing from the list.
constexpr float thumb_height = 64;

strip::StripValues gallery_scenes() {
    strip::StripValues values;
    for (int k = 1; k <= 11; ++k)
        values.scenes.push_back(strip::SceneItem{.name = "Scene " + std::to_string(k)});
    // Indexes count from 0 and names from 1, so scenes[1] is "Scene 2". The picture of scenes[3]
    // is added later, in frame, because it needs the context's textures.
    values.scenes[1].tab_colour = Rgb{220, 38, 38};
    // Position, then size, as fractions of the picture: two halves side by side, the second
    // starting at 0.5.
    values.scenes[2].boxes = {LayerRect{0, 0, 0.5f, 1}, LayerRect{0.5f, 0, 0.5f, 1}};
    values.scenes[4].own_key = true;
    values.scenes[5].transition = TransitionKind::Wipe;
    values.scenes[6].name = "A scene with a rather long name";
    values.active = 0;
    values.thumb_height = thumb_height;
    // Derived from the height, so the two must be set together to keep the thumbnail's shape.
    values.thumb_width = strip::thumbnail_width(thumb_height);
    values.other_sets = {"Workshop"};
    return values;
}

// A picture for the fourth scene: a diagonal blue-violet gradient.
RgbaImage gallery_thumbnail() {
    RgbaImage image = RgbaImage::make(160, 90);
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            // Red runs from 40 to 199 over 160 columns and green from 60 to 149 over 90 rows, so
            // both fit a byte. An image wider than 216 or taller than 196 would wrap around.
            p[0] = static_cast<std::uint8_t>(40 + x);
            p[1] = static_cast<std::uint8_t>(60 + y);
            p[2] = 200;
            p[3] = 255;
        }
    return image;
}

// Prints the index as stored, counted from 0: a request to duplicate "Scene 3" reads "duplicate
// 2".
std::string index_line(const char* kind, std::size_t index) {
    return std::string(kind) + " " + std::to_string(index);
}

// What the record holds, kind by kind in its order ("duplicate 2",
// "tab-colour 3 #dc2626", "drop 4").
std::string request_line(const strip::StripRequests& r) {
    std::vector<std::string> parts;
    // Tests whether an index is present, not its value, so a request for the first scene still
    // gives "switch 0".
    const auto add = [&](const char* kind, const std::optional<std::size_t>& index) {
        if (index)
            parts.push_back(index_line(kind, *index));
    };
    add("switch", r.switch_to);
    add("open-settings", r.open_settings);
    add("duplicate", r.duplicate);
    add("delete", r.delete_scene);
    add("rename", r.rename);
    if (r.move_to_set)
        parts.push_back(index_line("move-to-set", r.move_to_set->index) + " " + r.move_to_set->set_name);
    add("export", r.export_scene);
    add("save-as-preset", r.save_as_preset);
    add("set-shortcut", r.set_shortcut);
    add("remove-shortcut", r.remove_shortcut);
    // Two levels of optional: the outer one says that a colour was asked for, and an empty inner
    // one is the choice of no colour, written as "default".
    if (r.pending_tab_colour)
        parts.push_back(index_line("tab-colour", r.pending_tab_colour->index) + " " +
                        (r.pending_tab_colour->colour ? strip::colour_name(*r.pending_tab_colour->colour)
                                                      : std::string("default")));
    if (r.pending_transition)
        parts.push_back(index_line("transition", r.pending_transition->index) + " " +
                        std::string(strip::transition_name(r.pending_transition->kind)));
    if (r.new_scene)
        parts.push_back("new-scene");
    add("drop", r.drop_target);
    if (r.released)
        parts.push_back("released");
    // One record can hold several requests, which are joined as in "drop 4, released". An empty
    // record gives an empty line.
    std::string line;
    for (const std::string& part : parts)
        line += (line.empty() ? "" : ", ") + part;
    return line;
}

class StripItemsSession final : public Session {
public:
    explicit StripItemsSession(int mode) : mode_(mode), values_(gallery_scenes()) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        // Textures may not be there yet, so this is tried each frame until the picture is set, and
        // then skipped so that it isn't uploaded again.
        if (!values_.scenes[3].thumbnail && ctx.textures() != nullptr)
            values_.scenes[3].thumbnail =
                ctx.textures()->upload("strip-items-thumbnail", gallery_thumbnail());
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        style.margin = 16;
        ui::central_panel(ctx, "panel-strip-items", style, [this](ui::Ui& ui) { draw(ui); });
    }

private:
    void draw(ui::Ui& ui) {
        // The look in use has the Primary button. A click on "Thumbnails" takes effect before
        // "Pills" is drawn, while its own button changes a frame later; the band below already
        // uses the new look.
        ui.horizontal([&](ui::Ui& row) {
            if (ui5::button(row, "Thumbnails",
                            values_.compact ? ui5::ButtonKind::Secondary : ui5::ButtonKind::Primary, 32)
                    .clicked)
                values_.compact = false;
            if (ui5::button(row, "Pills",
                            values_.compact ? ui5::ButtonKind::Primary : ui5::ButtonKind::Secondary, 32)
                    .clicked)
                values_.compact = true;
            if (ui5::button(row, values_.live ? "Go off air" : "Go live", ui5::ButtonKind::Secondary, 32)
                    .clicked)
                values_.live = !values_.live;
        });
        ui.add_space(16);

        // The strip's band: as tall as the strip makes it for this look.
        const float height = values_.compact ? 55 : thumb_height + 40;
        const ui::Rect band = ui::Rect::from_min_size(ui.cursor(), {ui.available_size().x, height});
        ui.painter().rect_filled(band, 0, theme::active()[1]);
        // New each frame, so a request is seen once; last_ is what keeps its text on screen.
        strip::StripRequests requests;
        const float item_height = values_.compact ? 36 : thumb_height + 25;
        // Centres the items by taking half the spare height off the top and bottom: (104 - 89) / 2
        // = 7.5 points for cards, (55 - 36) / 2 = 9.5 for pills.
        ui.child_at(band.expand2({-16, -(height - item_height) / 2}), ui::Layout::top_down(),
                    [&](ui::Ui& inside) { strip::scene_cards(values_, requests, inside); });
        // Moves on by the whole band, not just the items inside it, so that the text line starts
        // below the painted fill.
        ui.advance_past(band);
        ui.add_space(16);

        // Cleared only after the cards are drawn, so they still see the dragged scene in the frame
        // that releases it.
        if (requests.released)
            values_.dragged.reset();
        // Without this test the next idle frame would replace the text with an empty line before a
        // script could read it.
        if (!requests.empty())
            last_ = request_line(requests);
        ui::label(ui, last_.empty() ? std::string("no request yet") : last_);
    }

    int mode_;
    strip::StripValues values_;
    std::string last_;
};

} // namespace

const Surface panel_strip_items_surface{
    .name = "panel:strip-items",
    .default_size = {1600, 900},
    .uses_settings = false,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        prepare_gallery(ctx, look);
        return std::make_unique<StripItemsSession>(look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
