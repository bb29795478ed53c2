// The first-run tour's steps and rules without drawing: the six pages and
// their order, what the footer's buttons and Enter ask for on each page,
// where the progress marks go, and how a frame's requests change the App
// (closing, finishing, moving to another page). The two choices the pages
// keep until the tour ends live in the toolkit's process memory, under keys
// kept here.
#pragma once

#include "zevo-app/app/backend_cache.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {
class App;
}

namespace zevo::wizard {

// Welcome introduces the tour; the other five are its numbered steps.
enum class TourStep : std::uint8_t {
    Welcome = 0,
    InstallCamera = 1,
    Camera = 2,
    StartingScene = 3,
    StarterOrExpert = 4,
    Ready = 5,
};

// The App's tour step while the tour is closed.
inline constexpr std::uint8_t tour_closed = 6;

// The open page of an App tour step; none while closed (6 or above).
std::optional<TourStep> step_of(std::uint8_t value);

// "Welcome", "Install camera", …, "Ready" (English; shown translated).
std::string_view step_label(TourStep step);
// The header line: "First run" on Welcome, else "Step {} of 5 · {label}",
// translated.
std::string header_text(TourStep step);

// Ready → Starter or Expert → … → Welcome; none before Welcome.
std::optional<TourStep> previous_step(TourStep step);
// Welcome → Install camera → … → Ready; none after Ready.
std::optional<TourStep> following_step(TourStep step);

// Where a frame asks the tour to go: nowhere, to a page, or to its end.
struct TourNext {
    enum class Kind : std::uint8_t { None, Step, Finish };
    Kind kind = Kind::None;
    TourStep step = TourStep::Welcome; // for Step

    static TourNext to(TourStep step) { return {Kind::Step, step}; }
    static TourNext finish() { return {Kind::Finish, TourStep::Welcome}; }
    bool asked() const { return kind != Kind::None; }
    bool operator==(const TourNext&) const = default;
};

// The following page, or the end after Ready.
TourNext forward_of(TourStep step);

// What one frame of the tour window asks for.
struct TourRequests {
    TourNext next{};
    bool close = false;
    bool operator==(const TourRequests&) const = default;
};

// Where the camera backend stands, as the install page and its footer tell it.
enum class InstallSituation : std::uint8_t { NotRegistered, Stale, Ready };
// Unknown and NotInstalled with a registration count as ready.
InstallSituation install_situation(bool registered, backend::BackendState state);

// The footer's forward buttons.
enum class TourAction : std::uint8_t {
    GetStarted,
    InstallCamera,
    CheckAgain,
    SkipForNow,
    Reinstall,
    KeepOldOne,
    Next,
    StartUsing,
    OpenGuide,
};

struct ForwardButton {
    TourAction action = TourAction::Next;
    std::string_view label{}; // English
    std::string_view icon{};  // none when empty
    ui5::ButtonKind kind = ui5::ButtonKind::Primary;
    std::string_view tip{}; // English; none when empty

    bool operator==(const ForwardButton&) const = default;
};

// A page's forward buttons from right to left; the install page's follow
// the backend's situation.
std::vector<ForwardButton> forward_actions(TourStep step, InstallSituation situation);

// The move a click on `action` asks for on `step`. Installing, checking,
// reinstalling and opening the guide stay on the page (their work is done
// where they are clicked).
TourNext action_move(TourAction action, TourStep step);

// Enter, read after the window is drawn: the following page (the end on
// Ready) while no widget has keyboard focus and no button asked for a step
// in this frame; nothing on the install page, which only its buttons leave.
TourNext enter_move(TourStep step, bool enter_pressed, bool widget_focused, bool step_asked);

// The five marks of the footer, steps 1 to 5 from left to right.
struct ProgressMark {
    enum class State : std::uint8_t { Done, Current, Later };
    State state = State::Later;
    // A dot's 8 by 8 square, or the current step's 24 by 8 pill.
    ui::Rect rect{};
};
// Centred between `left` and `right` on the line `centre_y`: a dot takes 16
// points, the pill 32 (each with its 8-point gap), the last gap left out.
// Welcome, which shows none, counts as before step 1.
std::array<ProgressMark, 5> progress_marks(TourStep current, float left, float right, float centre_y);

// "Set up. Now choose “{}” in Zoom, Meet or Teams.", translated and filled.
std::string finish_status(std::string_view device_name);

// The pages' choices that wait for the end of the tour, kept for the run
// only: the starting scene picked (a scene template, 0 to 5) and "Go live
// now" (on unless the user turned it off).
ui::Id start_pick_key();
ui::Id go_live_now_key();
std::optional<std::uint8_t> start_pick();
void set_start_pick(std::optional<std::uint8_t> pick);
bool go_live_now();
void set_go_live_now(bool on);

// Opens the tour at Welcome, as "Quick Start" and "Run the setup guide" do;
// whether it was completed stays as it is.
void open_tour(App& app);

// Carries a frame's requests out, the first that applies: a close (the
// tour shuts and is marked done, nothing else), a finish (shut and marked
// done, then live when asked, not live yet and the backend is registered,
// then the status line says what to do next), or a move (leaving the
// starting-scene page applies its pick, Back as well as Next).
void apply_tour_requests(App& app, const TourRequests& requests);

// Applies and forgets the starting-scene pick, when there is one.
void apply_start_pick(App& app);

} // namespace zevo::wizard
