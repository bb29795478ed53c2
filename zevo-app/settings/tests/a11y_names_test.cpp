// Every control a screen reader reaches says what it is: over the kits'
// galleries and every settings page, in both themes, each interactive node
// of the accessibility tree has a label, no two controls side by side share
// one, and every colour swatch shows its edge on the card behind it.
#include "zevo-app/settings/tests/settings_page_fixture.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/tests/gallery/gallery.hpp"
#include "zevo-app/ui5/tests/gallery/gallery.hpp"
#include "zevo-app/ui5/tests/gallery_b/gallery_b.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zevo::testing {
namespace a11y_names_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::TreeNode;
using ui::WidgetRole;

bool interactive(WidgetRole role) {
    switch (role) {
    case WidgetRole::Button:
    case WidgetRole::CheckBox:
    case WidgetRole::RadioButton:
    case WidgetRole::Slider:
    case WidgetRole::ComboBox:
    case WidgetRole::Selectable:
    case WidgetRole::TextField:
    case WidgetRole::Link:
    case WidgetRole::MenuItem:
    case WidgetRole::ColorPicker:
        return true;
    default:
        return false;
    }
}

// Two controls are side by side when they share a line of the same window
// and less than 120 points lie between them: a reader meets them one after
// the other, so one name for both leaves the user guessing.
bool side_by_side(const TreeNode& a, const TreeNode& b) {
    if (a.window != b.window)
        return false;
    const bool same_line = (a.rect.center().y >= b.rect.min.y && a.rect.center().y <= b.rect.max.y) ||
                           (b.rect.center().y >= a.rect.min.y && b.rect.center().y <= a.rect.max.y);
    const float gap = std::max(a.rect.min.x, b.rect.min.x) - std::min(a.rect.max.x, b.rect.max.x);
    return same_line && gap < 120;
}

// What a surface got wrong, one line each.
std::vector<std::string> naming_faults(const std::vector<TreeNode>& tree) {
    std::vector<std::string> faults;
    std::vector<const TreeNode*> controls;
    for (const TreeNode& n : tree)
        if (n.info && interactive(n.info->role) && n.rect.is_positive())
            controls.push_back(&n);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const TreeNode& a = *controls[i];
        if (a.info->label.empty()) {
            faults.push_back("a " + std::string(ui::role_name(a.info->role)) + " at (" +
                             std::to_string(int(a.rect.min.x)) + ", " + std::to_string(int(a.rect.min.y)) +
                             ") has no label" + (a.path ? " (" + *a.path + ")" : std::string{}));
            continue;
        }
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const TreeNode& b = *controls[j];
            // A slider's rail and its typing box edit one value under one name.
            const bool one_value = a.info->role != b.info->role &&
                                   (a.info->role == WidgetRole::Slider || b.info->role == WidgetRole::Slider);
            if (b.info->label == a.info->label && !one_value && side_by_side(a, b))
                faults.push_back("\"" + a.info->label + "\" names two controls side by side");
        }
    }
    return faults;
}

