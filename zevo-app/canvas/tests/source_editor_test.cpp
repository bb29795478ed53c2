// The source editor of each kind: the kinds' default sources, what a web
// address is, the slide stepper, and the rows, picks and flags of the form.
#include "zevo-app/canvas/source_editor.hpp"

#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/sketchpad.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zevo::sources_panel {
namespace source_editor_tests {

using ui::WidgetRole;
using ui::testing::Harness;

// Room links are expected to be built on this base, even when the address being examined names
// another host.
constexpr std::string_view sketchpad = "https://sketch.example/";

// ---- Pure rules -------------------------------------------------------------

TEST(SourceKindDefault, EachKindStartsFromItsOwnDefaults) {
    // The camera's defaults are written out field by field, so a changed default fails here
    // instead of passing unnoticed. The blur settings hold usable values although the blur itself
    // is off.
    CameraSource camera;
    camera.blur.enabled = false;
    camera.blur.mode = BackgroundMode::Blur;
    camera.blur.strength = 0.7f;
    camera.blur.feather = 0.5f;
    camera.blur.colour = Rgb{0, 177, 64};
    camera.smart_zoom = false;
    camera.smart_zoom_amount = 1.6f;
    struct Case {
        SourceKind kind;
        std::string_view name;
        Source expected;
    };
    // Each row is checked in both directions: the kind must produce the source, and the source
    // must be recognised as that kind. The form needs both, since it stores only the source and
    // works out the kind from it.
    for (const Case& c : {
             Case{SourceKind::Camera, "Camera", camera},
             Case{SourceKind::Screen, "Screen share", ScreenTarget{std::nullopt, true}},
             Case{SourceKind::Window, "Window", WindowTarget{"", ""}},
             Case{SourceKind::Web, "Web page", WebSource{"", Orientation::Landscape}},
             Case{SourceKind::Colour, "Colour", Rgb{0, 0, 0}},
             Case{SourceKind::Image, "Image", ImageSource{std::nullopt}},
             Case{SourceKind::PowerPoint, "PowerPoint", PowerPointSource{std::nullopt, 0}},
         }) {
        EXPECT_EQ(add_element::default_source(c.kind), c.expected) << c.name;
        EXPECT_EQ(kind_of(c.expected), c.kind) << c.name;
        EXPECT_EQ(kind_name(c.kind), c.name);
    }
}

TEST(WebLinkCase, RoomsRemoteCamerasAndEverythingElse) {
    const std::string view = source::sketchpad_view_url(sketchpad, "ABCDEF");
    struct Case {
        std::string url;
        WebLink expected;
    };
    // In the second row the code "abc-def" loses its dash and is put in capitals, giving ABCDEF,
    // and the link uses the configured base instead of other.example. A view link with a name
    // becomes the matching push link, one with an empty name is a case of its own, and a push link
    // is treated like any other page. An address of spaces alone counts as no special link.
    for (const Case& c : {
             Case{view, {WebLinkKind::Room, "ABCDEF", "https://sketch.example/r/ABCDEF"}},
             Case{"https://other.example/r/abc-def",
                  {WebLinkKind::Room, "ABCDEF", "https://sketch.example/r/ABCDEF"}},
             // The sender's link is built on the service's own address,
             // whatever host the view link names.
             Case{"https://vdo.ninja/?view=zevoabc&cleanoutput",
                  {WebLinkKind::Push, "", "https://vdo.ninja/?push=zevoabc"}},
             Case{"https://vdo.example.org/?view=cam2",
                  {WebLinkKind::Push, "", "https://vdo.ninja/?push=cam2"}},
             Case{"https://vdo.ninja/?view=", {WebLinkKind::RemoteNoView, "", ""}},
             Case{"https://vdo.ninja/?push=zevoabc", {WebLinkKind::Other, "", ""}},
             Case{"https://example.com/page", {WebLinkKind::Other, "", ""}},
             Case{"", {WebLinkKind::Other, "", ""}},
             Case{"   ", {WebLinkKind::Other, "", ""}},
         })
        EXPECT_EQ(web_link_case(c.url, sketchpad), c.expected) << c.url;
}

TEST(SlideStepper, LabelAndArrowsForEveryPlaceInTheDeck) {
    // One more than this value does not fit in 64 bits. The label would wrap to "0 / 3", and a
    // test of the form slide + 1 < count would compare 0 with 3 and wrongly allow a step forward.
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        std::uint64_t slide;
        std::size_t count;
        SlideStepper expected;
    };
    // The stored slide counts from 0 and the label from 1, so slide 2 of 5 reads "3 / 5". The
    // first flag, for going back, is true for any slide above 0; the second, for going on, is true
    // only while a later slide exists, so slide 4 of 5 cannot advance. An empty deck allows
    // neither.
    for (const Case& c : {
             Case{0, 5, {"1 / 5", false, true}},
             Case{2, 5, {"3 / 5", true, true}},
             Case{4, 5, {"5 / 5", true, false}},
             // Past the end: shown as stored, only the way back works.
             Case{9, 5, {"10 / 5", true, false}},
             Case{0, 1, {"1 / 1", false, false}},
             Case{0, 0, {"1 / 0", false, false}},
             // The largest stored index neither wraps its label nor steps on.
             Case{top, 3, {"18446744073709551616 / 3", true, false}},
         })
        EXPECT_EQ(slide_stepper(c.slide, c.count), c.expected) << c.slide << " of " << c.count;
}

