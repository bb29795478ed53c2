// The toolkit layer's own pieces: the pop-out, floating, pieces and ui
// sheets where a script can reach them, and every other sheet beside them
// in a scroll area.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/tests/sheets/sheets.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"

#include <array>
#include <span>
#include <string_view>

namespace zevo::ui_shot {

namespace {

// The sheets a script drives, kept in view at the left in two columns.
constexpr std::array<std::string_view, 2> first_column = {"popout", "floating"};
constexpr std::array<std::string_view, 2> second_column = {"ui", "pieces"};
// Wide enough for the longest caption of the first column.
constexpr float kit_column_width = 440;

bool is_driven(std::string_view name) {
    for (const auto& column : {first_column, second_column})
        for (std::string_view d : column)
            if (d == name)
                return true;
    return false;
}

void draw_sheet(ui::Ui& ui, std::string_view name) {
    if (const ui::sheets::Sheet* sheet = ui::sheets::find(name))
        sheet->draw(ui);
}

// One column of driven sheets as a panel at the left of what is left.
void driven_column(ui::Ctx& ctx, std::string_view name, std::span<const std::string_view> sheets,
                   const ui::PanelStyle& style) {
    ui::left_panel(
        ctx, name, kit_column_width, style,
        [&](ui::Ui& column) {
            const ui::ScrollOptions options;
            column.scroll_area(
                ui::Id::root(name).with("scroll"), options,
                [&](ui::Ui& inner) {
                    for (std::string_view sheet : sheets)
                        draw_sheet(inner, sheet);
                });
        });
}

class KitSession final : public Session {
public:
    explicit KitSession(int mode) : mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        driven_column(ctx, "kit-ui-first", first_column, style);
        driven_column(ctx, "kit-ui-second", second_column, style);
        ui::central_panel(ctx, "kit-ui-sheets", style, [](ui::Ui& rest) {
            const ui::ScrollOptions options;
            rest.scroll_area(ui::Id::root("kit-ui").with("sheets"), options, [](ui::Ui& inner) {
                for (const ui::sheets::Sheet& sheet : ui::sheets::all())
                    if (!is_driven(sheet.name))
                        sheet.draw(inner);
            });
        });
    }

private:
    int mode_;
};

} // namespace

const Surface kit_ui_surface{
    .name = "kit:ui",
    .default_size = {1280, 800},
    .uses_settings = false,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        prepare_gallery(ctx, look);
        return std::make_unique<KitSession>(look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
