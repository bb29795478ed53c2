// What each settings category shows, in order: its sections, cards,
// headings, banners and the break preview strip, each with its title, card
// id, icon, guide topic and the condition under which it shows; and the
// one-line summaries the cards show under their titles. All of it is pure,
// so the page body and its tests read one table.
#pragma once

#include "zevo-app/settings/settings_window.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {
struct PointerHalo;
struct Transition;
struct CountdownBehaviour;
struct BlankSettings;
} // namespace zevo

namespace zevo::settings {

enum class ElementKind : std::uint8_t {
    Section,      // a titled, always open section
    LayerSection, // the "Layer display order" section with its "Add layer…" button
    Card,         // a collapsible sidebar card
    Heading,      // a bare heading line
    Banner,       // a warning banner with a button
    PreviewStrip, // the picture of the break screen
    Bare,         // a body drawn as it is, without a title or a frame
};

// What an element draws inside itself (or, for a banner, what its button
// does). The bodies other pages own draw nothing until they are wired in.
enum class ElementBody : std::uint8_t {
    None,
    SceneSource,
    SourceLibrary,
    Layers,
    Halo,
    Transition,
    Border,
    BreakScreen,
    BreakMore,
    Blank,
    NameCards,
    CameraBackend,
    Camera,
    Recording,
    BackgroundRemoval,
    WebPages,
    ShortcutScenes,
    ShortcutLive,
    ShortcutTools,
    ShortcutBanners, // the shared chords and the chords another program holds
    StreamDeck,
    ShortcutReset, // "Reset all to defaults"
    Interface,
    RecordingsStartup,
    Comfort,
    Updates,
    SavedSetups,
    Backups,
    Guide,
    MissingFiles,
    Setup,
    Install,
    Reinstall,
};

// When an element shows.
enum class Condition : std::uint8_t {
    Always,
    Expert,
    SourcesOpen,    // the scene editor's "Sources…" opened the library
    NotRegistered,  // the camera backend is not registered
    Stale,          // registered, but the installed backend is another build's
    MissingFiles,   // the last preset load missed files
    SetupDismissed, // the setup checklist was put away
};

struct PageElement {
    ElementKind kind = ElementKind::Section;
    // English, translated where shown; a banner's title.
    std::string_view title{};
    // Cards only: the id that keys the card's open state.
    std::string_view card_id{};
    std::string_view icon{};
    // Empty for no guide button.
    std::string_view guide{};
    Condition condition = Condition::Always;
    ElementBody body = ElementBody::None;
    // A card whose summary never changes; empty where it is worked out.
    std::string_view fixed_summary{};
};

// What the conditions read in this frame.
struct PageInputs {
    bool expert = false;
    bool sources_open = false;
    bool backend_registered = true;
    // Only asked for while the backend is registered: Install wins.
    bool backend_stale = false;
    bool missing_files = false;
    bool setup_dismissed = false;
};

// Whether `condition` holds for `in`.
bool holds(Condition condition, const PageInputs& in);

// The elements `category` shows for `in`, in drawing order.
std::vector<PageElement> page_elements(SettingsCategory category, const PageInputs& in);

// Whether the category's page reads the camera backend's state (only
// Camera & sound does, and only while the backend is registered).
bool reads_backend_state(SettingsCategory category);

// Whether the category's page sets the kit's label-width limit to 400
// before its first element (Scene, Break, Camera & sound and General).
bool wide_labels(SettingsCategory category);

// ---- Summaries (translated) --------------------------------------------------

// "On · yellow, medium" or "Off": the colour's name (or "#RRGGBB") and the
// size by the radius (below 0.07 small, below 0.16 medium, else large).
std::string halo_summary(const PointerHalo& halo);
// "Cut", or the kind's name, " · " and the length in seconds with one
// decimal ("Cross fade · 0.8 s").
std::string transition_summary(const Transition& transition);
// "On" or "Off".
std::string on_off_summary(bool on);
// "Same as Blank", "Image" or "Colour", then "mic muted" or "mic open".
std::string break_more_summary(const CountdownBehaviour& countdown);
// "Image" or "Colour" by the blank screen's mode, then the microphone.
std::string blank_summary(const BlankSettings& blank, bool mute_with_blank);
// "Tracking on · 0.60".
std::string bg_removal_summary(bool stable, float threshold);
// "{} running".
std::string web_pages_summary(std::size_t running);
// "Version 0.3.1".
std::string version_summary(std::string_view version);

// A break length as minutes and seconds, two digits each at least: 300
// "05:00", 3600 "60:00".
std::string mm_ss(std::uint32_t seconds);

} // namespace zevo::settings