// ---- The form ---------------------------------------------------------------

// The editor drawn every frame over one entry, with the flags of the last
// frame kept.
class SourceEditorTest : public ::testing::Test {
protected:
    // The name, letterbox colour, flip and rotation get distinctive values, so that a change of
    // kind which reset the entry as a whole would be noticed.
    SourceEditorTest() : h({900, 1200}) {
        entry.id = 7;
        entry.name = "Desk";
        entry.letterbox = Rgb{1, 2, 3};
        entry.flip_h = true;
        entry.rotate = 2;
        displays = {display("HDMI-1", "Primary — 1920x1080", true),
                    display("HDMI-2", "Display 2 — 1280x1024", false)};
        in.sketchpad_base = std::string(sketchpad);
        in.sketchpad_room = "QRSTUV";
    }

    static screen::DisplayInfo display(std::string device, std::string label, bool primary) {
        screen::DisplayInfo d;
        d.device = std::move(device);
        d.label = std::move(label);
        d.primary = primary;
        return d;
    }

    // Two frames, so that geometry is read after the glyphs are baked; the
    // flags are the last frame's.
    void show(int frames = 2) {
        for (int i = 0; i < frames; ++i)
            h.frame([&](ui::Ui& ui) {
                // The lists are handed over again in every frame, so a test that edits displays or
                // windows sees the effect at its next show.
                in.displays = displays;
                in.windows = windows;
                result = source_editor(ui, entry, in);
            });
    }

    // Whether some frame between the click and now reported a change.
    bool click_changes(std::string_view label) {
        bool changed = false;
        const auto body = [&](ui::Ui& ui) {
            in.displays = displays;
            in.windows = windows;
            result = source_editor(ui, entry, in);
            changed |= result.changed;
        };
        // Drawn before the click so that the label is in the tree and the gathering body is the
        // one the harness now holds. The click draws with the body given last, so without this
        // frame its report would miss `changed`.
        h.frame(body);
        EXPECT_TRUE(h.click(label)) << label;
        h.frame(body);
        return changed;
    }

    // Opens the kind menu and picks `kind`; whether any frame reported a
    // change.
    bool pick_kind(std::string_view kind) {
        // Two clicks are needed: the first opens the menu, and the single frame after it draws the
        // entries so that the second can find one. Only the frames inside click_changes count
        // towards the result, so opening the menu is not covered by it.
        show();
        EXPECT_TRUE(h.click("Kind"));
        show(1);
        return click_changes(kind);
    }

