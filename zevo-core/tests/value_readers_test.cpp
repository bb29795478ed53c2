// Current settings records read from parsed values: object and array forms,
// nested at any depth, with the value path's error texts. Entries come in
// ascending key order, a repeated key keeps its last value, and extra array
// elements are "fewer elements in array".
#include "read_outcomes.hpp"

#include "zevo-core/config/hotkey_json.hpp"
#include "zevo-core/config/layer_json.hpp"
#include "zevo-core/config/note_json.hpp"
#include "zevo-core/config/split_screen_json.hpp"
#include "zevo-core/lower_third/lower_third_json.hpp"
#include "zevo-core/overlay/border_json.hpp"
#include "zevo-core/overlay/settings_json.hpp"
#include "zevo-core/overlay/style_json.hpp"
#include "zevo-core/transition/transition_json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>

namespace zevo {
namespace {

using testing_json::Outcome;
using testing_json::value_outcome;

// Feeds JSON text through the parsed-value readers of many settings records and checks either the
// exact outcome or the resulting record. Tables of cases go through check, where an outcome is the
// record written back as JSON or the error message. Where single fields or defaults matter,
// read_value returns the record itself for comparison. The tests move from single numbers and
// texts to objects, defaults, arrays and finally wrong top-level kinds. The style text here leaves
// out two keys on purpose and is used inside a nested layer further down.
const std::string kStyle = R"({"font_path":null,"size_px":32,"color":[255,255,255],"anchor":"BottomLeft",)"
                           R"("offset_x":0,"offset_y":0,"background":true,"background_color":[0,0,0],)"
                           R"("background_opacity":0.5,"padding":8})";
const std::string kMusic =
    R"({"enabled":false,"volume":0.6,"fade_in_ms":1500,"fade_out_ms":1500,"loop_music":true})";

// The text must be valid JSON, because the parse result is dereferenced without a check; only the
// conversion to T may fail. The error is read only when the expectation fails, as there is none
// otherwise. A failed read returns a default T so that the test can go on, and since the failure
// is already recorded, a later comparison with defaults cannot hide it.
template <typename T> T read_value(const std::string& text) {
    auto v = json::from_value<T>(*json::value_from_str(text));
    EXPECT_TRUE(v) << text << ": " << v.error().message;
    return v ? *v : T{};
}

// Holds a pointer to the reader for one record type, so rows for different records can stand in
// the same table.
struct Case {
    Outcome read;
    std::string input, outcome;
};

// A failed expectation reports the line inside this loop, not the row of the table, so the printed
// input is what identifies the case.
void check(std::span<const Case> cases) {
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.input), c.outcome) << c.input;
}

