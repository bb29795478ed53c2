// The accessibility registry through headless frames: one event per widget
// and frame, in priority order; descriptions built only when wanted; the
// description's enabled state; id paths; what the nodes carry.
#include "zevo-app/ui/a11y.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zevo::ui {
namespace {

using testing::Harness;

// Each test hands a harness a frame body that draws widgets, and the harness keeps that body and
// runs it again on later frames. The bodies capture the tests' locals by reference, so setting a
// flag between frames changes what the next frame draws. Input queued by hand reaches the widgets
// in the frame that follows, and the tests then read the recorded events, or the nodes of the last
// frame's tree. With tree collection on, events pile up over the whole run; with it off, they last
// one frame, which decides how a test may count them.
const Rect probe_rect = Rect::from_min_size({100, 100}, {100, 40});

// A button that changes whenever it is clicked (as a check box does), or
// when told to, and counts the descriptions it is asked for.
struct Probe {
    bool change_next = false;
    // How often `widget_info` is called in a frame.
    int described_per_frame = 1;
    // Goes up only when the registry really calls the description function, so it tells a
    // description that was built from one that was merely offered.
    int built = 0;

    // The rectangle and the id are fixed rather than allocated, so tests can aim at the probe's
    // centre, (150, 120), without asking the layout where it went.
    void draw(Ui& ui) {
        Response r = ui.interact(probe_rect, Id::root("probe"), Sense::click_only());
        // The flag is cleared as it is read, so one request marks one frame. On a clicked frame
        // the `||` stops early and the flag stays set for the next frame.
        if (r.clicked || std::exchange(change_next, false))
            r.mark_changed();
        for (int i = 0; i < described_per_frame; ++i)
            r.widget_info([&] {
                ++built;
                return WidgetInfo::labeled(WidgetRole::Button, true, "Probe");
            });
    }
};

// `from` is an index into the event list taken earlier, which works only while the tree is
// collected. Without it the list holds just the last frame's events and an old index means
// nothing.
std::vector<std::string> kinds_since(const Harness& h, std::size_t from) {
    std::vector<std::string> kinds;
    for (std::size_t i = from; i < h.events().size(); ++i)
        kinds.emplace_back(event_name(h.events()[i].kind));
    return kinds;
}

// Takes two frames and never moves the pointer, so it clicks whatever the pointer was left over by
// an earlier `click_at` or `move_to`. The click itself comes in the second frame, on release.
void press_and_release(Harness& h) {
    h.press();
    h.frame();
    h.release();
    h.frame();
}

// The steps share one harness and run in order, each starting from what the last one left: the
// pointer over the probe, the click series, the focus. Moving or removing a step can change what
// the later ones should report.
TEST(A11y, EachFrameReportsAWidgetsFirstEventOnly) {
    Harness h;
    Probe probe;
    h.frame([&](Ui& ui) { probe.draw(ui); });

    // `kinds` lists the events of all the frames `act` runs, so a frame that should stay silent is
    // checked too.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> kinds;
    };
    const Step steps[] = {
        {"a click that also changes", [&] { h.click_at(probe_rect.center()); }, {"click"}},
        {"the second and third click of a quick series",
         [&] {
             // With the default step of 1/60 s and two frames per click, these clicks follow the
             // first at 1/30 s intervals, close enough to count as the same series.
             press_and_release(h);
             press_and_release(h);
         },
         {"double-click", "triple-click"}},
        {"a pause ends the series",
         [&] {
             // The clock jumps a second in a frame without input, so the next press begins a new
             // series and is reported as a plain click.
             h.advance(1.0);
             h.frame();
             press_and_release(h);
         },
         {"click"}},
        {"Tab brings the focus, in a frame that also changes",
         [&] {
             // The focus event is expected one frame after the key, in the same frame as the
             // change. Were the focus reported in the Tab frame, the second frame would add a
             // "change" of its own and the list would not match.
             h.tap(Key::Tab);
             h.frame();
             probe.change_next = true;
             h.frame();
         },
         {"focus"}},
        {"Enter clicks the focused item",
         [&] {
             h.tap(Key::Enter);
             h.frame();
         },
         {"click"}},
        {"a change alone",
         [&] {
             probe.change_next = true;
             h.frame();
         },
         {"change"}},
        {"described twice in a frame, one event",
         [&] {
             // Both calls offer the same response in the same frame. The count goes back to one
             // afterwards so that later steps draw the probe as usual.
             probe.described_per_frame = 2;
             probe.change_next = true;
             h.frame();
             probe.described_per_frame = 1;
         },
         {"change"}},
        {"nothing happens", [&] { h.frame(); }, {}},
    };
    for (const Step& step : steps) {
        const std::size_t before = h.events().size();
        // Taken before the step acts, as its first frame will carry the next number. Together with
        // the current number afterwards it bounds the frames the step's events may name.
        const std::uint64_t first_frame = h.ctx().frame_nr() + 1;
        step.act();
        EXPECT_EQ(kinds_since(h, before), step.kinds) << step.what;
        for (std::size_t i = before; i < h.events().size(); ++i) {
            const A11yEvent& e = h.events()[i];
            EXPECT_GE(e.frame, first_frame) << step.what;
            EXPECT_LE(e.frame, h.ctx().frame_nr()) << step.what;
            // The window is the harness's central panel, on which the body draws. The path is just
            // "probe", without the panel in front, because the id is made with `Id::root`.
            EXPECT_EQ(e.window, "harness") << step.what;
            EXPECT_EQ(e.path, "probe") << step.what;
            EXPECT_EQ(e.info.label, "Probe") << step.what;
            EXPECT_EQ(e.info.role, WidgetRole::Button) << step.what;
        }
    }
    for (std::size_t i = 1; i < h.events().size(); ++i)
        EXPECT_LT(h.events()[i - 1].frame, h.events()[i].frame) << "one event a frame, in order";
}

