/*
 * Draws a camera's rows so that each one shows the stored value and writes the user's new value
 * straight back into the CameraSource. All rows share one `changed` flag, which is only or-ed or
 * set to true, so a later row cannot wipe out an earlier change. The smart zoom rows come before
 * the early return and stay reachable while the background treatment is off. After it, the chosen
 * mode decides which group mode_rows draws, and the fields of the other modes are not touched.
 */
#include "zevo-app/canvas/camera_rows.hpp"

#include "zevo-app/canvas/source_rows.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/guide_link.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/toggle_row.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace zevo::sources_panel {

namespace {

// The label is a translation key, not the shown text; camera_rows passes it through i18n::tr while
// drawing, which lets the table be constexpr.
struct ModeChoice {
    BackgroundMode mode;
    std::string_view label;
};
constexpr std::array<ModeChoice, 4> modes = {{{BackgroundMode::Blur, i18n::key("Blur")},
                                              {BackgroundMode::Image, i18n::key("Image")},
                                              {BackgroundMode::Video, i18n::key("Video")},
                                              {BackgroundMode::Colour, i18n::key("Colour")}}};

// A labelled slider over a stored fraction; true when it moved.
constexpr float slider_label_column = 96;

// The label and tip arrive as keys and are translated here, while the suffix is shown as given.
// The id is separate from the label, so changing the language does not change the slider's
// identity.
bool slider_row(ui::Ui& ui, std::string_view id, std::string_view label, float& value, ui::Range range,
                std::string_view suffix, int decimals, std::string_view tip) {
    bool moved = false;
    row(ui, [&](ui::Ui& line) {
        // Every slider starts after one label column, so the rails of the
        // camera's rows line up whatever their labels.
        const ui::Response caption = ui::label(line, i18n::tr(label));
        // Pads the caption to the column width: one 60 wide gets 36 more, while one 110 wide gets
        // 0 and pushes its own slider further right.
        line.add_space(std::max(0.0f, slider_label_column - caption.rect.width()));
        // The slider works on a double and the setting is a float. Writing back only on a change
        // keeps mere drawing from altering the stored value through rounding or the slider's
        // range.
        double shown = value;
        const ui::Response slid = ui::slider(line, line.id().with(id), shown, range, suffix, decimals);
        ui::on_hover_text(slid, i18n::tr(tip));
        if (slid.changed) {
            value = static_cast<float>(shown);
            moved = true;
        }
    });
    return moved;
}

// "Choose picture…" or "Choose video…" and what is chosen; a picked path
// replaces `path`.
void file_row(ui::Ui& ui, std::string_view button, std::string_view none_yet,
              std::optional<std::string>& path, const std::function<std::optional<std::string>()>& pick,
              bool& changed) {
    row(ui, [&](ui::Ui& line) {
        if (ui::button(line, i18n::tr(button)).clicked) {
            // The dialog is modal: the frame waits for it.
            if (std::optional<std::string> chosen = pick()) {
                // When the dialog gives no path, this is skipped, so the earlier choice stays and
                // `changed` is not raised.
                path = std::move(*chosen);
                changed = true;
            }
        }
        // An empty path counts as no choice. The test runs after the button, so a file picked in
        // this frame is already named in this frame.
        if (!path || path->empty())
            ui::label(line, i18n::tr(none_yet), amber, false);
        else
            ui::label(line, *path);
    });
}

// Edits only the fields that belong to the current mode. It runs after the mode buttons, so a mode
// clicked in this frame shows its own rows at once.
void mode_rows(ui::Ui& ui, BackgroundEffect& effect, const FileChoosers& files, bool& changed) {
    switch (effect.mode) {
    case BackgroundMode::Blur:
        // The or-assignment evaluates its right side whatever `changed` holds, so the slider is
        // drawn in every frame. A short-circuiting `||` with `changed` on the left would drop the
        // row once something else had changed.
        changed |=
            slider_row(ui, "camera-bg-strength", i18n::key("Strength:"), effect.strength, {0.1, 1.0}, {}, 2,
                       i18n::key("How soft the background goes. At the top end it is unreadable, which "
                                 "is the point."));
        break;
    case BackgroundMode::Image:
        // The callback captures by reference, which holds because file_row calls it before
        // returning and does not keep it.
        file_row(
            ui, i18n::key("Choose picture…"), i18n::key("No picture chosen yet"), effect.image_path,
            [&] { return file_dialogs::pick_image(files.seam, std::nullopt, files.status); }, changed);
        break;
    case BackgroundMode::Video:
        file_row(
            ui, i18n::key("Choose video…"), i18n::key("No video chosen yet"), effect.video_path,
            [&] {
                return file_dialogs::pick_file(files.seam, i18n::tr("Video"),
                                               {"mp4", "mov", "wmv", "avi", "mkv", "m4v"}, std::nullopt,
                                               files.status);
            },
            changed);
        small_hint(ui, i18n::tr("Loops silently — its own audio never plays."));
        break;
    case BackgroundMode::Colour:
        row(ui, [&](ui::Ui& line) {
            ui::label(line, i18n::tr("Colour:"));
            changed |= ui2_widgets::colour_row(line, "camera-bg-colour", effect.colour);
        });
        break;
    }
}

} // namespace