TEST(ValueReaders, NumbersTextsAndBooleans) {
    // Left open after the last key: each row adds the number and the closing brace.
    const std::string chord = R"({"ctrl":true,"alt":false,"shift":false,"vk":)";
    // Integer fields judge the kind of number before its range. 256 is an integer that does not
    // fit and gives "invalid value", while 255.0 and 1e16 are floating point and give "invalid
    // type" although they are whole. -0 counts as floating point too, since an integer cannot keep
    // its sign. Float fields are more lenient and take integers, so 2 is written back as 2.0, but
    // a number in quotes is refused everywhere. For vk, 4294967295 is the last value accepted and
    // 4294967296 the first refused.
    const Case cases[] = {
        {&value_outcome<Rgb>, R"({"r":255,"g":0,"b":0})", R"({"r":255,"g":0,"b":0})"},
        {&value_outcome<Rgb>, R"({"r":256,"g":0,"b":0})", "invalid value: integer `256`, expected u8"},
        {&value_outcome<Rgb>, R"({"r":-1,"g":0,"b":0})", "invalid value: integer `-1`, expected u8"},
        {&value_outcome<Rgb>, R"({"r":255.0,"g":0,"b":0})",
         "invalid type: floating point `255.0`, expected u8"},
        {&value_outcome<Rgb>, R"({"r":"5","g":0,"b":0})", "invalid type: string \"5\", expected u8"},
        {&value_outcome<Hotkey>, chord + "4294967295}",
         R"({"ctrl":true,"alt":false,"shift":false,"vk":4294967295})"},
        {&value_outcome<Hotkey>, chord + "4294967296}", "invalid value: integer `4294967296`, expected u32"},
        {&value_outcome<Hotkey>, chord + "2.0}", "invalid type: floating point `2.0`, expected u32"},
        {&value_outcome<Hotkey>, chord + "1e16}", "invalid type: floating point `1e16`, expected u32"},
        {&value_outcome<Hotkey>, chord + "1.5e-7}", "invalid type: floating point `1.5e-7`, expected u32"},
        {&value_outcome<Hotkey>, chord + "-0}", "invalid type: floating point `-0.0`, expected u32"},
        {&value_outcome<Hotkey>, R"({"ctrl":1,"alt":false,"shift":false,"vk":1})",
         "invalid type: integer `1`, expected a boolean"},
        {&value_outcome<Visibility>, R"({"live":true,"blanked":0})",
         "invalid type: integer `0`, expected a boolean"},
        {&value_outcome<LayerRect>, R"({"x":2,"y":-3,"w":0.5,"h":7})",
         R"({"x":2.0,"y":-3.0,"w":0.5,"h":7.0})"},
        {&value_outcome<LayerRect>, R"({"x":"2","y":0,"w":0,"h":0})",
         "invalid type: string \"2\", expected f32"},
        {&value_outcome<LowerThird>, R"({"title":null})", "invalid type: null, expected a string"},
        {&value_outcome<LowerThird>, R"({"subtitle":5})", "invalid type: integer `5`, expected a string"},
        {&value_outcome<Note>,
         R"({"id":1,"text":"t","rect":[0,0,1,1],"font_color":[0,0,0],)"
         R"("background":[1,1,1],"font_size":12,"font_path":5})",
         "invalid type: integer `5`, expected a string"},
        {&value_outcome<Layer>, R"({"id":-1,"name":"n","enabled":true})",
         "invalid value: integer `-1`, expected u64"},
        {&value_outcome<Layer>, R"({"id":3.0,"name":"n","enabled":true})",
         "invalid type: floating point `3.0`, expected u64"},
        {&value_outcome<Slot>, R"({"rect":[0,0,1,1],"source_id":"3"})",
         "invalid type: string \"3\", expected u64"},
    };
    check(cases);

    // Every number is a 32-bit float; beyond its range it is infinite.
    const LayerRect big = read_value<LayerRect>(R"([1e300,-1e300,7,-3])");
    // 1e300 is a valid double but far above the largest float, about 3.4e38. The read succeeds and
    // the sign decides which infinity results.
    EXPECT_EQ(big.x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(big.y, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(big.w, 7.0f);
    EXPECT_EQ(big.h, -3.0f);
}

TEST(ValueReaders, ObjectForm) {
    // In the first row the keys sort as b, g, r, so the -1 of b is reported and the 300 of r is
    // never reached. Keys are case-sensitive and unknown ones are skipped, which is why R, G and B
    // end as a missing r. Missing keys are then reported in the record's own order, not
    // alphabetically: a layer with only "enabled" lacks id first. Keys with a default are passed
    // over, so a layer without visibility, placement and kind reports only kind. Null is no
    // substitute for leaving out a nested record or list.
    const Case cases[] = {
        // Entries are visited in ascending key order: the first bad entry by
        // key decides, and missing keys come only after every entry.
        {&value_outcome<Rgb>, R"({"r":300,"g":0,"b":-1})", "invalid value: integer `-1`, expected u8"},
        {&value_outcome<Rgb>, R"({"r":"x","g":0,"b":"y"})", "invalid type: string \"y\", expected u8"},
        {&value_outcome<Rgb>, R"({"g":1,"b":2})", "missing field `r`"},
        {&value_outcome<Rgb>, R"({"R":1,"G":2,"B":3})", "missing field `r`"},
        {&value_outcome<TextStyle>, R"({"size_px":"x","align":5})",
         "invalid type: integer `5`, expected string or map"},
        {&value_outcome<TextStyle>, R"({"align":"Center"})",
         "unknown variant `Center`, expected one of `Left`, `Centre`, `Right`"},
        {&value_outcome<TextStyle>, R"({"padding":1})", "missing field `size_px`"},
        {&value_outcome<Layer>, R"({"kind":5,"name":5})",
         "invalid type: integer `5`, expected internally tagged enum LayerKind"},
        {&value_outcome<Layer>, R"({"id":1,"name":"n","enabled":true})", "missing field `kind`"},
        {&value_outcome<Layer>, R"({"enabled":true})", "missing field `id`"},
        {&value_outcome<Placement>, R"({"anchor":"TopLeft","offset_x":0,"offset_y":0,"flip_h":true})",
         "missing field `flip_v`"},
        {&value_outcome<Placement>,
         R"({"anchor":"TopLeft","offset_x":0,"offset_y":0,"flip_h":true,"flip_v":true,"rotate":256})",
         "invalid value: integer `256`, expected u8"},
        {&value_outcome<Visibility>, R"({"live":true,"blanked":false})", "missing field `counting`"},
        {&value_outcome<LayerRect>, R"({"x":1,"y":2,"w":3})", "missing field `h`"},
        {&value_outcome<Note>,
         R"({"id":1,"text":"t","rect":[0,0,1,1],"font_color":[0,0,0],"background":[1,1,1]})",
         "missing field `font_size`"},
        {&value_outcome<Slot>, R"({"above":null,"rect":[0,0,1,1]})",
         "invalid type: null, expected struct Caption"},
        {&value_outcome<Slot>, R"({"fit":"Fill"})", "missing field `rect`"},
        {&value_outcome<SplitScreen>, R"({"backdrop":null})", "invalid type: null, expected struct Rgb"},
        {&value_outcome<SplitScreen>, R"({"slots":{}})", "invalid type: map, expected a sequence"},
        {&value_outcome<SplitScreen>, R"({"first":null,"second":null})",
         R"({"slots":[],"backdrop":{"r":0,"g":0,"b":0}})"},
        {&value_outcome<Transition>, R"({"kind":"Fade","direction":"Left","duration_ms":500})",
         "missing field `blinds`"},
        {&value_outcome<Transition>,
         R"({"kind":"Fade","direction":"Left","duration_ms":5,"blinds":8,"bars_colours":null})",
         "invalid type: null, expected a sequence"},
        {&value_outcome<Transition>,
         R"({"kind":"Fade","direction":"Left","duration_ms":5,"blinds":8,"bars_colours":[[1,2,3],[1,2]]})",
         "invalid length 2, expected struct Rgb with 3 elements"},
        {&value_outcome<Transition>,
         R"({"kind":"Fade","direction":"Left","duration_ms":5,"blinds":8,"via":{}})", "missing field `r`"},
        {&value_outcome<Hotkeys>, R"({"freeze":{"ctrl":true}})", "missing field `alt`"},
        {&value_outcome<Hotkeys>, R"({"blank":null})", "invalid type: null, expected struct Hotkey"},
        {&value_outcome<BlankSettings>,
         R"({"mode":"Color","color":[0,0,0],"music":{"enabled":true,)"
         R"("fade_in_ms":1,"fade_out_ms":1,"loop_music":true}})",
         "missing field `volume`"},
        {&value_outcome<Backdrop>, R"({"mode":"Color","Color":[0,0,0]})", "missing field `color`"},
        {&value_outcome<BorderSettings>, R"({"enabled":true})", "missing field `thickness`"},
        {&value_outcome<PointerHalo>, R"({"enabled":true,"radius":1,"opacity":1})", "missing field `color`"},
        {&value_outcome<CountdownBehaviour>,
         R"({"duration_secs":1,"backdrop":{"mode":"Color","color":[0,0,0]}})",
         "missing field `use_blank_backdrop`"},
        {&value_outcome<MusicSettings>, R"({"enabled":true,"path":null,"device":null})",
         "missing field `volume`"},
    };
    check(cases);
}

TEST(ValueReaders, ObjectFormDefaults) {
    const Transition t =
        read_value<Transition>(R"({"kind":"Fade","direction":"Left","duration_ms":500,"blinds":8})");
    // Starts from the built-in values and changes only what the input sets differently. The 8
    // blinds in the input equal the default, so they need no line here.
    Transition expected;
    expected.kind = TransitionKind::Fade;
    expected.direction = Direction::Left;
    expected.duration_ms = 500;
    EXPECT_EQ(t, expected);
    // The comparison above takes its expectation from Transition itself, so it would still pass if
    // a default changed. The literal checks here and further down hold the actual values.
    EXPECT_EQ(t.bars_colours.size(), 6u);
    EXPECT_EQ(t.stinger_colour, (Rgb{17, 20, 26}));

    const Transition via = read_value<Transition>(
        R"({"kind":"Cut","direction":"Up","duration_ms":1,"blinds":2,"via":[1,2,3],"bars_colours":[]})");
    EXPECT_EQ(via.via, (Rgb{1, 2, 3}));
    // An explicit empty list must not be replaced by the six default colours.
    EXPECT_TRUE(via.bars_colours.empty());

    EXPECT_EQ(read_value<Hotkeys>("{}"), Hotkeys{});
    // Each hotkey has a default, so an empty array is as complete as an empty object. A single
    // hotkey has none, and its empty array is refused.
    EXPECT_EQ(read_value<Hotkeys>("[]"), Hotkeys{});
    EXPECT_EQ(read_value<Hotkeys>("{}").mute, (Hotkey{true, true, false, 77}));
    EXPECT_EQ(read_value<LowerThird>("{}"), LowerThird{});
    EXPECT_EQ(read_value<LowerThird>("[]"), LowerThird{});
    EXPECT_EQ(read_value<LowerThird>("{}").title, "Your Name");

    // Leaves out music as a whole, which gives the default settings. That differs from a music
    // object that is present but incomplete: it must carry its required keys, such as volume. The
    // unknown key holds a nested value to show that skipping does not depend on its shape.
    const BlankSettings blank =
        read_value<BlankSettings>(R"({"mode":"Image","color":[1,2,3],"show_watermark":[{}]})");
    EXPECT_TRUE(blank.unmute_on_stop);
    EXPECT_EQ(blank.music, MusicSettings{});
    EXPECT_EQ(blank.image_path, std::nullopt);

    const Note note = read_value<Note>(
        R"({"id":1,"text":"t","rect":[0,0,1,1],"font_color":[0,0,0],"background":[1,1,1],"font_size":12,"font_path":null})");
    EXPECT_EQ(note.align, NoteAlign::Left);
    EXPECT_EQ(note.line_height, 1.25f);
    EXPECT_EQ(note.opacity, 0.92f);

    // The rectangle is the only key a slot cannot do without; captions and fit fall back to their
    // defaults.
    const Slot slot = read_value<Slot>(R"({"rect":[0,0,1,1]})");
    EXPECT_EQ(slot.above, Caption{});
    EXPECT_EQ(slot.fit, Fit::Fill);
    EXPECT_EQ(read_value<Caption>("{}"), Caption{});
    EXPECT_EQ(read_value<Caption>("{}").gap, 0.012f);

    // A repeated key keeps its last value.
    EXPECT_EQ(read_value<Rgb>(R"({"r":1,"g":2,"b":3,"r":4})"), (Rgb{4, 2, 3}));
}

TEST(ValueReaders, ArrayForm) {
    // The length in "invalid length" for a short array is the position of the first element that
    // is required but absent, not always the array's size. A layer of three elements reports 5,
    // because elements 3 and 4, visibility and placement, have defaults and kind at position 5 has
    // none. An empty slot reports 1 for the same reason. An optional path or colour may be missing
    // from an object yet still needs its place in an array: a backdrop of two elements fails and
    // passes once null is added. For arrays that are too long, the number is the full size.
    const Case cases[] = {
        {&value_outcome<Rgb>, "[255,128]", "invalid length 2, expected struct Rgb with 3 elements"},
        {&value_outcome<Rgb>, "[1,2,3,4]", "invalid length 4, expected fewer elements in array"},
        {&value_outcome<Rgb>, "[]", "invalid length 0, expected struct Rgb with 3 elements"},
        // Element errors come before the count of extra elements.
        {&value_outcome<Rgb>, "[1,2,-3,4]", "invalid value: integer `-3`, expected u8"},
        {&value_outcome<Layer>, R"([1,"n",true])", "invalid length 5, expected struct Layer with 6 elements"},
        {&value_outcome<Layer>, R"([1,"n",true,[true,true,true]])",
         "invalid length 5, expected struct Layer with 6 elements"},
        {&value_outcome<Layer>, R"([1,"n",true,[true,true,true],["Center",0,0,false,false]])",
         "invalid length 5, expected struct Layer with 6 elements"},
        {&value_outcome<Layer>, R"([1,"n",true,[true,true,true],["Center",0,0,false,false],5])",
         "invalid type: integer `5`, expected internally tagged enum LayerKind"},
        {&value_outcome<Slot>, "[]", "invalid length 1, expected struct Slot with 6 elements"},
        {&value_outcome<Slot>, "[null]", "invalid length 1, expected struct Slot with 6 elements"},
        {&value_outcome<TextStyle>, R"([null,32,[255,255,255],"BottomLeft",0,0,true,[0,0,0],0.5])",
         "invalid length 9, expected struct TextStyle with 12 elements"},
        {&value_outcome<Transition>, R"(["Fade","Left",500,8])",
         "invalid length 4, expected struct Transition with 11 elements"},
        {&value_outcome<Backdrop>, R"(["Color",[0,0,0]])",
         "invalid length 2, expected struct Backdrop with 3 elements"},
        {&value_outcome<Backdrop>, R"(["Color",[0,0,0],null])",
         R"({"mode":"Color","color":{"r":0,"g":0,"b":0},"image_path":null})"},
        {&value_outcome<Caption>, "[null]", "invalid type: null, expected a string"},
        {&value_outcome<Hotkey>, "[true,true,true,1,2]",
         "invalid length 5, expected fewer elements in array"},
        {&value_outcome<Hotkeys>, "[null]", "invalid type: null, expected struct Hotkey"},
        {&value_outcome<Note>, R"([1,"t",[0,0,1,1],[0,0,0],[1,1,1]])",
         "invalid length 5, expected struct Note with 10 elements"},
        {&value_outcome<SplitScreen>, R"([[],null])", "invalid type: null, expected struct Rgb"},
        {&value_outcome<SplitScreen>, R"([[],[0,0,0],null,null,1])",
         "invalid length 5, expected fewer elements in array"},
        {&value_outcome<Placement>, R"(["Center",0,0,false])",
         "invalid length 4, expected struct Placement with 6 elements"},
        {&value_outcome<Visibility>, "[true,true]",
         "invalid length 2, expected struct Visibility with 3 elements"},
        {&value_outcome<MusicSettings>, "[true]",
         "invalid length 1, expected struct MusicSettings with 7 elements"},
        {&value_outcome<BlankSettings>, R"(["Color",[0,0,0]])",
         "invalid length 2, expected struct BlankSettings with 5 elements"},
        {&value_outcome<BorderSettings>, R"([true,1,2,3,[0,0,0],1,"Color"])",
         "invalid length 7, expected struct BorderSettings with 9 elements"},
        {&value_outcome<PointerHalo>, "[true,1]",
         "invalid length 2, expected struct PointerHalo with 4 elements"},
        {&value_outcome<CountdownBehaviour>, "[300]",
         "invalid length 1, expected struct CountdownBehaviour with 6 elements"},
        {&value_outcome<LayerRect>, "[0,0,1]", "invalid length 3, expected struct LayerRect with 4 elements"},
    };
    check(cases);

    // Forms mix at any depth: a layer array holding objects and arrays.
    const Layer layer = read_value<Layer>(
        R"([7,"L",false,{"live":true,"blanked":false,"counting":true},["TopLeft",0.5,0,true,false,1],)"
        R"(["Text","hi",)" +
        kStyle + "]]");
    EXPECT_EQ(layer.id, 7u);
    EXPECT_EQ(layer.visibility, (Visibility{true, false, true}));
    EXPECT_EQ(layer.placement, (Placement{Anchor::TopLeft, 0.5f, 0.0f, true, false, 1}));
    // The style text gives ten of twelve fields, with the same values as a default style. Equality
    // therefore shows both that those ten were read into the right fields and that align and line
    // height were filled in.
    EXPECT_EQ(layer.kind, LayerKind(TextLayer{"hi", TextStyle{}}));

    // Ten elements are the shortest accepted style, since padding is the last one required; the
    // table above refuses nine. The size differs from the default of 32, so a reader that returned
    // an untouched style would fail.
    const TextStyle ten = read_value<TextStyle>(R"([null,20,[1,2,3],"Center",0,0,false,[0,0,0],1,4])");
    EXPECT_EQ(ten.align, TextAlign::Left);
    EXPECT_EQ(ten.line_height, 1.15f);
    EXPECT_EQ(ten.size_px, 20.0f);
    EXPECT_EQ(read_value<Caption>("[]"), Caption{});
    EXPECT_EQ(read_value<SplitScreen>("[]"), SplitScreen{});
    // Five elements are enough because only the last of the six, the rotation, has a default; with
    // four, flip_v would be missing.
    EXPECT_EQ(read_value<Placement>(R"(["BottomRight",0,0,false,false])"), Placement{});
    // The third element is the image path. The two after it, music and the unmute flag, are absent
    // and take the same defaults as in the object form.
    const BlankSettings blank = read_value<BlankSettings>(R"(["Image",[0,0,0],"p"])");
    EXPECT_EQ(blank.music, MusicSettings{});
    EXPECT_TRUE(blank.unmute_on_stop);
}

TEST(ValueReaders, EntryRoutinesRefuseOtherKinds) {
    const Case cases[] = {
        {&value_outcome<Rgb>, "null", "invalid type: null, expected struct Rgb"},
        {&value_outcome<TextStyle>, "true", "invalid type: boolean `true`, expected struct TextStyle"},
        {&value_outcome<Layer>, "5", "invalid type: integer `5`, expected struct Layer"},
        {&value_outcome<Transition>, "-5", "invalid type: integer `-5`, expected struct Transition"},
        {&value_outcome<Hotkeys>, "0.5", "invalid type: floating point `0.5`, expected struct Hotkeys"},
        {&value_outcome<Note>, "\"a\\\"b\\\\c\\n\\u0001\"",
         "invalid type: string \"a\\\"b\\\\c\\n\\u{1}\", expected struct Note"},
        {&value_outcome<std::optional<LowerThird>>, "null", "null"},
        {&value_outcome<std::optional<LowerThird>>, "5",
         "invalid type: integer `5`, expected struct LowerThird"},
        {&value_outcome<std::optional<Hotkey>>, "[]",
         "invalid length 0, expected struct Hotkey with 4 elements"},
    };
    check(cases);
}

} // namespace
} // namespace zevo
