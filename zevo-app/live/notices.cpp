/*
 * Decides which single notice the preview shows. The App overload gathers the configuration, the
 * backend's state and the workers' errors into one value, and the pure overload runs a chain of
 * early returns over it, so the order of the checks is the priority and moving one changes what
 * the user sees first. Messages are translated here while button texts stay English keys, which is
 * also how the stale backend notice is recognised afterwards.
 */
#include "zevo-app/live/notices.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/capture/video.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-core/config/app_config.hpp"

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <variant>

namespace zevo::notices {

namespace {

// The first "{}" of `text` replaced by `argument`; the text as it is when
// it has none left (a translation that lost one).
std::string fill_next(std::string text, std::string_view argument) {
    // Replaces one placeholder per call, so repeated calls fill a text from left to right. An
    // argument that held "{}" itself would be filled by the next call; the callers pass counts and
    // short words.
    if (const auto at = text.find("{}"); at != std::string::npos)
        text.replace(at, 2, argument);
    return text;
}

// A source id counts only when the library holds it: a dangling id draws
// nothing, just as no id does.
const NamedSource* held(const SourceLibrary* library, const std::optional<std::uint64_t>& id) {
    if (library == nullptr || !id)
        return nullptr;
    return SourceLibrary::find(library->sources, id);
}

// Both texts come in as keys; the message is translated here, the button is kept in English for
// the banner to translate.
PreviewNotice scene_notice(std::string_view message, std::string_view button, bool over_preview) {
    return {std::string(i18n::tr(message)), open_scene_page, std::string(button), over_preview};
}

PreviewNotice error_notice(const std::string& text) {
    return {text, no_button, {}, false};
}

// Rule 1 and 2: what the scene itself lacks; nothing when its picture is
// complete.
std::optional<PreviewNotice> picture_notice(const NoticeInputs& in) {
    const Profile* scene = in.scene;
    // No scene at all is judged like an unsplit scene without a source.
    if (scene == nullptr || !scene->dual) {
        const NamedSource* main = scene ? held(in.library, scene->source_id) : nullptr;
        // A missing scene, a scene without a source id and an id the library lacks all end here,
        // which also makes the dereference below valid.
        if (main == nullptr)
            return scene_notice(i18n::key("This scene has nothing to show yet, so the picture is black."),
                                i18n::key("Choose a source"), true);
        if (source::is_unset(main->source))
            return scene_notice(
                i18n::key("The source this scene shows is not finished, so it has nothing to draw."),
                i18n::key("Finish it"), true);
        return std::nullopt;
    }
    const std::size_t boxes = scene->dual->slots.size();
    std::size_t empty = 0;
    for (const Slot& slot : scene->dual->slots)
        if (held(in.library, slot.source_id) == nullptr)
            ++empty;
    // With 4 boxes, 4 empty ones end here, 1 to 3 go on to the counting message below, and 0 give
    // no notice.
    if (boxes == 0 || empty == boxes)
        return scene_notice(i18n::key("This scene is split into boxes but none of them has a source yet."),
                            i18n::key("Choose sources"), true);
    if (empty == 0)
        return std::nullopt;
    // Four placeholders are filled in order: the empty count, the box count, the verb and the
    // pronoun. For 1 of 4 this gives "1 of the 4 boxes in this scene is empty, so the backdrop
    // shows through it." A translation has to keep that order, since the later calls go by
    // position.
    std::string message =
        i18n::tr_fill("{} of the {} boxes in this scene {} empty, so the backdrop shows through {}.",
                      std::to_string(empty));
    message = fill_next(std::move(message), std::to_string(boxes));
    message = fill_next(std::move(message), i18n::tr(empty == 1 ? "is" : "are"));
    message = fill_next(std::move(message), i18n::tr(empty == 1 ? "it" : "them"));
    return PreviewNotice{std::move(message), open_scene_page, std::string(i18n::key("Fill them")), false};
}

} // namespace

std::optional<PreviewNotice> preview_notice(const NoticeInputs& in) {
    if (auto notice = picture_notice(in))
        return notice;
    if (!in.backend_installed)
        return PreviewNotice{
            std::string(i18n::tr("The camera is not installed yet, so no other app can see it.")),
            open_camera_page, std::string(i18n::key("Install it")), true};
    // Reached only with a backend installed. While it applies, the publishing hint and the errors
    // below are not shown.
    if (in.backend_state == backend::BackendState::Stale)
        return PreviewNotice{std::string(i18n::tr("The installed camera backend is from a different build of "
                                                  "this app. It keeps working, on the old code.")),
                             open_camera_page, std::string(i18n::key("Reinstall")), false};
    if (!in.published)
        return PreviewNotice{std::string(i18n::tr("Not published yet, so this picture is not reaching Zoom, "
                                                  "Meet or Teams. Go Live is on the title bar.")),
                             no_button,
                             {},
                             true};
    // Pointers spare copying the strings; their order is the priority among the errors.
    for (const auto* error : {&in.blur_error, &in.layer_error, &in.ocr_error, &in.camera_error})
        if (*error)
            return error_notice(**error);
    return std::nullopt;
}

std::optional<std::string> first_layer_error(const SceneRuntime& scene) {
    const screen::SourceWorkers& workers = scene.workers;
    for (const Layer& layer : scene.profile.layers) {
        // A layer that is switched off is skipped, even if its worker still holds an error.
        if (!layer.enabled)
            continue;
        std::optional<std::string> error;
        if (const auto* video = std::get_if<VideoLayer>(&layer.kind); video && video->path) {
            // The entry may exist with a null player, so both are checked before it is asked.
            if (const auto player = workers.videos.find(*video->path);
                player != workers.videos.end() && player->second)
                error = player->second->error();
            // The segmenter of the same file is asked only if the player reports nothing, so a
            // playback error wins.
            if (!error)
                error = workers.segmenter_error(*video->path);
        } else if (const auto* from_library = std::get_if<SourceLayer>(&layer.kind)) {
            // Looked up in the running scene's own sources, beside the workers being asked, not in
            // the App's configuration.
            if (const NamedSource* named =
                    SourceLibrary::find(scene.sources.sources, from_library->source_id)) {
                // The return type is spelled out because the branches return different types. A
                // worker is found by the fields that identify its source, such as device and
                // cursor for a screen; source kinds not named here report nothing.
                error = std::visit(
                    [&](const auto& s) -> std::optional<std::string> {
                        using T = std::decay_t<decltype(s)>;
                        if constexpr (std::is_same_v<T, ScreenTarget>)
                            return workers.screen_error(s.device, s.cursor);
                        else if constexpr (std::is_same_v<T, WindowTarget>)
                            return workers.window_error(s.title, s.exe);
                        else if constexpr (std::is_same_v<T, PowerPointSource>)
                            return s.path ? workers.deck_error(*s.path) : std::nullopt;
                        else
                            return std::nullopt;
                    },
                    named->source);
            }
        }
        if (error)
            return error;
    }
    return std::nullopt;
}

std::optional<PreviewNotice> preview_notice(const App& app) {
    const AppConfig& config = app.config();
    const Publisher& publisher = app.publisher();
    NoticeInputs in;
    // These point into the App's configuration instead of copying it, so the inputs must not
    // outlive this call.
    in.scene = &config.active_profile_ref();
    in.library = &config.sources;
    in.backend_installed = app.backend_installed();
    in.backend_state = app.backend_state();
    in.published = app.live();
    in.blur_error = publisher.blur_error();
    // The handle keeps the scene alive while its layers are walked; without a running scene there
    // is no layer error.
    if (const SharedScene scene = publisher.scene_runtime())
        in.layer_error = first_layer_error(*scene);
    in.ocr_error = publisher.ocr_error();
    in.camera_error = app.camera_error();
    return preview_notice(in);
}

bool is_stale_backend(const PreviewNotice& notice) {
    // Recognised by its English button text, so this literal has to change together with the one
    // in preview_notice, and the button must not be translated before this test.
    return notice.action != no_button && notice.button == "Reinstall";
}

} // namespace zevo::notices
