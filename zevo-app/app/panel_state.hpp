// What the main window's panels and windows keep between frames. None of it
// is written to the settings file.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zevo {

// The page the settings window shows; the rest of the program and the
// settings search name pages by it.
enum class SettingsPage : std::uint8_t {
    QuickStart = 0,
    Scene = 1,
    Break = 2,
    LowerThird = 3,
    Presets = 4,
    Shortcuts = 5,
    RemoteControl = 6,
    Help = 7,
    Setup = 8,
};

struct PanelState {
    using Clock = std::chrono::steady_clock;

    // The settings window: shown, and the page it shows (kept while closed).
    bool settings_open = false;
    SettingsPage settings_page = SettingsPage::Scene;

    // The scene strip: a thumbnail texture per scene (as long as the scene
    // list), when the active one was last refreshed, the scene being
    // dragged, the height the strip asks the main window for, the height to
    // go back to when it expands, and when the window was last resized.
    std::vector<std::optional<std::uint64_t>> scene_thumbnails;
    std::optional<Clock::time_point> thumbnails_refreshed_at;
    std::optional<std::size_t> dragged_scene;
    std::optional<float> strip_height_request;
    float strip_expanded_height = 104;
    std::optional<Clock::time_point> window_resized_at;
    // An element was just added (the second first-use tip is about it).
    bool just_added = false;
    // Thumbnail textures dropped from the list where no texture service
    // was at hand; the strip's next frame releases them.
    std::vector<std::uint64_t> thumbnails_to_release;

    // The scene windows the strip's menu opens: the rename window (the
    // scene and the name as typed), the New scene window (a starting look
    // 0 to 5, 6 for none, or a copy of the active scene) and the settings'
    // form that saves the setup as a preset.
    std::optional<std::size_t> rename_scene_index;
    std::optional<std::string> rename_scene_text;
    bool new_scene_open = false;
    bool new_scene_copy = false;
    std::uint8_t new_scene_look = 6;
    bool preset_save_open = false;

    // The streaming window: the key fields were filled from the settings
    // since it opened, the keys are shown in clear, and the keys as typed
    // (one per destination).
    bool stream_keys_loaded = false;
    bool show_stream_keys = false;
    std::vector<std::string> stream_key_edits;

    // The switcher's monitor is in a window of its own.
    bool monitor_popped_out = false;

    // The Remote Control window is shown.
    bool remote_window_open = false;
};

} // namespace zevo
