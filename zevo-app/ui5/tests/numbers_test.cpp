// The stepper and the slider through headless frames: what the field
// shows, typed values (clamped, ignored when no number, kept while typed),
// the chevrons, the rail under the pointer and the arrow keys, an empty
// range and the value box's room.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/numbers.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace zevo::ui5 {
namespace numbers_tests {

using ui::Key;
using ui::PaintCall;
using ui::PaintKind;
using ui::WidgetRole;
using ui::testing::Harness;
using ui5::testing::calls_in;
using ui5::testing::text_call;

// The one text field of the frame.
const ui::TreeNode& field_of(Harness& h) {
    // Returns a reference into the harness's tree, so callers read or copy what they need before
    // they run the next frame.
    for (const ui::TreeNode& n : h.tree())
        if (n.info && n.info->role == WidgetRole::TextField)
            return n;
    // Marks the test as failed without leaving it, so a reference still has to be returned; the
    // static node outlives the call.
    ADD_FAILURE() << "no value field";
    static const ui::TreeNode none;
    return none;
}

std::string text_of(Harness& h) {
    // The placeholder keeps a field that reports no value apart from one that is empty.
    return field_of(h).info->value.value_or("(none)");
}

// Replaces the field's text in one frame; `text` empty clears it.
void type_into(Harness& h, const std::string& text) {
    // Click for the focus, Ctrl+A for the selection, then the new text over it, with a frame after
    // each so that one input has taken effect before the next depends on it. The focus stays in
    // the field afterwards.
    h.click_at(field_of(h).rect.center());
    h.frame();
    h.tap(Key::A, {.ctrl = true});
    h.frame();
    // Typing an empty string would send nothing and leave the old text selected, so Backspace
    // deletes it.
    if (text.empty())
        h.tap(Key::Backspace);
    else
        h.type(text);
    h.frame();
}

void leave_field(Harness& h) {
    // Escape gives up the focus; from then on the field shows the formatted value again instead of
    // what was typed.
    h.tap(Key::Escape);
    h.frame();
    h.frame();
}

// A stepper that lives across frames: its drawing is kept by the harness and run again by each
// h.frame(), which updates `value` and counts in `changes` the frames that reported a change.
struct Stepper {
    Harness h;
    double value;
    int changes = 0;

