// Adding elements on an application object: what each kind makes, where it
// lands (the cascade of sources, drop points, the inspector's side), the
// undo step and the save, and a palette tile dropped on the stage.
#include "zevo-app/canvas/add_element.hpp"

#include "testing/files.hpp"
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/canvas/boxes.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/canvas/preview.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/sketchpad.hpp"
#include "zevo-core/config/vdo.hpp"
#include "zevo-core/image.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::add_element {
namespace add_element_tests {

using namespace std::chrono_literals;

// Compares two rectangles side by side with a small tolerance, because the positions come from
// float sums such as a drop point less half a width, which seldom equal the literal exactly. The
// text in `what` tells a failing call apart from the others in the same test.
void expect_rect(const LayerRect& got, const LayerRect& want, const std::string& what) {
    constexpr float near = 1e-4f;
    EXPECT_NEAR(got.x, want.x, near) << what;
    EXPECT_NEAR(got.y, want.y, near) << what;
    EXPECT_NEAR(got.w, want.w, near) << what;
    EXPECT_NEAR(got.h, want.h, near) << what;
}

// Starts from the box the main picture would become, so that everything but the rectangle has the
// value the editors give it. The result can then be compared with a scene's slot as a whole.
Slot box_at(std::uint64_t source, LayerRect rect) {
    Slot box = canvas::main_source_box(source);
    box.rect = rect;
    return box;
}

// A new layer as the editors make it, with the rectangle adding gives it.
Layer new_layer(NewLayerKind kind, std::optional<LayerRect> rect = std::nullopt) {
    // The id is fixed at 1, which is what the first layer of a scene without layers gets. A test
    // that compares a whole layer with this one has to start from such a scene.
    Layer layer = Layer::make_of_kind(kind, 1);
    // The result of media_rect is dereferenced without a check, so a rectangle may be passed just
    // for kinds that hold a picture: here Source, Video, Image and Web. The text-like kinds are
    // made without one and are placed by anchor and offset.
    if (rect)
        *canvas::media_rect(layer) = rect;
    return layer;
}

// Runs additions on an application object whose clock the test moves by hand. The order matters: a
// test changes `config` first, then calls start(), and from there on reads the state through
// `app`. Whether two edits merge into one undo step depends on how far `clock` was moved between
// them.
class AddElementTest : public testing::AppFixture {
protected:
    void start() {
        AppParts parts = fake_parts();
        // The lambda reads the member through `this` at the time of the call, so a later `clock +=
        // ...` in a test is seen by the application already running.
        parts.now = [this] { return clock; };
        app = make_app(std::move(parts));
    }

    // Refers into the live settings, so a reference taken from it shows the scene as it is after
    // the latest edit, not as it was before.
    const Profile& scene() const { return app->config().active_profile_ref(); }
    const CanvasItem& current() const { return app->editing().selected; }
    // The raw text of the settings file. Comparing it before and after an action shows whether a
    // save changed anything, where on_disk() serves for comparing parsed values.
    std::string saved() { return testing::read_file(dir.file("Zevox2/config.json")); }

    // Undo steps taken back until there are none left.
    int undo_steps() {
        // Counting uses the steps up: afterwards the scene is back where the undo stack began, and
        // several tests check that state next. The loop ends on the exact status text below, so a
        // new wording in the application has to be carried over here too.
        int steps = 0;
        for (;;) {
            app->undo();
            if (app->status() == "Nothing to undo.")
                return steps;
            ++steps;
        }
    }

    // Lets the undo stack's merge window pass.
    void later() { clock += 1s; }