    bool shows(std::string_view label) const { return h.find(label) != nullptr; }

    Harness h;
    NamedSource entry;
    std::vector<screen::DisplayInfo> displays;
    std::vector<window_capture::WindowInfo> windows;
    EditorInputs in;
    EditorResult result;
};

TEST_F(SourceEditorTest, ScreenToWindowAndBackGivesThePrimaryDisplayWithThePointerOn) {
    // Starts on the second display with the pointer off, the opposite of the defaults, so that the
    // way back shows whether the old choice was kept or replaced. It is replaced: leaving a kind
    // discards its settings.
    entry.source = ScreenTarget{"HDMI-2", false};
    const NamedSource before = entry;
    // The source is the only part of an entry that a change of kind may touch.
    const auto keeps_the_rest = [&] {
        EXPECT_EQ(entry.name, before.name);
        EXPECT_EQ(entry.letterbox, before.letterbox);
        EXPECT_EQ(entry.flip_h, before.flip_h);
        EXPECT_EQ(entry.flip_v, before.flip_v);
        EXPECT_EQ(entry.rotate, before.rotate);
        EXPECT_EQ(entry.crop, before.crop);
    };

    EXPECT_TRUE(pick_kind("Window"));
    EXPECT_EQ(entry.source, Source(WindowTarget{}));
    EXPECT_TRUE(shows("Pick a window:")) << "the picked kind's rows show at once";
    keeps_the_rest();

    EXPECT_TRUE(pick_kind("Screen share"));
    EXPECT_EQ(entry.source, Source(ScreenTarget{std::nullopt, true}));
    keeps_the_rest();
    // No device is stored at this point, and the form shows that state as the primary display
    // being selected.
    const ui::TreeNode* primary = h.find("Primary — 1920x1080", WidgetRole::RadioButton);
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary->selected, true);
}

TEST_F(SourceEditorTest, PickingTheKindItAlreadyHasReportsNothing) {
    // Address and orientation both differ from the default web source, so a pick that reset the
    // source to its defaults would be caught.
    entry.source = WebSource{"https://example.com", Orientation::Portrait};
    const Source before = entry.source;
    EXPECT_FALSE(pick_kind("Web page"));
    EXPECT_EQ(entry.source, before);
}

TEST_F(SourceEditorTest, EachKindShowsItsOwnRowsAndTheCommonOnes) {
    struct Case {
        std::string_view what;
        Source source;
        std::vector<std::string_view> shown;
        std::vector<std::string_view> absent;
    };
    const std::string room_line =
        "Sketchpad room ABCDEF — open https://sketch.example/r/ABCDEF on your tablet";
    // An address of two spaces counts as blank, so it gets the warning and the sketchpad button. A
    // room address gets the room's line instead, and a remote camera gets its push link with a
    // copy button. A remote camera without a view name gets none of these. A plain colour has
    // nothing to mirror or rotate, and a window not yet picked must not produce an empty
    // "Sharing:" line.
    const std::vector<Case> cases = {
        {"colour", Rgb{9, 9, 9}, {"Name:", "Kind:", "Colour"}, {"Behind it", "Mirror:", "Rotate:"}},
        {"camera", CameraSource{}, {"Name:", "Kind:", "Mirror:", "Rotate:"}, {"Behind it"}},
        {"blank web page",
         WebSource{"  ", Orientation::Landscape},
         {"Address:", "No address — this source will show nothing but its own colour.",
          "Turn this into a sketchpad room", "Behind it", "Mirror:"},
         {"Copy link"}},
        {"sketchpad",
         WebSource{source::sketchpad_view_url(sketchpad, "ABCDEF"), Orientation::Landscape},
         {room_line},
         {"Turn this into a sketchpad room", "Copy link",
          "No address — this source will show nothing but its own colour."}},
        {"remote camera",
         WebSource{"https://vdo.ninja/?view=zevoabc", Orientation::Landscape},
         {"Open on the sending device:", "Copy link", "https://vdo.ninja/?push=zevoabc",
          "Nothing appears until that device starts sending."},
         {"Turn this into a sketchpad room"}},
        {"remote camera without a view",
         WebSource{"https://vdo.ninja/?view=", Orientation::Landscape},
         {},
         {"Turn this into a sketchpad room", "Copy link", "Open on the sending device:"}},
        {"image",
         ImageSource{},
         {"Choose image…", "(none chosen)", "Letterboxed, never stretched.", "Behind it"},
         {}},
        {"window", WindowTarget{}, {"Pick a window:", "No windows found.", "Behind it"}, {"Sharing:  ()"}},
    };
    for (const Case& c : cases) {
        entry.source = c.source;
        show();
        for (std::string_view label : c.shown)
            EXPECT_TRUE(shows(label)) << c.what << ": " << label;
        for (std::string_view label : c.absent)
            EXPECT_FALSE(shows(label)) << c.what << ": " << label;
        // Drawing the form must not report a change by itself, or the caller would treat every
        // frame as an edit.
        EXPECT_FALSE(result.changed) << c.what;
    }
}

