/*
 * Draws the inspector of a canvas item as sections and runs the item's editor in each open one.
 * Control goes from sections through section_header to kind_dispatch_sized, which sets the section
 * filter and calls the given body. The scope functions pass their panel to scope_targets, which
 * hands it three targets in one call: three columns without a filter, or one visible and two
 * hidden targets with it. A panel therefore runs in full for each open section, and the filter
 * decides which part shows. Change flags are ORed on the way back.
 */
#include "zevo-app/palette/sections.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/net/guide.hpp"
#include "zevo-app/palette/background_panel.hpp"
#include "zevo-app/palette/border_panel.hpp"
#include "zevo-app/palette/drawing_page_panel.hpp"
#include "zevo-app/palette/layer_entry.hpp"
#include "zevo-app/palette/layer_panel.hpp"
#include "zevo-app/palette/lower_third_panel.hpp"
#include "zevo-app/palette/note_panel.hpp"
#include "zevo-app/palette/slot_panel.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/style_presets.hpp"
#include "zevo-core/config/app_config.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

namespace zevo::palette {

namespace {

// The section being drawn; the kits read it as the floating inspector's
// marker, this file as the target index.
thread_local std::optional<int> FILTER;

// Indexed by layer->kind.index(), so the order must match the alternatives of that kind; a new
// alternative needs a word here and an icon below.
constexpr std::array<std::string_view, 9> layer_words{
    "image", "video", "text", "clock", "countdown", "elapsed", "temperature", "source", "web"};
constexpr std::array<std::string_view, 9> layer_icons{
    "image", "video", "text", "clock", "countdown", "elapsed", "temperature", "slides", "web"};

// Searches the active profile alone. The pointer leads into its layer list and is good only until
// that list changes.
const Layer* find_layer(const AppConfig& settings, std::uint64_t id) {
    for (const Layer& layer : settings.active_profile_ref().layers)
        if (layer.id == id)
            return &layer;
    return nullptr;
}

} // namespace

// A text layer gives "layer:text". A layer not found in the active profile gives plain "layer",
// and None an empty string.
std::string kind_identifier(const AppConfig& settings, CanvasItem item) {
    switch (item.kind) {
    case CanvasKind::Background:
        return "background";
    case CanvasKind::Box:
        return "slot";
    case CanvasKind::Layer:
        if (const Layer* layer = find_layer(settings, item.index))
            return fmt::format("layer:{}", layer_words[layer->kind.index()]);
        return "layer";
    case CanvasKind::Border:
        return "border";
    case CanvasKind::LowerThird:
        return "lowerthird";
    case CanvasKind::Annotation:
        return "annotate";
    case CanvasKind::Note:
        return "note";
    case CanvasKind::None:
        break;
    }
    return {};
}

// A layer that is not found gives the general "layers" icon instead of an index into layer_icons.
std::string_view kind_icon(const AppConfig& settings, CanvasItem item) {
    switch (item.kind) {
    case CanvasKind::Background:
        return "camera";
    case CanvasKind::Box:
        return "shape";
    case CanvasKind::Layer:
        if (const Layer* layer = find_layer(settings, item.index))
            return layer_icons[layer->kind.index()];
        return "layers";
    case CanvasKind::Border:
        return "border";
    case CanvasKind::LowerThird:
        return "lowerthird";
    case CanvasKind::Annotation:
        return "annotation";
    case CanvasKind::Note:
        return "note";
    case CanvasKind::None:
        break;
    }
    return {};
}

// The rectangle is in fractions, so it is scaled and rounded to whole units: a width of 0.5 on a
// frame 1920 wide would read 960. An item without a rectangle gives an empty hint, which
// section_header does not draw.
std::string size_hint(App& app, CanvasItem item) {
    const std::optional<LayerRect> rect = canvas::item_rect(app.config(), canvas::item_measure(app), item);
    if (!rect)
        return {};
    return fmt::format("{} × {}", std::lround(rect->w * canvas::frame_width),
                       std::lround(rect->h * canvas::frame_height));
}

// Holds a value only while a SectionFilterScope is alive on this thread.
std::optional<int> section_filter() {
    return FILTER;
}

// std::exchange sets each marker and hands back the old value for the destructor to restore, so
// nested scopes unwind to the outer one. The number of `target` must be 0 to 2, since
// scope_targets uses it as an index into three targets.
SectionFilterScope::SectionFilterScope(Target target)
    : previous_filter_(std::exchange(FILTER, static_cast<int>(target))),
      previous_floating_(std::exchange(FLOATING_PANEL, true)) {}

// Runs during an exception's unwinding too, so a throwing editor does not leave the filter set for
// later drawing on this thread.
SectionFilterScope::~SectionFilterScope() {
    FILTER = previous_filter_;
    FLOATING_PANEL = previous_floating_;
}

// The editor is called once, at the innermost level, when all three Ui objects exist. The pointers
// it gets are meant for that call alone and must not be kept.
bool scope_targets(ui::Ui& ui, const Editor& editor) {
    if (!FILTER) {
        // Three columns of equal width side by side; the editor draws into
        // all three in one call, so they are opened nested, each at its own
        // place, and the parent then keeps the room they used together.
        const float spacing = ui.style().item_spacing_x;
        const ui::Rect room = ui.available_rect();
        // With 620 points of room and a spacing of 10 each column is 200 wide, starting at 0, 210
        // and 420. The floor of 0 keeps a very narrow room from giving a negative width.
        const float width = std::max((room.width() - 2 * spacing) / 3, 0.0f);
        std::array<ui::Ui*, 3> targets{};
        bool changed = false;
        ui::Rect used = ui::Rect::from_min_size(room.min, {0, 0});
        std::function<void(int)> open = [&](int index) {
            if (index == 3) {
                changed = editor(targets);
                return;
            }
            const float left = room.min.x + static_cast<float>(index) * (width + spacing);
            const ui::Rect column{{left, room.min.y}, {left + width, room.max.y}};
            ui.child_at(column, ui::Layout::top_down(), [&](ui::Ui& c) {
                targets[index] = &c;
                open(index + 1);
                // Comes after the nested call, so it follows whatever the editor drew, and holds
                // the column to its full width even when little was drawn.
                c.allocate_space({width, 0});
                used = used.union_with(c.min_rect());
            });
        };
        open(0);
        // The columns were placed by hand, so the parent is moved past them here; otherwise later
        // content could land on top of them.
        ui.advance_past(used);
        return changed;
    }
    const int shown = *FILTER;
    const ui::Rect room = ui.available_rect();
    std::array<ui::Ui*, 3> targets{};
    bool changed = false;
    ui::Rect used = ui::Rect::from_min_size(room.min, {0, 0});
    // The hidden targets are zero-size, invisible scopes at the room's
    // corner: their rows run, but nothing of them paints or senses.
    const auto hidden = [&](int index, const std::function<void()>& next) {
        ui.child_at(
            ui::Rect::from_min_size(room.min, {0, 0}), ui::Layout::top_down(),
            [&](ui::Ui& zero) {
                zero.invisible([&](ui::Ui& in) {
                    targets[index] = &in;
                    next();
                });
            });
    };
    const auto live = [&](const std::function<void()>& next) {
        ui.child_at(
            room, ui::Layout::top_down(),
            [&](ui::Ui& area) {
                targets[shown] = &area;
                next();
                // Only the live area is measured, so the hidden targets add nothing to the room
                // taken.
                used = area.min_rect();
            });
    };
    const auto run = [&] { changed = editor(targets); };
    // Open the three in index order, nesting, so that all live at the call.
    std::function<void(int)> open = [&](int index) {
        if (index == 3)
            return run();
        // For filter 1 the nesting is hidden 0, live 1, hidden 2, then the editor.
        if (index == shown)
            live([&] { open(index + 1); });
        else
            hidden(index, [&] { open(index + 1); });
    };
    open(0);
    ui.advance_past(used);
    return changed;
}


bool background_scope(App& app, ui::Ui& ui, bool has_split) {
    return scope_targets(ui, [&](const std::array<ui::Ui*, 3>& targets) {
        bool changed = false;
        background_panel(app, has_split, changed, targets);
        return changed;
    });
}

// `changed` is read after the panel has run, because edits come back through the inputs. The
// layer, border, lower third and note scopes work alike.
bool slot_scope(ui::Ui& ui, const SlotPanelInputs& inputs) {
    return scope_targets(ui, [&](const std::array<ui::Ui*, 3>& targets) {
        slot_panel(inputs, targets);
        return inputs.changed;
    });
}

bool layer_scope(ui::Ui& ui, const LayerPanelInputs& inputs) {
    return scope_targets(
        ui,
        [&](const std::array<ui::Ui*, 3>& targets) {
            layer_panel(inputs, targets);
            return inputs.changed;
        });
}

bool border_scope(ui::Ui& ui, const BorderPanelInputs& inputs) {
    return scope_targets(ui, [&](const std::array<ui::Ui*, 3>& targets) {
        border_panel(inputs, targets);
        return inputs.changed;
    });
}

bool lower_third_scope(ui::Ui& ui, const LowerThirdPanelInputs& inputs) {
    return scope_targets(ui, [&](const std::array<ui::Ui*, 3>& targets) {
        lower_third_panel(inputs, targets);
        return inputs.changed;
    });
}

// Reports no change whatever happens in the panel, unlike the scopes around it.
bool drawing_page_scope(ui::Ui& ui, const DrawingPageInputs& inputs) {
    return scope_targets(ui, [&](const std::array<ui::Ui*, 3>& targets) {
        drawing_page_panel(inputs, targets);
        return false;
    });
}

bool note_scope(ui::Ui& ui, const NotePanelInputs& inputs) {
    return scope_targets(ui, [&](const std::array<ui::Ui*, 3>& targets) {
        note_panel(inputs, targets);
        return inputs.changed;
    });
}

bool kind_dispatch(App& app, ui::Ui& ui, CanvasItem item) {
    const AppConfig& settings = app.config();
    // A box, layer or note removed meanwhile leaves its sections empty.
    const bool present = canvas::item_exists(settings, item);
    switch (item.kind) {
    case CanvasKind::Background:
        return background_scope(app, ui, settings.active_profile_ref().dual.has_value());
    case CanvasKind::Box:
        // The && keeps the entry from running with an index that no longer exists.
        return present && slot_entry(app, ui, static_cast<std::size_t>(item.index));
    case CanvasKind::Layer:
        return present && layer_entry(app, ui, item.index);
    case CanvasKind::Border:
        return border_entry(app, ui);
    case CanvasKind::LowerThird:
        return lower_third_entry(app, ui);
    case CanvasKind::Annotation:
        return drawing_page_entry(app, ui);
    case CanvasKind::Note:
        return present && note_entry(app, ui, item.index);
    case CanvasKind::None:
        break;
    }
    return false;
}

bool kind_dispatch_sized(App& app, ui::Ui& ui, CanvasItem item, Target target, const SectionBody& body) {
    bool changed = false;
    ui.scope([&](ui::Ui& section) {
        const ui::Rect room = section.available_rect();
        // Leaves one point on each side: for a room starting at x = 18 the clip runs from 17 to 19
        // plus the body width.
        const ui::Rect clip{{room.min.x - 1, room.min.y}, {room.min.x + section_body_width + 1, room.max.y}};
        section.clipped(clip, [&](ui::Ui& in) {
            // Takes the full body width at no height, so narrow content does not make the section
            // narrower.
            in.allocate_space({section_body_width, 0});
            ui5::apply_palette_style(in);
            // Must be alive while `body` runs, since scope_targets reads the filter there; it ends
            // with this lambda, before the next section draws.
            const SectionFilterScope filter(target);
            changed = body(app, in, item);
        });
    });
    return changed;
}

namespace {

// A 2-point ring around a focused strip or button.
void ring(const ui::Painter& painter, const ui::Rect& rect) {
    painter.rect_stroke(rect.expand(2), 10, ui::Stroke{2, ui5::palette(22)});
}

void guide_button(App& app, ui::Ui& ui, const ui::Rect& strip, const std::string& section_id) {
    const ui::Rect rect = ui::Rect::from_center_size({strip.max.x - 26, strip.center().y}, {32, 32});
    const std::string_view tip = i18n::tr("Open the guide for this section");
    const ui::Response r = ui.interact(rect, ui.id().with("insp-help", section_id), ui::Sense::click_only());
    icons::paint_icon(ui, rect, "help", 16, ui5::palette(r.hovered ? 8 : 10));
    if (r.has_focus)
        ring(ui.painter(), rect);
    ui::on_hover_text(r, tip);
    r.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled, std::string(tip)); });
    if (r.clicked) {
        // The same "layers" part of the guide opens for each section; `section_id` serves the
        // widget id alone. A failure is only reported.
        auto opened = help_doc::open_guide(
            "layers", [&app](const std::string& address) { return app.open_with_shell(address); });
        if (!opened)
            help_doc::report_failure(opened.error());
    }
}

} // namespace

