/*
 * Turns a settings category and the facts of the current frame into the list of elements its page
 * shows, and turns single settings into the short texts that cards carry. Each category has a
 * constant table whose row order is the drawing order; `page_elements` picks the table and copies
 * out the rows whose condition holds. Titles in the tables stay English keys until they are drawn,
 * while the summary functions return text that is already translated. No function here keeps state
 * between calls.
 */
#include "zevo-app/settings/catalogue.hpp"

#include "zevo-app/scenes/transition_names.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui5/nav_row.hpp"
#include "zevo-core/overlay/settings.hpp"
#include "zevo-core/overlay/style.hpp"
#include "zevo-core/transition/transition.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <span>

namespace zevo::settings {

namespace {

using K = ElementKind;
using B = ElementBody;
using C = Condition;

// Rows are filled by position: kind, title, card id, icon, guide, condition, body, fixed summary.
// Several neighbours are plain text, so two swapped values still compile, and an empty `{}` has to
// stay to hold its place. Without expert mode only the source rows of this table can show.
constexpr std::array scene_page = {
    PageElement{K::Section, i18n::key("Source"), {}, {}, "scenes", C::Always, B::SceneSource},
    PageElement{K::Section, i18n::key("Source library"), {}, {}, "sources", C::SourcesOpen, B::SourceLibrary},
    PageElement{K::LayerSection, i18n::key("Layer display order"), {}, {}, "layers", C::Expert, B::Layers},
    PageElement{K::Heading, i18n::key("Look"), {}, {}, {}, C::Expert, B::None},
    PageElement{K::Card, i18n::key("Pointer halo"), "halo", "halo", "scenes", C::Expert, B::Halo},
    PageElement{K::Card, i18n::key("Transition"), "transition", "transition", "transitions", C::Expert,
                B::Transition},
    PageElement{K::Card, i18n::key("Border"), "border", "border", "border", C::Expert, B::Border},
};

constexpr std::array break_page = {
    PageElement{K::PreviewStrip, {}, {}, {}, {}, C::Always, B::None},
    PageElement{K::Section, i18n::key("Break screen"), {}, {}, "away", C::Always, B::BreakScreen},
    PageElement{K::Card, i18n::key("More break options"), "breakmore", "more", {}, C::Always, B::BreakMore},
    PageElement{K::Card, i18n::key("Blank screen"), "blank", "blank", "away", C::Always, B::Blank},
};

constexpr std::array name_cards_page = {
    PageElement{K::Section, i18n::key("Name cards"), {}, {}, "lowerthirds", C::Always, B::NameCards},
};

// The two banner conditions exclude each other, so at most one banner heads the page. For a banner
// the body names what its button does.
constexpr std::array camera_page = {
    PageElement{K::Banner,
                i18n::key("The camera is not installed yet."),
                {},
                "warning",
                {},
                C::NotRegistered,
                B::Install},
    PageElement{K::Banner,
                i18n::key("The installed camera backend is from a different build of this app."),
                {},
                "warning",
                {},
                C::Stale,
                B::Reinstall},
    PageElement{K::Section, i18n::key("Camera backend"), {}, {}, "trouble", C::Always, B::CameraBackend},
    PageElement{K::Section, i18n::key("Camera"), {}, {}, {}, C::Always, B::Camera},
    PageElement{K::Section, i18n::key("Recording"), {}, {}, {}, C::Always, B::Recording},
    PageElement{
        K::Card, i18n::key("Background removal"), "bgremoval", "user", {}, C::Always, B::BackgroundRemoval},
    PageElement{K::Card, i18n::key("Background web pages"), "webpages", "web", {}, C::Always, B::WebPages},
};

// The Bare rows have no title and no card id; their place in the table is all that puts them
// between the titled sections.
constexpr std::array shortcuts_page = {
    PageElement{K::Section, i18n::key("Scenes"), {}, {}, "hotkeys", C::Always, B::ShortcutScenes},
    PageElement{K::Section, i18n::key("Live controls"), {}, {}, {}, C::Always, B::ShortcutLive},
    PageElement{K::Section, i18n::key("Tools & app"), {}, {}, {}, C::Always, B::ShortcutTools},
    PageElement{K::Bare, {}, {}, {}, {}, C::Always, B::ShortcutBanners},
    PageElement{K::Section, i18n::key("Stream Deck"), {}, {}, "remote", C::Always, B::StreamDeck},
    PageElement{K::Bare, {}, {}, {}, {}, C::Always, B::ShortcutReset},
};

// Cards with a last value here have a summary that never changes. Updates has none, so its summary
// must be worked out elsewhere. The final two sections show only when their conditions hold.
constexpr std::array general_page = {
    PageElement{K::Section, i18n::key("Interface"), {}, {}, {}, C::Always, B::Interface},
    PageElement{K::Section, i18n::key("Recordings & start-up"), {}, {}, {}, C::Always, B::RecordingsStartup},
    PageElement{K::Section, i18n::key("Comfort"), {}, {}, {}, C::Always, B::Comfort},
    PageElement{K::Card, i18n::key("Updates"), "updates", "update", {}, C::Always, B::Updates},
    PageElement{K::Card, i18n::key("Saved setups"), "presets", "preset", "presets", C::Always, B::SavedSetups,
                i18n::key("Whole environments, in files")},
    PageElement{K::Card,
                i18n::key("Backups"),
                "backups",
                "saved",
                {},
                C::Always,
                B::Backups,
                i18n::key("Export, import, snapshots")},
    PageElement{K::Card, i18n::key("Guide & support"), "guide", "guide", "start", C::Always, B::Guide,
                i18n::key("Help, diagnostics, about")},
    PageElement{K::Section, i18n::key("Missing files"), {}, {}, {}, C::MissingFiles, B::MissingFiles},
    PageElement{K::Section, i18n::key("Setup"), {}, {}, {}, C::SetupDismissed, B::Setup},
};

// The spans point at constants that live as long as the program, so callers may keep them. The
// switch has no default, which lets a compiler warn when a new category has no table.
std::span<const PageElement> table_of(SettingsCategory category) {
    switch (category) {
    case SettingsCategory::Scene:
        return scene_page;
    case SettingsCategory::Break:
        return break_page;
    case SettingsCategory::NameCards:
        return name_cards_page;
    case SettingsCategory::CameraSound:
        return camera_page;
    case SettingsCategory::Shortcuts:
        return shortcuts_page;
    case SettingsCategory::General:
        return general_page;
    }
    // A value outside the enum gives an empty page instead of undefined behaviour.
    return {};
}

// The joining pattern is itself translated, so a language can change the separator. Both parts
// must arrive translated, as they are only filled in.
std::string two_parts(std::string_view first, std::string_view second) {
    return i18n::fill(i18n::tr("{} · {}"), {first, second});
}

std::string_view mic_word(bool muted) {
    return i18n::tr(muted ? i18n::key("mic muted") : i18n::key("mic open"));
}

// Every mode other than Image reads as Colour, so a new mode needs its own word here.
std::string_view mode_word(BlankMode mode) {
    return i18n::tr(mode == BlankMode::Image ? i18n::key("Image") : i18n::key("Colour"));
}

} // namespace

// Conditions look only at `in`, so the same inputs give the same page. A new condition needs a
// case here, or its elements stay hidden.
bool holds(Condition condition, const PageInputs& in) {
    switch (condition) {
    case Condition::Always:
        return true;
    case Condition::Expert:
        return in.expert;
    case Condition::SourcesOpen:
        return in.sources_open;
    case Condition::NotRegistered:
        return !in.backend_registered;
    case Condition::Stale:
        // Registration is tested as well, so a stale flag left set while the backend is
        // unregistered does not bring up the second banner.
        return in.backend_registered && in.backend_stale;
    case Condition::MissingFiles:
        return in.missing_files;
    case Condition::SetupDismissed:
        return in.setup_dismissed;
    }
    return false;
}

// Copying a row is cheap and its texts stay valid, as they view string literals. With expert off
// and the library open, Scene gives Source and then Source library.
std::vector<PageElement> page_elements(SettingsCategory category, const PageInputs& in) {
    std::vector<PageElement> out;
    for (const PageElement& element : table_of(category))
        if (holds(element.condition, in))
            out.push_back(element);
    return out;
}

// Has to agree with the tables: camera_page is the one table with NotRegistered or Stale rows. A
// row of that kind in another table needs its category added here.
bool reads_backend_state(SettingsCategory category) {
    return category == SettingsCategory::CameraSound;
}

bool wide_labels(SettingsCategory category) {
    return category == SettingsCategory::Scene || category == SettingsCategory::Break ||
           category == SettingsCategory::CameraSound || category == SettingsCategory::General;
}

std::string halo_summary(const PointerHalo& halo) {
    if (!halo.enabled)
        return std::string(i18n::tr("Off"));
    // The limits belong to the larger size: exactly 0.07 is medium and exactly 0.16 is large. The
    // result is still an English key and is translated in the fill below.
    const std::string_view size = halo.radius < 0.07f   ? i18n::key("small")
                                  : halo.radius < 0.16f ? i18n::key("medium")
                                                        : i18n::key("large");
    return i18n::fill(i18n::tr("{} · {}, {}"),
                      {i18n::tr("On"), ui5::colour_name(halo.color), i18n::tr(size)});
}

std::string transition_summary(const Transition& transition) {
    const std::string_view name = i18n::tr(strip::transition_name(transition.kind));
    // A cut takes no time, so a duration left over from another kind is not shown.
    if (transition.kind == TransitionKind::Cut)
        return std::string(name);
    // Dividing by 1000.0 and not 1000 keeps the fraction: 800 ms gives "0.8 s", where whole-number
    // division would give 0.
    return two_parts(name, fmt::format("{:.1f} s", transition.duration_ms / 1000.0));
}

std::string on_off_summary(bool on) {
    return std::string(i18n::tr(on ? i18n::key("On") : i18n::key("Off")));
}

// While the blank backdrop is shared, the countdown's own mode is ignored, matching what the
// preview strip draws.
std::string break_more_summary(const CountdownBehaviour& countdown) {
    const std::string_view look =
        countdown.use_blank_backdrop ? i18n::tr("Same as Blank") : mode_word(countdown.backdrop.mode);
    return two_parts(look, mic_word(countdown.mute_mic));
}

std::string blank_summary(const BlankSettings& blank, bool mute_with_blank) {
    return two_parts(mode_word(blank.mode), mic_word(mute_with_blank));
}

// The threshold is shown with tracking off too, and with two decimals, so 0.6 reads "0.60".
std::string bg_removal_summary(bool stable, float threshold) {
    return two_parts(i18n::tr(stable ? i18n::key("Tracking on") : i18n::key("Tracking off")),
                     fmt::format("{:.2f}", threshold));
}

std::string web_pages_summary(std::size_t running) {
    return i18n::tr_fill("{} running", std::to_string(running));
}

std::string version_summary(std::string_view version) {
    return i18n::tr_fill("Version {}", version);
}

// Minutes do not roll over into hours: 3725 seconds give 62 and 5, so "62:05". The width of two
// only pads, so 6000 seconds keep all digits as "100:00".
std::string mm_ss(std::uint32_t seconds) {
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

} // namespace zevo::settings
