// JSON forms of sources, library entries and the library.
#include "json_paths.hpp"

#include "zevo-core/config/source_json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zevo {
namespace {

using testing_json::from_text;
using testing_json::from_value;
using testing_json::text_message;
using testing_json::value_message;

// Reads the same JSON twice, straight from the text and through a parsed value, and requires equal
// results. A failure is recorded here and T{} may be returned, so a test that expects the defaults
// still fails when reading did.
template <typename T> T read(const std::string& text) {
    auto v = json::from_str<T>(text);
    EXPECT_TRUE(v) << text << ": " << v.error().to_string();
    auto w = json::from_value<T>(*json::value_from_str(text));
    EXPECT_TRUE(w) << text << ": " << w.error().to_string();
    if (v && w)
        EXPECT_EQ(*v, *w) << text;
    return v ? *v : T{};
}

TEST(SourceJson, MissingKeysTakeTheirDefaults) {
    EXPECT_EQ(read<Source>(R"({"type":"Camera"})"), Source(CameraSource{}));
    // In the array form the first element is the type and the rest are the fields in order,
    // without their names.
    EXPECT_EQ(read<Source>(R"(["Camera"])"), Source(CameraSource{}));
    const auto camera = std::get<CameraSource>(read<Source>(R"({"type":"Camera"})"));
    EXPECT_EQ(camera.blur, BackgroundEffect{});
    EXPECT_FALSE(camera.smart_zoom);
    EXPECT_EQ(camera.smart_zoom_amount, 1.6f);
    // A whole number is accepted for a float field, though a boolean or a string is not.
    EXPECT_EQ(
        std::get<CameraSource>(read<Source>(R"({"type":"Camera","smart_zoom_amount":2})")).smart_zoom_amount,
        2.0f);

    // The type may come after other keys, so fields met before it must be kept until the variant
    // is known.
    EXPECT_EQ(read<Source>(R"({"cursor":true,"type":"Screen"})"), Source(ScreenTarget{std::nullopt, true}));
    EXPECT_EQ(read<Source>(R"(["Screen",null,true])"), Source(ScreenTarget{std::nullopt, true}));
    EXPECT_EQ(read<Source>(R"(["Window","T","t.exe"])"), Source(WindowTarget{"T", "t.exe"}));
    // An enum value without data can also be written as an object with one key and null.
    EXPECT_EQ(read<Source>(R"({"type":"Web","url":"u","orientation":{"Portrait":null}})"),
              Source(WebSource{"u", Orientation::Portrait}));
    // Unknown keys such as alpha are ignored, and so are nested unknown values, as with zoom
    // below.
    EXPECT_EQ(read<Source>(R"({"type":"Colour","r":0,"g":177,"b":64,"alpha":255})"), Source(Rgb{0, 177, 64}));
    EXPECT_EQ(read<Source>(R"(["Colour",1,2,3])"), Source(Rgb{1, 2, 3}));
    EXPECT_EQ(read<Source>(R"({"type":"Image","path":null,"zoom":[1,{"deep":[[]]}]})"),
              Source(ImageSource{}));
    EXPECT_EQ(read<Source>(R"({"type":"Image"})"), Source(ImageSource{}));
    EXPECT_EQ(read<Source>(R"(["Image",null])"), Source(ImageSource{}));
    EXPECT_EQ(read<Source>(R"({"type":"PowerPoint"})"), Source(PowerPointSource{}));
    // The slide may be left off the end of the array because it has a default. The path may not:
    // SourceErrors shows that the bare array with only the type is refused, while the object form
    // without a path is accepted.
    EXPECT_EQ(read<Source>(R"(["PowerPoint","d.pptx"])"), Source(PowerPointSource{"d.pptx", 0}));

    const auto entry =
        read<NamedSource>(R"({"id":4,"name":"Screen","source":{"cursor":true,"type":"Screen"},"other":1})");
    // Only the keys present in the text are set here; the other fields keep their initial values,
    // which is what the reader must produce for missing keys.
    NamedSource expected;
    expected.id = 4;
    expected.name = "Screen";
    expected.source = ScreenTarget{std::nullopt, true};
    EXPECT_EQ(entry, expected);

    // Three of the eight elements are given, the three that are required. The source inside is an
    // array as well, so both levels use the short form.
    const auto from_array = read<NamedSource>(R"([5,"Deck",["PowerPoint","talk.pptx",2]])");
    EXPECT_EQ(from_array.id, 5u);
    EXPECT_EQ(from_array.source, Source(PowerPointSource{"talk.pptx", 2}));
    EXPECT_EQ(from_array.letterbox, (Rgb{0, 0, 0}));
    EXPECT_EQ(from_array.crop, Crop{});

    // Neither key of the library is required, so an empty object and an empty array both give the
    // default library.
    EXPECT_EQ(read<SourceLibrary>("{}"), SourceLibrary{});
    EXPECT_EQ(read<SourceLibrary>("[]"), SourceLibrary{});
    const auto lib = read<SourceLibrary>(R"({"sources":[[1,"Cam",["Camera"]]],"next_id":7})");
    ASSERT_EQ(lib.sources.size(), 1u);
    EXPECT_EQ(lib.next_id, 7u);

    // The screen record is read on its own too.
    EXPECT_EQ(read<ScreenTarget>("[null,true]"), (ScreenTarget{std::nullopt, true}));
}

// One input and the exact message expected for it, without the line and column that from_text
// adds.
struct ErrorCase {
    std::string text;
    std::string message;
};

TEST(SourceJson, SourceErrors) {
    // The names are matched by exact case, so `camera` is unknown although `Camera` is read.
    const std::string variants =
        "expected one of `Camera`, `Screen`, `Window`, `Web`, `Colour`, `Image`, `PowerPoint`";
    // Lengths in the messages leave out the type element: a bare window array has length 0. For
    // too few elements the number is the position of the first required one that is absent, not
    // the count given. `"blur":[true]` holds one element but reports 2, since mode at position 1
    // has a default and strength at position 2 has none. Too many elements report the real count.
    // An explicit null is not the same as a missing key, so it is an error wherever the type has
    // no null form.
    const ErrorCase cases[] = {
        {R"({"type":"camera"})", "unknown variant `camera`, " + variants},
        {R"({"type":3})", "invalid type: integer `3`, expected variant identifier"},
        {"[]", "missing field `type`"},
        {"{}", "missing field `type`"},
        {R"("Camera")", "invalid type: string \"Camera\", expected internally tagged enum Source"},
        {"null", "invalid type: null, expected internally tagged enum Source"},
        {R"({"type":"Camera","blur":{"enabled":true}})", "missing field `strength`"},
        {R"({"type":"Camera","blur":{}})", "missing field `enabled`"},
        {R"({"type":"Camera","blur":null})", "invalid type: null, expected struct BackgroundEffect"},
        {R"({"type":"Camera","blur":[true]})",
         "invalid length 2, expected struct BackgroundEffect with 7 elements"},
        {R"({"type":"Camera","smart_zoom":1})", "invalid type: integer `1`, expected a boolean"},
        {R"({"type":"Camera","smart_zoom":null})", "invalid type: null, expected a boolean"},
        {R"({"type":"Camera","smart_zoom_amount":true})", "invalid type: boolean `true`, expected f32"},
        {R"({"type":"Camera","smart_zoom_amount":"2"})", "invalid type: string \"2\", expected f32"},
        {R"(["Camera",{"enabled":false,"strength":1},false,1,2])",
         "invalid length 4, expected 3 elements in sequence"},
        {R"({"type":"Screen"})", "missing field `cursor`"},
        {R"(["Screen",null])", "invalid length 1, expected struct ScreenTarget with 2 elements"},
        {R"({"type":"Window","title":"t"})", "missing field `exe`"},
        {R"(["Window"])", "invalid length 0, expected struct WindowTarget with 2 elements"},
        {R"({"type":"Web","url":"u"})", "missing field `orientation`"},
        {R"({"type":"Web"})", "missing field `url`"},
        {R"({"type":"Web","url":null,"orientation":"Portrait"})", "invalid type: null, expected a string"},
        {R"({"type":"Web","url":"u","orientation":"landscape"})",
         "unknown variant `landscape`, expected `Landscape` or `Portrait`"},
        {R"(["Web","u"])", "invalid length 1, expected struct variant Source::Web with 2 elements"},
        {R"(["Web"])", "invalid length 0, expected struct variant Source::Web with 2 elements"},
        {R"(["Web","u","Portrait",1])", "invalid length 3, expected 2 elements in sequence"},
        {R"({"type":"Colour"})", "missing field `r`"},
        {R"({"type":"Colour","R":1,"g":2,"b":3})", "missing field `r`"},
        {R"({"type":"Colour","r":300,"g":2,"b":3})", "invalid value: integer `300`, expected u8"},
        {R"({"type":"Colour","r":-1,"g":2,"b":3})", "invalid value: integer `-1`, expected u8"},
        {R"({"type":"Colour","r":1.0,"g":2,"b":3})", "invalid type: floating point `1.0`, expected u8"},
        {R"(["Colour",1,2])", "invalid length 2, expected struct Rgb with 3 elements"},
        {R"(["Colour",1,2,3,4])", "invalid length 4, expected 3 elements in sequence"},
        {R"({"type":"Image","path":5})", "invalid type: integer `5`, expected a string"},
        {R"(["Image"])", "invalid length 0, expected struct variant Source::Image with 1 element"},
        {R"(["Image","a","b"])", "invalid length 2, expected 1 element in sequence"},
        {R"({"type":"PowerPoint","slide":-1})", "invalid value: integer `-1`, expected usize"},
        {R"({"type":"PowerPoint","slide":3.0})", "invalid type: floating point `3.0`, expected usize"},
        {R"({"type":"PowerPoint","slide":"2"})", "invalid type: string \"2\", expected usize"},
        {R"(["PowerPoint"])", "invalid length 0, expected struct variant Source::PowerPoint with 2 elements"},
        {R"(["PowerPoint",null,1,2])", "invalid length 3, expected 2 elements in sequence"},
    };
    // Both ways of reading must give the same message, so a change to one of them has to be made
    // in the other.
    for (const auto& c : cases) {
        EXPECT_EQ(text_message<Source>(c.text), c.message) << c.text;
        EXPECT_EQ(value_message<Source>(c.text), c.message) << c.text;
    }
    // The text path sees a repeated key that the parsed value has already
    // reduced to its later value.
    EXPECT_EQ(text_message<Source>(R"({"type":"Image","path":"a","path":"b"})"), "duplicate field `path`");
    // The repeat is an error even though both values are the same.
    EXPECT_EQ(text_message<Source>(R"({"type":"Camera","type":"Camera"})"), "duplicate field `type`");
    // The later type wins in the parsed value, so the object is read as a screen, which then lacks
    // its required cursor.
    EXPECT_EQ(value_message<Source>(R"({"type":"Camera","type":"Screen"})"), "missing field `cursor`");
    // When reading succeeds, from_value gives back the compact JSON of the result, which shows
    // here that the later path was kept.
    EXPECT_EQ(from_value<Source>(R"({"type":"Image","path":"a","path":"b"})"),
              R"({"type":"Image","path":"b"})");
    // Column 24 is the closing brace: only there is it certain that the key will not come.
    EXPECT_EQ(from_text<Source>(R"({"type":"Web","url":"u"})"),
              "missing field `orientation` at line 1 column 24");
}

TEST(SourceJson, EntryAndLibraryErrors) {
    // The eight elements of an entry are id, name, source, letterbox, flip_h, flip_v, rotate and
    // crop. The first three are required, and the earliest missing one is named. Rotate is stored
    // in 8 bits, so 256 is one past its range. A crop must have its four sides once it is given,
    // although the whole crop may be left out.
    const ErrorCase cases[] = {
        {R"({"id":1})", "missing field `name`"},
        {R"({"id":1,"name":"n"})", "missing field `source`"},
        {R"([1,"n"])", "invalid length 2, expected struct NamedSource with 8 elements"},
        {R"({"id":1,"name":"n","source":{"type":"Camera"},"rotate":256})",
         "invalid value: integer `256`, expected u8"},
        {R"({"id":-1,"name":"n","source":["Camera"]})", "invalid value: integer `-1`, expected u64"},
        {R"({"id":1,"name":"n","source":["Camera"],"crop":[0.1,0.1,0]})",
         "invalid length 3, expected struct Crop with 4 elements"},
        {R"({"id":1,"name":"n","source":["Camera"],"letterbox":null})",
         "invalid type: null, expected struct Rgb"},
        {"5", "invalid type: integer `5`, expected struct NamedSource"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_message<NamedSource>(c.text), c.message) << c.text;
        EXPECT_EQ(value_message<NamedSource>(c.text), c.message) << c.text;
    }
    // Leaving the key out gives an empty list, but null does not.
    EXPECT_EQ(text_message<SourceLibrary>(R"({"sources":null})"), "invalid type: null, expected a sequence");
    EXPECT_EQ(text_message<SourceLibrary>(R"({"sources":[],"next_id":-2})"),
              "invalid value: integer `-2`, expected u64");
    // An error deep inside an entry comes up unchanged, with no mention of which entry or source
    // it was in.
    EXPECT_EQ(text_message<SourceLibrary>(R"({"sources":[{"id":1,"name":"a","source":{"type":"Web"}}]})"),
              "missing field `url`");
    EXPECT_EQ(text_message<SourceLibrary>(R"("x")"),
              "invalid type: string \"x\", expected struct SourceLibrary");
}

TEST(SourceJson, WrittenForm) {
    SourceLibrary lib;
    lib.add(Rgb{0, 177, 64}, "Green");
    // One field is moved off its default, so the text shows that changed and default values are
    // both written out.
    lib.sources[0].rotate = 1;
    // The layout is fixed: two spaces for each level, keys in declared order, and whole floats
    // with a decimal part, as in 0.0. next_id is 2 because the single add used id 1.
    EXPECT_EQ(json::pretty(lib), R"({
  "sources": [
    {
      "id": 1,
      "name": "Green",
      "source": {
        "type": "Colour",
        "r": 0,
        "g": 177,
        "b": 64
      },
      "letterbox": {
        "r": 0,
        "g": 0,
        "b": 0
      },
      "flip_h": false,
      "flip_v": false,
      "rotate": 1,
      "crop": {
        "left": 0.0,
        "right": 0.0,
        "top": 0.0,
        "bottom": 0.0
      }
    }
  ],
  "next_id": 2
})");

