// The contents of the first-run tour's pages, drawn in the page area of the
// tour window top to bottom: the heading every page starts with, Welcome
// (what the program does), Camera (which camera it films) and Ready (what
// to do next, and the last two choices). The pages draw from values handed
// to them and report the user's choices; page_content carries the choices
// out on the App. The install page is in page_install.hpp, the starting
// scene's in page_scene.hpp and Starter or Expert in page_mode.hpp.
#pragma once

#include "zevo-app/settings/wizard/tour_state.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/interaction.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::wizard {

// Wrapped text at the room's width: `size` points in `family`, rows
// `line_height` apart.
ui::Response page_text(ui::Ui& ui, std::string_view text, std::string_view family, float size,
                       float line_height, ui::Color32 colour);

// The title ("inter-bold" 28, 34-point rows, letters 0.4 closer), 10
// points, the subtitle (15, 23-point rows), then 20 points; both English,
// shown translated.
void step_header(ui::Ui& ui, std::string_view title, std::string_view subtitle);

void welcome_page(ui::Ui& ui);

struct CameraPageInputs {
    // The cameras found at start, by name, in their order.
    std::span<const std::string> cameras{};
    std::uint32_t selected = 0;
    // What the camera worker reports now.
    std::optional<std::string> worker_error{};
};
// A drop-down of the cameras (or a notice that there is none), the camera
// worker's error, and where to change it later. The camera clicked in the
// list in this frame, the one already chosen too.
std::optional<std::uint32_t> camera_page(ui::Ui& ui, const CameraPageInputs& in);

struct ReadyPageInputs {
    std::string device_name{};
    bool live = false;
    bool go_live_now = true;
    // The phone remote's server runs now.
    bool remote_running = false;
};
// The new values of the two check boxes clicked in this frame.
struct ReadyPageChoices {
    std::optional<bool> go_live_now{};
    std::optional<bool> remote{};
};
// Three rows about what comes next, then "Go live now" (only while not
// live) and the phone remote.
ReadyPageChoices ready_page(ui::Ui& ui, const ReadyPageInputs& in);

// The page of `step` over the App, its choices carried out at once: a new
// camera (App::select_camera), "Go live now" kept for the finish, the
// phone remote switched (App::set_remote_enabled), the camera name saved
// when its field lets go, a starting scene picked for when the page is
// left, the Starter or Expert mode set.
void page_content(ui::Ui& ui, App& app, TourStep step, InstallSituation situation);

} // namespace zevo::wizard
