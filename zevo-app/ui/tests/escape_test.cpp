// The Escape arbitration through headless frames: a focused field that
// takes Escape, then an open popup, then the topmost of the areas asking
// for it; one press, one taker.
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/escape.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/ui.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zevo::ui {
namespace {

using testing::Harness;

enum class Who { Field, Popup, Lower, Upper };

// Builds one string so that a failed comparison prints who took the press instead of raw enum
// values. Each name ends in a space, so {Popup, Upper} gives "popup upper ", and two takers in one
// frame can't pass for one. An empty list reads "nobody".
std::string names(const std::vector<Who>& who) {
    std::string out;
    for (const Who w : who)
        out += w == Who::Field   ? "field "
               : w == Who::Popup ? "popup "
               : w == Who::Lower ? "lower "
                                 : "upper ";
    return out.empty() ? "nobody" : out;
}

TEST(Escape, OnePressOneTakerTopmostFirst) {
    // The areas "lower" and "upper" both ask; the field is focused and the
    // popup open where a case says so.
    struct Case {
        const char* name;
        std::vector<Who> takers;
        bool field = false;
        // Has no effect unless field is true, since the field is not drawn otherwise.
        FieldEscape field_escape = FieldEscape::Take;
        bool field_drawn_last = false;
        bool popup = false;
        // By default the upper area wins on order alone. A case that sets lower to Foreground
        // makes the orders equal, which leaves the drawing sequence to decide.
        Order lower = Order::Middle;
        Order upper = Order::Foreground;
        bool upper_drawn_first = false;
    };
    // Designated initialisers leave the unnamed members at their defaults, so each case spells out
    // just what differs from two areas with no field and no popup.
    const Case cases[] = {
        {.name = "a focused field first", .takers = {Who::Field}, .field = true, .popup = true},
        {.name = "a focused field first, though drawn last",
         .takers = {Who::Field},
         .field = true,
         .field_drawn_last = true,
         .popup = true},
        {.name = "then the popup", .takers = {Who::Popup}, .popup = true},
        {.name = "then the higher order, though drawn first",
         .takers = {Who::Upper},
         .upper_drawn_first = true},
        {.name = "then the later drawn", .takers = {Who::Upper}, .lower = Order::Foreground},
        {.name = "a field that passes Escape leaves the press",
         .takers = {Who::Upper},
         .field = true,
         .field_escape = FieldEscape::Pass},
        {.name = "a field that passes Escape leaves it to the popup",
         .takers = {Who::Popup},
         .field = true,
         .field_escape = FieldEscape::Pass,
         .popup = true},
    };
    for (const Case& c : cases) {
        Harness h;
        std::string text = "draft";
        const Id field = Id::root("field");
        const Id lower = Id::root("lower");
        const Id upper = Id::root("upper");
        std::vector<Who> took;
        // Unlike took, this is not cleared by the frame: the field's escaped flag is gathered over
        // the frames so that a later one can't wipe it.
        bool field_ended = false;
        bool press_left = false;
        h.frame([&](Ui& ui) {
            Ctx& ctx = ui.ctx();
            // Bare h.frame() calls run this same lambda again, so clearing here makes took hold
            // the takers of the latest frame alone.
            took.clear();
            const auto edit = [&] {
                FieldSetup setup;
                setup.label = "Name";
                setup.escape = c.field_escape;
                const FieldOutput out = text_field(ui, field, text, setup);
                field_ended = field_ended || out.escaped;
                // With FieldEscape::Pass the field still reports escaped but leaves the key
                // pressed, so it is not a taker. It counts as one when the press is gone from the
                // input after its call.
                if (out.escaped && !ctx.input().key_pressed(Key::Escape))
                    took.push_back(Who::Field);
            };
            if (c.field && !c.field_drawn_last)
                edit();
            if (c.popup) {
                // The offer is repeated in each frame the popup is open, because the taker is
                // decided from the offers of the frame before. Without the offer,
                // take_escape_press would have nothing in its favour on the frame of the press.
                const EscapeOffer popup{EscapeTaker::Popup, Id::root("popup")};
                offer_escape(ctx, popup);
                if (take_escape_press(ctx, popup))
                    took.push_back(Who::Popup);
            }
            const auto draw = [&](Id id, Order order, Who who) {
                // Both areas sit at the same fixed place, so just their order and their drawing
                // sequence can rank them.
                area(ctx, {id, order, AreaPlace::fixed({200, 200})}, [&](Ui& a) {
                    a.allocate_exact({100, 100}, Sense::hover());
                    // For an area, this one call both offers and takes, where the popup above does
                    // the two in separate steps.
                    if (take_escape(a, id))
                        took.push_back(who);
                });
            };
            if (c.upper_drawn_first)
                draw(upper, c.upper, Who::Upper);
            draw(lower, c.lower, Who::Lower);
            if (!c.upper_drawn_first)
                draw(upper, c.upper, Who::Upper);
            if (c.field && c.field_drawn_last)
                edit();
            // Read after all the widgets have run, so true here means that nobody consumed the
            // press.
            press_left = ctx.input().key_pressed(Key::Escape);
        });
        // Focus is asked for after the first frame has drawn the field. The frames that follow let
        // the focus take hold and put the offers on record before the key arrives.
        if (c.field)
            h.ctx().request_focus(field);
        for (int i = 0; i < 3; ++i)
            h.frame();
        ASSERT_TRUE(took.empty()) << c.name << ": nothing before the press";

        h.tap(Key::Escape);
        h.frame();
        EXPECT_EQ(names(took), names(c.takers)) << c.name;
        EXPECT_FALSE(press_left) << c.name << ": the press is taken";
        // Taking and passing differ in who gets the press, not in whether the edit ends. Cases
        // without a field expect false, since edit never ran.
        EXPECT_EQ(field_ended, c.field) << c.name << ": a field ends its edit on Escape either way";

        // A frame without a new press must find no taker. If the first press lingered, the next
        // one in line would take it here, for example the popup after the field.
        h.frame();
        EXPECT_TRUE(took.empty()) << c.name << ": one press, one taker";
    }
}

TEST(Escape, WithoutOffersThePressStaysForTheWindowKeys) {
    Harness h;
    bool press_left = false;
    // Starts out holding an offer, so the nullopt expected below can come only from the assignment
    // inside the frame.
    std::optional<EscapeOffer> taker{EscapeOffer{}};
    h.frame([&](Ui& ui) {
        area(ui.ctx(), {Id::root("quiet"), Order::Foreground, AreaPlace::centred()}, [](Ui& a) {
            a.allocate_exact({50, 50}, Sense::hover());
        });
        // The area is drawn but never calls take_escape. Being in the foreground does not make it
        // a candidate by itself.
        taker = escape_taker(ui.ctx());
        press_left = ui.ctx().input().key_pressed(Key::Escape);
    });
    h.tap(Key::Escape);
    h.frame();
    EXPECT_EQ(taker, std::nullopt);
    EXPECT_TRUE(press_left);
}

TEST(Escape, TheTakerIsTheLastFramesTopmostCaller) {
    Harness h;
    bool upper_shown = true;
    std::optional<EscapeOffer> taker;
    h.frame([&](Ui& ui) {
        // Asked before this frame's areas run, so the answer can't depend on what they offer
        // further down.
        taker = escape_taker(ui.ctx());
        for (const char* name : {"lower", "upper"}) {
            // The string_view makes this compare the characters; two const char pointers would
            // compare addresses.
            if (std::string_view(name) == "upper" && !upper_shown)
                continue;
            area(ui.ctx(), {Id::root(name), Order::Foreground, AreaPlace::fixed({0, 0})}, [&](Ui& a) {
                a.allocate_exact({10, 10}, Sense::hover());
                // The result is dropped because no key is pressed in this test. The call matters
                // for the offer it leaves for the next frame.
                take_escape(a, Id::root(name));
            });
        }
    });
    EXPECT_EQ(taker, std::nullopt) << "nobody offered before the first frame";
    h.frame();
    EXPECT_EQ(taker, (EscapeOffer{EscapeTaker::Area, Id::root("upper")}));
    // Hiding the area shows the lag of one frame. The first frame without it still answers "upper"
    // from the earlier offers, and the second answers "lower".
    upper_shown = false;
    h.frame();
    EXPECT_EQ(taker, (EscapeOffer{EscapeTaker::Area, Id::root("upper")})) << "decided from the last frame";
    h.frame();
    EXPECT_EQ(taker, (EscapeOffer{EscapeTaker::Area, Id::root("lower")}));
}

} // namespace
} // namespace zevo::ui
