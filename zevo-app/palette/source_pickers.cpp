/*
 * Draws the controls that choose and tune a library source: camera, display, window, image or
 * slide deck. Each picker takes the library and an entry's id, finds the entry again through
 * entry_of, and does without the entry's values if the id is gone or belongs to another kind. The
 * camera, display and window pickers with library access write into the entry and return whether
 * they changed it. The image and deck pickers read a const library and report clicks or steps
 * through out parameters, leaving the action to the caller.
 */
#include "zevo-app/palette/source_pickers.hpp"

#include "zevo-app/capture/screen.hpp"
#include "zevo-app/capture/window_capture.hpp"
#include "zevo-app/palette/rows.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/combo.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/file_label.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-app/ui5/combo_chevron.hpp"
#include "zevo-core/config/source_library.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <variant>

namespace zevo::palette {

namespace {

// Null has two causes, no entry with this id or an entry of another kind, and callers treat both
// alike. The pointer leads into the entry's variant, so it must not be kept once the entry's
// source may be replaced.
template <class Kind> Kind* entry_of(Library& library, std::uint64_t id) {
    NamedSource* entry = SourceLibrary::find(library, id);
    return entry ? std::get_if<Kind>(&entry->source) : nullptr;
}

// For the pickers that only read the library, such as image_pick and slide_buttons.
template <class Kind> const Kind* entry_of(const Library& library, std::uint64_t id) {
    const NamedSource* entry = SourceLibrary::find(library, id);
    return entry ? std::get_if<Kind>(&entry->source) : nullptr;
}

// The name becomes the combo's label in its setup; the text shown on the closed combo is passed
// separately to combo_box.
ui::ComboSetup combo_of_width(float width, std::string_view name) {
    ui::ComboSetup setup = ui5::chevron_combo();
    setup.label = std::string(name);
    setup.width = width;
    return setup;
}

// True for an empty text too, since the search then finds nothing. Just these four ASCII
// characters count as blank.
bool trimmed_empty(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// A slider as wide as the row less 8 (at least 60).
bool narrow_slider(ui::Ui& ui, float& value, float min, float max, std::string_view suffix,
                   std::uint16_t decimals, std::string_view tip) {
    // The width is changed inside a scope so that it ends with this slider. With 300 points
    // available and a spacing of 8 the rail gets 300 - 8 - 64 - 8 = 220.
    bool changed = false;
    ui.scope([&](ui::Ui& in) {
        // The rail leaves room for the value box (64 points and a gap), so
        // the rows' rails and boxes end where the room ends, all alike.
        in.style_mut().slider_width =
            std::max(in.available_size().x - 8 - 64 - in.style().item_spacing_x, 60.0f);
        const ui::Response r = slider(in, value, min, max, suffix, decimals);
        if (!tip.empty())
            ui::on_hover_text(r, tip);
        changed = r.changed;
    });
    return changed;
}

// A picked file stored in `path` at once.
bool choose_into(ui::Ui& ui, std::optional<std::string>& path,
                 const std::function<std::optional<std::string>()>& pick) {
    // `pick` runs only in the frame of the click. A dialog that returns nothing leaves the earlier
    // path untouched and reports no change.
    if (!ui::button(ui, i18n::tr("Choose…")).clicked)
        return false;
    std::optional<std::string> chosen = pick();
    if (!chosen)
        return false;
    path = std::move(*chosen);
    return true;
}

} // namespace

// The camera is held as a position in `cameras`, not by name. An index past the end shows "(none)"
// and is kept until a row is clicked, so an empty list never alters it.
ui::Response camera_device_pick(ui::Ui& ui, std::string_view salt, std::span<const std::string> cameras,
                                std::uint32_t& index) {
    const std::string_view shown = index < cameras.size() ? std::string_view(cameras[index]) : "(none)";
    return ui::combo_box(ui, ui.id().with("palette-cam-device", salt), shown,
                         combo_of_width(ui.available_size().x, i18n::tr("Device")), [&](ui::Ui& list) {
                             for (std::size_t i = 0; i < cameras.size(); ++i)
                                 if (ui::selectable_row(list, i == index, cameras[i]).clicked)
                                     index = static_cast<std::uint32_t>(i);
                         });
}

// Switches the camera's background effect and, while it is on, offers its mode. Switching it off
// hides the combo but keeps the mode for the next time.
bool background_mode_pick(ui::Ui& ui, Library& library, std::uint64_t id, std::string_view salt) {
    auto* camera = entry_of<CameraSource>(library, id);
    if (!camera)
        return false;
    BackgroundEffect& blur = camera->blur;
    const ui::Response on = ui5::toggle_or_row(ui, blur.enabled, i18n::tr("On"));
    ui::on_hover_text(on, i18n::tr("Cuts you out from whatever is behind you, in real time"));
    bool changed = on.changed;
    if (blur.enabled) {
        const float width = std::max(ui.available_size().x - 4, 60.0f);
        // The list's result is joined with the toggle's, so either one marks the settings as
        // changed.
        ui::combo_box(ui, ui.id().with("palette-bg-mode", salt), i18n::tr(background_mode_name(blur.mode)),
                      combo_of_width(width, i18n::tr("Background")),
                      [&](ui::Ui& list) { changed = background_mode_list(list, blur.mode) || changed; });
    }
    return changed;
}

// Draws the one control that suits the mode set by background_mode_pick. It does not look at
// `enabled`, so the caller decides whether to show it while the effect is off.
bool background_replace_pick(ui::Ui& ui, Library& library, std::uint64_t id, std::string_view salt,
                             const FilePicking& files) {
    auto* camera = entry_of<CameraSource>(library, id);
    if (!camera)
        return false;
    BackgroundEffect& blur = camera->blur;
    switch (blur.mode) {
    case BackgroundMode::Blur:
        return narrow_slider(ui, blur.strength, 0.1f, 1.0f, {}, 2, {});
    case BackgroundMode::Image:
        // Image and video have separate paths, so changing the mode back and forth loses neither
        // file.
        return choose_into(ui, blur.image_path, [&] {
            return file_dialogs::pick_image(files.seam, std::nullopt, files.status);
        });
    case BackgroundMode::Video:
        return choose_into(ui, blur.video_path, [&] {
            return file_dialogs::pick_file(files.seam, "Video", {"mp4", "mov", "wmv", "avi", "mkv", "m4v"},
                                           std::nullopt, files.status);
        });
    case BackgroundMode::Colour:
        // The salt is paired with a fixed name, so the colour control's id differs from those of
        // other controls given the same salt.
        return ui2_widgets::colour_row(ui, std::pair<std::string_view, std::string_view>{"palette-bg-colour", salt},
                                       blur.colour);
    }
    // Reached only if the mode holds a value outside the four cases; nothing is drawn then.
    return false;
}

bool smart_zoom_toggle(ui::Ui& ui, Library& library, std::uint64_t id) {
    auto* camera = entry_of<CameraSource>(library, id);
    if (!camera)
        return false;
    const ui::Response on = ui5::toggle_or_row(ui, camera->smart_zoom, i18n::tr("On"));
    ui::on_hover_text(on, i18n::tr("Follows whoever is in frame, cropping in and panning to keep them centred"));
    return on.changed;
}

// Edits the amount from 1 to 3 in steps shown to one decimal. It does not test `smart_zoom`, so
// hiding it while the zoom is off is up to the caller.
bool smart_zoom_field(ui::Ui& ui, Library& library, std::uint64_t id) {
    auto* camera = entry_of<CameraSource>(library, id);
    if (!camera)
        return false;
    return narrow_slider(ui, camera->smart_zoom_amount, 1.0f, 3.0f, "×", 1,
                         i18n::tr("How tight a crop to hold, before tracking pans within it"));
}

// An entry without a device stands for the primary display, which is why the first row resets the
// optional instead of storing a name.
bool screen_device_pick(ui::Ui& ui, Library& library, std::uint64_t id, std::string_view salt,
                        std::span<const screen::DisplayInfo> displays) {
    auto* screen = entry_of<ScreenTarget>(library, id);
    if (!screen)
        return false;
    std::string_view shown = i18n::tr("Primary display");
    if (screen->device)
        for (const screen::DisplayInfo& display : displays)
            if (display.device == *screen->device) {
                shown = display.label;
                break;
            }
    // Leaves room for the cursor toggle drawn after the combo, more of it under a section filter.
    // In a 324 point section body the combo gets 324 - 112 = 212, and it never falls below 80.
    const float width = std::max(ui.available_size().x - (section_filter() ? 112.0f : 76.0f), 80.0f);
    bool changed = false;
    ui::combo_box(ui, ui.id().with("palette-screen-device", salt), shown,
                  combo_of_width(width, i18n::tr("Display")), [&](ui::Ui& list) {
                      if (ui::selectable_row(list, !screen->device, i18n::tr("Primary display")).clicked) {
                          screen->device.reset();
                          changed = true;
                      }
                      // Comparing the optional with a device name is false when it is empty, so
                      // with no device stored just the "Primary display" row is marked.
                      for (const screen::DisplayInfo& display : displays)
                          if (ui::selectable_row(list, screen->device == display.device, display.label).clicked) {
                              screen->device = display.device;
                              changed = true;
                          }
                  });
    // Drawn before the return joins the two flags, so a pick in the combo does not drop the toggle
    // from that frame.
    const ui::Response cursor = ui5::toggle_or_row(ui, screen->cursor, i18n::tr("Cursor"));
    ui::on_hover_text(cursor, i18n::tr("Draw the mouse pointer into the share"));
    return changed || cursor.changed;
}

bool window_pick(ui::Ui& ui, Library& library, std::uint64_t id, std::string_view salt,
                 std::span<const window_capture::WindowInfo> windows) {
    auto* window = entry_of<WindowTarget>(library, id);
    if (!window)
        return false;
    // A title of nothing but blanks would leave the closed combo looking empty, so it gets the
    // same placeholder as no title.
    const std::string_view shown =
        trimmed_empty(window->title) ? i18n::tr("(none chosen)") : std::string_view(window->title);
    bool changed = false;
    ui::combo_box(ui, ui.id().with("palette-window-pick", salt), shown,
                  combo_of_width(ui.available_size().x, i18n::tr("Window")), [&](ui::Ui& list) {
                      for (const window_capture::WindowInfo& info : windows) {
                          // The label joins title and program for reading only; the entry stores
                          // the two apart, and the selected row is found by title alone.
                          const std::string label = fmt::format("{} ({})", info.title, info.exe);
                          if (ui::selectable_row(list, info.title == window->title, label).clicked) {
                              window->title = info.title;
                              window->exe = info.exe;
                              changed = true;
                          }
                      }
                  });
    return changed;
}

// `clicked` is assigned on every call, so it holds this frame's answer and needs no reset. The
// button is drawn even without a matching entry; the label then gets no path.
void image_pick(ui::Ui& ui, const Library& library, std::uint64_t id, bool& clicked) {
    clicked = ui::button(ui, i18n::tr("Choose image…")).clicked;
    const auto* image = entry_of<ImageSource>(library, id);
    ui2_widgets::file_label(ui, image ? image->path : std::nullopt, i18n::tr("(no image chosen)"));
}

// Works like image_pick: it reports the click, and storing the chosen file is left to the caller,
// as the library is const here.
void powerpoint_pick(ui::Ui& ui, const Library& library, std::uint64_t id, bool& clicked) {
    clicked = ui::button(ui, i18n::tr("Choose PowerPoint file…")).clicked;
    const auto* deck = entry_of<PowerPointSource>(library, id);
    ui2_widgets::file_label(ui, deck ? deck->path : std::nullopt, i18n::tr("(no file chosen)"));
}

// `step` is written only on a click, so the caller must set it to 0 beforehand. Slides count from
// 0 but are shown from 1: slide 2 of 5 reads "3 / 5".
void slide_buttons(ui::Ui& ui, const Library& library, std::uint64_t id, int& step, std::size_t count) {
    const auto* deck = entry_of<PowerPointSource>(library, id);
    const std::uint64_t slide = deck ? deck->slide : 0;
    if (ui::glyph_button(ui, "\uf060", i18n::tr("Previous slide"), 12, slide > 0).clicked)
        step = -1;
    ui::label(ui, fmt::format("{} / {}", slide + 1, count));
    // The comparison adds to `slide` instead of subtracting from `count`, so a count of 0 cannot
    // wrap around and turn the condition true.
    if (ui::glyph_button(ui, "\uf061", i18n::tr("Next slide"), 12, slide + 1 < count).clicked)
        step = 1;
}

// Moves by one slide at most, since just the sign of `step` counts, and does not wrap at either
// end. With 5 slides, a step forward from 4 stays at 4.
std::uint64_t stepped_slide(std::uint64_t slide, int step, std::size_t count) {
    // Must come before `count - 1`, which would wrap to a huge number for a count of 0. Without a
    // step the slide is returned as it is, even past the end.
    if (count == 0 || step == 0)
        return slide;
    const std::uint64_t last = count - 1;
    // Zero is tested first because the subtraction is unsigned. The min brings back a slide left
    // beyond a shorter deck: from 9 with 5 slides a step back gives 4, not 8.
    if (step < 0)
        return std::min(slide == 0 ? 0 : slide - 1, last);
    return std::min(slide + 1, last);
}

} // namespace zevo::palette
