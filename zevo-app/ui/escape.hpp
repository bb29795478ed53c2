// One Escape press, one taker, topmost first: a focused text field that
// takes Escape, else the open popup, else the topmost area that asked for
// it. Whoever could take a press offers itself every frame; the taker of a
// frame's press is chosen when the frame starts, from the last frame's
// offers, so that the order in which things are drawn does not matter.
#pragma once

#include "zevo-app/ui/id.hpp"

#include <optional>

namespace zevo::ui {

class Ctx;

enum class EscapeTaker { Field, Popup, Area };

struct EscapeOffer {
    EscapeTaker taker = EscapeTaker::Area;
    Id id{};
    bool operator==(const EscapeOffer&) const = default;
};

// Offers to take the next frame's Escape press.
void offer_escape(Ctx& ctx, EscapeOffer offer);

// Who takes an Escape press in this frame (whether or not one came).
std::optional<EscapeOffer> escape_taker(const Ctx& ctx);

// Consumes this frame's Escape press for `offer` when it is the taker and a
// press came; false otherwise.
bool take_escape_press(Ctx& ctx, EscapeOffer offer);

} // namespace zevo::ui