    // Floats are written with the fewest digits that give the same float back, so 0.7f appears as
    // 0.7 and not as 0.699999988. Absent optional values are written as null. The slide is the
    // largest 64-bit number; passing it through a double would round it up to
    // 18446744073709551616.
    const std::pair<Source, std::string> cases[] = {
        {CameraSource{},
         R"({"type":"Camera","blur":{"enabled":false,"mode":"Blur","strength":0.7,"image_path":null,)"
         R"("video_path":null,"colour":{"r":0,"g":177,"b":64},"feather":0.5},"smart_zoom":false,)"
         R"("smart_zoom_amount":1.6})"},
        {ScreenTarget{std::nullopt, true}, R"({"type":"Screen","device":null,"cursor":true})"},
        {WindowTarget{"T", "t.exe"}, R"({"type":"Window","title":"T","exe":"t.exe"})"},
        {WebSource{"u", Orientation::Portrait}, R"({"type":"Web","url":"u","orientation":"Portrait"})"},
        {ImageSource{}, R"({"type":"Image","path":null})"},
        {PowerPointSource{"d.pptx", 18446744073709551615u},
         R"({"type":"PowerPoint","path":"d.pptx","slide":18446744073709551615})"},
    };
    // Checked in both directions, so the written text must also be accepted by both ways of
    // reading.
    for (const auto& [source, text] : cases) {
        EXPECT_EQ(json::compact(source), text);
        EXPECT_EQ(read<Source>(text), source);
    }
}