// Draws the header strip, the body when open, and a dividing line. A fixed section is open at all
// times and carries the guide button; a collapsible one has an arrow instead, and its whole strip
// takes the click.
bool section_header(App& app, ui::Ui& ui, CanvasItem item, Target target, std::string_view title,
                    std::string_view hint, const std::string& section_id, bool collapsible,
                    const SectionBody& body) {
    const std::map<std::string, bool>& opened = app.config().ui.inspector_open;
    bool open = true;
    if (collapsible) {
        const auto found = opened.find(section_id);
        // A section with no entry in the map counts as closed, so collapsible sections start
        // folded.
        open = found != opened.end() && found->second;
    }
    const std::string_view shown_title = i18n::tr(title);
    const ui::Response strip = ui.allocate_exact({section_width, section_header_height},
                                                 collapsible ? ui::Sense::click_only() : ui::Sense::hover());
    const ui::Rect r = strip.rect;
    const float c = r.center().y;
    const ui::Painter painter = ui.painter();
    if (collapsible) {
        if (strip.hovered)
            painter.rect_filled(ui::Rect{{r.min.x + 8, r.min.y + 4}, {r.max.x - 8, r.max.y - 4}}, 8,
                                ui5::palette(2));
        icons::paint_icon(ui, ui::Rect::from_center_size({r.min.x + 26, c}, {16, 16}),
                          open ? "chevdown" : "chevright", 16, ui5::palette(10));
    }
    painter.text({r.min.x + (collapsible ? 42.0f : 18.0f), c}, ui::Align2::left_center(), shown_title,
                 ui::FontId{"inter-semibold", 14}, ui5::palette(8));
    if (!hint.empty()) {
        ui::TextFormat format;
        format.size = 13;
        format.color = ui5::palette(10);
        ui::TextLayout layout = ui::TextLayout::single(std::string(hint), format);
        // Limits the hint to one row of 160 points, so a long one cannot run on into a second
        // line.
        layout.wrap_width = 160;
        layout.max_rows = 1;
        painter.text({r.max.x - 18, c}, ui::Align2::right_center(), layout);
    }
    if (collapsible) {
        if (strip.has_focus)
            ring(painter, r);
        strip.widget_info([&] {
            return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Button, strip.enabled, open,
                                                    std::string(shown_title));
        });
        if (strip.clicked) {
            // Stored and saved at once, but `open` keeps the old value, so the body appears or
            // vanishes from the next frame on.
            app.config_mut().ui.inspector_open[section_id] = !open;
            app.save_config();
        }
    } else {
        guide_button(app, ui, r, section_id);
    }

    bool changed = false;
    if (open) {
        ui::FrameStyle frame;
        frame.margin_left = 18;
        frame.margin_right = 18;
        frame.margin_top = 2;
        frame.margin_bottom = 18;
        // The sections run the same body, hidden rows included, so the target's number in the id
        // path keeps equal widgets of two open sections apart.
        ui.push_id(std::string_view("insp-section"), [&](ui::Ui& named) {
            named.push_id(static_cast<int>(target), [&](ui::Ui& scoped) {
                scoped.frame(frame, [&](ui::Ui& inner) {
                    changed = kind_dispatch_sized(app, inner, item, target, body);
                });
            });
        });
    }
    const ui::Rect line = ui.allocate_space({section_width, 1});
    const float y = line.center().y + 0.5f;
    ui.painter().line_segment({line.min.x, y}, {line.max.x, y}, ui::Stroke{1, ui5::palette(5)});
    return changed;
}

// With kind_id "slot" the open states are kept under "slot/more" and "slot/pos", shared by all
// items drawn with that kind_id. Without `expert`, and for an Annotation in either case, Basics is
// the only section.
bool sections(App& app, ui::Ui& ui, CanvasItem item, const std::string& kind_id, bool expert,
              const SectionBody& body) {
    bool changed = false;
    ui.vertical([&](ui::Ui& column) {
        column.style_mut().item_spacing_y = 0;
        column.allocate_space({section_width, 4});
        // Each header call stands left of ||, so its section is drawn even when an earlier one has
        // already reported a change.
        changed = section_header(app, column, item, Target::Basics, i18n::key("Basics"), {},
                                 kind_id + "/basics", false, body) ||
                  changed;
        if (expert && item.kind != CanvasKind::Annotation) {
            changed = section_header(app, column, item, Target::MoreOptions, i18n::key("More options"),
                                     i18n::tr("Style and extras"), kind_id + "/more", true, body) ||
                      changed;
            changed = section_header(app, column, item, Target::PositionSize, i18n::key("Position & size"),
                                     size_hint(app, item), kind_id + "/pos", true, body) ||
                      changed;
        }
        column.allocate_space({section_width, 20});
    });
    return changed;
}

} // namespace zevo::palette