    Stepper(double start, Bounds<double> range, double step, std::string suffix = "") : value(start) {
        // `this` is captured, so the object has to stay where it was built. The range, step and
        // suffix are copied because the constructor's parameters are gone when later frames run.
        h.frame([this, range, step, suffix](ui::Ui& ui) {
            changes += stepper(ui, "port", value, range, step, suffix, 120) ? 1 : 0;
        });
        h.frame();
    }
};

// A whole step gives no decimals and a fractional one gives a single decimal, whatever the value:
// 3 by 0.5 is "3.0", 3 by 10 is "3". 1.25 by 0.25 lies exactly between two candidates and goes to
// the even digit, "1.2". Drawing alone reports no change.
TEST(Stepper, ShowsTheValueWithADecimalOnlyForFractionalSteps) {
    struct Case {
        double value;
        double step;
        const char* shown;
    };
    for (const Case& c : {Case{9000, 1, "9000"}, Case{2.5, 0.5, "2.5"}, Case{3, 0.5, "3.0"}, Case{3, 10, "3"},
                          Case{1.25, 0.25, "1.2"}}) {
        Stepper s(c.value, {0, 65535}, c.step);
        EXPECT_EQ(text_of(s.h), c.shown) << c.value << " by " << c.step;
        EXPECT_EQ(s.changes, 0);
    }
}

// The value follows the text at once, while the text itself stays as typed until the field is
// left: "70000" sets 65535 but still reads "70000". Spaces around a number and a leading plus are
// accepted. Text that is no finite number leaves the value alone, and so does typing the 5 that is
// already there, which therefore counts no change.
TEST(Stepper, TypedValues) {
    struct Case {
        const char* typed;
        Bounds<double> range;
        double start;
        double expected;
        int changes;
        const char* after_leaving;
    };
    for (const Case& c : {
             Case{"70000", {1024, 65535}, 9000, 65535, 1, "65535"},
             Case{"80", {1024, 65535}, 9000, 1024, 1, "1024"},
             Case{" 42 ", {0, 100}, 5, 42, 1, "42"},
             Case{"+7", {0, 100}, 5, 7, 1, "7"},
             Case{"5", {0, 100}, 5, 5, 0, "5"},
             Case{"4x", {0, 100}, 5, 5, 0, "5"},
             Case{"nan", {0, 100}, 5, 5, 0, "5"},
             Case{"inf", {0, 100}, 5, 5, 0, "5"},
             Case{"1,5", {0, 100}, 5, 5, 0, "5"},
             Case{"", {0, 100}, 5, 5, 0, "5"},
         }) {
        Stepper s(c.start, c.range, 1);
        type_into(s.h, c.typed);
        EXPECT_EQ(s.value, c.expected) << '"' << c.typed << '"';
        s.h.frame();
        EXPECT_EQ(text_of(s.h), c.typed) << "kept while the field has focus";
        leave_field(s.h);
        EXPECT_EQ(text_of(s.h), c.after_leaving) << '"' << c.typed << '"';
        // Read last, so it also shows that the extra frames and leaving the field reported nothing
        // more.
        EXPECT_EQ(s.changes, c.changes) << '"' << c.typed << '"';
    }
}

// The value isn't rounded to the step; the text alone is. 7.75 is exact in binary and halfway
// between 7.7 and 7.8, so the even digit wins.
TEST(Stepper, TypedHalfStepsShowOneDecimalOnceLeft) {
    Stepper s(2.5, {0, 60}, 0.5, "s");
    type_into(s.h, "7.75");
    EXPECT_EQ(s.value, 7.75);
    leave_field(s.h);
    EXPECT_EQ(text_of(s.h), "7.8");
}

// A press adds or takes one step and then keeps the result in the range: 65535.5 + 1 comes back to
// 65535. NaN plus a step is still NaN and compares false with both ends, so it needs the rule of
// its own that the table shows: the end in the direction of the press.
TEST(Stepper, Chevrons) {
    struct Case {
        const char* chevron;
        double start;
        double step;
        double expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {
             Case{"More", 9000, 1, 9001},
             Case{"Less", 9000, 1, 8999},
             Case{"More", 65535, 1, 65535}, // at the end it stays, and still reports
             Case{"Less", 1024, 1, 1024},
             Case{"More", 65535.5, 1, 65535},
             Case{"More", 1030, 0.5, 1030.5},
             Case{"More", nan, 1, 65535}, // no number: the end
             Case{"Less", nan, 1, 1024},
         }) {
        Stepper s(c.start, {1024, 65535}, c.step);
        ASSERT_TRUE(s.h.click(c.chevron)) << c.chevron;
        EXPECT_EQ(s.value, c.expected) << c.chevron << " from " << c.start;
        // One more frame, so that a press reported twice would show in the count.
        s.h.frame();
        EXPECT_EQ(s.changes, 1) << c.chevron << " from " << c.start;
    }
}

// Measured from the box's right edge: 8 points free, 16 for the chevrons, 4 free, then the suffix,
// 6 free, then the field. In a box from 0 to 120 the chevrons span 96 to 112 and the suffix ends
// at 92. The two chevrons meet at the middle line and leave 2 points above and below in the 36 of
// height.
TEST(Stepper, Layout) {
    Stepper s(2.5, {0, 60}, 0.5, "s");
    const ui::TreeNode* more = s.h.find("More", WidgetRole::Button);
    const ui::TreeNode* less = s.h.find("Less", WidgetRole::Button);
    ASSERT_TRUE(more && less);
    EXPECT_TRUE(more->enabled && less->enabled);
    const std::vector<PaintCall> boxes = calls_in(s.h.paint(), PaintKind::Rect, palette(2));
    ASSERT_EQ(boxes.size(), 1u);
    const ui::Rect box = boxes[0].rect;
    EXPECT_EQ(box.size(), (ui::Vec2{120, 36}));
    EXPECT_EQ(boxes[0].stroke, (ui::Stroke{1, palette(6)}));
    EXPECT_EQ(boxes[0].radius, ui::CornerRadius(8));
    EXPECT_EQ(more->rect, (ui::Rect{{box.max.x - 24, box.center().y - 16}, {box.max.x - 8, box.center().y}}));
    EXPECT_EQ(less->rect, (ui::Rect{{box.max.x - 24, box.center().y}, {box.max.x - 8, box.center().y + 16}}));

    const PaintCall* suffix = text_call(s.h.paint(), "s");
    ASSERT_NE(suffix, nullptr);
    EXPECT_EQ(suffix->rect.max.x, box.max.x - 28);
    EXPECT_EQ(suffix->font_family, "inter-semibold");
    EXPECT_EQ(suffix->font_size, 13);
    EXPECT_EQ(suffix->fill, palette(10));
    const ui::Rect field = field_of(s.h).rect;
    EXPECT_EQ(field.min.x, box.min.x + 4);
    EXPECT_EQ(field.max.x, suffix->rect.min.x - 6);

    // The chevron under the pointer lights up.
    const ui::Rect up = more->rect;
    s.h.move_to(up.center());
    // The first frame takes in the pointer's move; the second is drawn with the pointer already
    // there.
    s.h.frame();
    s.h.frame();
    bool lit = false;
    for (const PaintCall& c : s.h.paint().calls())
        if (c.kind == PaintKind::Image && c.fill == palette(8))
            lit = lit || c.rect.center() == up.center();
    EXPECT_TRUE(lit);
}

// The slider's counterpart of Stepper, with the same rule: the kept drawing refers to this object,
// which must not move. The range is a member because the helpers below compute with it too.
struct Slider {
    Harness h;
    float value;
    Bounds<float> range;
    int changes = 0;

