/*
 * Decides when a pop-out's window is given a new size, and runs its body through the context's
 * host or directly.
 */
#include "zevo-app/ui/viewport.hpp"

#include "zevo-app/ui/ctx.hpp"

namespace zevo::ui {

std::optional<Vec2> first_size_to_apply(std::optional<Vec2>& last_given, const ViewportSetup& setup) {
    // An unset size leaves last_given alone, so giving the old size again later still changes
    // nothing.
    if (!setup.first_size || setup.first_size == last_given)
        return std::nullopt;
    last_given = setup.first_size;
    return setup.first_size;
}

void show_viewport(Ctx& ctx, std::string_view id, const ViewportSetup& setup, const ViewportBody& body) {
    if (ViewportHost* host = ctx.viewport().host) {
        host->show(ctx, id, setup, body);
        return;
    }
    body(ctx, false);
}

} // namespace zevo::ui
