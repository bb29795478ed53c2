// An application object with one element's editor drawn every frame inside
// the inspector's edit cycle (the element selected when shown), as three
// columns side by side or as the stacked sections, driven by the row hands.
#pragma once

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/clocked_app_fixture.hpp"
#include "zevo-app/palette/edit_cycle.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/palette/tests/row_hands.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <span>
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
class EditorFixture : public testing::ClockedAppFixture, public RowHands {
public:
    EditorFixture() : RowHands({1600, 1000}) {}
    using ClockedAppFixture::app;

    // `adjust` may change the fakes before the App is made.
    void start(const std::function<void(AppParts&)>& adjust = {}) {
        AppParts parts = clocked_parts();
        parts.file_dialog = [this](const platform::FileDialogRequest& request) -> platform::FileDialogAnswer {
            dialogs.push_back(request.filter.name);
            return chosen;
        };
        if (adjust)
            adjust(parts);
        app = make_app(std::move(parts));
    }

    void frame() override {
        clock += std::chrono::seconds(5); // every edit its own step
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
    void show(CanvasItem shown, bool stack = false) {
        item = shown;
        stacked = stack;
        app->editing().selected = shown;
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
    static std::function<void(EditorFixture&)> dragging(std::string_view row, float points) {
        return [row, points](EditorFixture& t) { t.drag_number(row, points); };
    }
    static std::function<void(EditorFixture&)> picking(std::string_view combo, std::string entry) {
        return [combo, entry](EditorFixture& t) { t.pick(combo, entry); };
    }
    static std::function<void(EditorFixture&)> colouring(std::string opener, int n, Rgb colour) {
        return [opener, n, colour](EditorFixture& t) { t.pick_colour(t.nth(opener, n), colour); };
    }

    CanvasItem item{};
    bool stacked = false;
    std::vector<std::string> dialogs;
    platform::FileDialogAnswer chosen = std::optional<std::string>{};
};

// Types into a number found by its place rather than by its name (a row's
// second number, a row without a caption): its box, or the number itself
// opened by a double click.
inline void type_number_at(EditorFixture& t, const ui::TreeNode* control, const std::string& text) {
    ASSERT_TRUE(control);
    if (const ui::TreeNode* box = t.value_box(control)) {
        t.type_into(box, text);
        return;
    }
    t.h.move_to(control->rect.center());
    for (int i = 0; i < 2; ++i) {
        t.frame();
        t.h.press();
        t.frame();
        t.h.release();
    }
    t.frames(2);
    t.h.tap(Key::A, {.ctrl = true});
    t.frame();
    t.h.type(text);
    t.frame();
    t.h.tap(Key::Enter);
    t.frames(2);
}

// The first number of the row that holds the control `label`, right of it.
inline const ui::TreeNode* number_beside(EditorFixture& t, std::string_view label) {
    const ui::TreeNode* at = t.control(label);
    if (!at)
        return nullptr;
    for (const ui::TreeNode& node : t.h.tree())
        if (node.info && node.info->role == WidgetRole::Slider && node.rect.min.y < at->rect.max.y &&
            node.rect.max.y > at->rect.min.y && node.rect.min.x >= at->rect.max.x)
            return &node;
    return nullptr;
}

// The first number below the control `label` in its column.
inline const ui::TreeNode* number_below(EditorFixture& t, std::string_view label) {
    const ui::TreeNode* at = t.control(label);
    if (!at)
        return nullptr;
    const ui::TreeNode* found = nullptr;
    for (const ui::TreeNode& node : t.h.tree())
        if (node.info && node.info->role == WidgetRole::Slider && node.rect.min.y >= at->rect.max.y - 1 &&
            node.rect.min.x < at->rect.max.x && node.rect.max.x > at->rect.min.x &&
            (!found || node.rect.min.y < found->rect.min.y))
            found = &node;
    return found;
}

} // namespace zevo::palette_testing
