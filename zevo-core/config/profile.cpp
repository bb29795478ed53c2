/*
 * Creates scenes, hands out ids for new layers, groups and notes, lists the files and sources a
 * scene uses, and keeps its groups consistent. The listing methods gather entries with repeats and
 * leave order and duplicates to sort_unique. Nothing is cached, so each result holds only until
 * the scene is next edited. No other method here calls prune_groups, so whoever removes layers or
 * boxes has to call it afterwards.
 */
#include "zevo-core/config/profile.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace zevo {
namespace {

template <typename T> void sort_unique(std::vector<T>& v) {
    std::sort(v.begin(), v.end());
    // std::unique drops only equal neighbours, which is why the sort comes first.
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

// Ids 1, 5 and 3 give 6: gaps are not filled, and the list need not be in id order.
template <typename List> std::uint64_t next_id(const List& items) {
    std::uint64_t largest = 0;
    for (const auto& item : items)
        largest = std::max(largest, item.id);
    return largest + 1;
}

// Null both for a disabled layer and for one of another kind, so callers need a single test.
const VideoLayer* enabled_video(const Layer& layer) {
    if (!layer.enabled)
        return nullptr;
    return std::get_if<VideoLayer>(&layer.kind);
}

// A path can stay stored while the border is off or has another fill; it does not count then.
void add_border_video(const BorderSettings& border, std::vector<std::string>& out) {
    if (border.enabled && border.fill == BorderFill::Video && border.video_path)
        out.push_back(*border.video_path);
}

} // namespace

Profile Profile::make(std::string name) {
    Profile p;
    p.name = std::move(name);
    return p;
}

std::uint64_t Profile::next_layer_id() const {
    return next_id(layers);
}
std::uint64_t Profile::next_group_id() const {
    return next_id(groups);
}
std::uint64_t Profile::next_note_id() const {
    return next_id(notes);
}

std::vector<std::string> Profile::media_paths() const {
    std::vector<std::string> out;
    for (const auto& layer : layers) {
        if (!layer.enabled)
            continue;
        if (const auto* image = std::get_if<ImageLayer>(&layer.kind); image && image->path)
            out.push_back(*image->path);
        else if (const auto* video = std::get_if<VideoLayer>(&layer.kind); video && video->path)
            out.push_back(*video->path);
    }
    // Both pictures count whatever the screens' modes, so that switching
    // the mode needs no new load.
    if (blank.image_path)
        out.push_back(*blank.image_path);
    if (countdown.backdrop.image_path)
        out.push_back(*countdown.backdrop.image_path);
    add_border_video(border, out);
    const bool stinger =
        transition.kind == TransitionKind::StingerSweep || transition.kind == TransitionKind::StingerBurst;
    // A logo path kept from an earlier choice is ignored while another transition kind is
    // selected.
    if (stinger && transition.stinger_logo_path)
        out.push_back(*transition.stinger_logo_path);
    sort_unique(out);
    return out;
}

std::vector<std::string> Profile::video_paths() const {
    std::vector<std::string> out;
    for (const auto& layer : layers)
        if (const auto* video = enabled_video(layer); video && video->path)
            out.push_back(*video->path);
    add_border_video(border, out);
    sort_unique(out);
    return out;
}

// A subset of video_paths(); the border video is left out, as the effect belongs to layers.
std::vector<std::string> Profile::blur_video_paths() const {
    std::vector<std::string> out;
    for (const auto& layer : layers)
        if (const auto* video = enabled_video(layer); video && video->path && video->blur.enabled)
            out.push_back(*video->path);
    sort_unique(out);
    return out;
}

std::vector<std::uint64_t> Profile::used_source_ids() const {
    std::vector<std::uint64_t> out;
    // Counts even when a split screen is present and takes the main picture's place.
    if (source_id)
        out.push_back(*source_id);
    for (const auto& layer : layers) {
        if (!layer.enabled)
            continue;
        if (const auto* source = std::get_if<SourceLayer>(&layer.kind); source && source->source_id)
            out.push_back(*source->source_id);
    }
    if (dual)
        for (const auto& slot : dual->slots)
            if (slot.source_id)
                out.push_back(*slot.source_id);
    sort_unique(out);
    return out;
}

void Profile::prune_groups() {
    std::unordered_set<std::uint64_t> layer_ids;
    // Disabled layers count as existing, so switching a layer off does not take it out of its
    // group.
    for (const auto& layer : layers)
        layer_ids.insert(layer.id);
    // Without a split screen there are zero boxes, so every box member is dropped.
    const std::uint64_t boxes = dual ? dual->slots.size() : 0;
    auto exists = [&](const GroupMember& member) {
        if (const auto* l = std::get_if<LayerMember>(&member))
            return layer_ids.contains(l->id);
        return std::get<SlotMember>(member).index < boxes;
    };
    for (auto& group : groups)
        std::erase_if(group.members, [&](const GroupMember& m) { return !exists(m); });
    // Must follow the member removal. A group of layers 4 and 7 that loses layer 7 has one member
    // left and goes here.
    std::erase_if(groups, [](const Group& g) { return g.members.size() < 2; });
}

void Profile::ungroup(std::uint64_t group_id) {
    std::erase_if(groups, [&](const Group& g) { return g.id == group_id; });
}

} // namespace zevo