    // Begins at the real time but then stands still until a test moves it, so a slow run can't
    // push two additions out of the merge window.
    App::Clock::time_point clock = App::Clock::now();
    std::unique_ptr<App> app;
};

// ---- What each kind makes ---------------------------------------------------

TEST_F(AddElementTest, EveryKindMakesItsElementSelectsItAndIsOneSavedUndoStep) {
    // A room set beforehand lets the Sketchpad case show that the new page gets a code of its own
    // and leaves this one alone.
    config.sketchpad_room = "ABCDEF";
    start();
    // A copy, not a reference, since it has to keep the starting state while the application's
    // settings change. It is both what each case is reset to and what an undo is compared with.
    const AppConfig base = app->config();
    const std::string sketchpad_base = base.sketchpad_base_url;

    // Builds the check for kinds that become the main picture: one library entry with the given
    // name and source, the scene pointing at that entry's id, and no split. Name and source are
    // captured by value because the check runs long after this call has returned. A failed ASSERT
    // leaves the check, not the loop that calls it.
    const auto main_source = [](std::string name, Source source) {
        return [name, source](const AppConfig& s) {
            ASSERT_EQ(s.sources.sources.size(), 1u);
            EXPECT_EQ(s.sources.sources[0].name, name);
            EXPECT_EQ(s.sources.sources[0].source, source);
            EXPECT_EQ(s.active_profile_ref().source_id, s.sources.sources[0].id);
            EXPECT_FALSE(s.active_profile_ref().dual);
        };
    };
    // Compares the complete list, so an extra layer or a single differing field fails, not just a
    // wrong kind.
    const auto one_layer = [](Layer want) {
        return [want](const AppConfig& s) {
            EXPECT_EQ(s.active_profile_ref().layers, std::vector<Layer>{want});
        };
    };
    // A deck is shown through a layer of the Source kind, unlike the other sources in the table,
    // which fill the empty main picture. Its source_id is 1 because the library is empty before
    // the addition.
    Layer deck_layer = new_layer(NewLayerKind::Source, LayerRect{0.35f, 0.35f, 0.3f, 0.3f});
    deck_layer.name = "PowerPoint";
    std::get<SourceLayer>(deck_layer.kind).source_id = 1;
    Note note;
    note.id = 1;
    // Centred across the frame, 0.35 + 0.30 / 2 = 0.5, and slightly above the middle, 0.38 + 0.22
    // / 2 = 0.49. A drop on (0.5, 0.5) therefore gives another y, 0.39.
    note.rect = {0.35f, 0.38f, 0.30f, 0.22f};
    note.font_size = 20.0f;
    note.line_height = 1.25f;
    note.opacity = 0.92f;
    note.align = NoteAlign::Left;
    note.font_color = Rgb{30, 26, 10};
    note.background = Rgb{255, 244, 168};

    const CanvasItem background{CanvasKind::Background, 0};
    // "Added “{}”." with the new entry's name, made up of a fresh code.
    const std::string named_entry = "named entry";
    const CanvasItem layer1{CanvasKind::Layer, 1};
    // `current` is the item that has to be selected after the addition, and `made` checks the
    // settings before the undo is tried.
    struct Case {
        ElementKind kind;
        CanvasItem current;
        std::string status; // empty: the status line is left alone
        std::function<void(const AppConfig&)> made;
    };
    // The scene starts with no main picture, so the plain sources end with the background
    // selected. Kinds that make a layer or a note select id 1, the first id in an empty scene,
    // while the border and the name card are selected with index 0.
    const Case cases[] = {
        {ElementKind::Camera, background, "Added “Camera”.", main_source("Camera", CameraSource{})},
        {ElementKind::RemoteCamera, background, named_entry,
         [](const AppConfig& s) {
             // ASSERT is needed here, as the next line takes the first entry by reference and must
             // not run on an empty list.
             ASSERT_EQ(s.sources.sources.size(), 1u);
             const NamedSource& entry = s.sources.sources[0];
             // rfind with position 0 can match at the start alone, which makes it a test for a
             // prefix. It also guards the substr below, which relies on the name being at least
             // that long.
             ASSERT_EQ(entry.name.rfind("Remote Camera zevo", 0), 0u) << entry.name;
             const std::string id = entry.name.substr(std::string_view("Remote Camera ").size());
             // Fourteen characters are the four of "zevo", which the prefix check has already
             // seen, and ten more that differ from run to run. The code can't be known beforehand,
             // so it is read back from the name and the expected link is built from it.
             EXPECT_EQ(id.size(), 14u);
             EXPECT_EQ(entry.source, Source(WebSource{vdo::view_link("https://vdo.ninja", id, false),
                                                      Orientation::Landscape}));
             EXPECT_EQ(s.active_profile_ref().source_id, entry.id);
         }},
        {ElementKind::Screen, background, "Added “Screen”.",
         main_source("Screen", ScreenTarget{std::nullopt, true})},
        {ElementKind::Window, background, "Added “Window”.", main_source("Window", WindowTarget{"", ""})},
        {ElementKind::Video, layer1, "Video added — choose the file in the panel on the right.",
         one_layer(new_layer(NewLayerKind::Video, LayerRect{0.3f, 0.3f, 0.4f, 0.4f}))},
        {ElementKind::Sketchpad, background, named_entry,
         [&](const AppConfig& s) {
             ASSERT_EQ(s.sources.sources.size(), 1u);
             const NamedSource& entry = s.sources.sources[0];
             ASSERT_EQ(entry.name.rfind("Sketchpad ", 0), 0u) << entry.name;
             // Skips the ten characters of "Sketchpad ", nine letters and the space, which leaves
             // the room code.
             const std::string room = entry.name.substr(10);
             // Normalising the code gives it back unchanged, so what the user reads in the name is
             // the very code that goes into the page's address.
             EXPECT_TRUE(source::normalize_room_code(room) == room) << room;
             EXPECT_EQ(entry.source, Source(WebSource{source::sketchpad_view_url(sketchpad_base, room),
                                                      Orientation::Landscape}));
             EXPECT_EQ(s.sketchpad_room, "ABCDEF") << "the program's own room is not touched";
         }},
        {ElementKind::Border,
         {CanvasKind::Border, 0},
         "",
         [](const AppConfig& s) {
             // Default settings with the switch turned on are the whole expectation: the default
             // opacity and thickness are already high enough that adding leaves them as they are.
             BorderSettings want;
             want.enabled = true;
             EXPECT_EQ(s.active_profile_ref().border, want);
         }},
        {ElementKind::LowerThirds,
         {CanvasKind::LowerThird, 0},
         "",
         [](const AppConfig& s) {
             // The card is kept in the shared library and the scene holds just its id, so both
             // ends are checked.
             ASSERT_EQ(s.lower_thirds.cards.size(), 1u);
             EXPECT_EQ(s.lower_thirds.cards[0].name, "Name card");
             EXPECT_EQ(s.lower_thirds.cards[0].card, LowerThird{});
             EXPECT_EQ(s.active_profile_ref().lower_third_id, s.lower_thirds.cards[0].id);
         }},
        {ElementKind::Clock, layer1, "", one_layer(new_layer(NewLayerKind::Clock))},
        {ElementKind::Countdown, layer1, "", one_layer(new_layer(NewLayerKind::Countdown))},
        {ElementKind::Temperature, layer1, "", one_layer(new_layer(NewLayerKind::Temperature))},
        {ElementKind::Text, layer1, "", one_layer(new_layer(NewLayerKind::Text))},
        {ElementKind::ElapsedTime, layer1, "", one_layer(new_layer(NewLayerKind::Elapsed))},
        {ElementKind::Image, layer1, "",
         one_layer(new_layer(NewLayerKind::Image, LayerRect{0.35f, 0.35f, 0.3f, 0.3f}))},
        {ElementKind::WebPage, layer1, "",
         one_layer(new_layer(NewLayerKind::Web, LayerRect{0.25f, 0.25f, 0.5f, 0.5f}))},
        {ElementKind::PowerPoint, layer1, "",
         [&](const AppConfig& s) {
             // Two things are made for a deck, the library entry and a layer that shows it. The
             // undo check in the loop below treats them differently.
             ASSERT_EQ(s.sources.sources.size(), 1u);
             EXPECT_EQ(s.sources.sources[0].name, "PowerPoint");
             EXPECT_EQ(s.sources.sources[0].source, Source(PowerPointSource{std::nullopt, 0}));
             EXPECT_EQ(s.active_profile_ref().layers, std::vector<Layer>{deck_layer});
         }},
        {ElementKind::Note,
         {CanvasKind::Note, 1},
         "",
         [&](const AppConfig& s) { EXPECT_EQ(s.active_profile_ref().notes, std::vector<Note>{note}); }},
    };
    for (const Case& c : cases) {
        const std::string name(toolbars::element_name(c.kind));
        SCOPED_TRACE(name);
        // Puts back the starting settings, which also removes the PowerPoint entry that the undo
        // in its case leaves behind. Without this, ids and library sizes would depend on the order
        // of the table.
        app->restore_snapshot(base);
        app->set_status("");
        // Moves past the merge window, so the addition can't be joined to an undo step of the case
        // before.
        later();

        add_element(*app, c.kind);
        c.made(app->config());
        EXPECT_TRUE(current().same(c.current)) << static_cast<int>(current().kind) << " " << current().index;
        // For the two kinds with a fresh code the marker is replaced by the name now in the
        // library. All other rows hold the status line literally.
        if (c.status == named_entry)
            EXPECT_EQ(app->status(), "Added “" + app->config().sources.sources.at(0).name + "”.");
        else
            EXPECT_EQ(app->status(), c.status);
        // Reads the file back and compares it with the settings in memory, so an addition that
        // changes the scene without saving fails here.
        EXPECT_EQ(on_disk().profiles, app->config().profiles) << "saved";

        // One undo has to take back the scene's change together with the library entry or card
        // made for it. The deck is the exception: its layer goes and its source entry stays.
        app->undo();
        EXPECT_EQ(app->config().profiles, base.profiles) << "one undo takes it away";
        if (c.kind == ElementKind::PowerPoint)
            EXPECT_EQ(app->config().sources.sources.size(), 1u) << "the deck's entry stays";
        else
            EXPECT_EQ(app->config().sources, base.sources);
        // The undo above was the single step, so nothing may be left. A second step recorded for
        // the same addition would show up here.
        EXPECT_EQ(undo_steps(), 0);
    }
}

// Follows six additions through the three places a source can go. The first becomes the main
// picture, the second splits the scene and moves the first into box 0, the next two fill boxes 2
// and 3, and the one after that becomes a layer because four boxes is the limit.
TEST_F(AddElementTest, SourcesFillTheMainPictureThenBoxesThenALayer) {
    start();
    // The first picture fills the frame: a drop point means nothing yet.
    add_element(*app, ElementKind::Camera, FramePoint{0.2f, 0.2f});
    EXPECT_EQ(scene().source_id, 1u);
    EXPECT_FALSE(scene().dual);
    EXPECT_TRUE(current().same({CanvasKind::Background, 0}));

    add_element(*app, ElementKind::Screen);
    // ASSERT, because the lines below dereference the optional split.
    ASSERT_TRUE(scene().dual);
    EXPECT_FALSE(scene().source_id) << "the main picture became box 0";
    EXPECT_EQ(scene().dual->backdrop, (Rgb{0, 0, 0}));
    EXPECT_FALSE(scene().dual->first);
    EXPECT_FALSE(scene().dual->second);
    // Ids follow the order of adding: camera 1, screen 2. New boxes step down to the right by
    // 0.05, so box 1 stands at 0.60, box 2 at 0.65 and box 3 at 0.70.
    EXPECT_EQ(scene().dual->slots,
              (std::vector<Slot>{canvas::main_source_box(1), box_at(2, {0.6f, 0.6f, 0.25f, 0.25f})}));
    EXPECT_TRUE(current().same({CanvasKind::Box, 1}));

    add_element(*app, ElementKind::Window);
    add_element(*app, ElementKind::Window);
    ASSERT_EQ(scene().dual->slots.size(), 4u);
    EXPECT_EQ(scene().dual->slots[2].source_id, 3u);
    expect_rect(scene().dual->slots[2].rect, {0.65f, 0.65f, 0.25f, 0.25f}, "the third box");
    EXPECT_EQ(scene().dual->slots[3].source_id, 4u);
    expect_rect(scene().dual->slots[3].rect, {0.70f, 0.70f, 0.25f, 0.25f}, "the fourth box");
    EXPECT_TRUE(current().same({CanvasKind::Box, 3}));

    // The third window finds four boxes taken. The split stays as it is and the source goes into a
    // layer at 0.72 instead.
    add_element(*app, ElementKind::Window);
    ASSERT_EQ(scene().dual->slots.size(), 4u);
    Layer want = new_layer(NewLayerKind::Source, LayerRect{0.72f, 0.72f, 0.25f, 0.25f});
    want.name = "Window";
    // Taken from the library instead of being written as a number, so the check says that the
    // layer shows the newest entry.
    std::get<SourceLayer>(want.kind).source_id = app->config().sources.sources.back().id;
    EXPECT_EQ(scene().layers, std::vector<Layer>{want});
    // The entry is numbered, while the layer's own name and the status line below keep the plain
    // "Window".
    EXPECT_EQ(app->config().sources.sources.back().name, "Window 3") << "the library keeps names unique";
    EXPECT_TRUE(current().same({CanvasKind::Layer, 1}));
    EXPECT_EQ(app->status(), "Added “Window”.");
}

// Five entries come out of six additions, as the two cameras share one. The cameras take the main
// picture and box 1, the windows boxes 2 and 3, and the sketchpads, coming after four boxes,
// become layers.
TEST_F(AddElementTest, ACameraIsReusedWhileWindowsAndSketchpadsAreNewEachTime) {
    start();
    add_element(*app, ElementKind::Camera);
    add_element(*app, ElementKind::Camera);
    ASSERT_EQ(app->config().sources.sources.size(), 1u);
    ASSERT_TRUE(scene().dual);
    EXPECT_EQ(scene().dual->slots.at(0).source_id, 1u);
    EXPECT_EQ(scene().dual->slots.at(1).source_id, 1u) << "the scene shows the one camera twice";

    add_element(*app, ElementKind::Window);
    add_element(*app, ElementKind::Window);
    add_element(*app, ElementKind::Sketchpad);
    add_element(*app, ElementKind::Sketchpad);
    const std::vector<NamedSource>& entries = app->config().sources.sources;
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[1].name, "Window");
    EXPECT_EQ(entries[2].name, "Window 2");
    EXPECT_NE(entries[3].source, entries[4].source) << "each drawing page has a room of its own";
    EXPECT_EQ(app->config().sketchpad_room, "") << "and the program's own room is not made";
}

