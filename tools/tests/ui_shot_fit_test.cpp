// Every window and settings page, drawn headless with the program's own
// fonts at the main window's smallest size and on a full-HD screen, in
// every language: no text is cut or runs off its window, no control lies
// outside the window, nothing is drawn over anything else. One table; every
// fourth language to a test, so that the four run side by side.
#include "tools/tests/fit_check.hpp"
#include "tools/tests/ui_shot_fixture.hpp"
#include "tools/zevo-ui-shot/config_file.hpp"
#include "tools/zevo-ui-shot/run.hpp"
#include "tools/zevo-ui-shot/script.hpp"
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-core/settings_folder.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::ui_shot_testing {
namespace {

// A place in a surface, reached from the place before it by clicking the
// controls named: English labels, translated when the run is in another
// language; "Title|Summary" names a row whose label joins both with ", ".
struct Stop {
    std::string_view name;
    std::vector<std::string_view> clicks = {};
};

struct Row {
    std::string_view surface;
    std::vector<Stop> stops;
    // The settings file it starts from; the expert settings when empty.
    std::string_view settings = {};
    // Drawn at its own starting size instead of the main window's smallest
    // (a pop-out window has its own).
    bool own_size = false;
    // Its stops only lead on: each language starts it again.
    bool starts_over = false;
};

// The sizes: the main window's smallest, and a full-HD screen.
constexpr ui::Vec2 sizes[] = {{1010, 656}, {1920, 1080}};

// A first start: the tour opens by itself.
constexpr std::string_view first_start =
    R"({"version": 3, "check_updates": false, "ui": {"mode": "expert"}})";

const std::vector<Row>& table() {
    static const std::vector<Row> rows = {
        {"window:settings",
         {{"scene"},
          {"break", {"Break|Countdown screen, message"}},
          {"name-cards", {"Name cards|People and card style"}},
          {"camera-sound", {"Camera & sound|What other apps receive"}},
          {"shortcuts", {"Shortcuts|Keys for every action"}},
          {"general", {"General|Recordings, start-up, look"}}}},
        {"window:tour",
         {{"welcome"},
          {"install-camera", {"Get started"}},
          {"camera", {"Skip for now"}},
          {"starting-scene", {"Next"}},
          {"mode", {"Next"}},
          {"ready", {"Next"}}},
         first_start,
         false,
         true},
        {"window:new-scene", {{"open"}}},
        {"window:stream", {{"open"}}},
        {"window:switcher", {{"open"}}, {}, true},
        {"window:support", {{"open"}}},
        {"window:rename", {{"open"}}},
        {"window:sets", {{"open"}}},
        {"window:remote", {{"open"}}},
        {"window:rebind", {{"open"}}},
        {"window:source-picker", {{"open"}}},
        {"window:template", {{"open"}}},
        {"dialog:stop-publishing", {{"open"}}},
        {"dialog:reinstall", {{"open"}}},
        {"dialog:delete-scene", {{"open"}}},
        {"dialog:delete-element", {{"open"}}},
        {"dialog:quit", {{"open"}}},
        {"dialog:update-ready", {{"open"}}},
        {"dialog:update-required", {{"open"}}},
        {"dialog:update-progress", {{"open"}}},
    };
    return rows;
}

// The script that clicks a stop's controls, in the language of the run.
std::string script_of(const Stop& stop) {
    std::string script;
    for (std::string_view label : stop.clicks) {
        script += "click ";
        const std::size_t bar = label.find('|');
        if (bar == std::string_view::npos) {
            script += i18n::tr_stored(label);
        } else {
            script.append(i18n::tr_stored(label.substr(0, bar)))
                .append(", ")
                .append(i18n::tr_stored(label.substr(bar + 1)));
        }
        script += "\n";
    }
    return script;
}

// Faults the table finds today that are still to mend, as the test names
// them; one a line.
const std::set<std::string, std::less<>>& known_faults() {
    static const std::set<std::string, std::less<>> known = {};
    return known;
}

// The headless windows on a clock that jumps a quarter second a frame
// where the run would follow the real time: a window's fade-in and the
// program's other animations end within a frame or two, and the table
// costs frames, not seconds of waiting.
class QuickWindows final : public ui_shot::Windows {
public:
    explicit QuickWindows(std::unique_ptr<ui_shot::Windows> inner) : inner_(std::move(inner)) {
        inner_->set_fixed_step(quick_step);
    }
    ui::Ctx& ctx() override { return inner_->ctx(); }
    ui::Ctx* window_ctx(std::string_view id) const override { return inner_->window_ctx(id); }
    std::vector<std::string> viewport_ids() const override { return inner_->viewport_ids(); }
    std::string title(std::string_view id) const override { return inner_->title(id); }
    void poll() override { inner_->poll(); }
    void pass(const Frame& frame) override { inner_->pass(frame); }
    void set_fixed_step(std::optional<double> seconds) override {
        inner_->set_fixed_step(seconds.value_or(quick_step));
    }
    const RgbaImage* pixels(std::string_view id) const override { return inner_->pixels(id); }

private:
    static constexpr double quick_step = 0.25;
    std::unique_ptr<ui_shot::Windows> inner_;
};

std::string size_name(ui::Vec2 size) {
    return std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
}

// The languages of one test: every `shares`-th of the sixteen.
constexpr int shares = 8;

class FitTable : public UiShot, public ::testing::WithParamInterface<int> {
protected:
    // The row drawn at `size` in each of `languages` in turn, on one App:
    // the interface language changes between them as the settings'
    // language menu changes it. Its stops are visited again in each
    // language; a row whose stops only lead on (the tour) starts over.
    void run_row(const Row& row, const std::vector<std::string_view>& languages, ui::Vec2 size,
                 std::set<std::string>& found) {
        const ui_shot::Surface* surface = ui_shot::find_surface(row.surface);
        ASSERT_NE(surface, nullptr) << row.surface;
        const std::string first(languages.front());
        if (surface->uses_settings) {
            std::ofstream(dir.file("fit.json")) << (row.settings.empty() ? expert_settings : row.settings);
            const ui_shot::ConfigChoices choices{dir.file("fit.json"), "dark", first};
            ASSERT_TRUE(ui_shot::prepare_config(config::config_path(), choices)) << row.surface;
        }
        ui::MainWindowSetup setup = surface->window();
        setup.inner_size = size;
        auto opened = ui_shot::open_headless_windows(setup);
        ASSERT_TRUE(opened) << opened.error();
        QuickWindows windows(std::move(*opened));
        windows.ctx().set_record_paint(true);
        std::unique_ptr<ui_shot::Session> session =
            surface->start(windows.ctx(), ui_shot::Look{"dark", first});
        {
            ui_shot::Runner runner(windows, *session);
            for (const std::string_view language : languages) {
                i18n::LANGUAGE.store(i18n::language_index(language));
                const std::string where_row =
                    std::string(language) + " " + size_name(size) + " " + std::string(row.surface) + "/";
                for (const Stop& stop : row.stops) {
                    auto script = ui_shot::parse_script(script_of(stop));
                    ASSERT_TRUE(script) << stop.name;
                    auto played = runner.play(*script);
                    ASSERT_TRUE(played) << where_row << stop.name << ": " << played.error().message;
                    check(windows, runner, where_row + std::string(stop.name), found);
                }
            }
        }
        session->finish();
    }

    // The faults of every window of the run as it stands once settled.
    static void check(ui_shot::Windows& windows, ui_shot::Runner& runner, const std::string& where,
                      std::set<std::string>& found) {
        runner.settle();
        for (const std::string& id : windows.viewport_ids())
            windows.window_ctx(id)->set_record_paint(true);
        runner.settle();
        std::vector<std::string> ids{""};
        for (std::string& id : windows.viewport_ids())
            ids.push_back(std::move(id));
        for (const std::string& id : ids) {
            ui::Ctx* ctx = windows.window_ctx(id);
            const ui::PaintLog* paint = ctx->paint_log();
            ASSERT_NE(paint, nullptr);
            for (const std::string& fault : fit_faults(*paint, ctx->tree(), ctx->window().state().inner_size))
                found.insert(where + (id.empty() ? "" : " (" + id + ")") + ": " + fault);
        }
    }
};

// The check on frames made to fail it, and on one that passes: what a
// scroll area hides is not a fault.
TEST(FitCheck, FindsCutTextsStrayControlsAndOverlapsButNotWhatScrolls) {
    ui::testing::Harness h({400, 300});
    const std::string long_text = "A sentence far too long for the narrow box that holds it";
    h.frame([&](ui::Ui& ui) {
        ui.child_at(ui::Rect::from_min_size({10, 10}, {60, 40}), ui::Layout::top_down(), [&](ui::Ui& box) {
            box.clipped(ui::Rect::from_min_size({10, 10}, {60, 40}), [&](ui::Ui& in) {
                in.painter().text({10, 10}, ui::Align2::left_top(), long_text, ui::FontId{}, ui::white);
            });
        });
        ui.child_at(ui::Rect::from_min_size({10, 320}, {100, 40}), ui::Layout::top_down(),
                    [&](ui::Ui& below) { ui::button(below, "Below the window"); });
        ui.painter().text({200, 100}, ui::Align2::left_top(), "First", ui::FontId{}, ui::white);
        ui.painter().text({204, 102}, ui::Align2::left_top(), "Second", ui::FontId{}, ui::white);
    });
    const std::vector<std::string> faults = fit_faults(h.paint(), h.tree(), h.size());
    const auto has = [&](std::string_view start) {
        return std::any_of(faults.begin(), faults.end(),
                           [&](const std::string& f) { return f.starts_with(start); });
    };
    EXPECT_TRUE(has("cut: \"" + long_text));
    EXPECT_TRUE(has("outside the window: \"Below the window\"")) << ::testing::PrintToString(faults);
    EXPECT_TRUE(has("overlaps: \"First\" and \"Second\""));

    ui::testing::Harness fits({400, 300});
    const auto list = [&](ui::Ui& ui) {
        ui::ScrollOptions scroll;
        scroll.max_height = 200;
        ui.scroll_area(ui::Id::root("list"), scroll, [&](ui::Ui& rows) {
            for (int i = 0; i < 40; ++i)
                ui::button(rows, "Row " + std::to_string(i));
        });
    };
    fits.frame(list);
    fits.frame(list);
    EXPECT_EQ(fit_faults(fits.paint(), fits.tree(), fits.size()), std::vector<std::string>{});
}

TEST_P(FitTable, EveryWindowAndPageFits) {
    std::vector<std::string_view> languages;
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < i18n::LANGUAGE_CODES.size(); i += shares)
        languages.push_back(i18n::LANGUAGE_CODES[i]);
    testing::ScopedEnv env;
    env.set("APPDATA", dir.file("appdata").string());
    env.set("ZEVO_FRAME_PATH", dir.file("frame.bin").string());
    env.set("ZEVO_MULTI", "1");
    std::set<std::string> found;
    for (const Row& row : table()) {
        const ui_shot::Surface* surface = ui_shot::find_surface(row.surface);
        ASSERT_NE(surface, nullptr) << row.surface;
        for (const ui::Vec2 size : sizes) {
            const ui::Vec2 drawn = row.own_size && size == sizes[0] ? surface->default_size : size;
            if (row.starts_over)
                for (const std::string_view language : languages)
                    run_row(row, {language}, drawn, found);
            else
                run_row(row, languages, drawn, found);
        }
    }
    for (const std::string& fault : found)
        if (!known_faults().contains(fault))
            ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Languages, FitTable, ::testing::Range(0, shares),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name;
                             for (std::size_t i = static_cast<std::size_t>(info.param);
                                  i < i18n::LANGUAGE_CODES.size(); i += shares)
                                 name += std::string(i18n::LANGUAGE_CODES[i]);
                             return name;
                         });

} // namespace
} // namespace zevo::ui_shot_testing