    Slider(float start, Bounds<float> bounds, std::string suffix = "%", std::uint16_t decimals = 0)
        : value(start), range(bounds) {
        h.frame([this, suffix, decimals](ui::Ui& ui) {
            changes += slider(ui, value, this->range, suffix, decimals) ? 1 : 0;
        });
        h.frame();
    }
    const ui::TreeNode& track() {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::Slider)
                return n;
        ADD_FAILURE() << "no track";
        static const ui::TreeNode none;
        return none;
    }
    // The rail begins and ends one knob radius, 9 points, inside the track, so that the knob stays
    // within it at both ends.
    float x0() { return track().rect.min.x + 9; }
    float x1() { return track().rect.max.x - 9; }
    // The values one point of the rail spans: the pointer comes in whole points.
    float point() { return (range.max - range.min) / (x1() - x0()); }
    // Moves from one window x to another at the track's middle height. The pointer reaches `from`
    // before the press, so the drag starts there, and it passes the halfway point so that the held
    // button sees more than one move.
    void drag(float from, float to) {
        const float y = track().rect.center().y;
        h.move_to({from, y});
        h.frame();
        h.press();
        h.frame();
        h.move_to({(from + to) / 2, y});
        h.frame();
        h.move_to({to, y});
        h.frame();
        h.release();
        h.frame();
    }
    // One Tab must reach the track, which makes it the first stop, ahead of the value field. A
    // failed ASSERT leaves this helper but not the test that called it.
    void focus() {
        h.tap(Key::Tab);
        h.frame();
        h.frame();
        ASSERT_TRUE(track().focused);
    }
};

TEST(Slider, ThePointerSetsTheValue) {
    struct Case {
        const char* what;
        Bounds<float> range;
        float from; // a share of the rail; beyond 0..1 is off its ends
        float to;
        float expected;
    };
    for (const Case& c : {
             Case{"past the right end", {0.1f, 0.7f}, 0.5f, 1.5f, 0.7f},
             Case{"past the left end", {0.1f, 0.7f}, 0.5f, -0.5f, 0.1f},
             Case{"a quarter", {0, 100}, 0.8f, 0.25f, 25},
         }) {
        Slider s(50, c.range);
        const float width = s.x1() - s.x0();
        s.drag(s.x0() + width * c.from, s.x0() + width * c.to);
        // Beyond the rail the result must be the end itself, with no rounding from a share of the
        // range. In between, a whole-point pointer can be off by up to the value of one point.
        if (c.to >= 1 || c.to <= 0)
            EXPECT_EQ(s.value, c.expected) << c.what << ": exactly the end";
        else
            EXPECT_NEAR(s.value, c.expected, s.point()) << c.what;
    }

    // A click jumps to where it was.
    Slider s(0, {0, 100});
    s.h.click_at({s.x0() + (s.x1() - s.x0()) * 0.75f, s.track().rect.center().y});
    EXPECT_NEAR(s.value, 75, s.point());
    EXPECT_EQ(s.changes, 1);
    // The label is read from a frame drawn after the click has changed the value.
    s.h.frame();
    EXPECT_EQ(s.track().info->label, "75%");
}