// Half a second apart the two additions count as one step, and 800 ms apart they count as two, so
// the limit lies between those values. Counting the steps in the first half also empties the scene
// and the undo stack for the second.
TEST_F(AddElementTest, TwoAdditionsWithinTheMergeWindowAreOneUndoStep) {
    start();
    add_element(*app, ElementKind::Clock);
    clock += 500ms;
    add_element(*app, ElementKind::Note);
    EXPECT_EQ(undo_steps(), 1);
    EXPECT_TRUE(scene().layers.empty());
    EXPECT_TRUE(scene().notes.empty());

    later();
    add_element(*app, ElementKind::Clock);
    clock += 800ms;
    add_element(*app, ElementKind::Note);
    EXPECT_EQ(undo_steps(), 2);
}

// With no scene in the settings there is nothing to add to, so the addition first makes one called
// "Default", and both the scene and the note in it are saved.
TEST_F(AddElementTest, ASettingsFileWithoutScenesGetsOneToAddTo) {
    config.profiles.clear();
    start();
    add_element(*app, ElementKind::Note);
    ASSERT_EQ(app->config().profiles.size(), 1u);
    EXPECT_EQ(app->config().profiles[0].name, "Default");
    EXPECT_EQ(app->config().profiles[0].notes.size(), 1u);
    EXPECT_EQ(on_disk().profiles, app->config().profiles);
}

