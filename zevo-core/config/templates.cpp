/*
 * Turns a template choice into a finished scene at the end of the profile list.
 * scene_from_template forces the choice into range, then either gives the scene one source and a
 * name card or lets build_split fill the boxes of a built-in arrangement as a SplitPlan says.
 * Sources and cards go through find_or_add, so scenes made from templates can share library
 * entries. The libraries are changed first and the profile is appended last.
 */
#include "zevo-core/config/templates.hpp"

#include "zevo-core/config/app_config.hpp"
#include "zevo-core/unique_name.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

namespace zevo::layout {

namespace {

// Indexed by the value of SceneTemplate, so the order here must follow the enum.
constexpr std::array<std::string_view, scene_template_count> base_names{
    "Just me", "Screen share", "Screen bubble", "Two people", "Panel", "Slides"};

// The camera of the templates: background blur switched on only for the
// single-camera scene, so split scenes and "Just me" keep separate entries.
Source template_camera(bool blur_on) {
    // find_or_add compares whole sources, so these values also decide which library entry is
    // reused. Changing one makes the next template scene add a new camera beside the entry made
    // with the old values.
    CameraSource camera;
    camera.blur.enabled = blur_on;
    camera.blur.mode = BackgroundMode::Blur;
    camera.blur.strength = 0.7f;
    camera.blur.feather = 0.5f;
    camera.blur.colour = Rgb{0, 177, 64};
    camera.blur.image_path.reset();
    camera.blur.video_path.reset();
    camera.smart_zoom = false;
    camera.smart_zoom_amount = 1.6f;
    return camera;
}

// The primary display with the mouse pointer drawn in.
Source template_screen() {
    ScreenTarget screen;
    screen.device.reset();
    screen.cursor = true;
    return screen;
}

enum class Box { Camera, Screen, Empty };

struct BoxPlan {
    Box box;
    std::string_view caption; // empty: no caption text
};

// Only the first count boxes are meaningful. The rest are value-initialised, which makes them
// Box::Camera and not Box::Empty, so a loop must stop at count.
struct SplitPlan {
    SplitArrangement arrangement;
    std::array<BoxPlan, 4> boxes;
    std::size_t count;
};

SplitPlan split_plan(SceneTemplate t) {
    switch (t) {
    case SceneTemplate::ScreenShare:
        return {0, {{{Box::Camera, {}}, {Box::Screen, {}}}}, 2};
    case SceneTemplate::ScreenBubble:
        // The camera comes second because from_arrangement makes the second box of arrangement 6
        // the circle.
        return {6, {{{Box::Screen, {}}, {Box::Camera, {}}}}, 2};
    case SceneTemplate::TwoPeople:
        return {2, {{{Box::Camera, "You"}, {Box::Empty, "Guest"}}}, 2};
    // JustMe and Slides would land here as well, but scene_from_template handles them before a
    // plan is asked for.
    default: // Panel
        return {4,
                {{{Box::Camera, "You"},
                  {Box::Empty, "Guest 1"},
                  {Box::Empty, "Guest 2"},
                  {Box::Empty, "Guest 3"}}},
                4};
    }
}

SplitScreen build_split(SceneTemplate t, SourceLibrary& sources) {
    const SplitPlan plan = split_plan(t);
    SplitScreen split = SplitScreen::from_arrangement(plan.arrangement);
    // Sources are looked up box by box, so on a fresh library the first
    // box's source gets the lower id.
    for (std::size_t i = 0; i < plan.count && i < split.slots.size(); ++i) {
        Slot& slot = split.slots[i];
        switch (plan.boxes[i].box) {
        case Box::Camera:
            // Blur is off here and on in JustMe, so the two never match. On an empty library
            // JustMe adds "Webcam" with id 1, and TwoPeople then adds "Webcam 2" with id 2; a
            // later Panel finds id 2 again.
            slot.source_id = sources.find_or_add(template_camera(false), "Webcam");
            break;
        case Box::Screen:
            slot.source_id = sources.find_or_add(template_screen(), "Screen share");
            break;
        case Box::Empty:
            slot.source_id.reset();
            break;
        }
        if (!plan.boxes[i].caption.empty())
            slot.below.text = std::string(plan.boxes[i].caption);
    }
    return split;
}

std::uint64_t add_name_card(std::string_view base_name, LowerThirdLibrary& cards) {
    LowerThird card;
    card.title = "Your Name";
    card.subtitle = "What you do";
    return cards.find_or_add(std::move(card), base_name);
}

// Keeps the array index and the switches in range: a value of 6 or more becomes JustMe.
SceneTemplate checked(SceneTemplate t) {
    return static_cast<std::size_t>(t) < scene_template_count ? t : SceneTemplate::JustMe;
}

} // namespace

std::string_view template_base_name(SceneTemplate t) {
    return base_names[static_cast<std::size_t>(checked(t))];
}

std::size_t scene_from_template(SceneTemplate t, AppConfig& config) {
    t = checked(t);
    // A view of a string literal, so it stays valid while the libraries and profiles change below.
    const std::string_view base_name = template_base_name(t);
    Profile scene = Profile::make(std::string(base_name));
    // A new scene's transition but for the kind: the templates fade, the
    // slides cut.
    Transition transition;
    transition.kind = t == SceneTemplate::Slides ? TransitionKind::Cut : TransitionKind::Fade;
    scene.transition = std::move(transition);

    switch (t) {
    case SceneTemplate::JustMe:
        scene.source_id = config.sources.find_or_add(template_camera(true), "Webcam");
        scene.lower_third_id = add_name_card(base_name, config.lower_thirds);
        break;
    case SceneTemplate::Slides:
        scene.source_id = config.sources.find_or_add(template_screen(), "Screen share");
        scene.lower_third_id = add_name_card(base_name, config.lower_thirds);
        break;
    default:
        scene.dual = build_split(t, config.sources);
        break;
    }

    // Only the scene takes the numbered name. With a "Just me" already in the profiles the scene
    // becomes "Just me 2", while its card was still requested under "Just me".
    scene.name = text::unique_name(base_name, [&](std::string_view candidate) {
        return std::any_of(config.profiles.begin(), config.profiles.end(),
                           [&](const Profile& p) { return p.name == candidate; });
    });
    config.profiles.push_back(std::move(scene));
    return config.profiles.size() - 1;
}

} // namespace zevo::layout
