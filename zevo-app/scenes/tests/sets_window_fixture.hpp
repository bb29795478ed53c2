// An App with three scene sets for the Scene sets window's tests: "My
// scenes" in use (A, B, C), "Work" parked with a camera and a name card
// (Desk, Board) and the blank "Empty"; file dialogs answered by the test,
// and the window's result line read back.
#pragma once

#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/sets_window.hpp"
#include "zevo-app/scenes/tests/scene_app_fixture.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/scene_sets.hpp"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zevo::testing {

// What the result line says, and whether in red.
struct Said {
    bool error = false;
    std::string text;
    bool operator==(const Said&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Said& s) {
        return out << (s.error ? "error: " : "done: ") << s.text;
    }
};

class SetsWindowFixture : public SceneAppFixture {
protected:
    void SetUp() override {
        SceneAppFixture::SetUp();
        config.scene_sets.active = "My scenes";
        Preset work;
        work.name = "Work";
        work.scenes = {Profile::make("Desk"), Profile::make("Board")};
        work.scenes[0].source_id = work.sources.find_or_add(CameraSource{}, "Camera");
        work.scenes[0].lower_third_id = work.lower_thirds.add(LowerThird{}, "Host");
        work.active_scene = 1;
        Preset empty;
        empty.name = "Empty";
        empty.scenes = {Profile::make("Default")};
        config.scene_sets.parked = {work, empty};
        config.scene_sets.order = {"My scenes", "Work", "Empty"};
    }
    void TearDown() override {
        if (app)
            app->on_exit();
    }
    void adjust(AppParts& parts) override {
        parts.file_dialog = [this](const platform::FileDialogRequest& request) -> platform::FileDialogAnswer {
            dialogs.push_back(request);
            return answer;
        };
    }

    std::optional<Said> said() const {
        const auto& feedback = app->dialog_feedback();
        if (!feedback)
            return std::nullopt;
        return Said{feedback->error, feedback->text};
    }
    std::vector<std::string> set_names() const { return SceneSets::ordered_names(app->config()); }
    std::string active() const { return SceneSets::active_name(app->config()); }
    void carry_out(const sets_ui::SetsAction& action) { sets_ui::carry_out(*app, action); }

    std::vector<platform::FileDialogRequest> dialogs;
    platform::FileDialogAnswer answer = std::optional<std::string>{};
};

} // namespace zevo::testing
