// A harness and the hands that drive an editor's rows on it: clicks, typed
// and dragged numbers, combo picks and colour popups. The test says what a
// frame draws; each hand runs the frames its gesture needs.
#pragma once

#include "zevo-app/palette/tests/tap.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/color.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace zevo::palette_testing {

class RowHands {
public:
    explicit RowHands(ui::Vec2 size) : h{size} {}
    virtual ~RowHands() = default;
    RowHands(const RowHands&) = delete;
    RowHands& operator=(const RowHands&) = delete;

    // One frame of what the test shows.
    virtual void frame() = 0;
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }

    const ui::TreeNode* find(std::string_view label, std::optional<ui::WidgetRole> role = std::nullopt) {
        return h.find(label, role);
    }
    // The control named `label`, else the first control of the row whose
    // caption is `label` (named "caption: its own text", as "File: Choose
    // image…"; the caption is a label node of the same name too), else the
    // first control whose own text in its row is `label`.
    const ui::TreeNode* control(std::string_view label) {
        const auto is_control = [](const ui::TreeNode& n) {
            return n.info && n.info->role != ui::WidgetRole::Label && n.info->role != ui::WidgetRole::Text;
        };
        for (const ui::TreeNode& n : h.tree())
            if (is_control(n) && n.info->label == label)
                return &n;
        const std::string in_row = std::string(label) + ": ";
        for (const ui::TreeNode& n : h.tree())
            if (is_control(n) && n.info->label.starts_with(in_row))
                return &n;
        // Or a control of some row by its own text ("Copy" for "Draw at: Copy").
        const std::string own = ": " + std::string(label);
        for (const ui::TreeNode& n : h.tree())
            if (is_control(n) && n.info->label.ends_with(own))
                return &n;
        return nullptr;
    }
    void click(std::string_view label) {
        const ui::TreeNode* node = control(label);
        ASSERT_TRUE(node) << label;
        h.click_at(node->rect.center());
        frames(2);
    }
    // The `n`th node of `role` named `label`, named after the row captioned
    // `label` ("Colour: Choose a colour — …"), or named `label` after its
    // row's caption ("Colour: More colours…"), in drawing order.
    const ui::TreeNode* nth(std::string_view label, int n, ui::WidgetRole role = ui::WidgetRole::Button) {
        const std::string in_row = std::string(label) + ": ";
        const std::string own = ": " + std::string(label);
        for (const ui::TreeNode& node : h.tree())
            if (node.info && node.info->role == role &&
                (node.info->label == label || node.info->label.starts_with(in_row) ||
                 node.info->label.ends_with(own)) &&
                n-- == 0)
                return &node;
        return nullptr;
    }
    // Clicks the field, selects all, types and ends with `end`.
    void type_into(const ui::TreeNode* field, const std::string& text, ui::Key end = ui::Key::Enter) {
        ASSERT_TRUE(field);
        h.click_at(field->rect.center());
        frame();
        h.tap(ui::Key::A, {.ctrl = true});
        frame();
        h.type(text);
        frame();
        h.tap(end);
        frames(2);
    }
    // The typed box beside a slider or dragged number.
    const ui::TreeNode* value_box(const ui::TreeNode* control) {
        for (const ui::TreeNode& node : h.tree())
            if (node.info && node.info->role == ui::WidgetRole::TextField &&
                node.rect.min.y < control->rect.max.y && node.rect.max.y > control->rect.min.y &&
                node.rect.min.x >= control->rect.max.x - 1)
                return &node;
        return nullptr;
    }
    // Types into the `n`th slider named `row`: its box, or the number itself
    // opened by a double click and cleared first, so that an empty `text`
    // leaves it empty.
    void type_number(std::string_view row, const std::string& text, int n = 0) {
        const ui::TreeNode* control = nth(row, n, ui::WidgetRole::Slider);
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
        h.tap(ui::Key::A, {.ctrl = true});
        frame();
        h.tap(ui::Key::Backspace);
        frame();
        if (!text.empty()) {
            h.type(text);
            frame();
        }
        h.tap(ui::Key::Enter);
        frames(2);
    }
    // Drags a row's number sideways by `points`.
    void drag_number(std::string_view row, float points) {
        const ui::TreeNode* control = find(row, ui::WidgetRole::Slider);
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
        const ui::TreeNode* node = find(combo, ui::WidgetRole::ComboBox);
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
        const ui::TreeNode* cell = find(swatch, ui::WidgetRole::Selectable);
        ASSERT_TRUE(cell) << swatch;
        h.click_at(cell->rect.center());
        frames(2);
        h.click_at(at);
        frames(2);
        ASSERT_FALSE(find(swatch, ui::WidgetRole::Selectable)) << "the popup closes";
    }

    ui::testing::Harness h;
};

} // namespace zevo::palette_testing
