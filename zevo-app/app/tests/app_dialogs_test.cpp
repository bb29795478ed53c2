// The App's file dialog, confirmation and clock seams, driven by the tests
// as a panel and the frame would.
#include "zevo-app/app/app.hpp"

#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/shell/file_dialogs.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zevo {
namespace {

using namespace std::chrono_literals;
using platform::FileDialogAnswer;
using platform::FileDialogRequest;

// Answers file dialogs from a scripted queue and runs the App on a clock that stands still until a
// test moves it. Both callbacks hold the fixture, so the App has to go before it does.
class AppDialogsTest : public testing::AppFixture {
protected:
    std::unique_ptr<App> start() {
        AppParts parts = fake_parts();
        parts.file_dialog = [this](const FileDialogRequest& request) -> FileDialogAnswer {
            requests.push_back(request);
            // Answers are used up from the front; an empty queue means a cancel, so a test scripts
            // just the dialogs it cares about.
            FileDialogAnswer next =
                answers.empty() ? FileDialogAnswer{std::optional<std::string>{}} : answers.front();
            if (!answers.empty())
                answers.erase(answers.begin());
            return next;
        };
        parts.now = [this] { return clock; };
        return make_app(std::move(parts));
    }

    std::vector<FileDialogAnswer> answers;
    std::vector<FileDialogRequest> requests;
    App::Clock::time_point clock = App::Clock::time_point{} + 1000h;
};

TEST_F(AppDialogsTest, PickersGoThroughTheAppsDialog) {
    auto app = start();
    const auto status = [&](std::string text) { app->set_status(std::move(text)); };
    std::string image = "/kept.png";

    // The outer level separates failure from answer, the inner one cancel from choice. Only the
    // second pass yields a path to assign.
    answers = {std::optional<std::string>{}, std::optional<std::string>{"/new.png"},
               zevo::fail("no display")};
    for (int i = 0; i < 3; ++i)
        if (auto chosen = file_dialogs::pick_image(app->file_dialog(), std::nullopt, status))
            image = *chosen;
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].filter.name, "Images");
    // The cancel kept the setting, the choice replaced it and the failure
    // left it and was told.
    EXPECT_EQ(image, "/new.png");
    EXPECT_EQ(app->status(), "Could not open the file dialog: no display");
}

TEST_F(AppDialogsTest, TheSharedFakesCancelEveryDialog) {
    auto app = make_app(fake_parts());
    const FileDialogAnswer answer =
        app->file_dialog()({FileDialogRequest::Mode::Save, {"Video", {"mp4"}}, "x", {}});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::nullopt);
}

TEST_F(AppDialogsTest, ANewConfirmationReplacesTheOpenOne) {
    auto app = start();
    EXPECT_EQ(app->pending_confirm(), std::nullopt);
    app->request_confirm(ConfirmKind::DeleteScene, 2);
    EXPECT_EQ(app->pending_confirm(), (PendingConfirm{ConfirmKind::DeleteScene, 2}));
    app->request_confirm(ConfirmKind::StopPublishing);
    // Nothing of the replaced request survives: its index 2 is gone and the new one has 0.
    EXPECT_EQ(app->pending_confirm(), (PendingConfirm{ConfirmKind::StopPublishing, 0}));
    app->clear_confirm();
    EXPECT_EQ(app->pending_confirm(), std::nullopt);
}

TEST_F(AppDialogsTest, NudgesMergeOnTheAppsClock) {
    struct Case {
        std::chrono::milliseconds gap;
        std::size_t steps;
    };
    // The two pushes lie one gap apart. At 690 ms the second joins the first and one undo removes
    // both scenes; at 710 ms it is a step of its own and two undos are needed.
    for (const Case c : {Case{690ms, 1}, Case{710ms, 2}}) {
        SCOPED_TRACE(c.gap.count());
        // start() saves the fixture's untouched config again, so the scenes of the previous case
        // are gone, while the clock runs on.
        auto app = start();
        const std::size_t scenes = app->config().profiles.size();
        for (int i = 0; i < 2; ++i) {
            app->push_undo("nudge");
            app->config_mut().profiles.push_back(Profile::make("N"));
            clock += c.gap;
        }
        std::size_t undone = 0;
        // The limit of 3 ends the loop even if undoing never restores the count.
        while (app->config().profiles.size() != scenes && undone < 3) {
            app->undo();
            ++undone;
        }
        EXPECT_EQ(undone, c.steps);
        EXPECT_EQ(app->config().profiles.size(), scenes);
    }
}

TEST_F(AppDialogsTest, ToastsAndTheChangeCheckRunOnTheAppsClock) {
    auto app = start();
    const auto pass = [&](std::chrono::milliseconds later) {
        clock += later;
        UpdateInputs in;
        in.now = app->now();
        app->update(in);
    };
    pass(0ms); // the start's own status becomes its toast
    app->toast("Hello");
    const std::size_t scenes = on_disk().profiles.size();
    app->config_mut().profiles.push_back(Profile::make("N"));
    // Counted from the toast: at 1900 ms the change is still unsaved, and at 2100 ms it is on
    // disk.
    pass(1900ms);
    EXPECT_EQ(app->toast_text(), "Hello");
    EXPECT_EQ(on_disk().profiles.size(), scenes);
    pass(200ms);
    EXPECT_EQ(on_disk().profiles.size(), scenes + 1);
    // 1900 + 200 + 2399 = 4499 ms, when the toast still shows; the next pass, at 4501 ms, finds it
    // gone.
    pass(2399ms);
    EXPECT_EQ(app->toast_text(), "Hello");
    pass(2ms);
    EXPECT_EQ(app->toast_text(), std::nullopt);
}

} // namespace
} // namespace zevo
