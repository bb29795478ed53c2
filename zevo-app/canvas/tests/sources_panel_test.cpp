// The Sources panel's usage counts over scenes that use sources in their
// several places.
#include "zevo-app/canvas/sources_panel.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zevo::sources_panel {
namespace sources_panel_tests {

NamedSource source(std::uint64_t id) {
    NamedSource s;
    s.id = id;
    return s;
}

Layer source_layer(std::optional<std::uint64_t> id, bool enabled = true) {
    Layer layer;
    layer.enabled = enabled;
    layer.kind = SourceLayer{id, {}};
    return layer;
}

Profile scene(std::optional<std::uint64_t> main, std::vector<Layer> layers = {}) {
    Profile p;
    p.source_id = main;
    p.layers = std::move(layers);
    return p;
}

TEST(UsageCounts, EachSceneCountsOnceForEverySourceItUses) {
    std::vector<Profile> scenes = {
        // The same source as the scene's own picture and as a layer.
        scene(1, {source_layer(1), source_layer(2)}),
        scene(2),
        scene(std::nullopt, {source_layer(3, false)}),
        scene(std::nullopt),
    };
    Profile split = scene(std::nullopt);
    split.dual = SplitScreen::from_arrangement(0);
    split.dual->slots[0].source_id = 1;
    split.dual->slots[1].source_id = 1;
    scenes.push_back(split);

    const std::vector<NamedSource> sources = {source(2), source(1), source(3), source(4)};
    const std::vector<SourceUsage> expected = {{2, 2}, {1, 2}, {3, 0}, {4, 0}};
    EXPECT_EQ(usage_counts(sources, scenes), expected);
}

TEST(UsageCounts, EmptyInputs) {
    const std::vector<NamedSource> sources = {source(5)};
    EXPECT_TRUE(usage_counts({}, {}).empty());
    EXPECT_TRUE(usage_counts({}, std::vector<Profile>{scene(5)}).empty());
    EXPECT_EQ(usage_counts(sources, {}), (std::vector<SourceUsage>{{5, 0}}));
}

} // namespace sources_panel_tests
} // namespace zevo::sources_panel
