// The scene strip's items: a 16:9 thumbnail card or a numbered pill per
// scene, with its ON AIR / CURRENT mark, its options button and scene
// menu, then the New button or pill. The items read plain values that the
// strip gathers once a frame and store what the user did in the strip's
// request record; they change no setting themselves.
#pragma once

#include "zevo-app/scenes/strip_requests.hpp"
#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui/texture.hpp"
#include "zevo-core/color.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/transition/transition.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui {
class Ui;
}

namespace zevo::strip {

// One scene as its item shows it.
struct SceneItem {
    std::string name{};
    std::optional<Rgb> tab_colour{};
    // The scene has a global key of its own (the menu offers to remove it).
    bool own_key = false;
    // Its split-screen boxes; none for a one-source scene.
    std::vector<LayerRect> boxes{};
    // The last picture taken of it; none shows the layout placeholder.
    ui::TextureId thumbnail{};
    TransitionKind transition = TransitionKind::Cut;
};

struct StripValues {
    std::vector<SceneItem> scenes{};
    std::size_t active = 0;
    bool live = false;
    // Pills instead of cards.
    bool compact = false;
    // The thumbnail's height T and width W; a card is W × (T + 25).
    float thumb_height = 64;
    float thumb_width = 114;
    // Every scene set but the one in use, in their stored order.
    std::vector<std::string> other_sets{};
    // The scene being dragged: kept by the strip between frames, set here
    // when an item starts a drag.
    std::optional<std::size_t> dragged{};
};

// Between two items.
inline constexpr float item_gap = 12;

// W for a thumbnail height T: 16:9, rounded.
float thumbnail_width(float thumb_height);

// The accessible label of item `index`: its name, ", on air" or ", current"
// for the current scene, and ", shortcut N" for the first nine.
std::string item_label(const StripValues& values, std::size_t index);

// The row's body: every scene in order, then the New button or pill.
void scene_cards(StripValues& values, StripRequests& requests, ui::Ui& ui);

// One card. Its response counts as hovered also while the pointer is on
// the card's options button.
ui::Response scene_card(ui::Ui& ui, const StripValues& values, std::size_t index);
ui::Response scene_pill(ui::Ui& ui, const StripValues& values, std::size_t index);
ui::Response new_scene_button(ui::Ui& ui, float thumb_height, float thumb_width);
ui::Response new_scene_pill(ui::Ui& ui);

} // namespace zevo::strip