// ---- Drop points -------------------------------------------------------------

TEST(RectAtPoint, CentresOnThePointAndKeepsAStripInsideTheFrame) {
    // Half of 0.3 is 0.15, so the corner lies 0.15 before the point on both axes until a limit
    // applies.
    const LayerRect picture{0.35f, 0.35f, 0.3f, 0.3f};
    struct Case {
        FramePoint point;
        float x, y;
    };
    // The corner is held between 0.04 - 0.3 = -0.26 and 0.96, which leaves a strip of 0.04 to
    // grab. A point at 1.5 would give 1.35 and is cut to 0.96; a point at -1 would give -1.15 and
    // is raised to -0.26.
    for (const Case& c : {
             Case{{0.5f, 0.5f}, 0.35f, 0.35f},
             Case{{0.99f, 0.99f}, 0.84f, 0.84f}, // 0.99 - 0.15, below the 0.96 limit
             Case{{0.01f, 0.5f}, -0.14f, 0.35f}, // above 0.04 - 0.3
             Case{{1.5f, 1.5f}, 0.96f, 0.96f},
             Case{{-1.0f, -1.0f}, -0.26f, -0.26f},
         }) {
        const LayerRect got = rect_at_point(picture, c.point);
        expect_rect(got, {c.x, c.y, 0.3f, 0.3f},
                    std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
    }
}

TEST_F(AddElementTest, ATextLikeLayerDroppedIsAnchoredToItsQuarterOrTheCentre) {
    start();
    struct Case {
        ElementKind kind;
        FramePoint drop;
        Anchor anchor;
    };
    // The centre needs both coordinates within 0.33 to 0.67. Otherwise each axis is split at one
    // half, and exactly 0.5 counts as right or bottom: (0.32, 0.5) gives the bottom left and (0.5,
    // 0.3) the top right.
    for (const Case& c : {
             Case{ElementKind::Clock, {0.5f, 0.5f}, Anchor::Center},
             Case{ElementKind::Clock, {0.2f, 0.8f}, Anchor::BottomLeft},
             Case{ElementKind::Clock, {0.2f, 0.2f}, Anchor::TopLeft},
             Case{ElementKind::Clock, {0.8f, 0.2f}, Anchor::TopRight},
             Case{ElementKind::Clock, {0.8f, 0.8f}, Anchor::BottomRight},
             // The centre band's edges belong to it.
             Case{ElementKind::Text, {0.33f, 0.67f}, Anchor::Center},
             Case{ElementKind::Text, {0.67f, 0.33f}, Anchor::Center},
             Case{ElementKind::Text, {0.32f, 0.5f}, Anchor::BottomLeft},
             Case{ElementKind::Countdown, {0.5f, 0.68f}, Anchor::BottomRight},
             Case{ElementKind::Temperature, {0.5f, 0.3f}, Anchor::TopRight},
             Case{ElementKind::ElapsedTime, {0.9f, 0.9f}, Anchor::BottomRight},
         }) {
        SCOPED_TRACE(std::to_string(c.drop.x) + ", " + std::to_string(c.drop.y));
        add_element(*app, c.kind, c.drop);
        // The layers of earlier rows stay in the scene, so the newest is the one at the back.
        const Layer& layer = scene().layers.back();
        EXPECT_EQ(layer.placement.anchor, c.anchor);
        // A drop picks an anchor and does not keep the exact point, so both offsets have to be
        // zero.
        EXPECT_EQ(layer.placement.offset_x, 0.0f);
        EXPECT_EQ(layer.placement.offset_y, 0.0f);
        EXPECT_TRUE(current().same({CanvasKind::Layer, layer.id}));
    }
}

TEST_F(AddElementTest, BoxesPicturesAndNotesAreCentredOnTheDropPoint) {
    // Giving the scene a main picture first makes the very next source a box, since a picture that
    // fills the frame takes no drop point.
    config.profiles[0].source_id = config.sources.add(CameraSource{}, "Camera");
    start();
    add_element(*app, ElementKind::Screen, FramePoint{0.5f, 0.5f});
    ASSERT_TRUE(scene().dual);
    // The corner is the point less half the size, 0.5 - 0.125 = 0.375. The second box shows that
    // it may leave the frame: 0.1 - 0.125 = -0.025.
    expect_rect(scene().dual->slots.at(1).rect, {0.375f, 0.375f, 0.25f, 0.25f}, "box");
    add_element(*app, ElementKind::Window, FramePoint{0.1f, 0.9f});
    expect_rect(scene().dual->slots.at(2).rect, {-0.025f, 0.775f, 0.25f, 0.25f}, "box");
    // This window takes the fourth and last box, so the one on the next line becomes the scene's
    // first layer and is looked up there.
    add_element(*app, ElementKind::Window, FramePoint{0.9f, 0.1f});
    add_element(*app, ElementKind::Window, FramePoint{0.5f, 0.1f});
    expect_rect(*std::get<SourceLayer>(scene().layers.at(0).kind).media.rect, {0.375f, -0.025f, 0.25f, 0.25f},
                "the source past four boxes");
    add_element(*app, ElementKind::Image, FramePoint{0.99f, 0.99f});
    expect_rect(*std::get<ImageLayer>(scene().layers.at(1).kind).media.rect, {0.84f, 0.84f, 0.3f, 0.3f},
                "image");
    add_element(*app, ElementKind::WebPage, FramePoint{0.5f, 0.2f});
    expect_rect(*std::get<WebLayer>(scene().layers.at(2).kind).media.rect, {0.25f, -0.05f, 0.5f, 0.5f},
                "web page");
    // With sides of 0.4 the corner is 0.2 - 0.2 = 0 across and 0.8 - 0.2 = 0.6 down.
    add_element(*app, ElementKind::Video, FramePoint{0.2f, 0.8f});
    expect_rect(*std::get<VideoLayer>(scene().layers.at(3).kind).media.rect, {0.0f, 0.6f, 0.4f, 0.4f},
                "video");
    add_element(*app, ElementKind::Note, FramePoint{0.5f, 0.5f});
    expect_rect(scene().notes.at(0).rect, {0.35f, 0.39f, 0.30f, 0.22f}, "note");
}

TEST_F(AddElementTest, TheBorderIsSwitchedOnAndMadeVisibleOnlyWhenItIsNot) {
    start();
    struct Case {
        bool enabled;
        float opacity;
        std::uint32_t thickness;
        float want_opacity;
        std::uint32_t want_thickness;
        bool changes;
    };
    // The rows sit on both sides of the limits. An opacity below 0.5 becomes 1 and a thickness
    // below 4 becomes 12, while 0.5 and 4 themselves stay. The two are judged apart: opacity 0.49
    // is raised without touching the thickness of 6.
    for (const Case& c : {
             Case{true, 0.8f, 6, 0.8f, 6, false},
             Case{true, 0.5f, 4, 0.5f, 4, false},
             Case{false, 0.8f, 6, 0.8f, 6, true},
             Case{true, 0.49f, 6, 1.0f, 6, true},
             Case{true, 0.8f, 3, 0.8f, 12, true},
             Case{false, 0.0f, 0, 1.0f, 12, true},
         }) {
        SCOPED_TRACE(std::to_string(c.enabled) + " " + std::to_string(c.opacity) + " " +
                     std::to_string(c.thickness));
        // Written straight into the settings, which records no undo step. The count at the end of
        // the pass therefore shows just what the addition did.
        BorderSettings& set = app->config_mut().active_profile_mut().border;
        set.enabled = c.enabled;
        set.opacity = c.opacity;
        set.thickness = c.thickness;
        // Saved before the text is read, so the file already holds this row's border and any later
        // difference comes from the addition.
        app->save_config();
        const std::string before = saved();
        later();

        add_element(*app, ElementKind::Border);
        const BorderSettings& border = scene().border;
        EXPECT_TRUE(border.enabled);
        EXPECT_EQ(border.opacity, c.want_opacity);
        EXPECT_EQ(border.thickness, c.want_thickness);
        EXPECT_TRUE(current().same({CanvasKind::Border, 0}));
        EXPECT_EQ(saved() != before, c.changes) << "saved only when changed";
        EXPECT_EQ(undo_steps(), c.changes ? 1 : 0);
    }
}

TEST_F(AddElementTest, TheNameCardIsMadeOnceAndADropAnchorsTheSharedCard) {
    // Points a second scene at id 1 before a card exists. The first card made gets that id,
    // checked below, and is thereby shared by both scenes.
    config.profiles[1].lower_third_id = 1;
    start();
    add_element(*app, ElementKind::LowerThirds);
    ASSERT_EQ(app->config().lower_thirds.cards.size(), 1u);
    const std::uint64_t id = app->config().lower_thirds.cards[0].id;
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(scene().lower_third_id, id);

    later();
    const std::string before = saved();
    // Without a drop point a card the scene already shows is just selected: no second card, no
    // change in the file and no undo step.
    add_element(*app, ElementKind::LowerThirds);
    EXPECT_EQ(app->config().lower_thirds.cards.size(), 1u) << "the scene's card is kept";
    EXPECT_EQ(saved(), before) << "nothing changed";

    later();
    // The drop is applied to the card in the library, not to the scene, so what it changes shows
    // in each scene that uses the card.
    add_element(*app, ElementKind::LowerThirds, FramePoint{0.8f, 0.2f});
    ASSERT_EQ(app->config().lower_thirds.cards.size(), 1u);
    const LowerThird& card = app->config().lower_thirds.cards[0].card;
    EXPECT_EQ(card.anchor, Anchor::TopRight);
    EXPECT_EQ(card.offset_x, 0.0f);
    EXPECT_EQ(card.offset_y, 0.0f);
    EXPECT_TRUE(current().same({CanvasKind::LowerThird, 0}));
    EXPECT_EQ(on_disk().lower_thirds.cards.at(0).card.anchor, Anchor::TopRight);
    const NamedLowerThird* shared =
        LowerThirdLibrary::find(app->config().lower_thirds.cards, app->config().profiles[1].lower_third_id);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->card.anchor, Anchor::TopRight) << "another scene showing the card sees the move";

    later();
    // Both 0.4 and 0.6 lie within the centre band of 0.33 to 0.67.
    add_element(*app, ElementKind::LowerThirds, FramePoint{0.4f, 0.6f});
    EXPECT_EQ(app->config().lower_thirds.cards[0].card.anchor, Anchor::Center);
    // Four additions but three steps, because the one that changed nothing recorded none. The
    // calls to later() keep the others from merging.
    EXPECT_EQ(undo_steps(), 3) << "made, anchored, anchored again";
}

