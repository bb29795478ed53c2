// The Bits page: seg2 with two, three and four options in a plain column
// and in a compact panel's column, the four callouts with and without their
// button, headings, hints and the help button. Every change and click shows
// in the gallery's readout.
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/callout.hpp"
#include "zevo-app/ui2/labels.hpp"
#include "zevo-app/ui2/segmented.hpp"
#include "zevo-app/ui2/tests/gallery/gallery.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/tests/gallery/gallery.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zevo::ui2_widgets::gallery {

namespace {

// The slot count handed to in_columns, equal to the number of columns listed in bits_page, so they
// fill the room exactly. A larger count would leave space at the right, and a smaller one would
// push the last column past the room's edge.
constexpr std::size_t column_count = 4;

using ui5::gallery::caption;

// One seg2 under its caption; a pick shows as "seg2 <where>: <label>".
void seg2_sample(ui::Ui& ui, std::string_view where, std::uint8_t& value,
                 std::span<const SegmentOption> options) {
    // The segment control writes the pick into value before it returns true, so the loop looks up
    // the label by the new value. Options in one set need distinct values: two that share one
    // would both be reported, and the later would stay in the readout.
    if (segmented(ui, value, options))
        for (const SegmentOption& option : options)
            if (option.value == value)
                report_change("seg2 " + std::string(where) + ": " + std::string(option.label));
    ui.add_space(12);
}

// The three samples of a column; every label is unique on the page, so
// scripts can click each segment by its label.
struct Seg2Set {
    std::string_view where_two, where_three, where_four;
    std::array<SegmentOption, 2> two;
    std::array<SegmentOption, 3> three;
    std::array<SegmentOption, 4> four;
    // References to the column's static variables, so a pick outlives this set, which is built
    // again at each draw.
    std::uint8_t& value_two;
    std::uint8_t& value_three;
    std::uint8_t& value_four;
};

void seg2_column(ui::Ui& ui, const Seg2Set& set) {
    seg2_sample(ui, set.where_two, set.value_two, set.two);
    seg2_sample(ui, set.where_three, set.value_three, set.three);
    seg2_sample(ui, set.where_four, set.value_four, set.four);
}

void plain_column(ui::Ui& ui) {
    // Static, since the page is drawn afresh each frame and the picks must last between frames.
    // The 9 matches none of rotation's options 0 to 3, so that control starts with no matching
    // option; after the first pick the value stays within 0 to 3 until the program restarts.
    static std::uint8_t mode = 0, theme = 1, rotation = 9;
    caption(ui, "seg2, plain (a value that matches none last)");
    // The temporary set lives until this call ends, which keeps the spans over its option arrays
    // valid while the three samples draw.
    seg2_column(ui, {"plain 2",
                     "plain 3",
                     "plain 4",
                     {{{0, "Starter"}, {1, "Expert"}}},
                     {{{0, "Dark"}, {1, "Light"}, {2, "System"}}},
                     {{{0, "0°"}, {1, "90°"}, {2, "180°"}, {3, "270°"}}},
                     mode,
                     theme,
                     rotation});
}

void compact_column(ui::Ui& ui) {
    static std::uint8_t shape = 1, background = 0, side = 2;
    // This must be a named local: it lives until the function returns and so covers the caption
    // and all three samples. An unnamed temporary would be gone before any of them is drawn.
    ui5::MarkerScope compact(ui5::COMPACT_PANEL, true);
    caption(ui, "seg2 in a compact panel");
    seg2_column(ui, {"compact 2",
                     "compact 3",
                     "compact 4",
                     {{{0, "Rectangle"}, {1, "Circle"}}},
                     {{{0, "Same as Blank"}, {1, "Colour"}, {2, "Image"}}},
                     {{{0, "None"}, {1, "Left"}, {2, "Right"}, {3, "Both"}}},
                     shape,
                     background,
                     side});
}

struct CalloutSample {
    CalloutKind kind;
    std::string_view name;
    std::string_view text;
    std::string_view action;
};

// The name appears only in the readout, while text and action are what the callout itself shows.
constexpr std::array<CalloutSample, 4> callouts = {{
    {CalloutKind::Accent, "accent", "Look under Appearance to change the theme.", "Got it"},
    {CalloutKind::Info, "info", "The drawing page cannot be reached while the remote-control server is off.",
     "Turn it on"},
    {CalloutKind::Warning, "warning", "Another program is using the camera.", "Try again"},
    {CalloutKind::Error, "error", "Could not save the settings: the disk is full.", "Show details"},
}};

void callout_column(ui::Ui& ui) {
    caption(ui, "Callouts, without and with an action");
    for (const CalloutSample& sample : callouts) {
        // The form without a button has no action to report, so its result is not used.
        callout(ui, sample.kind, sample.text);
        ui.add_space(8);
        // True in the frame the button is clicked; the warning sample then reports "callout
        // warning: Try again".
        if (callout(ui, sample.kind, sample.text, sample.action))
            report_change("callout " + std::string(sample.name) + ": " + std::string(sample.action));
        ui.add_space(16);
    }
}

// Stands in for opening the guide: it reports the part after the last '#' and returns success. For
// "guide#split" the anchor is 5 and substr(6) gives "split"; an address without '#' is reported
// whole, and one that ends in '#' gives an empty name.
Result<void> report_guide(const std::string& address) {
    const std::size_t anchor = address.rfind('#');
    report_change("help: " + (anchor == std::string::npos ? address : address.substr(anchor + 1)));
    return {};
}

void labels_column(ui::Ui& ui) {
    caption(ui, "Headings");
    heading_label(ui, "CONTENT");
    ui.add_space(8);
    heading_label(ui, "POSITION & SIZE");
    ui.add_space(8);
    heading_label(ui, "Your sources");
    ui.add_space(8);
    heading_label(ui, "A HEADING FAR TOO LONG FOR ITS COLUMN IS CUT AT THE END OF ITS ONE ROW");

    caption(ui, "Hints");
    hint_label(ui, "No layers yet.");
    ui.add_space(8);
    hint_label(ui, "The code changes each time the app starts, so an old link stops working rather than "
                   "lingering. A long hint wraps at the width of its room instead of widening the panel.");

    caption(ui, "Help button (the guide at \"split\")");
    // The button sits at the end of a heading's row, centred on it.
    const ui::Rect row = ui.allocate_space({ui.available_size().x, 18});
    ui.child_at(row, ui::Layout::left_to_right(ui::Align::Center), [](ui::Ui& r) {
        heading_label(r, "SPLIT SCREEN");
        // A click passes the guide's address to report_guide, so the outcome can be read in the
        // readout and no browser is needed.
        help_button(r, "split", report_guide);
    });
}

} // namespace

void bits_page(ui::Ui& ui) {
    // Array order is the order on screen, from left to right.
    constexpr std::array<Column, 4> columns = {plain_column, compact_column, callout_column, labels_column};
    in_columns(ui, columns, column_count);
}

} // namespace zevo::ui2_widgets::gallery
