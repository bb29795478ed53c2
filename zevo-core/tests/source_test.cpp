// Sources: descriptions, labels, unset sources and the library's ids and names.
#include "zevo-core/config/source.hpp"
#include "zevo-core/config/source_library.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace zevo {
namespace {

// The default mode and strength are those of a new CameraSource, so camera_with_blur(true) differs
// from it only in being enabled.
Source camera_with_blur(bool enabled, BackgroundMode mode = BackgroundMode::Blur, float strength = 0.7f) {
    CameraSource c;
    c.blur.enabled = enabled;
    c.blur.mode = mode;
    c.blur.strength = strength;
    return c;
}

TEST(SourceDescribe, ByVariant) {
    // Forty characters are the most that is shown whole. One more is cut to 39 and an ellipsis,
    // and the scheme in front does not count towards the length.
    const std::string forty(40, 'a');
    struct Case {
        Source source;
        std::string text;
    };
    // The camera text depends on enabled alone, so Image mode still reads as blurred. Blank titles
    // and addresses count as not chosen, including U+3000, a space outside ASCII. A special web
    // label needs a usable code: an empty view falls back to the plain address. File names start
    // after the last slash or backslash, so "pics/" leaves nothing after "Image ". Slides are
    // stored from 0 and shown from 1, so 2 becomes slide 3. Colours are lower-case hex: 0, 177, 64
    // gives 00b140.
    const Case cases[] = {
        {CameraSource{}, "Camera"},
        {camera_with_blur(true, BackgroundMode::Image), "Camera, background blurred"},
        {ScreenTarget{std::nullopt, true}, "Screen (primary)"},
        {ScreenTarget{std::string("\\\\.\\DISPLAY2"), false}, "Screen \\\\.\\DISPLAY2"},
        {WindowTarget{" \t ", "a.exe"}, "Window (none chosen)"},
        {WindowTarget{"  Notes  ", ""}, "Window Notes"},
        {WebSource{"\u3000", Orientation::Landscape}, "Web page (no address)"},
        {WebSource{"https://pad.example.com/r/abc234", Orientation::Landscape}, "Sketchpad ABC234"},
        {WebSource{"https://pad.example.com/r/abc?view=1", Orientation::Landscape},
         "Web pad.example.com/r/abc?view=1"},
        {WebSource{"https://vdo.ninja/?view=zevoabc&cleanoutput", Orientation::Landscape},
         "VDO.Ninja zevoabc"},
        {WebSource{"https://vdo.ninja/?push=zevoabc", Orientation::Landscape}, "Web vdo.ninja/?push=zevoabc"},
        {WebSource{"https://vdo.ninja/?view=", Orientation::Landscape}, "Web vdo.ninja/?view="},
        {WebSource{"https://" + forty, Orientation::Portrait}, "Web " + forty},
        {WebSource{"https://" + forty + "b", Orientation::Portrait}, "Web " + std::string(39, 'a') + "…"},
        {Rgb{0, 177, 64}, "Colour #00b140"},
        {Rgb{255, 10, 171}, "Colour #ff0aab"},
        {ImageSource{}, "Image (none chosen)"},
        {ImageSource{"C:\\pics\\logo.png"}, "Image logo.png"},
        {ImageSource{"/home/me/logo.png"}, "Image logo.png"},
        {ImageSource{"logo.png"}, "Image logo.png"},
        {ImageSource{"pics/"}, "Image "},
        {PowerPointSource{}, "PowerPoint (none chosen)"},
        {PowerPointSource{"D:\\talks\\talk.pptx", 2}, "PowerPoint talk.pptx — slide 3"},
        {PowerPointSource{"deck.pptx", 0}, "PowerPoint deck.pptx — slide 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(source::describe(c.source), c.text);
}

TEST(SourceShortText, TrimsSchemesAndCutsAtACharacterBoundary) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"  https://example.com  ", "example.com"},
        {"https://https://http://x", "x"},
        {"http://https://x", "https://x"}, // https is only taken off before http
        {"HTTPS://x", "HTTPS://x"},
        {std::string(40, 'x'), std::string(40, 'x')},
        {std::string(41, 'x'), std::string(39, 'x') + "…"},
        // Byte 39 falls inside "é" (bytes 38 and 39): cut before it.
        {std::string(38, 'x') + "é" + "yyy", std::string(38, 'x') + "…"},
        {std::string(39, 'x') + "é" + "y", std::string(39, 'x') + "…"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(source::short_text(c.in), c.out) << c.in;
}

TEST(SourceUnset, NeedsInputOnlyWhereTheUserMustChoose) {
    // The title alone decides for a window; a program name does not make up for a blank one.
    EXPECT_TRUE(source::is_unset(WindowTarget{"  ", "chrome.exe"}));
    EXPECT_FALSE(source::is_unset(WindowTarget{"Notes", ""}));
    EXPECT_TRUE(source::is_unset(WebSource{" ", Orientation::Landscape}));
    EXPECT_FALSE(source::is_unset(WebSource{"x", Orientation::Landscape}));
    EXPECT_TRUE(source::is_unset(ImageSource{}));
    EXPECT_TRUE(source::is_unset(ImageSource{" "}));
    EXPECT_FALSE(source::is_unset(ImageSource{"a.png"}));
    // A slide number without a file still counts as unset, because only the path is looked at.
    EXPECT_TRUE(source::is_unset(PowerPointSource{std::nullopt, 3}));
    EXPECT_TRUE(source::is_unset(PowerPointSource{"\n", 0}));
    EXPECT_FALSE(source::is_unset(PowerPointSource{"d.pptx", 0}));
    // These three have nothing that must be picked first, so even their default values are ready
    // to use.
    EXPECT_FALSE(source::is_unset(CameraSource{}));
    EXPECT_FALSE(source::is_unset(ScreenTarget{}));
    EXPECT_FALSE(source::is_unset(Rgb{}));
}

TEST(SourceLabel, NameAloneWhenItIsTheDescription) {
    NamedSource entry;
    // The name is compared with the description without regard to ASCII case, and on a match the
    // label keeps the spelling of the name.
    entry.name = "camera";
    entry.source = CameraSource{};
    EXPECT_EQ(entry.display_label(), "camera");
    entry.name = "Slides";
    entry.source = PowerPointSource{"deck.pptx", 0};
    EXPECT_EQ(entry.display_label(), "Slides — PowerPoint deck.pptx — slide 1");
    // The hex digits fold too: the description is "Colour #00b140".
    entry.name = "colour #00B140";
    entry.source = Rgb{0, 177, 64};
    EXPECT_EQ(entry.display_label(), "colour #00B140");
    // Only ASCII letters fold: a name in other capitals is not the description.
    entry.name = "CAMERA, BACKGROUND BLURRED";
    entry.source = camera_with_blur(true);
    EXPECT_EQ(entry.display_label(), "CAMERA, BACKGROUND BLURRED");
    // The name is not trimmed before comparing, so the trailing space makes it differ, and it
    // stays in the label as the first of two spaces before the dash.
    entry.name = "Camera ";
    EXPECT_EQ(entry.display_label(), "Camera  — Camera, background blurred");
}

// Entries built here bypass add, so a test can set up repeated ids and names and leave next_id as
// it was, as a file might.
NamedSource entry_with_id(std::uint64_t id, std::string name) {
    NamedSource e;
    e.id = id;
    e.name = std::move(name);
    return e;
}

TEST(SourceLibrary, IdsComeFromTheLargestIdAndNextId) {
    SourceLibrary empty;
    // An empty library has next_id 0, yet ids start at 1.
    EXPECT_EQ(empty.add(CameraSource{}, "Camera"), 1u);
    EXPECT_EQ(empty.next_id, 2u);

    SourceLibrary lib;
    lib.sources = {entry_with_id(3, "a"), entry_with_id(7, "b")};
    // The new id is the larger of next_id and the highest id plus one. Here 7 + 1 = 8 beats a
    // stale 5; further down, 20 beats 8 + 1 = 9.
    lib.next_id = 5;
    EXPECT_EQ(lib.add(Rgb{}, "c"), 8u);
    EXPECT_EQ(lib.next_id, 9u);
    lib.next_id = 20;
    EXPECT_EQ(lib.add(Rgb{}, "d"), 20u);
    EXPECT_EQ(lib.next_id, 21u);

    // A removed id is not given again.
    lib.remove(20);
    EXPECT_EQ(SourceLibrary::find(lib.sources, 20), nullptr);
    // After the removal the highest id left is 8, so only next_id, at 21, keeps 20 from being used
    // twice.
    EXPECT_EQ(lib.add(Rgb{}, "e"), 21u);
    EXPECT_EQ(lib.next_id, 22u);

    // The reference points into the vector, so it would be invalid after another add.
    const NamedSource& added = lib.sources.back();
    EXPECT_EQ(added.letterbox, (Rgb{0, 0, 0}));
    EXPECT_FALSE(added.flip_h);
    EXPECT_FALSE(added.flip_v);
    EXPECT_EQ(added.rotate, 0u);
    EXPECT_EQ(added.crop, Crop{});
}

TEST(SourceLibrary, FindRemoveAndEntriesReadFromAFile) {
    SourceLibrary lib;
    lib.sources = {entry_with_id(2, "first"), entry_with_id(5, "x"), entry_with_id(2, "second")};
    // With a repeated id the first entry in order is found.
    EXPECT_EQ(SourceLibrary::find(lib.sources, 2)->name, "first");
    EXPECT_EQ(SourceLibrary::find(lib.sources, std::nullopt), nullptr);
    EXPECT_EQ(SourceLibrary::find(lib.sources, 9), nullptr);
    // find returns a pointer to the entry in the list and not to a copy, so a change made through
    // it is a change to the library.
    SourceLibrary::find(lib.sources, 5)->name = "renamed";
    EXPECT_EQ(lib.sources[1].name, "renamed");

    // Both entries with id 2 go, not only the one that find returns.
    lib.remove(2);
    ASSERT_EQ(lib.sources.size(), 1u);
    EXPECT_EQ(lib.sources[0].id, 5u);
    lib.remove(42);
    EXPECT_EQ(lib.sources.size(), 1u);
    // Neither assigning the list nor removing from it touches next_id; only add catches up with
    // the ids.
    EXPECT_EQ(lib.next_id, 0u);
}

TEST(SourceLibrary, UniqueNames) {
    SourceLibrary lib;
    EXPECT_EQ(lib.sources.size(), 0u);
    lib.add(ScreenTarget{std::nullopt, true}, "Screen share");
    lib.add(ScreenTarget{std::string("B"), true}, "Screen share");
    // Names compare with case, so this one is free and stays without a number.
    lib.add(ScreenTarget{std::string("C"), true}, "screen share");
    EXPECT_EQ(lib.sources[1].name, "Screen share 2");
    EXPECT_EQ(lib.sources[2].name, "screen share");

    // Numbers start at 2 and the first gap is used: 2 is taken, so 3 is given although 4 exists. A
    // number already in the name is not read as a counter, so "Camera 2" becomes "Camera 2 2".
    lib.sources = {entry_with_id(1, "Camera"), entry_with_id(2, "Camera 2"), entry_with_id(3, "Camera 4")};
    EXPECT_EQ(lib.unique_name("Camera"), "Camera 3");
    EXPECT_EQ(lib.unique_name("Camera 2"), "Camera 2 2");
    EXPECT_EQ(lib.unique_name("Other"), "Other");
}

TEST(SourceLibrary, FindOrAddMatchesWholeSources) {
    SourceLibrary lib;
    // The ids are kept because find_or_add answers with an id: one of these when the source is
    // already there, a new one otherwise.
    const auto window = lib.add(WindowTarget{"Notes", "notes.exe"}, "Notes");
    const auto camera = lib.add(camera_with_blur(true, BackgroundMode::Blur, 0.7f), "Cam");

    // Equal source under another name: the existing entry, name kept.
    EXPECT_EQ(lib.find_or_add(WindowTarget{"Notes", "notes.exe"}, "Other"), window);
    EXPECT_EQ(lib.sources.size(), 2u);
    EXPECT_EQ(lib.sources[0].name, "Notes");
    EXPECT_EQ(lib.next_id, 3u);

    // Texts compare byte for byte: case and spaces make another source.
    EXPECT_EQ(lib.find_or_add(WindowTarget{"notes", "notes.exe"}, "Notes"), 3u);
    EXPECT_EQ(lib.find_or_add(WindowTarget{" Notes", "notes.exe"}, "Notes"), 4u);
    EXPECT_EQ(lib.sources[3].name, "Notes 3");

    // Every field of the background effect counts.
    EXPECT_EQ(lib.find_or_add(camera_with_blur(true, BackgroundMode::Blur, 0.7f), "x"), camera);
    // A strength of 0.71 in place of 0.7 is enough to make another source.
    EXPECT_EQ(lib.find_or_add(camera_with_blur(true, BackgroundMode::Blur, 0.71f), "x"), 5u);

    // A NaN is never equal, so such a source is always added.
    CameraSource odd;
    odd.smart_zoom_amount = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(lib.find_or_add(odd, "odd"), 6u);
    EXPECT_EQ(lib.find_or_add(odd, "odd"), 7u);

    // Entry fields take no part.
    lib.sources[0].flip_h = true;
    lib.sources[0].letterbox = Rgb{9, 9, 9};
    EXPECT_EQ(lib.find_or_add(WindowTarget{"Notes", "notes.exe"}, "y"), window);
    EXPECT_EQ(lib.find_or_add(ImageSource{}, "Image"), 8u);
    // Two sources without a file still differ by variant, and the shared name does not make them
    // match.
    EXPECT_EQ(lib.find_or_add(PowerPointSource{}, "Image"), 9u);
}

} // namespace
} // namespace zevo
