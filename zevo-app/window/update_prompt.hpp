// The update prompt of the main window: a newer version offered once per
// run, or kept on screen while the running one is below the manifest's
// minimum version (mandatory), until the program closes or the installer
// takes over. The logic takes plain values; `show` draws it.
#pragma once

#include "zevo-app/net/update_manifest.hpp"
#include "zevo-app/window/dialogs.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
}

namespace zevo::update_prompt {

// The prompt of this pass.
struct Prompt {
    update_manifest::UpdateManifest manifest;
    bool mandatory = false;
    // The installer run's progress lines.
    std::vector<std::string> progress;
    // An installer runs or has run: "Update and restart" is gone.
    bool busy = false;
};

// The prompt to show in this pass: none without an offer, or once a
// non-mandatory one has been answered. The first prompt of a run is told
// in the log.
std::optional<Prompt> prompt_to_show(App& app);

// Carries out an answer; true when the main window is to close (Quit). A
// start while an installer runs is ignored: one installer at a time.
bool answer(App& app, const Prompt& prompt, dialogs::UpdateChoice choice);

// Escape gives Later, except on a mandatory prompt, which takes the press
// and stays.
std::optional<dialogs::UpdateChoice> escape_answer(const Prompt& prompt);

// Step 22 of the pass: the dialog over a backdrop, its answer, Escape.
void show(App& app, ui::Ctx& ctx);

} // namespace zevo::update_prompt
