// The preview notice rules in their order, with their texts, buttons and
// placement, over a scene and library built for each case; the first layer
// error of the publisher's scene; the stale-backend check.
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/live/notices.hpp"
#include "zevo-core/config/profile.hpp"
#include "zevo-core/config/source_library.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::notices {
namespace notices_tests {

// Checks that one notice at most is chosen from a fixed order of rules: the scene's sources come
// first, then the installed backend, then publishing, then the error texts. Most cases start from
// `all_well()`, spoil one or more inputs and compare the whole notice with an expected value
// shared by the tests. Further tests build a `SceneRuntime` by hand to see which layer's error is
// reported, and the last ones ask a running App, whose config must be filled in before
// `make_app()`.
constexpr std::uint64_t camera_id = 1;
// Its `WindowTarget` is left at its defaults, which makes it a source that exists but is not
// finished.
constexpr std::uint64_t blank_window_id = 2;
constexpr std::uint64_t screen_id = 3;
constexpr std::uint64_t colour_id = 4;
// Must stay out of `library()`, whose ids run from 1 to 4, so that a reference to it dangles.
constexpr std::uint64_t missing_id = 99;

// Takes the name and source by value and moves them into the entry, so callers can pass
// temporaries without a further copy.
NamedSource named(std::uint64_t id, std::string name, Source source) {
    NamedSource entry;
    entry.id = id;
    entry.name = std::move(name);
    entry.source = std::move(source);
    return entry;
}

SourceLibrary library() {
    SourceLibrary lib;
    lib.sources.push_back(named(camera_id, "Camera", CameraSource{}));
    lib.sources.push_back(named(blank_window_id, "Window", WindowTarget{}));
    lib.sources.push_back(named(screen_id, "Screen", ScreenTarget{}));
    lib.sources.push_back(named(colour_id, "Green", Rgb{40, 200, 80}));
    // One above the highest id in use, so that a source added later would not share an id with
    // these four.
    lib.next_id = 5;
    return lib;
}

// A scene without boxes. An empty `source` leaves it with no main source, and an id is stored
// without checking that a library holds it.
Profile single(std::optional<std::uint64_t> source) {
    Profile p = Profile::make("Scene");
    p.source_id = source;
    return p;
}

// Builds a scene of boxes, one per entry, where an empty entry becomes an empty box. The main
// source is not set here, which lets a case show that a split scene does not need one.
Profile split(const std::vector<std::optional<std::uint64_t>>& boxes) {
    Profile p = Profile::make("Split");
    // Having a `SplitScreen` at all is what makes the scene split, even when the list is empty and
    // no box is added.
    p.dual = SplitScreen{};
    for (const auto& id : boxes) {
        Slot slot;
        slot.source_id = id;
        p.dual->slots.push_back(slot);
    }
    return p;
}

// Everything in order: a scene with its camera, the backend installed and
// current, live, no errors.
NoticeInputs all_well(const Profile& scene, const SourceLibrary& lib) {
    NoticeInputs in;
    // The inputs keep pointers to the scene and the library, not copies, so both must outlive the
    // returned value. Passing a temporary would leave a dangling pointer.
    in.scene = &scene;
    in.library = &lib;
    in.backend_installed = true;
    in.backend_state = backend::BackendState::Current;
    in.published = true;
    return in;
}

const PreviewNotice nothing_to_show{"This scene has nothing to show yet, so the picture is black.", 1,
                                    "Choose a source", true};
const PreviewNotice none_of_the_boxes{"This scene is split into boxes but none of them has a source yet.", 1,
                                      "Choose sources", true};
const PreviewNotice not_installed{"The camera is not installed yet, so no other app can see it.", 8,
                                  "Install it", true};
const PreviewNotice stale{
    "The installed camera backend is from a different build of this app. It keeps working, on the old code.",
    8, "Reinstall", false};
const PreviewNotice not_published{
    "Not published yet, so this picture is not reaching Zoom, Meet or Teams. Go Live is on the title bar.", 9,
    "", true};

// The expected notice for any of the error inputs: they differ in text alone, so one helper covers
// background removal, layers, text recogniser and camera.
PreviewNotice error(std::string text) {
    return {std::move(text), 9, "", false};
}

TEST(PreviewNotice, TakesTheFirstRuleThatApplies) {
    const SourceLibrary lib = library();
    // `adjust` is a plain function pointer, so the lambdas in the table cannot capture anything;
    // whatever they change has to be reachable through the inputs.
    const struct {
        std::string_view name;
        Profile scene;
        void (*adjust)(NoticeInputs&);
        std::optional<PreviewNotice> notice;
    } cases[] = {
        {"no source", single(std::nullopt), [](NoticeInputs&) {}, nothing_to_show},
        {"no source wins over everything later", single(std::nullopt),
         [](NoticeInputs& in) {
             // Three later rules would apply as well, yet the missing source is still what gets
             // reported.
             in.backend_installed = false;
             in.published = false;
             in.camera_error = "camera gone";
         },
         nothing_to_show},
        {"an unset source", single(blank_window_id), [](NoticeInputs&) {},
         PreviewNotice{"The source this scene shows is not finished, so it has nothing to draw.", 1,
                       "Finish it", true}},
        {"a main id the library does not hold is no source", single(missing_id), [](NoticeInputs&) {},
         nothing_to_show},
        {"no library at all holds nothing", single(camera_id), [](NoticeInputs& in) { in.library = nullptr; },
         nothing_to_show},
        {"none of three boxes", split({std::nullopt, std::nullopt, std::nullopt}), [](NoticeInputs&) {},
         none_of_the_boxes},
        {"no boxes at all", split({}), [](NoticeInputs&) {}, none_of_the_boxes},
        {"one of three empty", split({camera_id, std::nullopt, screen_id}), [](NoticeInputs&) {},
         PreviewNotice{"1 of the 3 boxes in this scene is empty, so the backdrop shows through it.", 1,
                       "Fill them", false}},
        {"two of three empty", split({std::nullopt, screen_id, std::nullopt}), [](NoticeInputs&) {},
         PreviewNotice{"2 of the 3 boxes in this scene are empty, so the backdrop shows through them.", 1,
                       "Fill them", false}},
        {"a box id the library does not hold is an empty box", split({camera_id, missing_id, screen_id}),
         [](NoticeInputs&) {},
         PreviewNotice{"1 of the 3 boxes in this scene is empty, so the backdrop shows through it.", 1,
                       "Fill them", false}},
        {"only dangling box ids", split({missing_id, missing_id}), [](NoticeInputs&) {}, none_of_the_boxes},
        {"a split scene's missing main source does not count", split({camera_id, screen_id}),
         [](NoticeInputs& in) { in.published = false; }, not_published},
        {"an unset source in a box is still a source", split({camera_id, blank_window_id}),
         [](NoticeInputs&) {}, std::nullopt},
        {"not installed", single(camera_id), [](NoticeInputs& in) { in.backend_installed = false; },
         not_installed},
        {"not installed wins over stale", single(camera_id),
         [](NoticeInputs& in) {
             // A backend that is both missing and stale is reported as missing: reinstalling makes
             // sense only for something that is installed.
             in.backend_installed = false;
             in.backend_state = backend::BackendState::Stale;
         },
         not_installed},
        {"stale", single(camera_id),
         [](NoticeInputs& in) {
             // Also not published, which shows that the stale rule comes before the publishing
             // rule.
             in.backend_state = backend::BackendState::Stale;
             in.published = false;
         },
         stale},
        {"an unknown state is not stale", single(camera_id),
         [](NoticeInputs& in) {
             // Were an unknown state treated as stale, the reinstall notice would win here.
             // Getting the publishing notice shows that the rule asks for `Stale` itself, not for
             // anything other than `Current`.
             in.backend_state = backend::BackendState::Unknown;
             in.published = false;
         },
         not_published},
        {"not published", single(camera_id),
         [](NoticeInputs& in) {
             // An error is set too, but it has to wait: publishing is checked before the error
             // texts.
             in.published = false;
             in.blur_error = "blur failed";
         },
         not_published},
        {"background removal first", single(camera_id),
         [](NoticeInputs& in) {
             // All four errors are set, and each of the next three cases drops the one that won
             // before. Together they fix the order: blur, layer, text recogniser, camera.
             in.blur_error = "blur failed";
             in.layer_error = "window closed";
             in.ocr_error = "no recogniser";
             in.camera_error = "camera gone";
         },
         error("blur failed")},
        {"then the layers", single(camera_id),
         [](NoticeInputs& in) {
             in.layer_error = "window closed";
             in.ocr_error = "no recogniser";
             in.camera_error = "camera gone";
         },
         error("window closed")},
        {"then the text recogniser", single(camera_id),
         [](NoticeInputs& in) {
             in.ocr_error = "no recogniser";
             in.camera_error = "camera gone";
         },
         error("no recogniser")},
        {"then the camera", single(camera_id), [](NoticeInputs& in) { in.camera_error = "camera gone"; },
         error("camera gone")},
        {"all well", single(camera_id), [](NoticeInputs&) {}, std::nullopt},
    };
    for (const auto& c : cases) {
        // Fresh inputs for each case, so one case's changes cannot leak into the next. They point
        // at `c.scene`, which lives in the table and so outlasts the check.
        NoticeInputs in = all_well(c.scene, lib);
        c.adjust(in);
        // Compares the whole optional notice, so a wrong button or flag fails as well as a wrong
        // text, and the cases without a notice must give none.
        EXPECT_EQ(preview_notice(in), c.notice) << c.name;
    }
}

TEST(PreviewNotice, WithoutAnySceneThereIsNothingToShow) {
    // No scene is assigned, only the backend and publishing flags. The result must be the same
    // notice as for a scene that has no source.
    NoticeInputs in;
    in.backend_installed = true;
    in.published = true;
    EXPECT_EQ(preview_notice(in), nothing_to_show);
}

TEST(PreviewNotice, PassesASourcesErrorTextUnchanged) {
    const SourceLibrary lib = library();
    const Profile scene = single(camera_id);
    NoticeInputs in = all_well(scene, lib);
    // Braces and a line break stay as the source wrote them.
    in.layer_error = "Could not open {} \"deck.pptx\"\nsecond line";
    // Error texts come from outside and may hold anything. If the text were used as a format
    // string, the {} in it would be taken for a placeholder.
    EXPECT_EQ(preview_notice(in), error(*in.layer_error));
}

TEST(StaleBackend, IsTheReinstallNoticeWithAButton) {
    // Both the action and the button decide: "Reinstall" counts with action 8 or 1 but not 9, and
    // the button has to match exactly, including its capital letter.
    const struct {
        int action;
        std::string_view button;
        bool stale;
    } cases[] = {{8, "Reinstall", true},
                 {1, "Reinstall", true},
                 {9, "Reinstall", false},
                 {8, "Install it", false},
                 {8, "reinstall", false}};
    // The text is just "m", so the answer cannot depend on the wording of the message.
    for (const auto& c : cases)
        EXPECT_EQ(is_stale_backend(PreviewNotice{"m", c.action, std::string(c.button), false}), c.stale)
            << c.action << " " << c.button;
    const SourceLibrary lib = library();
    const Profile scene = single(camera_id);
    NoticeInputs in = all_well(scene, lib);
    in.backend_state = backend::BackendState::Stale;
    // Dereferencing needs a notice to be there; the stale state set just above guarantees one
    // under the rules tested earlier.
    EXPECT_TRUE(is_stale_backend(*preview_notice(in)));
    // The state is still stale, but the rule for a missing backend now wins, and its "Install it"
    // button is not the reinstall one.
    in.backend_installed = false;
    EXPECT_FALSE(is_stale_backend(*preview_notice(in)));
}

// A deck layer for `source`, enabled or not.
Layer deck_layer(std::uint64_t id, std::uint64_t source, bool enabled) {
    Layer layer = Layer::make_of_kind(NewLayerKind::Source, id);
    // `std::get` throws if the layer holds another kind, so this relies on the `Source` kind asked
    // for in the line above.
    std::get<SourceLayer>(layer.kind).source_id = source;
    layer.enabled = enabled;
    return layer;
}

TEST(FirstLayerError, IsTheFirstDrawnEnabledLayerWithAnError) {
    SceneRuntime scene;
    // Ids 10 to 12 keep these decks apart from the ids of `library()`, and 99 is still unknown
    // here.
    scene.sources.sources.push_back(named(10, "Talk", PowerPointSource{"talk.pptx", 0}));
    scene.sources.sources.push_back(named(11, "Other", PowerPointSource{"other.pptx", 0}));
    // This deck has no file chosen, so no entry in the worker's results is made for it below.
    scene.sources.sources.push_back(named(12, "Unset deck", PowerPointSource{}));
    // Results are keyed by the file path, which must equal the path in the source; a deck read
    // that is given a string carries it as its error.
    scene.workers.decks["talk.pptx"] = screen::deck_read(std::string("talk.pptx could not be read"));
    scene.workers.decks["other.pptx"] = screen::deck_read(std::string("other.pptx could not be read"));
    // Both decks have failed by now, but an error counts only when a layer of the scene uses the
    // deck.
    EXPECT_EQ(first_layer_error(scene), std::nullopt) << "no layers";

    // The first layer's deck is unset, the second's source does not exist and the third is
    // disabled, so the search passes over them. The fourth, showing "Talk", is the first with an
    // error to report, ahead of the fifth.
    scene.profile.layers = {deck_layer(1, 12, true), deck_layer(2, missing_id, true),
                            deck_layer(3, 11, false), deck_layer(4, 10, true), deck_layer(5, 11, true)};
    EXPECT_EQ(first_layer_error(scene), "talk.pptx could not be read");
    // Index 2 is the layer with id 3, which shows "Other". Once enabled it stands before the
    // "Talk" layer, so its error takes over: the order of the layers decides, not that of the
    // sources.
    scene.profile.layers[2].enabled = true;
    EXPECT_EQ(first_layer_error(scene), "other.pptx could not be read");
}

// Adds nothing to the App fixture; it gives these tests a suite name of their own.
class AppNotice : public zevo::testing::AppFixture {};

TEST_F(AppNotice, GathersTheSceneTheBackendAndPublishing) {
    config.sources = library();
    // Gives the first scene a source, so the cases that pick it get past the source rules and
    // reach the backend and publishing rules.
    config.profiles[0].source_id = camera_id;
    config.active_profile = 1; // "B", which has no source
    const struct {
        std::string_view name;
        std::size_t scene;
        bool registered;
        backend::BackendState state;
        std::optional<PreviewNotice> notice;
    } cases[] = {
        {"the active scene has no source", 1, true, backend::BackendState::Current, nothing_to_show},
        {"the backend is not registered", 0, false, backend::BackendState::Current, not_installed},
        {"the backend is stale", 0, true, backend::BackendState::Stale, stale},
        {"not live", 0, true, backend::BackendState::Current, not_published},
    };
    for (const auto& c : cases) {
        config.active_profile = c.scene;
        // Parts are built anew for every case because `make_app()` takes them by move, and each
        // case needs its own backend answers.
        AppParts parts = fake_parts();
        // Captures the row by reference. That holds because the table outlives the App, which is
        // destroyed at the end of each pass.
        parts.backend_registered = [&c] { return c.registered; };
        parts.backend_state = [&c] { return c.state; };
        auto app = make_app(std::move(parts));
        // None of these Apps has gone live, so the publishing rule would apply to every row; the
        // first three show which rules come before it.
        EXPECT_EQ(preview_notice(*app), c.notice) << c.name;
    }
}

TEST_F(AppNotice, IsNoneOnceLiveWithEverythingInOrder) {
    config.sources = library();
    // A plain colour needs no camera, so no device has to open for the scene to have something to
    // draw.
    config.profiles[0].source_id = colour_id;
    config.active_profile = 0;
    AppParts parts = fake_parts();
    parts.backend_registered = [] { return true; };
    parts.backend_state = [] { return backend::BackendState::Current; };
    auto app = make_app(std::move(parts));
    app->go_live();
    // Stops the test if going live failed; the next check would otherwise report a wrong notice
    // instead of the real cause.
    ASSERT_TRUE(app->live());
    EXPECT_EQ(preview_notice(*app), std::nullopt);
    app->stop_live();
    // The notice is back as soon as the App stops, so it follows the current state and does not
    // remember having been live.
    EXPECT_EQ(preview_notice(*app), not_published);
}

} // namespace notices_tests
} // namespace zevo::notices
