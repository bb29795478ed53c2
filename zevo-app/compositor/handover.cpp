/*
 * Chooses which transitions start at a scene change and stores them in the shared state.
 * start_transitions either starts one for the whole picture or leaves it to
 * compare_with_scene_on_air to find what differs. It has to run while the outgoing scene is still
 * the current one and the preview still shows it, because both serve as the old side.
 */
#include "zevo-app/compositor/handover.hpp"

#include "zevo-core/overlay/scale.hpp"

namespace zevo::publisher {

namespace {

// The slot's rectangle on the picture, when it lies wholly inside it.
std::optional<PictureRect> slot_rect_inside(const Slot& slot, std::uint32_t width, std::uint32_t height) {
    const PixelRect rect = slot.rect.clamped().to_pixels(width, height);
    if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0)
        return std::nullopt;
    // Summed in 64 bits so that the comparison with the picture size cannot overflow.
    const auto right = static_cast<std::int64_t>(rect.x) + rect.width;
    const auto bottom = static_cast<std::int64_t>(rect.y) + rect.height;
    if (right > width || bottom > height)
        return std::nullopt;
    return PictureRect{static_cast<std::uint32_t>(rect.x), static_cast<std::uint32_t>(rect.y),
                       static_cast<std::uint32_t>(rect.width), static_cast<std::uint32_t>(rect.height)};
}

void replace_transition(PublisherShared& shared, std::optional<SceneTransition> next) {
    // Declared before the lock and so destroyed after it is released: the old transition is freed
    // without keeping others waiting.
    std::optional<SceneTransition> dropped;
    std::lock_guard lock(shared.transition_lock);
    dropped = std::exchange(shared.transition, std::move(next));
}

void compare_with_scene_on_air(PublisherShared& shared, const Latest<RgbaImage>& preview, const Profile& next,
                               PublisherClock::time_point now) {
    const SharedScene on_air = shared.current_scene();
    if (!on_air)
        return;
    const Profile& old = on_air->profile;
    const SharedImage picture = preview.read();
    if (!picture)
        return;

    // Between two single scenes, only a different source starts a transition.
    if (!old.dual && !next.dual) {
        if (old.source_id != next.source_id)
            replace_transition(shared, SceneTransition{*picture, next.transition, now});
        return;
    }
    // A change between a single scene and a split screen starts none here.
    if (!old.dual || !next.dual)
        return;

    // The cut-outs are gathered before the lock is taken, which keeps the pixel copying outside
    // it.
    std::vector<BoxTransition> added;
    for (std::size_t i = 0; i < next.dual->slots.size(); ++i) {
        const Slot& slot = next.dual->slots[i];
        if (!slot_changed(*old.dual, i, slot))
            continue;
        if (const auto rect = slot_rect_inside(slot, picture->width, picture->height))
            added.push_back(BoxTransition{scale::cut_out(*picture, *rect), next.transition, now, i});
    }
    if (added.empty())
        return;
    std::lock_guard lock(shared.box_transitions_lock);
    for (auto& box : added)
        shared.box_transitions.push_back(std::move(box));
}

} // namespace

bool slot_changed(const SplitScreen& old_layout, std::size_t index, const Slot& slot) {
    // With two old slots, index 2 is new and counts as changed. Otherwise only the source id
    // decides, so a slot that merely moved is unchanged.
    if (index >= old_layout.slots.size())
        return true;
    return old_layout.slots[index].source_id != slot.source_id;
}

void start_transitions(PublisherShared& shared, const Latest<RgbaImage>& preview, const Profile& next,
                       bool with_transition, PublisherClock::time_point now) {
    const bool cut = next.transition.kind == TransitionKind::Cut;
    if (with_transition) {
        if (cut) {
            replace_transition(shared, std::nullopt);
            return;
        }
        // Without a preview picture there is nothing to blend from, so no new transition is set.
        if (const SharedImage picture = preview.read())
            replace_transition(shared, SceneTransition{*picture, next.transition, now});
        // The swap empties the shared list, and the old entries are freed after the lock is
        // released.
        std::vector<BoxTransition> dropped;
        std::lock_guard lock(shared.box_transitions_lock);
        dropped.swap(shared.box_transitions);
        return;
    }
    if (!cut)
        compare_with_scene_on_air(shared, preview, next, now);
}

} // namespace zevo::publisher
