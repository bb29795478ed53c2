/*
 * Picks the single node that a label or an id names, or builds an error text that helps the
 * script's writer correct the line. Both lookups gather their matches and leave the verdict to
 * exactly_one, which accepts one match and turns none or several into a message with candidates.
 * The pointers returned point into the caller's vector, so that vector must outlive them.
 */
#include "tools/zevo-ui-shot/node_match.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace zevo::ui_shot {

namespace {

constexpr std::size_t max_candidates = 10;

// A role not named here counts as interactive, including the "other" that Runner gives nodes
// without info.
bool interactive(const ShotNode& n) {
    return n.role != "label" && n.role != "text";
}

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, hence the cast through unsigned char for bytes
    // above 127.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string describe(const ShotNode& n) {
    return fmt::format("  {} \"{}\" id {} at ({}, {}) {}x{}", n.role, n.label, n.id ? *n.id : "null",
                       n.rect.x, n.rect.y, n.rect.w, n.rect.h);
}

std::string listing(const std::vector<const ShotNode*>& nodes) {
    std::string out;
    // Each entry brings its own leading line break, so the list can follow directly on a heading.
    for (std::size_t i = 0; i < nodes.size() && i < max_candidates; ++i)
        out += "\n" + describe(*nodes[i]);
    return out;
}

// Nodes that look like what was asked for: those containing the text in
// any case, else the interactive ones.
std::vector<const ShotNode*> near_misses(const std::vector<ShotNode>& nodes, std::string_view text,
                                         std::string_view (*field)(const ShotNode&)) {
    std::vector<const ShotNode*> out;
    const std::string wanted = lower(text);
    for (const ShotNode& n : nodes)
        if (lower(field(n)).find(wanted) != std::string::npos)
            out.push_back(&n);
    if (out.empty())
        for (const ShotNode& n : nodes)
            if (interactive(n))
                out.push_back(&n);
    return out;
}

std::string_view label_of(const ShotNode& n) {
    return n.label;
}

// A node without an id reads as empty, so it cannot contain a wanted text that is not empty.
std::string_view id_of(const ShotNode& n) {
    return n.id ? std::string_view(*n.id) : std::string_view();
}

std::expected<const ShotNode*, std::string> exactly_one(std::vector<const ShotNode*> found, std::string what,
                                                        const std::vector<ShotNode>& nodes,
                                                        std::string_view text,
                                                        std::string_view (*field)(const ShotNode&)) {
    if (found.size() == 1)
        return found.front();
    if (found.empty())
        return std::unexpected("no node with " + what +
                               "; candidates:" + listing(near_misses(nodes, text, field)));
    // The count is the full one even when the list is cut: 12 matches say 12 and show 10.
    return std::unexpected(fmt::format("{} nodes with {}:", found.size(), what) + listing(found));
}

} // namespace

std::expected<const ShotNode*, std::string> node_by_label(const std::vector<ShotNode>& nodes,
                                                          std::string_view label) {
    std::vector<const ShotNode*> found;
    for (const ShotNode& n : nodes)
        if (interactive(n) && n.label == label)
            found.push_back(&n);
    // A button "Save" beside a caption "Save" is thus found without ambiguity; the caption counts
    // when no interactive node has that label.
    if (found.empty())
        for (const ShotNode& n : nodes)
            if (!interactive(n) && n.label == label)
                found.push_back(&n);
    return exactly_one(std::move(found), "the label \"" + std::string(label) + "\"", nodes, label, label_of);
}

std::expected<const ShotNode*, std::string> node_by_id(const std::vector<ShotNode>& nodes,
                                                       std::string_view id) {
    std::vector<const ShotNode*> found;
    // The slash makes whole path parts match: "ok" finds "dialog/ok" but not "dialog/book".
    const std::string suffix = "/" + std::string(id);
    for (const ShotNode& n : nodes)
        if (n.id && (*n.id == id || n.id->ends_with(suffix)))
            found.push_back(&n);
    return exactly_one(std::move(found), "the id \"" + std::string(id) + "\"", nodes, id, id_of);
}

} // namespace zevo::ui_shot
