// The tour's install page: whether the camera backend is installed (or
// installed from another build), the name other programs list the camera
// under, three reassurances and why the last install failed. Its buttons sit
// in the tour's footer; what installing, checking and reinstalling do is
// here.
#pragma once

#include "zevo-app/settings/wizard/tour_state.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::wizard {

// The status line under the camera's name and the badge at the card's
// right end (English), with the badge's theme role.
struct InstallStatus {
    std::string_view sentence{};
    std::string_view badge{};
    std::size_t badge_role = 10;
    bool operator==(const InstallStatus&) const = default;
};
InstallStatus install_status(InstallSituation situation);

struct InstallPageInputs {
    // Edited in place as the user types.
    std::string* device_name = nullptr;
    InstallSituation situation = InstallSituation::NotRegistered;
    // What the last failed install wrote; shown only while not registered.
    std::optional<std::string> install_error{};
};
struct InstallPageOutput {
    // The name field let go of the keyboard in this frame (the name is
    // saved then); an Escape has put the old name back first.
    bool name_done = false;
};
InstallPageOutput install_page(ui::Ui& ui, const InstallPageInputs& in);

// The page over the App: its camera name, the situation the footer shows
// too, the install error file; the name is saved when its field lets go.
void install_page(ui::Ui& ui, App& app, InstallSituation situation);

// "Install camera": starts the install and says so (or why it could not
// start) on the status line; the App follows it, so the page shows the
// outcome by itself. "Check again": reads the
// registration again. "Reinstall": asks for the confirmation that
// reinstalls. Other actions do nothing here.
void run_install_action(App& app, TourAction action);

} // namespace zevo::wizard
