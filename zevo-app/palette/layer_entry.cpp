/*
 * Runs a layer's editor for one frame and then any file dialog it asked for. The place search is
 * moved out of the app, polled, lent to the editor and moved back on both ways out. The layer's
 * scene and position are looked up once by id; the editor uses them directly, while `store_path`
 * checks them again after the dialog.
 */
#include "zevo-app/palette/layer_entry.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/net/weather.hpp"
#include "zevo-app/palette/layer_panel.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/shell/file_dialogs.hpp"
#include "zevo-app/ui2/place_search.hpp"
#include "zevo-core/config/app_config.hpp"

#include <utility>
#include <variant>
#include <vector>

namespace zevo::palette {

namespace {

// The active scene's index and the layer's position in it.
std::optional<std::pair<std::size_t, std::size_t>> find_layer_at(const AppConfig& settings,
                                                                 std::uint64_t id) {
    // Without this, `size() - 1` below would wrap around for an empty list.
    if (settings.profiles.empty())
        return std::nullopt;
    // An index past the end falls back to the last scene: 5 with three scenes gives 2.
    const std::size_t scene = std::min<std::size_t>(static_cast<std::size_t>(settings.active_profile),
                                                    settings.profiles.size() - 1);
    const std::vector<Layer>& layers = settings.profiles[scene].layers;
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].id == id)
            return std::pair{scene, i};
    return std::nullopt;
}

// Stores a chosen file in the layer at that place while it is still of
// the kind the dialog was opened for.
template <class Kind>
bool store_path(App& app, std::size_t scene, std::size_t index, std::optional<std::string> chosen) {
    // No file came back, so the layer keeps its path and nothing counts as changed.
    if (!chosen)
        return false;
    std::vector<Profile>& scenes = app.config_mut().profiles;
    // The place was found before the dialog opened, so it is checked against the settings as they
    // are now.
    if (scene >= scenes.size() || index >= scenes[scene].layers.size())
        return false;
    Kind* kind = std::get_if<Kind>(&scenes[scene].layers[index].kind);
    if (!kind)
        return false;
    kind->path = std::move(*chosen);
    return true;
}

} // namespace

bool layer_entry(App& app, ui::Ui& ui, std::uint64_t layer_id) {
    // The search is lent for the frame and always given back.
    weather::PlaceSearchState places = std::move(app.place_search());
    ui2_widgets::poll_place_search(places);
    const auto found = find_layer_at(app.config(), layer_id);
    if (!found) {
        app.place_search() = std::move(places);
        return false;
    }
    const auto [scene, index] = *found;
    std::vector<SourceChoice> sources;
    for (const NamedSource& source : app.config().sources.sources)
        sources.emplace_back(source.id, source.name);
    // Kept in a local, like `sources`, because the inputs hold only spans over them.
    const std::vector<InstalledFont> fonts = app.installed_fonts();
    bool choose_image = false;
    bool choose_video = false;
    bool changed = false;
    const LayerPanelInputs inputs{app,          scene,        index,
                                  choose_image, choose_video, changed,
                                  layer_id,     places,       app.config().sketchpad_base_url,
                                  sources,      fonts};
    // The call stands on the left so that `changed` is read after the rows have set it through the
    // inputs; the other way round, a true flag would skip the editor.
    changed = layer_scope(ui, inputs) || changed;
    app.place_search() = std::move(places);

    const file_dialogs::StatusSetter status = [&app](std::string text) { app.set_status(std::move(text)); };
    if (choose_image)
        changed = store_path<ImageLayer>(app, scene, index,
                                         file_dialogs::pick_image(app.file_dialog(), std::nullopt, status)) ||
                  changed;
    // As above, the dialog call comes first so that an earlier change cannot skip it.
    if (choose_video)
        changed = store_path<VideoLayer>(app, scene, index,
                                         file_dialogs::pick_video(app.file_dialog(), std::nullopt, status)) ||
                  changed;
    return changed;
}

} // namespace zevo::palette