// The limit of one event applies to each widget, not to the frame as a whole. The second rectangle
// lies 60 points lower, at y 160 to 200, clear of the first at 100 to 140.
TEST(A11y, EventsOfTwoWidgetsInOneFrameAreBothReported) {
    Harness h;
    bool checked = false;
    h.frame([&](Ui& ui) {
        Response a = ui.interact(probe_rect, Id::root("a"), Sense::click_only());
        Response b = ui.interact(probe_rect.translate({0, 60}), Id::root("b"), Sense::click_only());
        if (checked) {
            a.mark_changed();
            b.mark_changed();
        }
        a.widget_info([] { return WidgetInfo::labeled(WidgetRole::Button, true, "A"); });
        b.widget_info([] { return WidgetInfo::labeled(WidgetRole::Button, true, "B"); });
    });
    checked = true;
    h.frame();
    ASSERT_EQ(h.events().size(), 2u);
    EXPECT_EQ(h.events()[0].info.label, "A");
    EXPECT_EQ(h.events()[1].info.label, "B");
    EXPECT_EQ(h.events()[0].frame, h.events()[1].frame);
}

// `built` is a running total, so each expected number includes the ones before: 0 while hovering
// and pressing, 1 for the click, then one more for each frame once the tree is collected.
TEST(A11y, WhileInactiveOnlyEventsBuildDescriptions) {
    Harness h;
    h.ctx().set_collect_tree(false);
    Probe probe;
    h.frame([&](Ui& ui) { probe.draw(ui); });
    // Hovering changes the probe's response but is no event, so it must not cost a description
    // either.
    h.move_to(probe_rect.center());
    h.frame();
    h.frame();
    EXPECT_EQ(probe.built, 0) << "no event, no description";
    EXPECT_TRUE(h.tree().empty());

    h.press();
    h.frame();
    EXPECT_EQ(probe.built, 0) << "a press alone makes no event";
    h.release();
    h.frame();
    EXPECT_EQ(probe.built, 1) << "the click's event, built once";
    ASSERT_EQ(h.events().size(), 1u);
    EXPECT_EQ(h.events()[0].kind, WidgetEvent::Click);
    EXPECT_EQ(h.events()[0].info.label, "Probe");
    h.frame();
    EXPECT_EQ(probe.built, 1);
    EXPECT_TRUE(h.events().empty()) << "without the tree only the last frame's events are kept";

    h.ctx().set_collect_tree(true);
    h.frame();
    h.frame();
    EXPECT_EQ(probe.built, 3) << "collected, the description is built every frame";
    // `click_at` runs three frames (move, press, release) and one more follows, which takes the
    // total from 3 to 7. The release frame has both an event and a node to fill, yet builds a
    // single description.
    h.click_at(probe_rect.center());
    h.frame();
    EXPECT_EQ(probe.built, 7) << "one description a frame, also with an event";
    ASSERT_EQ(h.events().size(), 1u);
    h.frame();
    EXPECT_EQ(h.events().size(), 1u) << "with the tree, the run's events are kept";
}