// One press moves by a hundredth of the range: 0.01 for 0..1, 1 for -50..50. Adding a rounded
// float a hundred times need not land on the end, so the exact comparison demands that the slider
// does. The press at the end changes nothing but is still reported, hence 101.
TEST(Slider, AHundredArrowPressesCrossTheRange) {
    struct Case {
        Bounds<float> range;
        float start;
        Key key;
        float end;
    };
    for (const Case& c : {Case{{0, 1}, 0, Key::Right, 1}, Case{{0, 1}, 1, Key::Left, 0},
                          Case{{0.1f, 0.7f}, 0.1f, Key::Right, 0.7f}, Case{{-50, 50}, 50, Key::Left, -50}}) {
        Slider s(c.start, c.range, "", 2);
        s.focus();
        for (int i = 0; i < 99; ++i) {
            s.h.tap(c.key);
            s.h.frame();
        }
        EXPECT_NE(s.value, c.end) << "one press short";
        s.h.tap(c.key);
        s.h.frame();
        EXPECT_EQ(s.value, c.end) << c.range.min << ".." << c.range.max;
        s.h.tap(c.key);
        s.h.frame();
        EXPECT_EQ(s.value, c.end) << "at the end it stays";
        EXPECT_EQ(s.changes, 101);
    }
}

// The first press comes before the focus and must neither move the value nor draw the ring. After
// focus(), Left takes a hundredth off 0.5.
TEST(Slider, ArrowsNeedTheFocusAndDrawTheRing) {
    Slider s(0.5f, {0, 1}, "", 2);
    s.h.tap(Key::Right);
    s.h.frame();
    EXPECT_EQ(s.value, 0.5f);
    EXPECT_TRUE(calls_in(s.h.paint(), PaintKind::Rect, palette(22)).empty());

    s.focus();
    s.h.tap(Key::Left);
    s.h.frame();
    EXPECT_FLOAT_EQ(s.value, 0.49f);
    EXPECT_TRUE(testing::one_focus_ring(s.h.paint(), s.track().rect, 20));
}

// The knob sits at its share of the rail: 50 of 0..100 is halfway. A value of 150 is drawn at the
// right end, and the empty range 5..5 at the left, where the share would otherwise be 0 / 0.
TEST(Slider, TheKnobStandsForTheValue) {
    struct Case {
        Bounds<float> range;
        float value;
        float share;
    };
    for (const Case& c : {Case{{0, 100}, 50, 0.5f}, Case{{0, 100}, 0, 0}, Case{{0, 100}, 100, 1},
                          Case{{0, 100}, 150, 1}, Case{{5, 5}, 5, 0}}) {
        Slider s(c.value, c.range);
        const float cy = s.track().rect.center().y;
        const float x = s.x0() + (s.x1() - s.x0()) * c.share;
        std::vector<PaintCall> knob, shadow;
        for (const PaintCall& call : s.h.paint().of_kind(PaintKind::Circle)) {
            if (call.fill == ui::white)
                knob.push_back(call);
            if (call.fill == (ui::Color32{0, 0, 0, 90}))
                shadow.push_back(call);
        }
        ASSERT_EQ(knob.size(), 1u) << c.value;
        ASSERT_EQ(shadow.size(), 1u) << c.value;
        EXPECT_FLOAT_EQ(knob[0].center.x, x) << c.value;
        EXPECT_EQ(knob[0].center.y, cy);
        EXPECT_EQ(knob[0].circle_radius, 9);
        EXPECT_EQ(shadow[0].center, (ui::Vec2{knob[0].center.x, cy + 1}));
        // The filled part runs from the rail's start to the knob's centre, and is still drawn,
        // with no width, at share 0.
        const std::vector<PaintCall> filled = calls_in(s.h.paint(), PaintKind::Rect, palette(18));
        ASSERT_EQ(filled.size(), 1u);
        EXPECT_EQ(filled[0].rect.min.x, s.x0());
        EXPECT_FLOAT_EQ(filled[0].rect.max.x, x);
    }
}