TEST_F(SourceEditorTest, TheSketchpadButtonPointsABlankAddressAtTheRoomsViewLink) {
    entry.source = WebSource{"", Orientation::Landscape};
    show();
    // The address becomes the base, the offered room and the view flag. The next show then
    // recognises that address as a room, which is why the room's line replaces the button without
    // any further state.
    EXPECT_TRUE(click_changes("Turn this into a sketchpad room"));
    EXPECT_EQ(std::get<WebSource>(entry.source).url, "https://sketch.example/r/QRSTUV?view=1");
    show();
    EXPECT_TRUE(shows("Sketchpad room QRSTUV — open https://sketch.example/r/QRSTUV on your tablet"));
}

TEST_F(SourceEditorTest, CopyLinkPutsThePushLinkOnTheClipboardAndChangesNothing) {
    entry.source = WebSource{"https://vdo.ninja/?view=zevoabc", Orientation::Landscape};
    const NamedSource before = entry;
    show();
    EXPECT_FALSE(click_changes("Copy link"));
    EXPECT_EQ(h.copied_texts(), std::vector<std::string>{"https://vdo.ninja/?push=zevoabc"});
    // The whole entry is compared, so copying may not alter any field, not just the address.
    EXPECT_EQ(entry, before);
}

TEST_F(SourceEditorTest, RadioSelectionFollowsTheStoredDisplay) {
    struct Case {
        std::optional<std::string> device;
        bool primary_selected;
        bool second_selected;
    };
    // A missing device and the primary's own name both select the primary. A name that matches no
    // connected display selects nothing; it does not fall back to the primary.
    for (const Case& c : {
             Case{std::nullopt, true, false},
             Case{"HDMI-2", false, true},
             Case{"HDMI-1", true, false},
             // A display that is no longer connected: none until one is picked.
             Case{"DP-9", false, false},
         }) {
        entry.source = ScreenTarget{c.device, true};
        show();
        EXPECT_EQ(h.find("Primary — 1920x1080", WidgetRole::RadioButton)->selected, c.primary_selected);
        EXPECT_EQ(h.find("Display 2 — 1280x1024", WidgetRole::RadioButton)->selected, c.second_selected);
    }

    // Also the one already selected stores its device and counts as a change.
    entry.source = ScreenTarget{std::nullopt, true};
    show();
    // The radio already looks selected because no device is stored. Clicking it turns "whichever
    // is primary" into the fixed device HDMI-1, which is a real difference and is reported as a
    // change.
    EXPECT_TRUE(click_changes("Primary — 1920x1080"));
    EXPECT_EQ(std::get<ScreenTarget>(entry.source).device, "HDMI-1");

    // Without displays only the list gives way to a message; the pointer option stays.
    displays.clear();
    show();
    EXPECT_TRUE(shows("No displays found."));
    EXPECT_TRUE(shows("Include the mouse pointer"));
}