// Being disabled by the surrounding scope and being described as enabled are set independently
// here, in all four combinations. The node and the event must both follow the description, even
// where the two disagree.
TEST(A11y, EnabledIsTheDescriptionsWhateverTheScope) {
    struct Case {
        bool scope_disabled;
        bool described_enabled;
    };
    for (const Case c : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
        Harness h;
        bool change = false;
        h.frame([&](Ui& ui) {
            ui.disabled(c.scope_disabled, [&](Ui& inner) {
                Response r = inner.interact(probe_rect, Id::root("close"), Sense::click_only());
                // The change is marked by hand, so an event arises without a click and the
                // disabled scopes can be tested the same way as the enabled ones.
                if (change)
                    r.mark_changed();
                r.widget_info(
                    [&] { return WidgetInfo::labeled(WidgetRole::Button, c.described_enabled, "Close"); });
            });
        });
        change = true;
        h.frame();
        const std::string name = std::string(c.scope_disabled ? "disabled" : "enabled") +
                                 " scope, described " + (c.described_enabled ? "enabled" : "disabled");
        const TreeNode* node = h.find("Close", WidgetRole::Button);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(node->enabled, c.described_enabled) << name;
        ASSERT_EQ(h.events().size(), 1u) << name;
        EXPECT_EQ(h.events()[0].info.enabled, c.described_enabled) << name;
    }
}

// A path exists only if every part of the id is text. One number, flag, bare hash or automatic id
// removes it for good: adding "delete" after the 3 does not bring back a partial path.
TEST(A11y, IdPathsJoinTheTextPartsAndAutomaticIdsHaveNone) {
    struct Case {
        const char* label;
        std::function<Id(Ui&)> id;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"root", [](Ui&) { return Id::root("settings"); }, "settings"},
        {"close", [](Ui&) { return Id::root("settings").with("settings-close"); }, "settings/settings-close"},
        {"nested",
         [](Ui&) { return Id::root("remote").with("remote-port").with(std::string("num")).with("edit"); },
         "remote/remote-port/num/edit"},
        {"several parts", [](Ui&) { return Id::root("card").with("title", std::string_view("help")); },
         "card/title/help"},
        {"pair of texts",
         [](Ui&) {
             // A pair given as one argument still adds two parts, as two separate text arguments
             // do.
             return Id::root("card").with(std::pair{"a", "b"});
         },
         "card/a/b"},
        {"scope", [](Ui& ui) { return ui.id().with("in-panel"); }, "harness/in-panel"},
        {"number", [](Ui&) { return Id::root("list").with(3); }, std::nullopt},
        {"text after a number", [](Ui&) { return Id::root("list").with(3).with("delete"); }, std::nullopt},
        {"text and number", [](Ui&) { return Id::root("list").with("row", 3); }, std::nullopt},
        {"flag", [](Ui&) { return Id::root("list").with(true); }, std::nullopt},
        {"bare hash", [](Ui&) { return Id::from_value(0x5eed); }, std::nullopt},
        {"automatic", [](Ui& ui) { return ui.next_auto_id(); }, std::nullopt},
        {"text in an automatic scope", [](Ui& ui) { return ui.next_auto_id().with("x"); }, std::nullopt},
    };
    Harness h({800, 1200});
    // The ids are made inside the body because the scope and automatic cases need the running
    // frame's `Ui`. Rows are 20 high and 30 apart, so no two overlap and a click on one reaches
    // that one alone; the last of the 13 ends at y 380.
    h.frame([&](Ui& ui) {
        float y = 0;
        for (const Case& c : cases) {
            const Response r =
                ui.interact(Rect::from_min_size({0, y}, {100, 20}), c.id(ui), Sense::click_only());
            r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Button, true, c.label); });
            y += 30;
        }
    });
    for (const Case& c : cases) {
        const TreeNode* node = h.find(c.label, WidgetRole::Button);
        ASSERT_NE(node, nullptr) << c.label;
        EXPECT_EQ(node->path, c.path) << c.label;
    }

    ASSERT_TRUE(h.click("close"));
    ASSERT_FALSE(h.events().empty());
    EXPECT_EQ(h.events().back().path, "settings/settings-close") << "events carry the path too";
}