// ---- Keeping clear of the inspector ----------------------------------------------

TEST_F(AddElementTest, ANewBoxMovesOutFromUnderTheInspectorDockedOnTheRight) {
    // This arrangement starts with two boxes, which makes the added one box 2 and explains the two
    // left after the undo at the end.
    config.profiles[0].dual = SplitScreen::from_arrangement(0);
    start();
    // Nothing is drawn in this test, so the stage's size, which the inspector's share is worked
    // out from, is set by hand.
    app->editing().canvas_area_rect = ScreenRect{0, 0, 1200, 700};
    add_element(*app, ElementKind::Camera);
    // It would land at 0.65, ending at 0.90, under an inspector that covers
    // the last 0.32 of the frame.
    expect_rect(scene().dual->slots.at(2).rect, {0.43f, 0.65f, 0.25f, 0.25f}, "moved left by 0.22");
    EXPECT_EQ(on_disk().profiles[0].dual->slots.at(2).rect, scene().dual->slots.at(2).rect);
    // The count undoes the addition as well, so the next line sees the scene as it was before.
    EXPECT_EQ(undo_steps(), 1) << "the move belongs to the addition's step";
    EXPECT_EQ(scene().dual->slots.size(), 2u);
}

// Calls the move directly, without an addition, on a scene with a single box. It covers the
// docking side, the folded and floating states, the narrow stage and the item too wide for the
// free part.
TEST_F(AddElementTest, TheKeepClearMoveByDockAndAreaAndItemWidth) {
    start();
    struct Case {
        std::string what;
        float area;
        bool left;
        bool folded;
        bool floating;
        LayerRect box;
        float x; // after
    };
    // The results fit an inspector of 384 units. That is 0.32 of 1200, so a box 0.25 wide ends at
    // 0.68 and starts at 0.43; 0.48 of 800, giving 0.52 - 0.30 = 0.22; and 0.8 of 480, giving 0.2
    // - 0.1 = 0.1. An item 0.7 wide can't fit into the free 0.68 and stays where it is.
    for (const Case& c : {
             Case{"right, 1200", 1200, false, false, false, {0.65f, 0.1f, 0.25f, 0.25f}, 0.43f},
             Case{"right, already clear", 1200, false, false, false, {0.4f, 0.1f, 0.25f, 0.25f}, 0.4f},
             Case{"left, 1200", 1200, true, false, false, {0.1f, 0.1f, 0.25f, 0.25f}, 0.32f},
             Case{"left, already clear", 1200, true, false, false, {0.65f, 0.1f, 0.25f, 0.25f}, 0.65f},
             Case{"right, 800", 800, false, false, false, {0.35f, 0.1f, 0.30f, 0.22f}, 0.22f},
             Case{"folded", 1200, false, true, false, {0.65f, 0.1f, 0.25f, 0.25f}, 0.65f},
             Case{"floating", 1200, false, false, true, {0.65f, 0.1f, 0.25f, 0.25f}, 0.65f},
             Case{"below 480", 479, false, false, false, {0.65f, 0.1f, 0.25f, 0.25f}, 0.65f},
             Case{"at 480", 480, false, false, false, {0.15f, 0.1f, 0.1f, 0.1f}, 0.10f},
             Case{"0.7 wide, right", 1200, false, false, false, {0.2f, 0.1f, 0.7f, 0.25f}, 0.2f},
             Case{"0.7 wide, left", 1200, true, false, false, {0.2f, 0.1f, 0.7f, 0.25f}, 0.2f},
         }) {
        SCOPED_TRACE(c.what);
        AppConfig& settings = app->config_mut();
        // A fresh split for each row, so a box moved by the row before can't affect this one.
        settings.active_profile_mut().dual = SplitScreen{};
        settings.active_profile_mut().dual->slots = {box_at(1, c.box)};
        settings.ui.inspector_left = c.left;
        settings.ui.inspector_min = c.folded;
        // A stored position is what makes the inspector float; without one it is docked on the
        // side set above.
        settings.ui.inspector_pos =
            c.floating ? std::optional<std::pair<float, float>>(std::pair{40.0f, 40.0f}) : std::nullopt;
        app->editing().canvas_area_rect = ScreenRect{0, 0, c.area, 600};
        // The function works on the selected item, so the box has to be selected before the call.
        app->editing().selected = {CanvasKind::Box, 0};

        const bool moved = keep_clear_of_inspector(*app);
        EXPECT_NEAR(scene().dual->slots.at(0).rect.x, c.x, 1e-4f);
        // The return value tells whether something moved, which has to agree with the x wanted in
        // the table.
        EXPECT_EQ(moved, c.x != c.box.x);
        EXPECT_EQ(scene().dual->slots.at(0).rect.y, c.box.y);
        EXPECT_EQ(scene().dual->slots.at(0).rect.w, c.box.w);
    }
}

