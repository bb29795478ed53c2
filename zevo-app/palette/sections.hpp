// The inspector's body: a column of up to three sections ("Basics", and in
// Expert mode "More options" and "Position & size"), each a 360 x 48 header
// over the rows of the selected element's editor that belong to it, and the
// dispatch that runs that editor. Every editor draws into three targets; a
// section shows one of them and keeps the other two hidden, while the
// Parameters window shows all three side by side.
#pragma once

#include "zevo-app/app/item.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zevo {
class App;
struct AppConfig;
} // namespace zevo
namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

struct LayerPanelInputs;
struct SlotPanelInputs;
struct BorderPanelInputs;
struct LowerThirdPanelInputs;
struct NotePanelInputs;
struct DrawingPageInputs;

inline constexpr float section_width = 360;
inline constexpr float section_header_height = 48;
// A section body's rows: 360 less the two 18-point margins.
inline constexpr float section_body_width = 324;

// The targets every editor draws into.
enum class Target : int { Basics = 0, PositionSize = 1, MoreOptions = 2 };

// The text naming the element's kind ("background", "slot", "layer:text",
// "layer" for a layer that is not in the active scene, "border",
// "lowerthird", "annotate", "note"); empty for no element.
std::string kind_identifier(const AppConfig& settings, CanvasItem item);
// The icon of the inspector's kind tile.
std::string_view kind_icon(const AppConfig& settings, CanvasItem item);
// "Position & size"'s hint: the element's size on the 1920 x 1080 frame,
// "960 × 270"; empty for an element without a rectangle.
std::string size_hint(App& app, CanvasItem item);

// An editor's three targets for one frame; it returns whether it changed
// the settings.
using Editor = std::function<bool(const std::array<ui::Ui*, 3>& targets)>;
// The body drawn for the selected element into `ui`: with a section index
// only that target is shown, without one the three stand side by side.
using SectionBody = std::function<bool(App& app, ui::Ui& ui, CanvasItem item)>;

// The section being drawn (its target index), set while a section body of
// the inspector window draws, so that rows take their stacked form.
std::optional<int> section_filter();

// Sets the filter (and the kits' floating-inspector marker) for its life,
// putting back what was set before.
class SectionFilterScope {
public:
    explicit SectionFilterScope(Target target);
    ~SectionFilterScope();
    SectionFilterScope(const SectionFilterScope&) = delete;
    SectionFilterScope& operator=(const SectionFilterScope&) = delete;

private:
    std::optional<int> previous_filter_;
    bool previous_floating_;
};

// Runs `editor` with its three targets: under a section filter k, target k
// takes the room and the others are hidden (the toolkit's invisible scopes:
// nothing painted, sensed or described), and the parent keeps exactly the
// room target k used; without a filter, three equal columns.
bool scope_targets(ui::Ui& ui, const Editor& editor);

// The scope wrappers, one per kind: each lays out its editor's three
// targets through scope_targets and runs the editor with them, reporting
// its changed flag. The editors come with their own files.
bool background_scope(App& app, ui::Ui& ui, bool has_split);
bool slot_scope(ui::Ui& ui, const SlotPanelInputs& inputs);
bool layer_scope(ui::Ui& ui, const LayerPanelInputs& inputs);
bool border_scope(ui::Ui& ui, const BorderPanelInputs& inputs);
bool lower_third_scope(ui::Ui& ui, const LowerThirdPanelInputs& inputs);
bool drawing_page_scope(ui::Ui& ui, const DrawingPageInputs& inputs);
bool note_scope(ui::Ui& ui, const NotePanelInputs& inputs);

// The selected element's editor, by kind: the background's with whether
// the active scene has a split screen, a box, layer or note only while it
// is in the active scene; nothing for no element. True when it changed the
// settings.
bool kind_dispatch(App& app, ui::Ui& ui, CanvasItem item);

// One section's body: the body style, the filter set to `target`, then
// `body`.
bool kind_dispatch_sized(App& app, ui::Ui& ui, CanvasItem item, Target target, const SectionBody& body);

// One header and, when open, its body. A collapsible header's click stores
// the opposite state in `inspector_open` and saves at once; "Basics" is
// always open and carries the guide button.
bool section_header(App& app, ui::Ui& ui, CanvasItem item, Target target, std::string_view title,
                    std::string_view hint, const std::string& section_id, bool collapsible,
                    const SectionBody& body);

// The whole column; true when a section's editor changed something.
bool sections(App& app, ui::Ui& ui, CanvasItem item, const std::string& kind_id, bool expert,
              const SectionBody& body);

} // namespace zevo::palette
