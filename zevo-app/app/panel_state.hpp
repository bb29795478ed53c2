// What the main window's panels and windows keep between frames. None of it
// is written to the settings file.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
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

    // The settings window: shown, the page it shows (kept while closed), and
    // the section a caller asked it to point at on that page.
    bool settings_open = false;
    SettingsPage settings_page = SettingsPage::Scene;
    std::optional<std::string> settings_hint;
    // What is typed into the settings search; kept while the window is closed.
    std::string settings_query;

    // The scene strip: a thumbnail texture per scene (as long as the scene
    // list), when the active one was last refreshed, the scene being
    // dragged, the height the strip asks the main window for, the height to
    // go back to when it expands, and when the window was last resized.
    std::vector<std::optional<std::uint64_t>> scene_thumbnails;
    std::optional<Clock::time_point> thumbnails_refreshed_at;
    // The publication of the live picture the active scene's thumbnail was
    // last made from (0: a picture handed in without one), and which entry
    // that was: a still scene's thumbnail is not made and uploaded again.
    std::uint64_t thumbnail_sequence = 0;
    std::size_t thumbnail_scene = 0;
    std::optional<std::size_t> dragged_scene;
    std::optional<float> strip_height_request;
    float strip_expanded_height = 104;
    std::optional<Clock::time_point> window_resized_at;
    // An element was just added (the second first-use tip is about it).
    bool just_added = false;
    // Thumbnail textures dropped from the list where no texture service
    // was at hand; the strip's next frame releases them.
    std::vector<std::uint64_t> thumbnails_to_release;

    // Every thumbnail entry emptied (another set, a loaded preset, a new
    // scene from the New scene window); the strip's next frame releases
    // the textures.
    void clear_thumbnails() {
        for (const std::optional<std::uint64_t>& entry : scene_thumbnails)
            if (entry)
                thumbnails_to_release.push_back(*entry);
        scene_thumbnails.clear();
    }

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

    // The New scene window has opened by itself once in this run; the
    // Scene sets window is shown, and its new-set name field takes the
    // focus when it is next drawn.
    bool new_scene_offered = false;
    bool sets_window_open = false;
    bool sets_focus_new_name = false;
    // The Scene sets window: the new set's name as typed and whether it
    // starts as a copy of the set in use (both kept while it is closed),
    // the set whose row shows the rename field with the text typed there,
    // and the set whose row asks whether to delete it.
    struct SetRename {
        std::string set;
        std::string text;
        bool operator==(const SetRename&) const = default;
    };
    std::string sets_new_name;
    bool sets_copy_current = false;
    std::optional<SetRename> sets_renaming;
    std::optional<std::string> sets_delete_pending;

    // The presets card: the save form's name as typed, the preset file
    // whose row shows the rename field and the name typed there, the two
    // "When loading:" options (off at every start), and the media files the
    // last loaded preset names that are not on this machine.
    std::string preset_name_text;
    std::optional<std::filesystem::path> preset_renaming;
    std::string preset_rename_text;
    bool preset_load_keys = false;
    bool preset_load_camera_name = false;
    std::vector<std::string> missing_files;

    // The streaming window: the key fields were filled from the settings
    // since it opened, the keys are shown in clear, and the keys as typed
    // (one per destination).
    bool stream_keys_loaded = false;
    bool show_stream_keys = false;
    std::vector<std::string> stream_key_edits;

    // The switcher's monitor is in a window of its own.
    bool monitor_popped_out = false;
    // Since each output window last opened: its start size was given, and
    // it was kept out of screen captures.
    bool switcher_sized = false;
    bool monitor_sized = false;
    bool switcher_excluded = false;
    bool monitor_excluded = false;
    bool preview_excluded = false;
    // Since the Tools and Canvas windows last opened: their start sizes
    // were given (the Parameters window keeps its own in the App).
    bool tools_sized = false;
    bool canvas_sized = false;

    // The update prompt: answered (Later, or an update started) in this
    // run, and told in the log since the program started.
    bool update_prompt_done = false;
    bool update_prompt_logged = false;
    // The "Load from template" window is shown.
    bool template_picker_open = false;

    // The Remote Control window is shown.
    bool remote_window_open = false;

    // The first-run tour's open page (0 Welcome to 5 Ready), or 6 while it
    // is closed.
    std::uint8_t tour_step = 6;
    // The tour's texture "wizard-cam" of the newest camera picture (its
    // number), made by the Camera page's picture and kept for the run.
    std::optional<std::uint64_t> tour_camera_texture;

    // What the stage's texture of the live picture holds: the texture
    // service it is in, the publication it was made from (0: a picture
    // handed in without one) and its size in pixels.
    struct StageUpload {
        std::uint64_t service = 0;
        std::uint64_t sequence = 0;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };
    StageUpload stage_upload;

    // The element palette's open category (0 Capture to 5 Frame), or 6
    // while it is closed.
    std::uint8_t palette_category = 6;
    // The tool rail is shown in the Tools window of its own instead of the
    // main window.
    bool rail_floating = false;

    // The main window's fitting (it has no system frame). The edge or corner
    // under the pointer in the last frame (the toolkit's edge number); the
    // inner size last seen, where the window last was on the desktop and
    // when it last moved there; the tool rail, the parameters and the
    // canvas floating as the last pass saw them; and when the first pass
    // ran. `window_resized_at` above is when the size last changed.
    struct WindowSize {
        float width = 0;
        float height = 0;
        bool operator==(const WindowSize&) const = default;
    };
    struct WindowPoint {
        float x = 0;
        float y = 0;
        bool operator==(const WindowPoint&) const = default;
    };
    struct Floating {
        bool rail = false;
        bool parameters = false;
        bool canvas = false;
        bool operator==(const Floating&) const = default;
    };
    std::optional<std::uint8_t> hover_edge;
    std::optional<WindowSize> last_size;
    std::optional<WindowPoint> last_outer_pos;
    std::optional<Clock::time_point> last_move;
    Floating last_floating;
    std::optional<Clock::time_point> first_pass_at;

    // The web-page layer (by id) whose page the Interact window passes
    // clicks and typing to; none while that window is closed.
    std::optional<std::uint64_t> interact_layer;
};

} // namespace zevo
