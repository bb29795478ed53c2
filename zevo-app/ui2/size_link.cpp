/*
 * Keeps an element's width and height in proportion while their link is on. The caller draws the
 * toggle and the two numbers, then passes the click and the sizes before and after the edit to
 * apply_size_link, which loads the link from memory, switches and stores it on a click, and works
 * out the final size.
 */
#include "zevo-app/ui2/size_link.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <algorithm>
#include <cmath>

namespace zevo::ui2_widgets {

namespace {

bool moved(float before, float after) {
    return std::fabs(after - before) > SIZE_LINK_EPSILON;
}

ui::Id lock_id(ui::Id owner) {
    return owner.with("aspect-lock");
}

ui::Id ratio_id(ui::Id owner) {
    return owner.with("aspect-ratio");
}

} // namespace

void size_link_toggle(ui::Ui& ui, bool linked, bool& clicked) {
    const ui::Response toggle = ui::selectable_label(ui, linked, "\U0001F517");
    const std::string_view tip = i18n::tr("Link width and height, keeping this shape while either changes");
    ui::on_hover_text(toggle, tip);
    // Named by what it does, not by its link symbol.
    toggle.widget_info([&] {
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Selectable, toggle.enabled, linked,
                                                std::string(tip));
    });
    if (toggle.clicked)
        clicked = true;
}

SizeLink switch_size_link(SizeLink link, LinkedSize size) {
    link.linked = !link.linked;
    // A size of 200 by 100 gives 0.5. A zero width keeps the older ratio and avoids a division by
    // zero.
    if (link.linked && size.w > SIZE_LINK_EPSILON)
        link.ratio = size.h / size.w;
    return link;
}

LinkedSize linked_size(bool linked, std::optional<float> ratio, LinkedSize before, LinkedSize after) {
    const float r = ratio.value_or(0.0f);
    // A ratio that is no number fails this test too and leaves the size as typed.
    if (!linked || !(r > SIZE_LINK_EPSILON))
        return after;
    // At ratio 0.5 a new width of 300 gives height 150, and a new height of 50 gives width 100.
    // The minimum applies to the number that follows; the typed one stays as it is.
    if (moved(before.w, after.w))
        after.h = std::max(r * after.w, SIZE_LINK_MIN);
    else if (moved(before.h, after.h))
        after.w = std::max(after.h / r, SIZE_LINK_MIN);
    return after;
}

SizeLink size_link_of(ui::Ctx& ctx, ui::Id owner) {
    const ui::Memory& memory = ctx.memory();
    return SizeLink{.linked = memory.get<bool>(lock_id(owner)).value_or(false),
                    .ratio = memory.get<float>(ratio_id(owner))};
}

void store_size_link(ui::Ctx& ctx, ui::Id owner, const SizeLink& link) {
    ui::Memory& memory = ctx.memory();
    memory.insert(lock_id(owner), link.linked);
    // Without the removal, a ratio stored earlier would come back as this link's.
    if (link.ratio)
        memory.insert(ratio_id(owner), *link.ratio);
    else
        memory.remove(ratio_id(owner));
}

LinkedSize apply_size_link(ui::Ctx& ctx, ui::Id owner, bool clicked, LinkedSize before, LinkedSize after) {
    SizeLink link = size_link_of(ctx, owner);
    if (clicked) {
        // Uses the edited size, so a click in the same frame as an edit takes the new shape.
        link = switch_size_link(link, after);
        store_size_link(ctx, owner, link);
    }
    return linked_size(link.linked, link.ratio, before, after);
}

} // namespace zevo::ui2_widgets