bool inside(const ui::Rect& inner, const ui::Rect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

// A premultiplied colour laid over an opaque one.
ui::Color32 over(ui::Color32 top, ui::Color32 under) {
    const auto mix = [&](std::uint8_t t, std::uint8_t u) {
        return static_cast<std::uint8_t>(std::lround(t + u * (255 - top.a) / 255.0));
    };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

bool swatch(const TreeNode& n) {
    const std::string& label = n.info ? n.info->label : std::string{};
    return n.info && interactive(n.info->role) &&
           ((label.size() == 7 && label.starts_with("#")) || label.find("rgb(") != std::string::npos);
}

// The swatches whose edge does not show against the last opaque rectangle
// painted under them: neither is the fill 1.5:1 apart from it nor does the
// outline reach 3:1 (what a control's edge needs) on it.
std::vector<std::string> swatch_faults(const std::vector<TreeNode>& tree, const ui::PaintLog& paint) {
    std::vector<std::string> faults;
    const std::vector<PaintCall>& calls = paint.calls();
    for (const TreeNode& n : tree) {
        if (!swatch(n))
            continue;
        // The swatch's own rectangle: the first opaque fill inside the node.
        std::size_t own = calls.size();
        for (std::size_t i = 0; i < calls.size() && own == calls.size(); ++i)
            if (calls[i].kind == PaintKind::Rect && calls[i].fill.a == 255 &&
                inside(calls[i].rect, n.rect.expand(0.5f)) && calls[i].rect.width() >= 12)
                own = i;
        if (own == calls.size())
            continue;
        std::optional<ui::Color32> behind;
        for (std::size_t i = own; i-- > 0;)
            if (calls[i].kind == PaintKind::Rect && calls[i].fill.a == 255 &&
                inside(calls[own].rect, calls[i].rect) && calls[i].rect.width() > n.rect.width() + 4) {
                behind = calls[i].fill;
                break;
            }
        if (!behind)
            continue;
        const ui::Color32 fill = calls[own].fill;
        bool shows = contrast::contrast_ratio(fill, *behind) >= 1.5f;
        // Its outline: a stroke on the swatch's rectangle, in the same call
        // or the next ones.
        for (std::size_t i = own; i < calls.size() && i < own + 3 && !shows; ++i)
            if (calls[i].kind == PaintKind::Rect && calls[i].stroke.width > 0 &&
                inside(calls[own].rect, calls[i].rect.expand(1)))
                shows = contrast::contrast_ratio(over(calls[i].stroke.color, *behind), *behind) >= 3;
        if (!shows)
            faults.push_back("the swatch \"" + n.info->label + "\" vanishes into its card");
    }
    return faults;
}

struct Look {
    const char* name;
    int mode; // 0 dark, 1 light
};
constexpr Look looks[] = {{"dark", 0}, {"light", 1}};

struct Gallery {
    const char* name;
    void (*draw)(ui::Ui&);
};
const Gallery galleries[] = {
    {"kit:ui5", ui5::gallery::draw},
    {"kit:ui5b", ui5::gallery_b::draw},
    {"kit:ui2 shell", ui2_widgets::gallery::shell_page},
    {"kit:ui2 bits", ui2_widgets::gallery::bits_page},
    {"kit:ui2 rows", ui2_widgets::gallery::rows_page},
    {"kit:ui2 values", ui2_widgets::gallery::values_page},
    {"kit:ui2 pickers", ui2_widgets::gallery::pickers_page},
    {"kit:ui2 keys", ui2_widgets::gallery::keys_page},
};

void expect_none(const std::vector<std::string>& faults, const std::string& where) {
    for (const std::string& f : faults)
        ADD_FAILURE() << where << ": " << f;
}

TEST(A11yNames, EveryGalleryControlIsNamedAndEverySwatchShows) {
    for (const Gallery& g : galleries) {
        for (const Look& look : looks) {
            ui::testing::Harness h({1920, 1080});
            h.ctx().freeze_cycles(true);
            for (int i = 0; i < 3; ++i)
                h.frame([&](ui::Ui& ui) {
                    theme::apply(ui.ctx(), look.mode);
                    g.draw(ui);
                });
            const std::string where = std::string(g.name) + ", " + look.name;
            expect_none(naming_faults(h.tree()), where);
            expect_none(swatch_faults(h.tree(), h.paint()), where);
        }
    }
    // The theme is the process's: leave the dark one the other tests expect.
    ui::testing::Harness h({64, 64});
    h.frame([](ui::Ui& ui) { theme::apply(ui.ctx(), 0); });
}

class A11ySettingsPages : public SettingsPageFixture {
protected:
    A11ySettingsPages() : SettingsPageFixture({1280, 1400}) {}
    void themed_frames(int mode, int n) {
        for (int i = 0; i < n; ++i) {
            app->begin_pass();
            h.frame([&](ui::Ui& ui) {
                theme::apply(ui.ctx(), mode);
                UpdateInputs in;
                in.now = clock;
                app->update(in);
                settings::show(*app, ui.ctx());
            });
        }
    }
};

TEST_F(A11ySettingsPages, EveryControlOfEveryPageIsNamedAndEverySwatchShows) {
    start();
    const SettingsPage pages[] = {SettingsPage::QuickStart,    SettingsPage::Scene,   SettingsPage::Break,
                                  SettingsPage::LowerThird,    SettingsPage::Presets, SettingsPage::Shortcuts,
                                  SettingsPage::RemoteControl, SettingsPage::Help,    SettingsPage::Setup};
    for (const Look& look : looks) {
        for (const SettingsPage page : pages) {
            app->panels().settings_page = page;
            app->panels().settings_open = true;
            themed_frames(look.mode, 3);
            const std::string where =
                "settings page " + std::to_string(static_cast<int>(page)) + ", " + look.name;
            expect_none(naming_faults(h.tree()), where);
            expect_none(swatch_faults(h.tree(), h.paint()), where);
        }
    }
    themed_frames(0, 1); // the theme is the process's: leave the dark one
}

} // namespace a11y_names_tests
} // namespace zevo::testing