TEST_F(AddElementTest, ATextLayerMovesByItsOffsetAndTheBackgroundNeverMoves) {
    config.ui.inspector_left = true;
    start();
    app->editing().canvas_area_rect = ScreenRect{0, 0, 1200, 700};
    add_element(*app, ElementKind::Camera);
    EXPECT_EQ(scene().source_id, 1u) << "the main picture stays full frame";

    // A new clock sits in the bottom-left corner, under the inspector.
    add_element(*app, ElementKind::Clock);
    // A clock has no rectangle of its own, so its place is measured from its text, anchor and
    // offset.
    const std::optional<LayerRect> rect =
        canvas::item_rect(app->config(), canvas::item_measure(*app), {CanvasKind::Layer, 1});
    ASSERT_TRUE(rect);
    EXPECT_NEAR(rect->x, 0.32f, 1e-3f) << "its left edge at the inspector's";
    // The shift is held in the offset and the anchor stays, so the layer still belongs to its
    // corner. The clock's own distance from the edge counts towards the 0.32, which is why the
    // offset is checked against a lower bound.
    EXPECT_GT(scene().layers.at(0).placement.offset_x, 0.25f);
    EXPECT_EQ(scene().layers.at(0).placement.anchor, Anchor::BottomLeft);
}

TEST_F(AddElementTest, TheSceneCardMovedClearIsAnUndoStepEvenWhenItWasThereBefore) {
    // Adding a card the scene already has records nothing by itself; the
    // move out from under the inspector still has to be undoable.
    config.lower_thirds.add(LowerThird{}, "Host");
    config.profiles[0].lower_third_id = config.lower_thirds.cards[0].id;
    config.ui.inspector_left = true;
    start();
    app->editing().canvas_area_rect = ScreenRect{0, 0, 1200, 700};
    // Makes sure the card has a measurable place before the addition; without one there would be
    // nothing to move clear.
    ASSERT_TRUE(canvas::item_rect(app->config(), canvas::item_measure(*app), {CanvasKind::LowerThird, 0}));

    add_element(*app, ElementKind::LowerThirds);
    EXPECT_EQ(app->config().lower_thirds.cards.size(), 1u);
    // Kept by value, since it is compared with the file after the save.
    const float moved = app->config().lower_thirds.cards[0].card.offset_x;
    EXPECT_GT(moved, 0.0f) << "moved right, clear of the inspector";
    EXPECT_EQ(on_disk().lower_thirds.cards[0].card.offset_x, moved);

    app->undo();
    EXPECT_EQ(app->config().lower_thirds.cards[0].card.offset_x, 0.0f);
    EXPECT_EQ(app->status(), "Undone.");
}

