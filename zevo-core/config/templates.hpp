// Ready-made starting points for a new scene, picked in the new-scene
// gallery: the scene comes complete with its sources, split layout and name
// card, which join the document's libraries unless equal ones are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zevo {

struct AppConfig;

// The gallery's order; the value is the template's index.
enum class SceneTemplate : std::uint8_t {
    JustMe,       // the presenter's camera with a name card
    ScreenShare,  // the presenter beside a shared screen
    ScreenBubble, // a shared screen with the camera in a round bubble
    TwoPeople,    // the presenter and one guest side by side
    Panel,        // the presenter and three guests side by side
    Slides,       // a shared screen (slides) with a name card
};
inline constexpr std::size_t scene_template_count = 6;

namespace layout {

// "Just me", "Screen share", "Screen bubble", "Two people", "Panel",
// "Slides": the new scene's name before it is made unique, and the name
// its name card is kept under. A value outside the list counts as JustMe.
std::string_view template_base_name(SceneTemplate t);

// Builds the template's scene, adds what it needs to the source and
// name-card libraries, appends the scene under a free name ("Just me",
// "Just me 2", ...) and returns its index in `profiles`. Does not make it
// active and does not save.
std::size_t scene_from_template(SceneTemplate t, AppConfig& config);

} // namespace layout
} // namespace zevo