void camera_rows(ui::Ui& ui, CameraSource& camera, const std::optional<std::string>& background_error,
                 const FileChoosers& files, bool& changed) {
    // The field is named for blur but holds the settings of all four background modes, including
    // the mode itself.
    BackgroundEffect& effect = camera.blur;
    // The camera is the one the output uses; there is nothing to pick here.
    ui::label(ui, i18n::tr("The webcam chosen under Device when you select the camera on the canvas."));
    ui.add_space(4);
    row(ui, [&](ui::Ui& line) {
        const ui::Response treat = ui5::toggle_or_row(line, effect.enabled, i18n::tr("Treat the background"));
        ui::on_hover_text(treat, i18n::tr("Cuts you out from whatever is behind you, in real time"));
        changed |= treat.changed;
        help_doc::learn_more_link(line, "background");
    });
    const ui::Response zoom = ui5::toggle_or_row(ui, camera.smart_zoom, i18n::tr("Smart zoom"));
    ui::on_hover_text(zoom,
                      i18n::tr("Follows whoever is in frame, cropping in and panning to keep them centred"));
    changed |= zoom.changed;
    // Tests the value the toggle above has just written, so the slider appears in the same frame
    // in which smart zoom is switched on.
    if (camera.smart_zoom)
        changed |=
            slider_row(ui, "camera-zoom", i18n::key("Zoom:"), camera.smart_zoom_amount, {1.0, 3.0}, "×", 1,
                       i18n::key("How tight a crop to hold, before tracking pans within it. Higher also "
                                 "makes the tracking itself follow movement more, since a tighter crop "
                                 "leaves more room either side to pan across."));
    // With the treatment off nothing below is drawn or written, so the mode, files and softness
    // are found unchanged when it is switched on again.
    if (!effect.enabled)
        return;

    row(ui, [&](ui::Ui& line) {
        ui::label(line, i18n::tr("Background:"));
        for (const ModeChoice& choice : modes) {
            // Compared afresh for each button. A click on the mode already in use is not a change,
            // so it does not raise `changed`.
            const bool selected = effect.mode == choice.mode;
            if (ui::selectable_label(line, selected, i18n::tr(choice.label)).clicked && !selected) {
                effect.mode = choice.mode;
                changed = true;
            }
        }
    });
    mode_rows(ui, effect, files, changed);
    changed |=
        slider_row(ui, "camera-bg-feather", i18n::key("Edge softness:"), effect.feather, {0.0, 1.0}, {}, 2,
                   i18n::key("How gradual the cut-out edge is. Low is crisp but shows the mask's own "
                             "mistakes; high hides them at the cost of a slightly soft outline."));
    if (background_error)
        ui5::error_label(ui, *background_error);
    if (effect.mode == BackgroundMode::Blur)
        hint(ui, i18n::tr("Layers, border and the countdown all sit on top of this — only the camera picture "
                          "behind you is softened."));
    else
        hint(ui,
             i18n::tr("Layers, border and the countdown all sit on top of this — only the camera picture "
                      "behind you is replaced. Works best with a plain, evenly lit background and good "
                      "separation from what's behind you — the same conditions a real green screen wants."));
}

} // namespace zevo::sources_panel
