// The tour's rules without drawing: where each button and Enter lead, the
// footer's buttons per page and backend situation, the progress marks and
// the texts.
#include "zevo-app/settings/wizard/tour_state.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zevo::wizard {
namespace tour_state_tests {

using Step = TourStep;

TEST(TourSteps, EveryMoveOfTheTourLeadsWhereItShould) {
    // A button of the page's footer, or Enter (none), on a page.
    struct Case {
        // A move depends on the page as well as the action: Next appears in four of the rows
        // below, each time with a different target.
        Step page;
        std::optional<TourAction> action;
        // An empty TourNext asks for no step, so the tour stays on its page. That is distinct from
        // finish(), which ends the tour.
        TourNext next;
    };
    const Case cases[] = {
        {Step::Welcome, TourAction::GetStarted, TourNext::to(Step::InstallCamera)},
        {Step::Welcome, std::nullopt, TourNext::to(Step::InstallCamera)},
        {Step::InstallCamera, TourAction::SkipForNow, TourNext::to(Step::Camera)},
        {Step::InstallCamera, TourAction::KeepOldOne, TourNext::to(Step::Camera)},
        {Step::InstallCamera, TourAction::Next, TourNext::to(Step::Camera)},
        // Installing, checking and reinstalling keep the page; so does Enter.
        {Step::InstallCamera, TourAction::InstallCamera, {}},
        {Step::InstallCamera, TourAction::CheckAgain, {}},
        {Step::InstallCamera, TourAction::Reinstall, {}},
        {Step::InstallCamera, std::nullopt, {}},
        {Step::Camera, TourAction::Next, TourNext::to(Step::StartingScene)},
        {Step::Camera, std::nullopt, TourNext::to(Step::StartingScene)},
        {Step::StartingScene, TourAction::Next, TourNext::to(Step::StarterOrExpert)},
        {Step::StartingScene, std::nullopt, TourNext::to(Step::StarterOrExpert)},
        {Step::StarterOrExpert, TourAction::Next, TourNext::to(Step::Ready)},
        {Step::StarterOrExpert, std::nullopt, TourNext::to(Step::Ready)},
        {Step::Ready, TourAction::StartUsing, TourNext::finish()},
        {Step::Ready, std::nullopt, TourNext::finish()},
        {Step::Ready, TourAction::OpenGuide, {}},
    };
    for (const Case& c : cases) {
        const int page = static_cast<int>(c.page);
        if (c.action) {
            EXPECT_EQ(action_move(*c.action, c.page), c.next) << page << " " << static_cast<int>(*c.action);
            // Every button offered on the page is one of the page's.
            bool offered = false;
            // The footer depends on the install situation, so a button counts as offered if it
            // shows in at least one of the three. Skip for now, for example, appears only when not
            // registered, and Keep the old one only when stale.
            for (const InstallSituation s :
                 {InstallSituation::NotRegistered, InstallSituation::Stale, InstallSituation::Ready})
                for (const ForwardButton& b : forward_actions(c.page, s))
                    offered = offered || b.action == *c.action;
            // Guards the table itself: a row pairing a page with an action its footer never shows
            // would otherwise pass unnoticed.
            EXPECT_TRUE(offered) << page << " " << static_cast<int>(*c.action);
        } else {
            // Enter is pressed, no widget has focus and no button has asked for a step, so the
            // result depends on the page alone.
            EXPECT_EQ(enter_move(c.page, true, false, false), c.next) << "Enter on " << page;
        }
    }

    // Back goes one page back, and never before Welcome.
    const std::optional<Step> back[] = {std::nullopt, Step::Welcome,       Step::InstallCamera,
                                        Step::Camera, Step::StartingScene, Step::StarterOrExpert};
    for (std::uint8_t n = 0; n < 6; ++n)
        EXPECT_EQ(previous_step(static_cast<Step>(n)), back[n]) << int(n);

    // The App's step byte: 0 to 5 are pages, 6 and anything above closed.
    EXPECT_EQ(step_of(0), Step::Welcome);
    // 5 is the last page. Larger bytes give no page instead of being cast to a TourStep that does
    // not exist, so a stray value reads as a closed tour.
    EXPECT_EQ(step_of(5), Step::Ready);
    EXPECT_EQ(step_of(tour_closed), std::nullopt);
    EXPECT_EQ(step_of(200), std::nullopt);
}

// Enter moves the tour only if it was pressed, nothing is focused and no step was asked for in the
// same frame. The page has the last word: InstallCamera stays put even when all three hold.
TEST(TourSteps, EnterMovesOnlyWhenNothingElseHasTheKeysOrAskedForAStep) {
    struct Case {
        Step page;
        bool pressed;
        bool focused;
        bool asked;
        bool moves;
    };
    const Case cases[] = {
        {Step::Camera, true, false, false, true},
        {Step::Camera, false, false, false, false},
        // A focused widget (the camera name, a button reached with Tab).
        {Step::Camera, true, true, false, false},
        // A button asked for a step in the same frame: Enter adds nothing.
        {Step::Camera, true, false, true, false},
        {Step::InstallCamera, true, false, false, false},
        {Step::Ready, true, true, false, false},
    };
    // Only whether a move was asked for is compared here; the targets are covered by the table of
    // moves.
    for (const Case& c : cases)
        EXPECT_EQ(enter_move(c.page, c.pressed, c.focused, c.asked).asked(), c.moves)
            << static_cast<int>(c.page) << c.pressed << c.focused << c.asked;
}

TEST(TourSteps, TheInstallFooterFollowsTheBackend) {
    using backend::BackendState;
    using ui5::ButtonKind;
    struct Case {
        // Checked before the state: without a registration the situation is NotRegistered, whether
        // the copy is current or stale.
        bool registered;
        BackendState state;
        InstallSituation situation;
        // Index 0 is the rightmost button, so the main action comes first in the list and the
        // order is part of what is compared.
        std::vector<std::string> labels; // right to left
    };
    const std::vector<std::string> install = {"Install camera", "Check again", "Skip for now"};
    const Case cases[] = {
        {false, BackendState::Current, InstallSituation::NotRegistered, install},
        {false, BackendState::Stale, InstallSituation::NotRegistered, install},
        {true, BackendState::Stale, InstallSituation::Stale, {"Reinstall", "Keep the old one for now"}},
        {true, BackendState::Current, InstallSituation::Ready, {"Next"}},
        // A registration without a readable copy, or without an installed
        // one, counts as installed and ready.
        {true, BackendState::Unknown, InstallSituation::Ready, {"Next"}},
        {true, BackendState::NotInstalled, InstallSituation::Ready, {"Next"}},
    };
    for (const Case& c : cases) {
        // Two steps are tested in a chain: registration and backend state give a situation, and
        // the situation alone then decides the footer's buttons.
        const InstallSituation situation = install_situation(c.registered, c.state);
        EXPECT_EQ(situation, c.situation) << c.registered << static_cast<int>(c.state);
        std::vector<std::string> labels;
        for (const ForwardButton& b : forward_actions(Step::InstallCamera, situation))
            labels.emplace_back(b.label);
        EXPECT_EQ(labels, c.labels) << c.registered << static_cast<int>(c.state);
    }

    const std::vector<ForwardButton> not_installed =
        forward_actions(Step::InstallCamera, InstallSituation::NotRegistered);
    // The emphasis falls from right to left, from Primary through Secondary to Ghost, so skipping
    // is the least prominent choice.
    EXPECT_EQ(not_installed[0].kind, ButtonKind::Primary);
    EXPECT_EQ(not_installed[1].kind, ButtonKind::Secondary);
    EXPECT_EQ(not_installed[2].kind, ButtonKind::Ghost);
    EXPECT_EQ(not_installed[2].tip, "Other apps cannot see Zevo Studio until the camera is installed.");
    // Copied out of the returned vector, which is gone at the end of this statement; a pointer
    // into it would dangle.
    const ForwardButton next = forward_actions(Step::InstallCamera, InstallSituation::Ready)[0];
    EXPECT_EQ(next.icon, "arrowright");

    const std::vector<ForwardButton> ready = forward_actions(Step::Ready, InstallSituation::Ready);
    // Asserted because both entries are indexed below.
    ASSERT_EQ(ready.size(), 2u);
    EXPECT_EQ(ready[0].label, "Start using Zevo Studio");
    EXPECT_EQ(ready[1].label, "Open the guide");
    EXPECT_EQ(ready[1].icon, "guide");
    EXPECT_EQ(ready[1].kind, ButtonKind::Secondary);
}

TEST(TourSteps, ProgressMarksCentreBetweenBackAndTheButtons) {
    const float left = 524; // C + 124 with the column at 400
    const float right = 1300;
    const float cy = 700;
    // Five marks stand for the pages after Welcome, so a page's number less one is its mark:
    // StartingScene is page 3 and its mark is the third, index 2.
    const std::array<ProgressMark, 5> marks = progress_marks(Step::StartingScene, left, right, cy);
    using S = ProgressMark::State;
    const S states[] = {S::Done, S::Done, S::Current, S::Later, S::Later};
    // Dots advance 16 and the pill 32: 16 + 16 + 32 + 16 + 8 = 88 wide.
    const float start = (left + right) / 2 - 44;
    // With these edges the middle is (524 + 1300) / 2 = 912, so the marks start at 868, 884, 900,
    // 932 and 948, and the last one ends at 956.
    const float xs[] = {start, start + 16, start + 32, start + 64, start + 80};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(marks[i].state, states[i]) << i;
        EXPECT_FLOAT_EQ(marks[i].rect.min.x, xs[i]) << i;
        // The pill is 24 wide and a dot 8; with the gap of 8 after them they make the advances of
        // 32 and 16.
        EXPECT_FLOAT_EQ(marks[i].rect.width(), i == 2 ? 24 : 8) << i;
        EXPECT_FLOAT_EQ(marks[i].rect.height(), 8) << i;
        EXPECT_FLOAT_EQ(marks[i].rect.center().y, cy) << i;
    }
    // The span runs from the first mark's left edge to the last one's right edge, with no gap
    // counted after the last: 956 − 868 = 88.
    EXPECT_FLOAT_EQ(marks[4].rect.max.x - marks[0].rect.min.x, 88);

