/*
 * Supplies the rows for the settings document, presets, sources, streaming, recording and hotkeys.
 * The function holds no state and builds a fresh vector on each call. check_types() calls it while
 * filling its own table and keeps copies of the rows.
 */
#include "tools/zevo-json/types.hpp"

#include "zevo-core/color_json.hpp"
#include "zevo-core/config/app_config_json.hpp"
#include "zevo-core/config/hotkey_json.hpp"
#include "zevo-core/config/prefs_json.hpp"
#include "zevo-core/config/preset_json.hpp"
#include "zevo-core/config/recording_json.hpp"
#include "zevo-core/config/scene_sets_json.hpp"
#include "zevo-core/config/source_json.hpp"
#include "zevo-core/config/streaming_json.hpp"

namespace zevo::tools {

// The check types of the settings document, presets, sources and hotkeys.
std::vector<CheckType> settings_check_types() {
    // A row holds a name and two plain function pointers. The lambdas in check_type capture
    // nothing, which is what lets them convert to such pointers and makes a row cheap to copy.
    return {
        check_type<AppConfig>("AppConfig"),
        check_type<Hotkey>("Hotkey"),
        check_type<Hotkeys>("Hotkeys"),
        check_type<NamedSource>("NamedSource"),
        check_type<Preset>("Preset"),
        check_type<RecordingSettings>("RecordingSettings"),
        check_type<Rgb>("Rgb"),
        check_type<SceneSets>("SceneSets"),
        check_type<ScreenTarget>("ScreenTarget"),
        check_type<Source>("Source"),
        check_type<SourceLibrary>("SourceLibrary"),
        check_type<StreamDest>("StreamDest"),
        check_type<StreamKind>("StreamKind"),
        check_type<StreamQuality>("StreamQuality"),
        check_type<StreamSettings>("StreamSettings"),
        check_type<UiPrefs>("UiPrefs"),
        check_type<WindowTarget>("WindowTarget"),
    };
}

} // namespace zevo::tools
