/*
 * Draws the contents of the confirmation and update dialogs from shared pieces: header_row sets an
 * icon tile beside a texts column of fixed width, and button_row lines the buttons up from the
 * right. The header functions wrap the matching texts functions, and the host calls the button
 * functions separately below them. State comes in as arguments in every frame; an answer goes out
 * through `choice`, which is written only when a button acts, so the host has to pass it in empty.
 */
#include "zevo-app/window/dialogs.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/window/acted.hpp"
#include "zevo-core/text.hpp"
#include "zevo-core/version.hpp"

#include <string>

namespace zevo::dialogs {

namespace {

constexpr float tile_side = 40;
constexpr float tile_radius = 10;
constexpr float tile_icon = 20;
constexpr float tile_gap = 16;
// Together with the 40-point tile and the 16-point gap, the headers come to 440 points for the
// confirmation and 480 for the update dialog. The host's window width has to match.
constexpr float confirm_column = 384;
constexpr float update_column = 424;
constexpr float column_spacing = 8;
constexpr float button_height = 34;
constexpr float title_size = 18;
constexpr float body_size = 14;
constexpr float small_size = 13;

struct TileLook {
    std::string_view icon;
    // Indices into the theme, looked up while drawing, so one constant look serves whichever theme
    // is passed in.
    std::size_t fill, stroke, colour;
};

constexpr TileLook danger_tile{"stop", 24, 25, 23};
constexpr TileLook accent_tile{"update", 15, 16, 13};

// The tile, then `texts` in a top-down column to its right, in one row.
void header_row(ui::Ui& ui, const theme::Theme& theme, const TileLook& look, const ui::Ui::Body& texts) {
    ui.with_layout(ui::Layout::left_to_right(), [&](ui::Ui& row) {
        // Separates the tile from the texts. column sets its own spacing again, so this wide gap
        // does not reach the lines of text.
        row.style_mut().item_spacing_x = tile_gap;
        row.style_mut().item_spacing_y = 0;
        const ui::Rect tile = row.allocate_exact({tile_side, tile_side}, ui::Sense::hover()).rect;
        row.painter().rect(tile, tile_radius, theme[look.fill], ui::Stroke{1, theme[look.stroke]});
        icons::paint_icon(row, tile, look.icon, tile_icon, theme[look.colour]);
        row.with_layout(ui::Layout::top_down(), texts);
    });
}

// A top-down column exactly `width` wide whatever its texts take, so that
// they wrap at that width.
void column(ui::Ui& ui, float width, const ui::Ui::Body& body) {
    // The frame sets only an upper limit, which makes long texts wrap; short ones would leave the
    // column narrower.
    ui::FrameStyle bounds;
    bounds.max_content_width = width;
    ui.frame(bounds, [&](ui::Ui& room) {
        room.with_layout(ui::Layout::top_down(), [&](ui::Ui& col) {
            col.style_mut().item_spacing_x = column_spacing;
            col.style_mut().item_spacing_y = column_spacing;
            body(col);
            // Sets the lower limit: a rectangle of zero height along the top edge stretches the
            // column to `width` without adding height. With the left edge at 100 and a width of
            // 384 it reaches 484. It comes after the body and uses the column's own corner.
            const ui::Vec2 top = col.min_rect().min;
            col.advance_past(ui::Rect{top, {top.x + width, top.y}});
        });
    });
}

// Expects text that is translated and filled already; both callers do that first.
void title(ui::Ui& ui, std::string_view text, const theme::Theme& theme) {
    ui::text_block(ui, text, "inter-semibold", title_size, theme[8]);
}

// The row of a dialog's buttons, the first one added rightmost.
void button_row(ui::Ui& ui, const ui::Ui::Body& buttons) {
    // Because of this direction, the order of the calls is the reverse of what is read from left
    // to right: confirm, cancel, alternative appear as alternative, cancel, confirm.
    ui.with_layout(ui::Layout::right_to_left(), buttons);
}

} // namespace

void confirm_texts(ui::Ui& ui, std::string_view title_text, std::string_view body, const theme::Theme& theme,
                   std::optional<std::string_view> title_argument) {
    column(ui, confirm_column, [&](ui::Ui& col) {
        // Filled after translating, once: a name's own "{}" stays as typed.
        const std::string shown =
            title_argument ? i18n::tr_fill(title_text, *title_argument) : std::string(i18n::tr(title_text));
        title(col, shown, theme);
        ui::text_block(col, i18n::tr(body), "proportional", body_size, theme[9]);
    });
}

void confirm_header(ui::Ui& ui, std::string_view title_text, std::string_view body, bool danger,
                    const theme::Theme& theme, std::optional<std::string_view> title_argument) {
    header_row(ui, theme, danger ? danger_tile : accent_tile,
               [&](ui::Ui& texts) { confirm_texts(texts, title_text, body, theme, title_argument); });
}

// The single source of these ids: confirm_buttons draws with them and the host compares the focus
// with them. The order confirm, cancel, alternative is relied on by index in both places.
std::array<ui::Id, 3> confirm_button_ids(ui::Id parent) {
    return {parent.with(std::string_view("dialog-confirm")), parent.with(std::string_view("dialog-cancel")),
            parent.with(std::string_view("dialog-alternative"))};
}

void confirm_buttons(ui::Ui& ui, std::string_view confirm_label,
                     std::optional<std::string_view> alternative_label, bool danger,
                     std::optional<ConfirmChoice>& choice) {
    // Taken from the outer Ui, not from the row inside, so that a host can work out the same ids
    // from the Ui it passed in.
    const auto ids = confirm_button_ids(ui.id());
    button_row(ui, [&](ui::Ui& row) {
        const auto kind = danger ? ui5::ButtonKind::Danger : ui5::ButtonKind::Primary;
        if (window::acted(ui5::button(row, ids[0], i18n::tr(confirm_label), kind, button_height)))
            choice = ConfirmChoice::Confirm;
        if (window::acted(
                ui5::button(row, ids[1], i18n::tr("Cancel"), ui5::ButtonKind::Secondary, button_height)))
            choice = ConfirmChoice::Cancel;
        // The label is tested first, so without one the button is not drawn at all. Should two
        // buttons act in one frame, the later assignment wins.
        if (alternative_label && window::acted(ui5::button(row, ids[2], i18n::tr(*alternative_label),
                                                           ui5::ButtonKind::Ghost, button_height)))
            choice = ConfirmChoice::Alternative;
    });
}

void update_texts(ui::Ui& ui, bool required, std::string_view version, std::string_view notes,
                  std::span<const std::string> progress, const theme::Theme& theme) {
    column(ui, update_column, [&](ui::Ui& col) {
        // The title names the offered version, while the body below fills in version_text, the
        // version of this running build.
        title(col,
              i18n::tr_fill(required ? i18n::key("Version {} is required") : i18n::key("Version {} is ready"),
                            version),
              theme);
        const std::string body =
            required
                ? i18n::tr_fill("This build ({}) is older than the publisher still supports. Update to "
                                "carry on; your scenes and settings are kept.",
                                version_text)
                : i18n::tr_fill("You have {}. The installer downloads, checks itself, then replaces this "
                                "app.",
                                version_text);
        ui::text_block(col, body, "proportional", body_size, theme[9]);
        // Notes of nothing but white space would add an empty block and its spacing, so they are
        // skipped. They are shown as received, without translation.
        const std::string_view trimmed = text::trim(notes);
        if (!trimmed.empty())
            ui::text_block(col, trimmed, "proportional", small_size, theme[10]);
        // Only the newest line is shown, so the dialog does not grow with the log. The test also
        // guards back(), which must not be called on an empty span.
        if (!progress.empty())
            ui::text_block(col, progress.back(), "proportional", small_size, theme[13]);
    });
}

void update_header(ui::Ui& ui, bool required, std::string_view version, std::string_view notes,
                   std::span<const std::string> progress, const theme::Theme& theme) {
    header_row(ui, theme, accent_tile,
               [&](ui::Ui& texts) { update_texts(texts, required, version, notes, progress, theme); });
}

void update_buttons(ui::Ui& ui, bool busy, bool required, std::optional<UpdateChoice>& choice) {
    button_row(ui, [&](ui::Ui& row) {
        // `busy` is tested first, so the button is gone while the installer runs and cannot start
        // it twice; the second button then moves to the right edge.
        if (!busy && window::acted(ui5::button(row, ui.id().with(std::string_view("dialog-update")),
                                               i18n::tr("Update and restart"), ui5::ButtonKind::Primary,
                                               button_height)))
            choice = UpdateChoice::UpdateAndRestart;
        // The label and the choice written below both depend on `required` and must change
        // together. The id stays “dialog-later” in either case.
        const std::string_view second = required ? i18n::tr("Quit") : i18n::tr("Later");
        if (window::acted(ui5::button(row, ui.id().with(std::string_view("dialog-later")), second,
                                      ui5::ButtonKind::Secondary, button_height)))
            choice = required ? UpdateChoice::Quit : UpdateChoice::Later;
    });
}

} // namespace zevo::dialogs
