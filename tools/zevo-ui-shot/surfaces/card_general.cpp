// The General page's "Backups" and "Guide & support" cards of a real App,
// as sidebar cards in the settings page's compact column, saving as the
// program does. A line above them shows the App's status line, and what the
// cards handed to the desktop's opener is shown instead of being opened.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/settings/backups_card.hpp"
#include "zevo-app/settings/guide_support_card.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/style_presets.hpp"
#include "zevo-core/version.hpp"

#include <memory>
#include <string>

namespace zevo::ui_shot {

namespace {

// The width of the settings window's page column.
constexpr float page_width = 680;

// Shows the two cards over an App it owns. The string in opened_ is shared with two writers, the
// App's opener part and the context's URL opener, so a link shows up in the same line whichever
// way it was opened.
class GeneralCardsSession final : public Session {
public:
    GeneralCardsSession(std::unique_ptr<App> app, ui::Ctx& ctx, std::shared_ptr<std::string> opened, int mode)
        : app_(std::move(app)), opened_(std::move(opened)), mode_(mode) {
        // Captures its own shared pointer and not the session, so the context can keep the
        // callback after the session is gone. It copies the member because the parameter has
        // already been moved from.
        ctx.set_url_opener([opened = opened_](std::string_view target) { *opened = std::string(target); });
    }

    void frame(ui::Ctx& ctx) override {
        // Comes first because the panel's fill is read from the active theme just below.
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        ui::central_panel(ctx, "card-general", style, [&](ui::Ui& ui) {
            // Taking 32 off the height leaves 16 points free above and below: with 900 available,
            // the column is 868 tall.
            const ui::Rect column = ui::Rect::from_min_size(ui.cursor() + ui::Vec2{24, 16},
                                                            {page_width, ui.available_size().y - 32});
            ui.child_at(column, ui::Layout::top_down(), [&](ui::Ui& page) {
                ui::label(page, i18n::tr_stored(app_->status()));
                // Drawn before the cards, so a target recorded while they are drawn appears here
                // in the next frame.
                if (!opened_->empty())
                    ui::label(page, "Opened: " + *opened_);
                page.add_space(12);
                ui5::apply_compact_style(page);
                // Both markers hold until the end of this lambda, which covers the scroll area and
                // the cards in it. They need names: an unnamed scope would end within its own
                // statement and the cards would not see the values.
                const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
                const ui5::MarkerScope<float> cap(ui2_widgets::CONTROL_COLUMN_CAP, 400.0f);
                ui::ScrollOptions scroll;
                page.scroll_area(page.id().with("general-scroll"), scroll,
                                 [&](ui::Ui& inside) { cards(inside); });
            });
        });
    }

    // Destroying the session does not call on_exit from here, so the run has to call finish()
    // first for the App to get its exit step.
    void finish() override { app_->on_exit(); }

private:
    void cards(ui::Ui& ui) {
        // This card passes no guide anchor, while the one below passes "start".
        card(ui, "backups", "saved", "Backups", "Export, import, snapshots", std::nullopt,
             [&](ui::Ui& body) { settings_pages::backups_card(body, *app_); });
        card(ui, "guide", "guide", "Guide & support", "Help, diagnostics, about", "start",
             [&](ui::Ui& body) { settings_pages::guide_support_card(body, *app_, version_text); });
    }

    // A sidebar card as the page shows it: closed at first, its texts
    // translated.
    static void card(ui::Ui& ui, std::string_view id, std::string_view icon, std::string_view title,
                     std::string_view subtitle, std::optional<std::string_view> guide_anchor,
                     const ui2_widgets::CardContents& body) {
        // The translated texts are kept in locals that live past the sidebar_card call, so the
        // card's fields can refer to them while it is drawn.
        const std::string shown_title(i18n::tr(title));
        const std::string shown_subtitle(i18n::tr(subtitle));
        ui2_widgets::SidebarCard card;
        card.id = id;
        card.icon = icon;
        card.title = shown_title;
        card.subtitle = shown_subtitle;
        card.guide_anchor = guide_anchor;
        ui2_widgets::sidebar_card(ui, card, body);
    }

    std::unique_ptr<App> app_;
    std::shared_ptr<std::string> opened_;
    int mode_;
};

} // namespace

const Surface card_general_surface{
    .name = "card:general",
    .default_size = {900, 1000},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        // Made before the App because the adjust callback hands it to the opener part. The session
        // gets the same string, which is how it sees what the App opened.
        auto opened = std::make_shared<std::string>();
        auto app =
            gallery_app(ctx, look, [opened](AppParts& parts) { record_openings(parts, opened); });
        // The mode follows the same rule as prepare_gallery, so the theme applied on every frame
        // matches the one set at the start.
        return std::make_unique<GeneralCardsSession>(std::move(app), ctx, opened,
                                                     look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
