#include "tools/zevo-json/types.hpp"

#include "zevo-core/config/app_config_json.hpp"
#include "zevo-core/config/hotkey_json.hpp"
#include "zevo-core/config/layer_json.hpp"
#include "zevo-core/config/legacy_v1_json.hpp"
#include "zevo-core/config/note_json.hpp"
#include "zevo-core/config/prefs_json.hpp"
#include "zevo-core/config/preset_json.hpp"
#include "zevo-core/config/profile_json.hpp"
#include "zevo-core/config/recording_json.hpp"
#include "zevo-core/config/scene_sets_json.hpp"
#include "zevo-core/config/source_json.hpp"
#include "zevo-core/config/split_screen_json.hpp"
#include "zevo-core/config/streaming_json.hpp"
#include "zevo-core/json/probe_types.hpp"
#include "zevo-core/lower_third/library_json.hpp"
#include "zevo-core/lower_third/lower_third_json.hpp"
#include "zevo-core/lower_third/trigger_json.hpp"
#include "zevo-core/overlay/border_json.hpp"
#include "zevo-core/overlay/settings_json.hpp"
#include "zevo-core/overlay/style_json.hpp"
#include "zevo-core/transition/transition_json.hpp"

#include <vector>

namespace zevo::tools {

std::span<const CheckType> check_types() {
    static const std::vector<CheckType> types = {
        {"JsonValue",
         [](std::string_view text) -> json::Expected<std::string> {
             auto v = json::value_from_str(text);
             if (!v)
                 return std::unexpected(v.error());
             return json::to_pretty(*v);
         },
         [](json::JsonValue value) { return json::to_pretty(value); }},
        check_type<json::probe::Chord>("Chord"),
        check_type<json::probe::Swatch>("Swatch"),
        check_type<json::probe::Panel>("Panel"),
        check_type<json::probe::Feed>("Feed"),
        check_type<Anchor>("Anchor"),
        check_type<AppConfig>("AppConfig"),
        check_type<AutoTrigger>("AutoTrigger"),
        check_type<Backdrop>("Backdrop"),
        check_type<BackgroundEffect>("BackgroundEffect"),
        check_type<BackgroundMode>("BackgroundMode"),
        check_type<BlankMode>("BlankMode"),
        check_type<BlankSettings>("BlankSettings"),
        check_type<BlankSettingsV1>("BlankSettingsV1"),
        check_type<BorderFill>("BorderFill"),
        check_type<BorderSettings>("BorderSettings"),
        check_type<Caption>("Caption"),
        check_type<CaptionAlign>("CaptionAlign"),
        check_type<ClockSettingsV1>("ClockSettingsV1"),
        check_type<CountdownBehaviour>("CountdownBehaviour"),
        check_type<CountdownSettingsV1>("CountdownSettingsV1"),
        check_type<Crop>("Crop"),
        check_type<CueMatch>("CueMatch"),
        check_type<Direction>("Direction"),
        check_type<ElapsedSettingsV1>("ElapsedSettingsV1"),
        check_type<Fit>("Fit"),
        check_type<FlipV1>("FlipV1"),
        check_type<Group>("Group"),
        check_type<GroupMember>("GroupMember"),
        check_type<Hotkey>("Hotkey"),
        check_type<Hotkeys>("Hotkeys"),
        check_type<Layer>("Layer"),
        check_type<LayerKind>("LayerKind"),
        check_type<LayerRect>("LayerRect"),
        check_type<LowerThird>("LowerThird"),
        check_type<LowerThirdAnim>("LowerThirdAnim"),
        check_type<LowerThirdLibrary>("LowerThirdLibrary"),
        check_type<MediaStyle>("MediaStyle"),
        check_type<MusicSettings>("MusicSettings"),
        check_type<NamedLowerThird>("NamedLowerThird"),
        check_type<NamedSource>("NamedSource"),
        check_type<Note>("Note"),
        check_type<NoteAlign>("NoteAlign"),
        check_type<Orientation>("Orientation"),
        check_type<Placement>("Placement"),
        check_type<PointerHalo>("PointerHalo"),
        check_type<Preset>("Preset"),
        check_type<Profile>("Profile"),
        check_type<ProfileV1>("ProfileV1"),
        check_type<RecordingSettings>("RecordingSettings"),
        check_type<Rgb>("Rgb"),
        check_type<SceneSets>("SceneSets"),
        check_type<ScreenCue>("ScreenCue"),
        check_type<ScreenTarget>("ScreenTarget"),
        check_type<Slot>("Slot"),
        check_type<SlotShape>("SlotShape"),
        check_type<Source>("Source"),
        check_type<SourceLibrary>("SourceLibrary"),
        check_type<SplitScreen>("SplitScreen"),
        check_type<StreamDest>("StreamDest"),
        check_type<StreamKind>("StreamKind"),
        check_type<StreamQuality>("StreamQuality"),
        check_type<StreamSettings>("StreamSettings"),
        check_type<TemperatureLayer>("TemperatureLayer"),
        check_type<TemperatureUnit>("TemperatureUnit"),
        check_type<TextAlign>("TextAlign"),
        check_type<TextStyle>("TextStyle"),
        check_type<TextStyleV1>("TextStyleV1"),
        check_type<Transition>("Transition"),
        check_type<TransitionKind>("TransitionKind"),
        check_type<UiPrefs>("UiPrefs"),
        check_type<Visibility>("Visibility"),
        check_type<WatermarkSettingsV1>("WatermarkSettingsV1"),
        check_type<WindowTarget>("WindowTarget"),
        check_type<ZoomMode>("ZoomMode"),
    };
    return types;
}

} // namespace zevo::tools
