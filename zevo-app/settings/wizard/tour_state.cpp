/*
 * Holds the rules of the tour without painting anything: which step follows which, what the
 * buttons and the Enter key lead to, and what happens on moving or closing. action_move and
 * enter_move turn input into a TourNext, which apply_tour_requests carries out on the App. The
 * open step is a number in the App's panels, with tour_closed standing for no tour. The picked
 * scene and the go-live answer are kept in the process memory between frames, under the two keys
 * defined here.
 */
#include "zevo-app/settings/wizard/tour_state.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-core/config/app_config.hpp"

#include <fmt/format.h>

namespace zevo::wizard {

namespace {

// Indexed by the step's number, so the order must match TourStep; a step added there needs its
// label at the same place.
constexpr std::array<std::string_view, 6> labels = {
    i18n::key("Welcome"),        i18n::key("Install camera"),    i18n::key("Camera"),
    i18n::key("Starting scene"), i18n::key("Starter or Expert"), i18n::key("Ready"),
};

std::uint8_t number(TourStep step) {
    return static_cast<std::uint8_t>(step);
}

constexpr float dot_size = 8;
// An advance is the mark's width plus mark_gap, 8 + 8 and 24 + 8, so a change to one of these
// needs the others adjusted.
constexpr float dot_advance = 16;
constexpr float pill_width = 24;
constexpr float pill_advance = 32;
constexpr float mark_gap = 8;

} // namespace

std::optional<TourStep> step_of(std::uint8_t value) {
    if (value >= tour_closed)
        return std::nullopt;
    return static_cast<TourStep>(value);
}

std::string_view step_label(TourStep step) {
    return labels[number(step)];
}

std::string header_text(TourStep step) {
    if (step == TourStep::Welcome)
        return std::string(i18n::tr("First run"));
    // Welcome has number 0 and is not counted, which leaves five numbered steps: the starting
    // scene reads “Step 3 of 5 · Starting scene”.
    return fmt::format("{} · {}", i18n::tr_fill("Step {} of 5", std::to_string(number(step))),
                       i18n::tr(step_label(step)));
}

std::optional<TourStep> previous_step(TourStep step) {
    if (step == TourStep::Welcome)
        return std::nullopt;
    return static_cast<TourStep>(number(step) - 1);
}

std::optional<TourStep> following_step(TourStep step) {
    if (step == TourStep::Ready)
        return std::nullopt;
    return static_cast<TourStep>(number(step) + 1);
}

TourNext forward_of(TourStep step) {
    const std::optional<TourStep> next = following_step(step);
    // The last step has no follower, and that is what turns a forward move into finishing the
    // tour.
    return next ? TourNext::to(*next) : TourNext::finish();
}

InstallSituation install_situation(bool registered, backend::BackendState state) {
    if (!registered)
        return InstallSituation::NotRegistered;
    // Only a stale backend is singled out; each other state of a registered camera counts as
    // ready.
    return state == backend::BackendState::Stale ? InstallSituation::Stale : InstallSituation::Ready;
}

std::vector<ForwardButton> forward_actions(TourStep step, InstallSituation situation) {
    using ui5::ButtonKind;
    const ForwardButton next{TourAction::Next, i18n::key("Next"), "arrowright", ButtonKind::Primary, {}};
    switch (step) {
    case TourStep::Welcome:
        return {{TourAction::GetStarted, i18n::key("Get started"), {}, ButtonKind::Primary, {}}};
    case TourStep::InstallCamera:
        switch (situation) {
        case InstallSituation::NotRegistered:
            return {{TourAction::InstallCamera, i18n::key("Install camera"), {}, ButtonKind::Primary, {}},
                    {TourAction::CheckAgain, i18n::key("Check again"), {}, ButtonKind::Secondary, {}},
                    {TourAction::SkipForNow,
                     i18n::key("Skip for now"),
                     {},
                     ButtonKind::Ghost,
                     i18n::key("Other apps cannot see Zevo Studio until the camera is installed.")}};
        case InstallSituation::Stale:
            return {{TourAction::Reinstall, i18n::key("Reinstall"), {}, ButtonKind::Primary, {}},
                    {TourAction::KeepOldOne,
                     i18n::key("Keep the old one for now"),
                     {},
                     ButtonKind::Secondary,
                     {}}};
        case InstallSituation::Ready:
            // Leaves the inner switch only, so an installed camera gets the plain Next button
            // below.
            break;
        }
        return {next};
    case TourStep::Camera:
    case TourStep::StartingScene:
    case TourStep::StarterOrExpert:
        return {next};
    case TourStep::Ready:
        return {{TourAction::StartUsing, i18n::key("Start using Zevo Studio"), {}, ButtonKind::Primary, {}},
                {TourAction::OpenGuide, i18n::key("Open the guide"), "guide", ButtonKind::Secondary, {}}};
    }
    return {};
}

TourNext action_move(TourAction action, TourStep step) {
    switch (action) {
    case TourAction::GetStarted:
    case TourAction::SkipForNow:
    case TourAction::KeepOldOne:
    case TourAction::Next:
    case TourAction::StartUsing:
        return forward_of(step);
    case TourAction::InstallCamera:
    case TourAction::CheckAgain:
    case TourAction::Reinstall:
    case TourAction::OpenGuide:
        // These actions keep the tour on its page; the empty move after the switch says so.
        break;
    }
    return {};
}

TourNext enter_move(TourStep step, bool enter_pressed, bool widget_focused, bool step_asked) {
    // A focused widget keeps Enter for itself, and a step already asked for is not overridden. The
    // install page never moves on by Enter, so leaving it takes a deliberate click on one of its
    // buttons.
    if (!enter_pressed || widget_focused || step_asked || step == TourStep::InstallCamera)
        return {};
    return forward_of(step);
}

std::array<ProgressMark, 5> progress_marks(TourStep current, float left, float right, float centre_y) {
    std::array<ProgressMark, 5> marks{};
    // Each advance includes a gap after its mark, so starting at minus one gap drops the one after
    // the last. On step 3 between 0 and 200 the extent is -8 + 4 * 16 + 32 = 88; the marks start
    // at 56, the pill covers 88 to 112 and the last dot ends at 144. On Welcome no number matches,
    // so all five are dots.
    float extent = -mark_gap;
    for (std::uint8_t n = 1; n <= 5; ++n)
        extent += n == number(current) ? pill_advance : dot_advance;
    float x = (left + right) / 2 - extent / 2;
    for (std::uint8_t n = 1; n <= 5; ++n) {
        ProgressMark& mark = marks[n - 1];
        const bool is_current = n == number(current);
        mark.state = is_current            ? ProgressMark::State::Current
                     : n < number(current) ? ProgressMark::State::Done
                                           : ProgressMark::State::Later;
        const float width = is_current ? pill_width : dot_size;
        mark.rect = ui::Rect{{x, centre_y - dot_size / 2}, {x + width, centre_y + dot_size / 2}};
        x += is_current ? pill_advance : dot_advance;
    }
    return marks;
}

std::string finish_status(std::string_view device_name) {
    return i18n::tr_fill("Set up. Now choose “{}” in Zoom, Meet or Teams.", device_name);
}

ui::Id start_pick_key() {
    return ui::Id::root("tour-start-pick");
}

ui::Id go_live_now_key() {
    return ui::Id::root("tour-go-live-now");
}

std::optional<std::uint8_t> start_pick() {
    const std::optional<std::int64_t> pick = ui::process_memory().get<std::int64_t>(start_pick_key());
    // A stored number that is no card counts as no pick. The bound 5 is the last card's index and
    // has to follow starting_scene_count.
    if (!pick || *pick < 0 || *pick > 5)
        return std::nullopt;
    return static_cast<std::uint8_t>(*pick);
}

void set_start_pick(std::optional<std::uint8_t> pick) {
    if (pick)
        ui::process_memory().insert(start_pick_key(), static_cast<std::int64_t>(*pick));
    else
        ui::process_memory().remove(start_pick_key());
}

bool go_live_now() {
    // Until the user has answered, the answer is yes.
    return ui::process_memory().get<bool>(go_live_now_key()).value_or(true);
}

void set_go_live_now(bool on) {
    ui::process_memory().insert(go_live_now_key(), on);
}

void open_tour(App& app) {
    app.panels().tour_step = number(TourStep::Welcome);
}

namespace {

// Shuts the tour; the first time, it is marked done for good and saved.
void shut(App& app) {
    app.panels().tour_step = tour_closed;
    if (!app.config().ui.tour_done) {
        app.config_mut().ui.tour_done = true;
        app.save_config();
    }
}

} // namespace

void apply_tour_requests(App& app, const TourRequests& requests) {
    // The step is read once, before anything changes it, because the move below depends on the
    // page being left. With the tour closed the requests are dropped.
    const std::optional<TourStep> open = step_of(app.panels().tour_step);
    if (!open)
        return;
    // Closing is tested first, so it wins over a move asked for in the same frame.
    if (requests.close) {
        // What the pages changed stays; a starting scene picked but not yet
        // applied is not applied.
        shut(app);
        return;
    }
    switch (requests.next.kind) {
    case TourNext::Kind::None:
        return;
    case TourNext::Kind::Finish: {
        const bool live_now = go_live_now();
        shut(app);
        // Going live needs the wish, a picture not yet live and an installed backend; the closing
        // status is set in either case.
        if (live_now && !app.live() && app.backend_installed())
            app.go_live();
        app.set_status(finish_status(app.config().device_name));
        return;
    }
    case TourNext::Kind::Step:
        // Going back from the page applies the pick just as going forward does. apply_start_pick
        // clears it afterwards, so coming back and leaving again makes no second scene unless a
        // card is picked anew.
        if (*open == TourStep::StartingScene)
            apply_start_pick(app);
        app.panels().tour_step = number(requests.next.step);
        return;
    }
}

} // namespace zevo::wizard