// ---- A tile dropped on the stage -------------------------------------------------

class DropTest : public AddElementTest {
protected:
    // A window taller than 16:9: the picture has bands above and below.
    static constexpr ui::Vec2 window{1280, 900};
    // Left of the middle, so a drag from here to the picture's centre covers a real distance.
    static constexpr ui::Vec2 tile_corner{20, 400};

    // The base has to set up the settings before start() uses them. The frames then draw the
    // stage, so that at() has a picture to aim at when a test begins.
    void SetUp() override {
        AddElementTest::SetUp();
        start();
        frame();
        frame();
    }

    // Draws the tile and the picture in the same frame, as a drag begins on the one and ends on
    // the other.
    void frame() {
        h.frame([this](ui::Ui& ui) {
            ui::area(ui.ctx(),
                     ui::AreaSetup{.id = ui::Id::root("tiles"), .place = ui::AreaPlace::fixed(tile_corner)},
                     [](ui::Ui& column) { toolbars::element_tile(column, ElementKind::Clock, "A clock"); });
            canvas::show_picture(*app, ui, &picture);
        });
    }

    // The frame point on the screen.
    ui::Vec2 at(float fx, float fy) const {
        // Both values are fractions of the picture, not of the window, so (0.5, 0.5) is its centre
        // whatever bands surround it.
        const ScreenRect r = app->editing().canvas_screen_rect.value_or(ScreenRect{});
        return {r.x + fx * r.w, r.y + fy * r.h};
    }

