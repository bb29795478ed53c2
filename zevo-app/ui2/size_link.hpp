// The link between an element's width and height: a small toggle beside the
// two numbers and the rule it stands for. While linked, a new width brings
// the height that keeps the element's shape, and a new height the width.
// The link and the shape it keeps live in the toolkit's per-window memory
// under the caller's id ("aspect-lock", "aspect-ratio"), so they are never
// saved and start off with every run.
#pragma once

#include "zevo-app/ui/id.hpp"

#include <optional>

namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::ui2_widgets {

// Sizes below this count as none: no shape is taken from a zero width and
// smaller steps count as no change.
inline constexpr float SIZE_LINK_EPSILON = 1.1920929e-7f; // 2^-23
// Neither number is made smaller than this by the link.
inline constexpr float SIZE_LINK_MIN = 0.04f;

struct LinkedSize {
    float w = 0;
    float h = 0;
    bool operator==(const LinkedSize&) const = default;
};

struct SizeLink {
    bool linked = false;
    std::optional<float> ratio; // height / width, taken when the link was last switched on
    bool operator==(const SizeLink&) const = default;
};

// The link symbol as a selectable label, selected while `linked`, with its
// tip. Sets `clicked` on a primary click and never clears it.
void size_link_toggle(ui::Ui& ui, bool linked, bool& clicked);

// A click on the toggle: flips the link; switching it on at a usable width
// takes the shape of `size`, otherwise the shape taken before stays.
SizeLink switch_size_link(SizeLink link, LinkedSize size);

// The size the numbers' row ends with: `after` as typed, with the other
// number made to follow when linked and a shape is known. A changed width
// wins over a changed height.
LinkedSize linked_size(bool linked, std::optional<float> ratio, LinkedSize before, LinkedSize after);

// The link kept in `ctx`'s memory under `owner`.
SizeLink size_link_of(ui::Ctx& ctx, ui::Id owner);
void store_size_link(ui::Ctx& ctx, ui::Id owner, const SizeLink& link);

// The whole step after the row is drawn: switches the link kept under
// `owner` when `clicked`, then gives the size the row ends with.
LinkedSize apply_size_link(ui::Ctx& ctx, ui::Id owner, bool clicked, LinkedSize before, LinkedSize after);

} // namespace zevo::ui2_widgets
