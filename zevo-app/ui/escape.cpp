/*
 * Collects offers for the Escape key in the context's layers and lets only the chosen one consume
 * the press. The choice is a function of the offers and the stacking passed in, and touches no
 * context. Taking compares the caller's offer with the stored taker first, so anyone else's call
 * leaves the press in the input.
 */
#include "zevo-app/ui/escape.hpp"

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/layers.hpp"

#include <algorithm>

namespace zevo::ui {

void offer_escape(Ctx& ctx, EscapeOffer offer) {
    std::vector<EscapeOffer>& offers = ctx.layers().offers;
    // A repeated offer keeps its first place, which matters because the last field or popup offer
    // wins.
    if (std::find(offers.begin(), offers.end(), offer) == offers.end())
        offers.push_back(offer);
}

std::optional<EscapeOffer> escape_taker(const Ctx& ctx) {
    return ctx.layers().taker;
}

bool take_escape_press(Ctx& ctx, EscapeOffer offer) {
    // With no taker the optional is empty and differs from every offer.
    if (ctx.layers().taker != offer)
        return false;
    // A held key's repeats close nothing more: one press, one taker.
    return ctx.input().consume_key(Key::Escape, Modifiers{}, false, false);
}

std::optional<EscapeOffer> layers::choose_escape_taker(const std::vector<EscapeOffer>& offers,
                                                       const std::vector<AreaInfo>& stacking) {
    for (const EscapeTaker rank : {EscapeTaker::Field, EscapeTaker::Popup}) {
        const auto last = std::find_if(offers.rbegin(), offers.rend(),
                                       [rank](const EscapeOffer& o) { return o.taker == rank; });
        if (last != offers.rend())
            return *last;
    }
    const auto height = [&](Id id) {
        const auto found =
            std::find_if(stacking.begin(), stacking.end(), [id](const AreaInfo& a) { return a.id == id; });
        // An area not in the stacking gets -1, below every listed one but above the starting -2,
        // so it can still win alone.
        return found == stacking.end() ? -1 : static_cast<int>(found - stacking.begin());
    };
    std::optional<EscapeOffer> top;
    int top_height = -2;
    // With stacking {A, B} and offers B, A, B scores 1 and A's 0 does not replace it; equal
    // heights go to the later offer.
    for (const EscapeOffer& o : offers)
        if (o.taker == EscapeTaker::Area && height(o.id) >= top_height) {
            top = o;
            top_height = height(o.id);
        }
    return top;
}

} // namespace zevo::ui
