// Scenes: the values of a new scene, the next free ids, the media files and
// sources a scene needs, and keeping groups consistent.
#include "zevo-core/config/profile.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zevo {
namespace {

// Builds scenes in memory and checks what Profile derives from them: new ids, the files and
// sources in use, and groups without stale members. The three layer helpers start from
// Layer::make_of_kind and change only the fields a test cares about, so everything else keeps its
// default. The tests then add split screens, groups, borders or transitions by hand and compare
// whole results, which pins their order as well as their content.
Layer image_layer(std::uint64_t id, std::optional<std::string> path, bool enabled = true) {
    Layer l = Layer::make_of_kind(NewLayerKind::Image, id);
    std::get<ImageLayer>(l.kind).path = std::move(path);
    l.enabled = enabled;
    return l;
}

// `blur` switches the effect on independently of `enabled`, so a test can have a disabled layer
// whose effect is still on.
Layer video_layer(std::uint64_t id, std::optional<std::string> path, bool enabled = true, bool blur = false) {
    Layer l = Layer::make_of_kind(NewLayerKind::Video, id);
    auto& video = std::get<VideoLayer>(l.kind);
    video.path = std::move(path);
    video.blur.enabled = blur;
    l.enabled = enabled;
    return l;
}

Layer source_layer(std::uint64_t id, std::optional<std::uint64_t> source, bool enabled = true) {
    Layer l = Layer::make_of_kind(NewLayerKind::Source, id);
    std::get<SourceLayer>(l.kind).source_id = source;
    l.enabled = enabled;
    return l;
}

using Paths = std::vector<std::string>;

TEST(Profile, NewSceneHasTheValuesOfEveryNestedDefault) {
    const Profile p = Profile::make("Talk");
    EXPECT_EQ(p.name, "Talk");
    // One set field fails the whole expression, without telling which one it was.
    EXPECT_FALSE(p.source_id || p.dual || p.lower_third_id || p.legacy_lower_third || p.hotkey ||
                 p.tab_color);
    EXPECT_TRUE(p.layers.empty() && p.groups.empty() && p.notes.empty());
    EXPECT_FALSE(p.mute_with_blank);

    EXPECT_EQ(p.transition.kind, TransitionKind::Cut);
    EXPECT_EQ(p.transition.direction, Direction::Right);
    EXPECT_EQ(p.transition.duration_ms, 400u);
    EXPECT_EQ(p.transition.blinds, 8u);
    EXPECT_EQ(
        p.transition.bars_colours,
        (std::vector<Rgb>{
            {230, 57, 70}, {247, 127, 0}, {252, 191, 73}, {67, 170, 139}, {39, 125, 161}, {87, 63, 145}}));
    // Exact comparison works here because both sides are the same float value; a default computed
    // another way could miss it by a rounding step.
    EXPECT_EQ(p.transition.zoom_amount, 1.8f);
    EXPECT_EQ(p.transition.stinger_colour, (Rgb{17, 20, 26}));
    EXPECT_EQ(p.transition.stinger_logo_scale, 0.42f);

    EXPECT_EQ(p.countdown.duration_secs, 300u);
    EXPECT_EQ(p.countdown.backdrop.mode, BlankMode::Color);
    EXPECT_TRUE(p.countdown.mute_mic && p.countdown.unmute_on_stop && !p.countdown.use_blank_backdrop);
    EXPECT_TRUE(p.blank.unmute_on_stop);
    // Countdown and blank each have their own music settings, and both must start from the same
    // values.
    for (const MusicSettings* m : {&p.countdown.music, &p.blank.music}) {
        EXPECT_FALSE(m->enabled);
        EXPECT_EQ(m->volume, 0.6f);
        EXPECT_EQ(m->fade_in_ms, 1500u);
        EXPECT_EQ(m->fade_out_ms, 1500u);
        EXPECT_TRUE(m->loop_music);
    }
    EXPECT_EQ(p.border.thickness, 12u);
    EXPECT_EQ(p.border.corner_radius, 24u);
    EXPECT_EQ(p.border.color, (Rgb{255, 255, 255}));
    EXPECT_EQ(p.border.fill, BorderFill::Color);
    EXPECT_FALSE(p.halo.enabled);
    EXPECT_EQ(p.halo.radius, 0.05f);
    EXPECT_EQ(p.halo.color, (Rgb{255, 193, 7}));
    EXPECT_EQ(p.halo.opacity, 0.55f);
}

TEST(Profile, NextIdsAreOneAboveTheLargest) {
    Profile p = Profile::make("A");
    EXPECT_EQ(p.next_layer_id(), 1u);
    EXPECT_EQ(p.next_group_id(), 1u);
    EXPECT_EQ(p.next_note_id(), 1u);
    // The largest id sits in the middle, so neither the last id plus one (5) nor the count plus
    // one (4) would pass for the expected 10.
    for (std::uint64_t id : {3, 9, 4}) {
        p.layers.push_back(image_layer(id, std::nullopt));
        p.groups.push_back(Group{id, "g", {}});
        Note n;
        n.id = id;
        p.notes.push_back(n);
    }
    EXPECT_EQ(p.next_layer_id(), 10u);
    EXPECT_EQ(p.next_group_id(), 10u);
    EXPECT_EQ(p.next_note_id(), 10u);
    // A removed last element's id comes back.
    p.layers.erase(p.layers.begin() + 1);
    // With 9 erased, 3 and 4 remain and the next id is 5: it depends only on the layers present,
    // so an id still referred to elsewhere can be given out again.
    EXPECT_EQ(p.next_layer_id(), 5u);
}

TEST(Profile, MediaPathsAreSortedOnceAndOnlyWhatIsShown) {
    Profile p = Profile::make("A");
    p.layers = {image_layer(1, "/m/b.png"),   image_layer(2, "/m/b.png"), image_layer(3, "/m/off.png", false),
                image_layer(4, std::nullopt), video_layer(5, "/m/v.mp4"), video_layer(6, "/m/off.mp4", false),
                video_layer(7, std::nullopt)};
    p.blank.image_path = "/m/b.png";
    p.blank.mode = BlankMode::Color; // listed whatever the mode
    p.countdown.backdrop.image_path = "/m/a.png";
    p.border.image_path = "/m/border.png"; // never listed
    p.border.video_path = "/m/border.mp4";
    p.transition.stinger_logo_path = "/m/logo.png";
    p.transition.kind = TransitionKind::Fade;
    // b.png is named by two layers and the blank screen but appears once, and a.png comes from the
    // countdown backdrop. The logo is left out because a Fade does not use it.
    EXPECT_EQ(p.media_paths(), (Paths{"/m/a.png", "/m/b.png", "/m/v.mp4"}));
    EXPECT_EQ(p.video_paths(), (Paths{"/m/v.mp4"}));

    // The border's video needs both the border enabled and its fill set to Video; either alone
    // adds nothing.
    p.border.enabled = true; // still fill Color
    EXPECT_EQ(p.video_paths(), (Paths{"/m/v.mp4"}));
    p.border.fill = BorderFill::Video;
    p.transition.kind = TransitionKind::StingerBurst;
    EXPECT_EQ(p.media_paths(), (Paths{"/m/a.png", "/m/b.png", "/m/border.mp4", "/m/logo.png", "/m/v.mp4"}));
    EXPECT_EQ(p.video_paths(), (Paths{"/m/border.mp4", "/m/v.mp4"}));
    // Both stinger kinds use the logo, so the list keeps its five files.
    p.transition.kind = TransitionKind::StingerSweep;
    EXPECT_EQ(p.media_paths().size(), 5u);
    p.border.enabled = false;
    EXPECT_EQ(p.video_paths(), (Paths{"/m/v.mp4"}));
}

TEST(Profile, BlurVideoPathsNeedAnEnabledLayerWithTheEffectOn) {
    Profile p = Profile::make("A");
    // Only cut.mp4 meets every condition, and its two layers give one entry. The others fail on
    // one point each: the effect off, the layer disabled, or no path.
    p.layers = {video_layer(1, "/v/plain.mp4"), video_layer(2, "/v/cut.mp4", true, true),
                video_layer(3, "/v/cut.mp4", true, true), video_layer(4, "/v/off.mp4", false, true),
                video_layer(5, std::nullopt, true, true)};
    EXPECT_EQ(p.blur_video_paths(), (Paths{"/v/cut.mp4"}));
}

TEST(Profile, UsedSourceIdsCountMainLayersAndBoxes) {
    Profile p = Profile::make("A");
    EXPECT_TRUE(p.used_source_ids().empty());
    p.source_id = 5;
    // Source 5 is used by the scene and by a box but counts once, 8 is dropped with its disabled
    // layer, and the layer without a source adds nothing. The result is ascending, although 5 was
    // set first.
    p.layers = {source_layer(1, 2), source_layer(2, 8, false), source_layer(3, std::nullopt)};
    SplitScreen split = SplitScreen::from_arrangement(0);
    split.slots[0].source_id = 5;
    p.dual = split;
    EXPECT_EQ(p.used_source_ids(), (std::vector<std::uint64_t>{2, 5}));
}

TEST(Profile, PruneGroupsDropsDanglingMembersAndSmallGroups) {
    Profile p = Profile::make("A");
    p.layers = {image_layer(1, std::nullopt, false), image_layer(2, std::nullopt)};
    p.dual = SplitScreen::from_arrangement(0); // two boxes
    // The groups below rely on exactly two boxes: SlotMember{2} must point past the end while 0
    // and 1 exist.
    ASSERT_EQ(p.dual->slots.size(), 2u);
    // Group 1 loses both members, as there is no layer 4 and no box 2. Group 2 keeps only layer 1,
    // and a single member is too few. Group 3 loses just layer 7 and stays with four.
    p.groups = {
        Group{1, "gone", {LayerMember{4}, SlotMember{2}}},
        Group{2, "one left", {LayerMember{1}, LayerMember{9}}},
        Group{3, "kept", {SlotMember{1}, LayerMember{7}, LayerMember{1}, SlotMember{0}, LayerMember{2}}},
    };
    p.prune_groups();
    ASSERT_EQ(p.groups.size(), 1u);
    EXPECT_EQ(p.groups[0].id, 3u);
    // Disabled layers still count; the order of the kept members stays.
    EXPECT_EQ(p.groups[0].members,
              (std::vector<GroupMember>{SlotMember{1}, LayerMember{1}, SlotMember{0}, LayerMember{2}}));

    // Without a split screen no box member survives.
    p.dual.reset();
    // Members are checked against the scene as it is now, so pruning has to run again after the
    // boxes go. The two layers left are just enough to keep the group.
    p.prune_groups();
    EXPECT_EQ(p.groups[0].members, (std::vector<GroupMember>{LayerMember{1}, LayerMember{2}}));
}

TEST(Profile, UngroupRemovesEveryGroupWithTheId) {
    Profile p = Profile::make("A");
    p.groups = {Group{1, "a", {}}, Group{2, "b", {}}, Group{1, "c", {}}};
    // Comparing the whole scene shows that an unknown id changes nothing at all, not only that the
    // number of groups stays.
    const auto before = p;
    p.ungroup(7);
    EXPECT_EQ(p, before);
    p.ungroup(1);
    // Both groups with id 1 go, not just the first match, and "b" between them survives.
    ASSERT_EQ(p.groups.size(), 1u);
    EXPECT_EQ(p.groups[0].name, "b");
}

} // namespace
} // namespace zevo
