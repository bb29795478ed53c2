// An application object with one element's editor drawn every frame inside
// the inspector's edit cycle (the element selected when shown), as three columns side by side or as the
// stacked sections, and the hands that drive its rows: clicks, typed and
// dragged numbers, combo picks and colour popups.
#pragma once

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/palette/edit_cycle.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/palette/tests/tap.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::palette_testing {

using ui::Key;
using ui::WidgetRole;

// The first line where two settings texts part, for a failure's message.
inline std::string diff(const std::string& got, const std::string& want) {
    std::istringstream a(got), b(want);
    std::string x, y;
    while (std::getline(a, x) && std::getline(b, y))
        if (x != y)
            return "got  " + x + "\nwant " + y;
    return {};
}

// Public, so that a table's actions can drive it.
class EditorFixture : public testing::AppFixture {
public:
    void SetUp() override {
        AppFixture::SetUp();
        config.ui.tour_done = true;
    }
    void TearDown() override {
        if (app)
            app->on_exit();
    }

    // `adjust` may change the fakes before the App is made.
    void start(const std::function<void(AppParts&)>& adjust = {}) {
        AppParts parts = fake_parts();
        parts.now = [this] { return clock_now; };
        parts.file_dialog = [this](const platform::FileDialogRequest& request) -> platform::FileDialogAnswer {
            dialogs.push_back(request.filter.name);
            return chosen;
        };
        if (adjust)
            adjust(parts);
        app = make_app(std::move(parts));
    }

    void frame() {
        clock_now += std::chrono::seconds(5); // every edit its own step
        h.frame([this](ui::Ui& ui) {
            palette::edit_cycle(*app, item, [&] {
                bool changed = false;
                if (!stacked) {
                    ui.child_at(ui::Rect{{0, 0}, {1500, 900}}, ui::Layout::top_down(),
                                [&](ui::Ui& room) { changed = palette::kind_dispatch(*app, room, item); });
                    return changed;
                }
                const palette::Target targets[] = {palette::Target::Basics, palette::Target::MoreOptions,
                                                   palette::Target::PositionSize};
                for (int i = 0; i < 3; ++i)
                    ui.child_at(ui::Rect{{i * 420.0f, 0}, {i * 420.0f + 324, 900}}, ui::Layout::top_down(),
                                [&](ui::Ui& section) {
                                    const palette::SectionFilterScope filter(targets[i]);
                                    changed = palette::kind_dispatch(*app, section, item) || changed;
                                });
                return changed;
            });
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void show(CanvasItem shown, bool stack = false) {
        item = shown;
        stacked = stack;
        app->editing().selected = shown;
        frames(2);
    }

    const ui::TreeNode* find(std::string_view label, std::optional<WidgetRole> role = std::nullopt) {
        return h.find(label, role);
    }
    // The control named `label` (a row's control answers to the row's
    // caption, which is a label node of the same name too).
    const ui::TreeNode* control(std::string_view label) {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->label == label && n.info->role != WidgetRole::Label &&
                n.info->role != WidgetRole::Text)
                return &n;
        return nullptr;
    }
    void click(std::string_view label) {
        const ui::TreeNode* node = control(label);
        ASSERT_TRUE(node) << label;
        h.click_at(node->rect.center());
        frames(2);
    }
    // The `n`th node of `role` named `label`, in drawing order.
    const ui::TreeNode* nth(std::string_view label, int n, WidgetRole role = WidgetRole::Button) {
        for (const ui::TreeNode& node : h.tree())
            if (node.info && node.info->label == label && node.info->role == role && n-- == 0)
                return &node;
        return nullptr;
    }
    // Clicks the field, selects all, types and ends with `end`.
    void type_into(const ui::TreeNode* field, const std::string& text, Key end = Key::Enter) {
        ASSERT_TRUE(field);
        h.click_at(field->rect.center());
        frame();
        h.tap(Key::A, {.ctrl = true});
        frame();
        h.type(text);
        frame();
        h.tap(end);
        frames(2);
    }
    // The typed box beside a slider or dragged number.
    const ui::TreeNode* value_box(const ui::TreeNode* control) {
        for (const ui::TreeNode& node : h.tree())
            if (node.info && node.info->role == WidgetRole::TextField &&
                node.rect.min.y < control->rect.max.y && node.rect.max.y > control->rect.min.y &&
                node.rect.min.x >= control->rect.max.x - 1)
                return &node;
        return nullptr;
    }
    // Types into the `n`th slider named `row`: its box, or the number itself
    // opened by a double click.
    void type_number(std::string_view row, const std::string& text, int n = 0) {
        const ui::TreeNode* control = nth(row, n, WidgetRole::Slider);
        ASSERT_TRUE(control) << row;
        if (const ui::TreeNode* box = value_box(control)) {
            type_into(box, text);
            return;
        }
        h.move_to(control->rect.center());
        for (int i = 0; i < 2; ++i) {
            frame();
            h.press();
            frame();
            h.release();
        }
        frames(2);
        h.tap(Key::A, {.ctrl = true});
        frame();
        h.type(text);
        frame();
        h.tap(Key::Enter);
        frames(2);
    }
    // Drags a row's number sideways by `points`.
    void drag_number(std::string_view row, float points) {
        const ui::TreeNode* control = find(row, WidgetRole::Slider);
        ASSERT_TRUE(control) << row;
        const ui::Vec2 at = control->rect.center();
        h.move_to(at);
        frame();
        h.press();
        frame();
        h.move_to(at + ui::Vec2{points, 0});
        frame();
        h.release();
        frames(2);
    }
    void pick(std::string_view combo, const std::string& entry) {
        const ui::TreeNode* node = find(combo, WidgetRole::ComboBox);
        ASSERT_TRUE(node) << combo;
        h.click_at(node->rect.center());
        frames(2);
        ASSERT_TRUE(tap(h, entry)) << entry;
        frames(2);
    }
    // Opens a colour row's popup from `opener`, takes its swatch of
    // `colour` and closes the popup with the opener again.
    void pick_colour(const ui::TreeNode* opener, Rgb colour) {
        ASSERT_TRUE(opener);
        const ui::Vec2 at = opener->rect.center();
        h.click_at(at);
        frames(2);
        const std::string swatch = fmt::format("rgb({}, {}, {})", colour.r, colour.g, colour.b);
        const ui::TreeNode* cell = find(swatch, WidgetRole::Selectable);
        ASSERT_TRUE(cell) << swatch;
        h.click_at(cell->rect.center());
        frames(2);
        h.click_at(at);
        frames(2);
    }

    // One edit of a table: from the element shown (columns or stacked),
    // `act` must leave the settings `edit` makes of those before, as one
    // undo step that Undo takes back whole.
    struct Edit {
        std::string_view what;
        CanvasItem item;
        bool stacked;
        std::function<void(EditorFixture&)> act;
        std::function<void(AppConfig&)> edit;
    };
    void check_edits(std::span<const Edit> edits) {
        for (const Edit& e : edits) {
            show(e.item, e.stacked);
            const AppConfig before = app->config();
            const std::size_t steps = app->undo_count();
            e.act(*this);
            AppConfig want = before;
            e.edit(want);
            EXPECT_TRUE(app->config() == want) << e.what << "\n"
                                               << diff(app->config().serialize(), want.serialize());
            EXPECT_EQ(app->undo_count(), steps + 1) << e.what;
            app->undo();
            EXPECT_TRUE(app->config() == before) << e.what << ": undo gives the settings back";
        }
    }
    static std::function<void(EditorFixture&)> clicking(std::string_view label) {
        return [label](EditorFixture& t) { t.click(label); };
    }
    static std::function<void(EditorFixture&)> typing(std::string_view row, std::string text, int n = 0) {
        return [row, text, n](EditorFixture& t) { t.type_number(row, text, n); };
    }
    static std::function<void(EditorFixture&)> picking(std::string_view combo, std::string entry) {
        return [combo, entry](EditorFixture& t) { t.pick(combo, entry); };
    }
    static std::function<void(EditorFixture&)> colouring(std::string opener, int n, Rgb colour) {
        return [opener, n, colour](EditorFixture& t) { t.pick_colour(t.nth(opener, n), colour); };
    }

    ui::testing::Harness h{{1600, 1000}};
    std::unique_ptr<App> app;
    std::chrono::steady_clock::time_point clock_now = std::chrono::steady_clock::now();
    CanvasItem item{};
    bool stacked = false;
    std::vector<std::string> dialogs;
    platform::FileDialogAnswer chosen = std::optional<std::string>{};
};

} // namespace zevo::palette_testing