TEST(Slider, AnEmptyRangeStaysPut) {
    Slider s(5, {5, 5});
    s.drag(s.x0(), s.x1() + 40);
    EXPECT_EQ(s.value, 5);
    s.focus();
    s.h.tap(Key::Right);
    s.h.frame();
    EXPECT_EQ(s.value, 5);
    // A position worked out by dividing by the range's length would be NaN here and could reach
    // the reported number.
    EXPECT_FALSE(std::isnan(s.track().info->number.value_or(0)));
}

TEST(Slider, TheValueBoxGivesTheFieldItsRoom) {
    struct Case {
        const char* suffix;
    };
    for (const Case& c : {Case{""}, Case{"%"}, Case{" ms"}}) {
        Slider s(50, {0, 100}, c.suffix);
        const std::vector<PaintCall> boxes = calls_in(s.h.paint(), PaintKind::Rect, palette(2));
        ASSERT_EQ(boxes.size(), 1u);
        const ui::Rect box = boxes[0].rect;
        EXPECT_EQ(box.size(), (ui::Vec2{84, 36}));
        EXPECT_EQ(box.min.x - s.track().rect.max.x, 12);
        const ui::Rect field = field_of(s.h).rect;
        EXPECT_EQ(field.min.x, box.min.x + 4);
        const PaintCall* suffix = text_call(s.h.paint(), c.suffix);
        if (std::string_view(c.suffix).empty()) {
            // 4 points are free on the left, so 12 remain on the right.
            EXPECT_EQ(field.width(), 84 - 16) << "the whole box less 16";
            for (const PaintCall& t : s.h.paint().of_kind(PaintKind::Text))
                EXPECT_NE(t.fill, palette(10)) << "no suffix drawn: " << t.text;
        } else {
            ASSERT_NE(suffix, nullptr) << c.suffix;
            // With a suffix the field ends 2 points before it: the suffix stops 10 short of the
            // box's edge, the field 12 and the suffix's width.
            EXPECT_EQ(suffix->rect.max.x, box.max.x - 10);
            EXPECT_FLOAT_EQ(field.max.x, box.max.x - 12 - suffix->rect.width());
        }
        EXPECT_EQ(s.track().info->label, std::string("50") + c.suffix);
    }
}

// The box's 84 points and the gap of 12 come off the room first: 400 leaves 304. Of 120 just 24
// would be left, so the track keeps its least width of 60.
TEST(Slider, TheTrackTakesTheRoomLeft) {
    struct Case {
        float room;
        float track;
    };
    for (const Case& c : {Case{400, 304}, Case{120, 60}}) {
        Harness h;
        float value = 0.25f;
        h.frame([&](ui::Ui& ui) {
            ui.child_at(ui::Rect::from_min_size(ui.max_rect().min, {c.room, 100}), ui::Layout::top_down(),
                        [&](ui::Ui& inner) {
                            slider(inner, value, {0, 1}, "", 2);
                        });
        });
        const ui::TreeNode* track = h.find("0.25", WidgetRole::Slider);
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->rect.size(), (ui::Vec2{c.track, 36})) << c.room;
        EXPECT_EQ(track->info->number, 0.25);
    }
}

// The value keeps what the text rounds away: 12.6 stays 12.6 and reads "13" without decimals.
// -1e300 fits a double but no float, so it has to be brought into the range before it is narrowed;
// it ends at 0.
TEST(Slider, TypedValues) {
    struct Case {
        const char* typed;
        float expected;
        int changes;
        const char* after_leaving;
    };
    for (const Case& c :
         {Case{"250", 100, 1, "100"}, Case{" 12.6 ", 12.6f, 1, "13"}, Case{"-1e300", 0, 1, "0"},
          Case{"4x", 50, 0, "50"}, Case{"nan", 50, 0, "50"}, Case{"", 50, 0, "50"}}) {
        Slider s(50, {0, 100});
        type_into(s.h, c.typed);
        EXPECT_EQ(s.value, c.expected) << '"' << c.typed << '"';
        s.h.frame();
        EXPECT_EQ(text_of(s.h), c.typed);
        leave_field(s.h);
        EXPECT_EQ(text_of(s.h), c.after_leaving) << '"' << c.typed << '"';
        EXPECT_EQ(s.changes, c.changes) << '"' << c.typed << '"';
    }
}

} // namespace numbers_tests
} // namespace zevo::ui5