    // The first and last steps: the pill at either end.
    EXPECT_EQ(progress_marks(Step::InstallCamera, left, right, cy)[0].state, S::Current);
    EXPECT_EQ(progress_marks(Step::InstallCamera, left, right, cy)[1].state, S::Later);
    const auto last = progress_marks(Step::Ready, left, right, cy);
    EXPECT_EQ(last[3].state, S::Done);
    EXPECT_FLOAT_EQ(last[4].rect.width(), 24);
    // The group keeps its width of 88 wherever the pill stands, so it does not shift between
    // pages. Here four dots take 64 and the pill runs from 932 to 956.
    EXPECT_FLOAT_EQ(last[4].rect.max.x, (left + right) / 2 + 44);
}

TEST(TourSteps, HeaderAndFinishTexts) {
    // Welcome stands outside the count, which is why InstallCamera is step 1 and Ready is step 5
    // of 5.
    EXPECT_EQ(header_text(Step::Welcome), "First run");
    EXPECT_EQ(header_text(Step::InstallCamera), "Step 1 of 5 · Install camera");
    EXPECT_EQ(header_text(Step::StartingScene), "Step 3 of 5 · Starting scene");
    EXPECT_EQ(header_text(Step::Ready), "Step 5 of 5 · Ready");
    // The camera's name is put in as given, between curly quotes, so the text names the entry the
    // user has to look for in the video app.
    EXPECT_EQ(finish_status("Zevo.Studio"), "Set up. Now choose “Zevo.Studio” in Zoom, Meet or Teams.");
}

} // namespace tour_state_tests
} // namespace zevo::wizard