TEST_F(SourceEditorTest, WindowsWithTheChosenTitleAreAllSelectedAndAClickTakesTitleAndProgram) {
    windows = {
        {"Notes", "notes.exe", 100, 100}, {"Notes", "other.exe", 100, 100}, {"Mail", "mail.exe", 100, 100}};
    // The stored program matches none of the open windows. Both windows titled "Notes" are still
    // marked, which shows that the selection goes by title alone, while the "Sharing" line repeats
    // the stored pair as it is.
    entry.source = WindowTarget{"Notes", "gone.exe"};
    show();
    for (const char* line : {"Notes  —  notes.exe", "Notes  —  other.exe"})
        EXPECT_EQ(h.find(line, WidgetRole::Selectable)->selected, true) << line;
    EXPECT_EQ(h.find("Mail  —  mail.exe", WidgetRole::Selectable)->selected, false);
    EXPECT_TRUE(shows("Sharing: Notes (gone.exe)"));

    EXPECT_TRUE(click_changes("Mail  —  mail.exe"));
    EXPECT_EQ(entry.source, Source(WindowTarget{"Mail", "mail.exe"}));
}

TEST_F(SourceEditorTest, AStoredRotationPastAWholeTurnShowsItsQuarterTurnUntilOneIsPicked) {
    entry.source = ImageSource{};
    // Five quarter turns leave one after a whole turn, 5 mod 4 = 1, so 90° is marked. Showing this
    // must not write 1 back, since that would alter the entry without a choice by the user; only
    // the click on 180° stores a new value, 2.
    entry.rotate = 5;
    show();
    EXPECT_EQ(h.find("90°", WidgetRole::RadioButton)->selected, true);
    EXPECT_EQ(entry.rotate, 5);
    EXPECT_FALSE(result.changed);

    EXPECT_TRUE(click_changes("180°"));
    EXPECT_EQ(entry.rotate, 2);
}

TEST_F(SourceEditorTest, ChooseImageAsksTheCallerForAFileAndChangesNothing) {
    entry.source = ImageSource{};
    show();
    // The click draws its own frame, so the flag can be read straight after it. The plain
    // h.frame() that follows repeats the same form without input and must find the flag cleared,
    // or the caller would ask for a file again.
    ASSERT_TRUE(h.click("Choose image…"));
    EXPECT_TRUE(result.choose_file);
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(entry.source, Source(ImageSource{}));
    h.frame();
    EXPECT_FALSE(result.choose_file) << "only in the frame of the click";
}

TEST_F(SourceEditorTest, TheSlideStepperMovesWithinTheDeck) {
    // Slide 9 lies past the end of a deck of five. One step back gives 8, still past the end: the
    // stepper moves by one and does not jump to the last slide.
    entry.source = PowerPointSource{"/talks/deck.pptx", 9};
    in.slide_count = 5;
    show();
    EXPECT_TRUE(shows("10 / 5"));
    EXPECT_TRUE(h.find("Previous slide", WidgetRole::Button)->enabled);
    EXPECT_FALSE(h.find("Next slide", WidgetRole::Button)->enabled);
    EXPECT_TRUE(click_changes("Previous slide"));
    EXPECT_EQ(std::get<PowerPointSource>(entry.source).slide, 8u);

    entry.source = PowerPointSource{"/talks/deck.pptx", 0};
    in.slide_count = 1;
    show();
    EXPECT_TRUE(shows("1 / 1"));
    EXPECT_FALSE(h.find("Previous slide", WidgetRole::Button)->enabled);
    EXPECT_FALSE(h.find("Next slide", WidgetRole::Button)->enabled);

    // A deck that failed to load shows its error in place of the stepper.
    in.capture_error = "The file is not a presentation.";
    show();
    EXPECT_TRUE(shows("The file is not a presentation."));
    EXPECT_FALSE(shows("1 / 1"));
    EXPECT_EQ(h.find("Previous slide"), nullptr);
}

} // namespace source_editor_tests
} // namespace zevo::sources_panel