TEST(SourceJson, ALibraryReadsBackFromItsWrittenForm) {
    SourceLibrary lib;
    CameraSource cam;
    // The image path is set although the mode is Colour: fields that the mode does not use must
    // survive as well. 0.1f has no exact binary form, so it also tests the float digits.
    cam.blur =
        BackgroundEffect{true, BackgroundMode::Colour, 0.25f, "a.png", std::nullopt, Rgb{1, 2, 3}, 0.1f};
    cam.smart_zoom = true;
    lib.add(cam, "Cam");
    lib.add(ScreenTarget{std::string("DISPLAY2"), false}, "Screen");
    // Quotes here, backslashes in the image path and a non-ASCII letter in the address each have
    // to be escaped or passed through without loss.
    lib.add(WindowTarget{"Notes \"1\"", "n.exe"}, "Notes");
    lib.add(WebSource{"https://example.com/?a=1&b=\u00e9", Orientation::Landscape}, "Web");
    lib.add(Rgb{255, 0, 7}, "Red");
    lib.add(ImageSource{"C:\\pics\\a.png"}, "Image");
    lib.add(PowerPointSource{"talk.pptx", 4}, "Talk");
    // Entries 2, 3 and 4 are Notes, Web and Red, so crop, flip and letterbox each differ from the
    // default on a separate entry.
    lib.sources[2].crop = Crop{0.1f, 0.2f, 0.3f, 0.4f};
    lib.sources[3].flip_v = true;
    lib.sources[4].letterbox = Rgb{9, 8, 7};
    // Library equality takes in the entries and next_id, which stands at 8 after seven adds.
    EXPECT_EQ(read<SourceLibrary>(json::pretty(lib)), lib);
}

} // namespace
} // namespace zevo
