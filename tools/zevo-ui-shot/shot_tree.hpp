// What zevo-ui-shot writes with --tree: the windows, the last frame's nodes
// in paint order and the run's accessibility events, as plain records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zevo::ui_shot {

struct ShotWindow {
    std::string id;
    std::string title;
    float x = 0; // the inner area on the desktop, in points
    float y = 0;
    float w = 0;
    float h = 0;
    float ppp = 1;
    bool focused = false;
};

struct ShotRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

// A number for sliders and drag values, a text field's text, else null.
using ShotValue = std::variant<std::monostate, double, std::string>;

struct ShotNode {
    std::string window;
    std::optional<std::string> id{};
    std::string role;
    std::string label;
    ShotValue value{};
    bool enabled = true;
    bool focused = false;
    std::optional<bool> selected{};
    std::optional<bool> checked{};
    ShotRect rect{};
};

struct ShotEvent {
    std::uint64_t frame = 0;
    std::string window;
    std::string kind; // click, double-click, triple-click, focus, change
    std::optional<std::string> id{};
    std::string role;
    std::string label;
    ShotValue value{};
    bool enabled = true;
    std::optional<bool> selected{};
    std::optional<bool> checked{};
};

struct ShotTree {
    std::uint64_t frame = 0;
    std::vector<ShotWindow> windows;
    std::vector<ShotNode> nodes;
    std::vector<ShotEvent> events;
};

// The JSON text, keys in the order above, numbers in their shortest
// round-trip form (whole numbers without a fraction).
std::string tree_json(const ShotTree& tree);

} // namespace zevo::ui_shot