    // Presses the tile, drags it in steps to `to` and lets go there (or,
    // without `to`, towards the right edge, leaving the window).
    void drag_tile(std::optional<ui::Vec2> to) {
        // Half a tile's side in from its corner on both axes, so the press lands in the middle of
        // the tile.
        const ui::Vec2 from = tile_corner + ui::Vec2{toolbars::tile_side / 2, toolbars::tile_side / 2};
        const ui::Vec2 end = to.value_or(ui::Vec2{window.x - 2, window.y / 2});
        // Pointer move and press get a frame of their own, so the tile has been drawn under the
        // pointer before the button goes down.
        h.move_to(from);
        frame();
        h.press();
        frame();
        // Four equal steps, at 25, 50, 75 and 100 percent of the way, with a frame after each. The
        // interface sees a drag in progress, not a jump to the target.
        for (int i = 1; i <= 4; ++i) {
            h.move_to(from + (end - from) * (static_cast<float>(i) / 4.0f));
            frame();
        }
        // No frame runs between the release and the move out of the window, so both reach the
        // interface in the same frame.
        h.release();
        // The pointer leaves the window as the button goes up.
        if (!to)
            h.move_away();
        // The second frame gives a drop that was wrongly applied twice the chance to show in the
        // count of layers.
        frame();
        frame();
    }

    ui::testing::Harness h{window};
    RgbaImage picture = RgbaImage::make(16, 9);
};

TEST_F(DropTest, ATileLetGoOverThePicturesCentreAddsThere) {
    drag_tile(at(0.5f, 0.5f));
    ASSERT_EQ(scene().layers.size(), 1u);
    EXPECT_EQ(scene().layers[0].name, "Clock");
    EXPECT_EQ(scene().layers[0].placement.anchor, Anchor::Center) << "dropped at (0.5, 0.5)";
    EXPECT_TRUE(current().same({CanvasKind::Layer, 1}));

    // Another drop lands once, where it was let go.
    later();
    // The count of two shows that the first drop was not repeated, and the new anchor shows that
    // this one used its own point.
    drag_tile(at(0.2f, 0.8f));
    ASSERT_EQ(scene().layers.size(), 2u);
    EXPECT_EQ(scene().layers[1].placement.anchor, Anchor::BottomLeft);
}

TEST_F(DropTest, ATileLetGoBesideThePictureOrWithoutAPointerAddsNothing) {
    drag_tile(ui::Vec2{window.x / 2, 20});
    EXPECT_TRUE(scene().layers.empty()) << "let go in the band above the picture";
    drag_tile(std::nullopt);
    EXPECT_TRUE(scene().layers.empty()) << "let go with no pointer in the window";
    // A drop that misses must leave no undo step either.
    EXPECT_EQ(undo_steps(), 0);

    // The carried kind is gone with the press: a later release over the
    // picture adds nothing.
    h.move_to(at(0.5f, 0.5f));
    frame();
    // This press begins on the picture, not on a tile. A kind still remembered from the drags
    // above would be added by the release.
    h.press();
    frame();
    h.release();
    frame();
    EXPECT_TRUE(scene().layers.empty());
}

} // namespace add_element_tests
} // namespace zevo::add_element
