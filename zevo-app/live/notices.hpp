// Preview notices: the one most important reason why the picture or the
// virtual camera is not what the user expects, with the button that fixes
// it. The decision is pure: the App overload gathers what it reads into a
// NoticeInputs value and decides over that.
#pragma once

#include "zevo-app/app/backend_cache.hpp"

#include <optional>
#include <string>

namespace zevo {
class App;
struct Profile;
struct SourceLibrary;
struct SceneRuntime;
} // namespace zevo

namespace zevo::notices {

// What the notice's button does.
inline constexpr int open_scene_page = 1;
inline constexpr int open_camera_page = 8;
inline constexpr int no_button = 9;

struct PreviewNotice {
    // Already translated, as the banner shows it; a source's error text as
    // the source gave it.
    std::string message{};
    int action = no_button;
    // English (the banner translates it); meaningful only with an action.
    std::string button{};
    // Shown as the banner over the main window's preview.
    bool over_preview = false;

    bool operator==(const PreviewNotice&) const = default;
};

struct NoticeInputs {
    // The active scene; none counts as a scene with nothing to show.
    const Profile* scene = nullptr;
    // The source library; none counts as an empty one.
    const SourceLibrary* library = nullptr;
    bool backend_installed = false;
    backend::BackendState backend_state = backend::BackendState::Unknown;
    // The virtual camera runs.
    bool published = false;
    std::optional<std::string> blur_error{};
    // The first layer, in drawing order, whose worker reports an error.
    std::optional<std::string> layer_error{};
    std::optional<std::string> ocr_error{};
    std::optional<std::string> camera_error{};
};

// The first rule that applies: the scene's own picture (nothing to show, an
// unfinished source, empty split boxes), then the camera backend, then
// publishing, then the errors of background removal, the layers, the text
// recogniser and the camera. A source id the library does not hold counts
// as no source. Nothing when all is well.
std::optional<PreviewNotice> preview_notice(const NoticeInputs& in);
std::optional<PreviewNotice> preview_notice(const App& app);

// The error of the first enabled layer of the publisher's scene, in
// drawing order, whose worker reports one.
std::optional<std::string> first_layer_error(const SceneRuntime& scene);

// The installed backend is from another build: shown over the preview
// although not over_preview, in amber, its button asking to reinstall.
bool is_stale_backend(const PreviewNotice& notice);

} // namespace zevo::notices
