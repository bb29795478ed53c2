// What the sections know of each element kind: its identifier and icon,
// the size hint of "Position & size", and which kinds the dispatch runs an
// editor for (a removed box, layer or note and no element run none).
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/canvas/tests/sample_layers.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace zevo::palette {
namespace sections_tests {

// Checks what the palette derives from a canvas item: identifier and icon, size hint, and whether
// an editor is run for it. The first test needs just a settings object holding one layer of each
// listed kind. The other two share a fixture that puts a layer, a note and a split screen into the
// first scene before it makes the application. Each test walks a table whose items include ones
// that point at nothing, such as id 99 or this empty item, to pin down the fallback.
constexpr CanvasItem none{};

// A layer of every kind, ids 1 to 9 in the stored kind order.
Profile scene_with_every_layer_kind() {
    // The position in the list below decides the id, as numbering starts at 1 and rises by one:
    // Image gets 1, Text 3 and Web 9. The table in the next test relies on this, so a kind
    // inserted in the middle shifts the ids after it.
    Profile scene = Profile::make("Talk");
    const NewLayerKind kinds[] = {NewLayerKind::Image,       NewLayerKind::Video,     NewLayerKind::Text,
                                  NewLayerKind::Clock,       NewLayerKind::Countdown, NewLayerKind::Elapsed,
                                  NewLayerKind::Temperature, NewLayerKind::Source,    NewLayerKind::Web};
    std::uint64_t id = 1;
    for (const NewLayerKind kind : kinds)
        scene.layers.push_back(Layer::make_of_kind(kind, id++));
    return scene;
}

// Layers are looked up by id to learn their kind, while other items are named from their canvas
// kind alone: Note 4 still yields "note" although the scene builder adds no notes. An unknown
// layer id falls back to the general "layer" and "layers".
TEST(SectionKinds, IdentifierAndIconOfEveryKind) {
    AppConfig settings;
    settings.profiles = {scene_with_every_layer_kind()};
    struct Case {
        CanvasItem item;
        std::string_view id;
        std::string_view icon;
    };
    const Case cases[] = {
        {{CanvasKind::Background, 0}, "background", "camera"},
        {{CanvasKind::Box, 0}, "slot", "shape"},
        {{CanvasKind::Layer, 1}, "layer:image", "image"},
        {{CanvasKind::Layer, 2}, "layer:video", "video"},
        {{CanvasKind::Layer, 3}, "layer:text", "text"},
        {{CanvasKind::Layer, 4}, "layer:clock", "clock"},
        {{CanvasKind::Layer, 5}, "layer:countdown", "countdown"},
        {{CanvasKind::Layer, 6}, "layer:elapsed", "elapsed"},
        {{CanvasKind::Layer, 7}, "layer:temperature", "temperature"},
        {{CanvasKind::Layer, 8}, "layer:source", "slides"},
        {{CanvasKind::Layer, 9}, "layer:web", "web"},
        {{CanvasKind::Layer, 99}, "layer", "layers"}, // not in the active scene
        {{CanvasKind::Border, 0}, "border", "border"},
        {{CanvasKind::LowerThird, 0}, "lowerthird", "lowerthird"},
        {{CanvasKind::Annotation, 0}, "annotate", "annotation"},
        {{CanvasKind::Note, 4}, "note", "note"},
        {none, "", ""},
    };
    for (const Case& c : cases) {
        // The message adds the index because an identifier alone does not say which layer id was
        // asked for.
        EXPECT_EQ(kind_identifier(settings, c.item), c.id) << c.id << " " << c.item.index;
        EXPECT_EQ(kind_icon(settings, c.item), c.icon) << c.id << " " << c.item.index;
    }
}

class SectionKindsOnApp : public testing::AppFixture {
protected:
    // The base set-up runs first, then the scene is filled, and the application is made last so
    // that it starts with these elements.
    void SetUp() override {
        AppFixture::SetUp();
        Profile& scene = config.profiles[0];
        scene.layers.push_back(testing::image_layer(1, "Logo", {0.1f, 0.1f, 0.5f, 0.25f}));
        Note note;
        note.id = 5;
        // The size is in fractions of the frame: 0.25 × 1920 gives 480 and 0.5 × 1080 gives 540,
        // the hint expected for note 5.
        note.rect = {0.1f, 0.1f, 0.25f, 0.5f};
        scene.notes.push_back(note);
        // Gives the scene its boxes; without a split screen, Box 0 would have nothing to edit in
        // the dispatch test.
        scene.dual = SplitScreen::from_arrangement(0);
        app = make_app(fake_parts());
    }
    // The check covers a set-up that ended before the application was made. Otherwise on_exit runs
    // while the object is still whole, before the fixture's pointer destroys it.
    void TearDown() override {
        if (app)
            app->on_exit();
    }

    std::unique_ptr<App> app;
};

// Fractions are turned into pixels of a 1920 × 1080 frame: the layer's 0.5 by 0.25 becomes 960 by
// 270. Items with no rectangle, or with an id not found, give an empty text and not a zero size.
TEST_F(SectionKindsOnApp, TheSizeHintOnTheFullHdFrameAndNoneWithoutARectangle) {
    struct Case {
        CanvasItem item;
        std::string_view hint;
    };
    const Case cases[] = {
        {{CanvasKind::Background, 0}, "1920 × 1080"},
        {{CanvasKind::Layer, 1}, "960 × 270"},
        {{CanvasKind::Note, 5}, "480 × 540"},
        {{CanvasKind::Layer, 99}, ""},
        {{CanvasKind::Note, 99}, ""},
        {{CanvasKind::Annotation, 0}, ""},
        {none, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(size_hint(*app, c.item), c.hint) << static_cast<int>(c.item.kind) << " " << c.item.index;
}

TEST_F(SectionKindsOnApp, TheDispatchRunsAnEditorForEveryPresentElement) {
    // As wide as the Parameters window along the main window's foot: the
    // layer editor's rows need more than a third of 600 points.
    ui::testing::Harness h{{1300, 400}};
    struct Case {
        CanvasItem item;
        bool runs;
    };
    // Box 9 lies beyond the split screen and the two ids 99 match nothing, so these must leave the
    // room empty just as `none` does.
    const Case cases[] = {
        {{CanvasKind::Background, 0}, true},
        {{CanvasKind::Box, 0}, true},
        {{CanvasKind::Box, 9}, false},
        {{CanvasKind::Layer, 1}, true},
        {{CanvasKind::Layer, 99}, false},
        {{CanvasKind::Border, 0}, true},
        {{CanvasKind::LowerThird, 0}, true},
        {{CanvasKind::Annotation, 0}, true},
        {{CanvasKind::Note, 5}, true},
        {{CanvasKind::Note, 99}, false},
        {none, false},
    };
    for (const Case& c : cases) {
        // Both start at values the checks below reject, so a pass shows that the dispatch returned
        // false and that the room was measured.
        bool changed = true;
        float used = -1;
        h.frame([&](ui::Ui& ui) {
            ui.child_at(ui::Rect{{0, 0}, {1200, 400}}, ui::Layout::top_down(), [&](ui::Ui& room) {
                changed = kind_dispatch(*app, room, c.item);
                // Measured inside the room straight after the dispatch, so it is the extent of
                // what the editor laid out there.
                used = room.min_rect().width();
            });
        });
        const std::string what =
            std::to_string(static_cast<int>(c.item.kind)) + " " + std::to_string(c.item.index);
        // No input reaches the frame, so an editor that reports a change here would be recording
        // an edit just for being shown.
        EXPECT_FALSE(changed) << what;
        // An editor's targets are three columns across the whole room; no
        // editor leaves the room untouched.
        if (c.runs)
            EXPECT_NEAR(used, 1200, 0.5f) << what;
        else
            EXPECT_EQ(used, 0) << what;
    }
}

} // namespace sections_tests
} // namespace zevo::palette