// The path is noted when the id is made, not when it is asked for. The inner block destroys the
// first harness before the second one starts collecting, and no other test here uses this text, so
// neither half can be answered by an id made elsewhere.
TEST(A11y, IdsMadeWhileNoContextCollectsKeepNoPath) {
    {
        Harness h;
        h.ctx().set_collect_tree(false);
        EXPECT_EQ(id_path(Id::root("made-while-inactive").with("child")), std::nullopt);
    }
    Harness h;
    EXPECT_EQ(id_path(Id::root("made-while-inactive").with("child")), "made-while-inactive/child");
}

// Covers which fields each kind of control fills in: a number for sliders and drag values, text
// for a plain field, `checked` for a check box and `selected` for a selectable label. Fields that
// don't apply must stay empty instead of reading as false or zero.
TEST(A11y, NodesCarryValuesAndStates) {
    Harness h;
    double volume = 40;
    double speed = 2.5;
    bool loop = true;
    std::string name = "Grüße";
    std::string secret = "hunter2";
    h.frame([&](Ui& ui) {
        {
            // The slider call has no label of its own, only a unit, so its name comes from this
            // object. The braces end it before the next control is drawn.
            const ControlName row(ui.ctx(), "Volume");
            slider(ui, Id::root("volume"), volume, {0, 100}, "%");
        }
        drag_value(ui, Id::root("speed"), speed, {0, 10}, 0.1, "Speed");
        check_box(ui, loop, "Loop");
        selectable_label(ui, true, "Chosen");
        FieldSetup named;
        named.label = "Name";
        text_field(ui, Id::root("name"), name, named);
        FieldSetup hidden;
        hidden.label = "Password";
        // With this set, the node is expected to have no value at all, while the field above
        // reports its text.
        hidden.password = true;
        text_field(ui, Id::root("password"), secret, hidden);
    });
    struct Case {
        const char* label;
        WidgetRole role;
        A11yValue value;
        std::optional<bool> selected;
        std::optional<bool> checked;
    };
    // `std::monostate` stands for a node without a value, which is different from an empty text or
    // a zero.
    const Case cases[] = {
        {"Volume", WidgetRole::Slider, 40.0, std::nullopt, std::nullopt},
        {"Speed", WidgetRole::Slider, 2.5, std::nullopt, std::nullopt},
        {"Loop", WidgetRole::CheckBox, std::monostate{}, std::nullopt, true},
        {"Chosen", WidgetRole::Selectable, std::monostate{}, true, std::nullopt},
        {"Name", WidgetRole::TextField, std::string("Grüße"), std::nullopt, std::nullopt},
        {"Password", WidgetRole::TextField, std::monostate{}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const TreeNode* node = h.find(c.label, c.role);
        ASSERT_NE(node, nullptr) << c.label;
        EXPECT_EQ(node->value, c.value) << c.label;
        EXPECT_EQ(node->selected, c.selected) << c.label;
        EXPECT_EQ(node->checked, c.checked) << c.label;
        EXPECT_FALSE(node->focused) << c.label;
    }

    // Clicking the field focuses it from the next frame on: a focus event
    // whose value is the text, and a focused node.
    h.click_at(h.find("Name", WidgetRole::TextField)->rect.center());
    h.frame();
    EXPECT_TRUE(h.find("Name", WidgetRole::TextField)->focused);
    ASSERT_FALSE(h.events().empty());
    // The click may leave events of its own, so the last one is examined. This is a reference into
    // the harness's event list, so run no further frame while it is in use.
    const A11yEvent& focus = h.events().back();
    EXPECT_EQ(focus.kind, WidgetEvent::Focus);
    EXPECT_EQ(focus.path, "name");
    EXPECT_EQ(focus.value, A11yValue(std::string("Grüße")));
}

// A name reaches the controls drawn while its object lives. One without text of its own takes the
// name as it is ("Zoom"), and one with text gets it in front ("Zoom: Reset").
TEST(A11y, AControlNameNamesEveryControlOfItsRow) {
    Harness h;
    double zoom = 1.5;
    int align = 0;
    h.frame([&](Ui& ui) {
        {
            const ControlName name(ui.ctx(), "Zoom");
            label(ui, "caption"); // senses hover only: not a control
            slider(ui, Id::root("zoom"), zoom, {1, 3}, " ×", 1);
            button(ui, "Reset");
        }
        {
            const ControlName name(ui.ctx(), "Align");
            // The options are drawn on a child `Ui`, yet they still get the row's name, since it
            // is set on the context and not on one `Ui`.
            ui.horizontal([&](Ui& row) {
                for (int i = 0; i < 2; ++i)
                    if (selectable_label(row, align == i, i == 0 ? "Left" : "Right").clicked)
                        align = i;
            });
        }
        {
            // The label takes no name, so this one goes unused. It must neither make a node nor
            // carry over to the "After" button.
            const ControlName unused(ui.ctx(), "Nobody");
            label(ui, "no control here");
        }
        button(ui, "After");
    });
    const TreeNode* rail = h.find("Zoom", WidgetRole::Slider);
    ASSERT_NE(rail, nullptr);
    EXPECT_EQ(rail->value, A11yValue{1.5}) << "role and value stay the slider's";
    EXPECT_TRUE(h.find("Zoom", WidgetRole::TextField)) << "its typing box edits the same value";
    EXPECT_FALSE(h.find(" ×", WidgetRole::TextField)) << "a unit is no name";
    EXPECT_TRUE(h.find("Zoom: Reset", WidgetRole::Button));
    EXPECT_TRUE(h.find("Align: Left")) << "each option keeps its own text after the row's";
    EXPECT_TRUE(h.find("Align: Right"));
    EXPECT_TRUE(h.find("After", WidgetRole::Button)) << "a name ends with its scope";
    EXPECT_FALSE(h.find("Nobody"));

    // The rail's events carry the name too.
    const std::size_t before = h.events().size();
    // Two points in from the left end of a rail that runs from 1 to 3, so the zoom falls below its
    // starting 1.5. The position is read from `rail` before the click runs new frames; don't use
    // the pointer after that, as the tree is rebuilt.
    h.click_at({rail->rect.min.x + 2, rail->rect.center().y});
    ASSERT_GT(h.events().size(), before);
    // One matching event is enough, since the click may report other events as well.
    bool named = false;
    for (std::size_t i = before; i < h.events().size(); ++i)
        named =
            named || (h.events()[i].info.label == "Zoom" && h.events()[i].info.role == WidgetRole::Slider);
    EXPECT_TRUE(named);
    EXPECT_LT(zoom, 1.5);
}

} // namespace
} // namespace zevo::ui
