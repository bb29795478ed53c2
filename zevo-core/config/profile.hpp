// A scene: the main picture (or a split screen of boxes), the layers drawn
// over it and the scene's own transition, countdown and blank screens,
// border, pointer halo, name card, switching key, groups, presenter notes
// and tab colour. Field order is the stored key order.
#pragma once

#include "zevo-base/json/error.hpp"
#include "zevo-base/json/value.hpp"
#include "zevo-core/color.hpp"
#include "zevo-core/config/group.hpp"
#include "zevo-core/config/hotkey.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/config/note.hpp"
#include "zevo-core/config/split_screen.hpp"
#include "zevo-core/lower_third/lower_third.hpp"
#include "zevo-core/overlay/border.hpp"
#include "zevo-core/overlay/settings.hpp"
#include "zevo-core/overlay/style.hpp"
#include "zevo-core/transition/transition.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zevo {

struct ProfileV1;

// The initialisers are the values of a new scene, and also what a stored
// scene without the key takes.
struct Profile {
    std::string name;                       // need not be unique
    std::optional<std::uint64_t> source_id; // main picture from the source library; none: no picture yet
    std::optional<SplitScreen> dual;        // present: a split screen instead of the main picture
    Transition transition;
    std::vector<Layer> layers; // drawn in this order
    CountdownBehaviour countdown;
    BlankSettings blank;
    BorderSettings border;
    PointerHalo halo;
    std::optional<std::uint64_t> lower_third_id; // the scene's card in the shared name-card library
    // A card kept inside the scene by earlier versions: read, never written;
    // the load moves it into the shared library.
    std::optional<LowerThird> legacy_lower_third;
    bool mute_with_blank = false;
    std::optional<Hotkey> hotkey; // the scene's own switching chord
    std::vector<Group> groups;
    std::vector<Note> notes;
    std::optional<Rgb> tab_color;

    static Profile make(std::string name);
    // A scene of the first settings version with its fixed overlays as the
    // layers "Watermark", "Clock", "Elapsed time" and "Countdown" (ids 1 to
    // 4); no picture source.
    static Profile from_v1(const ProfileV1& old);
    // The elements of a parsed `profiles` array, all or nothing: one scene
    // per element in order, or the first failing element's error unchanged.
    static json::Expected<std::vector<Profile>> vec_from_value_app(std::vector<json::JsonValue> elements);

    // One more than the largest id in use; 1 for an empty list. The id of a
    // removed last element can come back.
    std::uint64_t next_layer_id() const;
    std::uint64_t next_group_id() const;
    std::uint64_t next_note_id() const;

    // Sorted by bytes, without duplicates. Media files: enabled image and
    // video layers' paths, the blank screen's and the countdown backdrop's
    // pictures, the border video (enabled, Video fill) and the stinger logo
    // (stinger kinds only).
    std::vector<std::string> media_paths() const;
    // Enabled video layers' paths and the border video as above.
    std::vector<std::string> video_paths() const;
    // Enabled video layers whose background effect is on.
    std::vector<std::string> blur_video_paths() const;
    // Ascending, without duplicates: the main source, enabled source
    // layers' sources and the split screen's boxes' sources.
    std::vector<std::uint64_t> used_source_ids() const;

    // Drops members naming a layer or box that does not exist, then every
    // group left with fewer than two members.
    void prune_groups();
    // Removes every group with that id; its layers and boxes stay.
    void ungroup(std::uint64_t group_id);

    bool operator==(const Profile&) const = default;
};

} // namespace zevo
