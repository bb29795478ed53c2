// The scene strip's items through headless frames: the request record, the
// card and pill colours for every state, the number badge and labels past
// the ninth scene, thumbnails, drops, clicks and where the scene menu opens.
#include "zevo-app/scenes/strip_items.hpp"
#include "zevo-app/scenes/strip_requests.hpp"
#include "zevo-app/shell/key.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace zevo::strip {
namespace strip_items_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::Vec2;
using ui::testing::Harness;
using ui5::palette;

constexpr Vec2 origin{20, 20};
// Height and width of a thumbnail, close to 16:9, since 64 × 16 / 9 is about 113.8. The expected
// card geometry below is worked out from these two numbers.
constexpr float T = 64;
constexpr float W = 114;

// Names count from 1 and indices from 0, so index 2 is “Scene 3”. Whatever is not set here keeps
// its default, which the tests rely on as cards, not live, with the first scene current.
StripValues strip_of(std::size_t count) {
    StripValues values;
    for (std::size_t k = 0; k < count; ++k)
        values.scenes.push_back(SceneItem{.name = "Scene " + std::to_string(k + 1)});
    values.thumb_height = T;
    values.thumb_width = W;
    return values;
}

// The strip's row drawn at `origin`, every frame on a fresh record; the
// records that asked for something are kept in order.
struct Strip {
    Harness h{{1600, 500}};
    // Lives across frames and is more than input: drawing writes the drag in progress into
    // `dragged`, and tests change other fields between frames to reach a state.
    StripValues values;
    // Holds the last frame's requests, empty or not, while `asked` keeps just the records with
    // something in them.
    StripRequests requests;
    std::vector<StripRequests> asked;

    explicit Strip(StripValues v) : values(std::move(v)) {}

    void frame() {
        h.frame([this](ui::Ui& ui) {
            // Without this reset a request would still stand in the next frame and be recorded
            // again, and one click would look like several.
            requests = {};
            // The area fills the window to its edge: 20 + 1580 = 1600 across and 20 + 480 = 500
            // down.
            ui.child_at(Rect{origin, {1580, 480}}, ui::Layout::top_down(),
                        [&](ui::Ui& column) { scene_cards(values, requests, column); });
            if (!requests.empty())
                asked.push_back(requests);
        });
    }
    // Two frames: geometry settles from the second on.
    void frames(int n = 2) {
        for (int k = 0; k < n; ++k)
            frame();
    }
    // Looks the item up by its accessible label, which changes with the state, as from “Scene 1,
    // current” to “Scene 1, on air”. After changing `values`, draw a frame before calling this, or
    // the label sought is not in the tree yet. The check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value; a miss gives an empty rectangle.
    Rect item(std::size_t index) const {
        const ui::TreeNode* node = h.find(item_label(values, index), ui::WidgetRole::Button);
        EXPECT_NE(node, nullptr) << item_label(values, index);
        return node != nullptr ? node->rect : Rect{};
    }
    // Draws after the move, so the paint log and the widget tree show the hovered state when this
    // returns.
    void hover(Vec2 at) {
        h.move_to(at);
        frames();
    }
};

// Finds the first rectangle with exactly these bounds. A card that has risen by one point is
// therefore not found at its resting place, and nullptr can serve as proof that something is not
// painted.
const PaintCall* rect_call(const ui::PaintLog& log, const Rect& rect) {
    for (const PaintCall& c : log.calls())
        if (c.kind == PaintKind::Rect && c.rect == rect)
            return &c;
    return nullptr;
}

const PaintCall* text_call(const ui::PaintLog& log, std::string_view text) {
    return ui5::testing::text_call(log, text);
}

// The status badge: 20 high, wider than the number badge, filled.
const PaintCall* badge_call(const ui::PaintLog& log, float radius, const Rect& within) {
    // The radius tells a card's badge (6) from a pill's (10), and testing the centre keeps the
    // badge of a neighbouring scene from being taken for this one's.
    for (const PaintCall& c : log.calls())
        if (c.kind == PaintKind::Rect && c.rect.height() == 20 && c.rect.width() > 30 && c.fill.a != 0 &&
            c.radius == ui::CornerRadius(radius) && within.contains(c.rect.center()))
            return &c;
    return nullptr;
}

// Counts over the whole strip and not within one item, so a result of 1 also shows that no other
// scene has a dot of this colour.
std::size_t dots_in(const ui::PaintLog& log, ui::Color32 colour) {
    std::size_t n = 0;
    for (const PaintCall& c : log.calls())
        n += c.kind == PaintKind::Circle && c.circle_radius == 3 && c.fill == colour ? 1 : 0;
    return n;
}

// Limited to one item because the same word can stand on another: when the second scene is
// current, its “CURRENT” must not be found for the first.
const PaintCall* text_within(const ui::PaintLog& log, std::string_view text, const Rect& within) {
    for (const PaintCall& c : log.calls())
        if (c.kind == PaintKind::Text && c.text == text && within.contains(c.rect.center()))
            return &c;
    return nullptr;
}

TEST(StripRequests, StartEmptyAndKeepTheLaterOfTwoStores) {
    StripRequests r;
    EXPECT_TRUE(r.empty());
    // The fields are written out one by one, so a field added to the record is not covered until
    // it is named here too.
    EXPECT_FALSE(r.switch_to || r.open_settings || r.duplicate || r.delete_scene || r.rename ||
                 r.move_to_set || r.export_scene || r.save_as_preset || r.set_shortcut || r.remove_shortcut ||
                 r.pending_tab_colour || r.pending_transition || r.new_scene || r.drop_target || r.released);

    // A record has one slot for each kind of request. Storing twice in a frame keeps the second
    // value whole, index and payload together, and does not queue or mix the two.
    r.duplicate = 1;
    r.duplicate = 3;
    r.move_to_set = MoveToSetRequest{0, "Talks"};
    r.move_to_set = MoveToSetRequest{2, "Workshop"};
    r.pending_tab_colour = TabColourRequest{1, Rgb{220, 38, 38}};
    // An empty colour inside a request is still a request, one that names scene 1 without a
    // colour. It replaces the red stored above and differs from having no request at all.
    r.pending_tab_colour = TabColourRequest{1, std::nullopt};
    r.pending_transition = TransitionRequest{0, TransitionKind::Zoom};
    r.pending_transition = TransitionRequest{4, TransitionKind::Wipe};
    EXPECT_EQ(r.duplicate, 3u);
    EXPECT_EQ(r.move_to_set, (MoveToSetRequest{2, "Workshop"}));
    EXPECT_EQ(r.pending_tab_colour, (TabColourRequest{1, std::nullopt}));
    EXPECT_EQ(r.pending_transition, (TransitionRequest{4, TransitionKind::Wipe}));
    EXPECT_FALSE(r.empty());
}

// Goes through the sixteen combinations of card or pill, current, live and hovered, in both looks,
// and compares the painted colours by palette number. Live is a state of the whole strip: a scene
// that is not current gets no badge even then.
TEST(StripItems, FrameBadgeAndTextColoursFollowCurrentLiveAndHover) {
    // Palette numbers; -1: not painted.
    struct Row {
        bool compact, current, live, hovered;
        int outer;        // cards: the 3-point halo of the current scene
        int frame;        // the outline
        int fill;         // pills: the background
        int badge;        // the status badge's fill
        bool badge_white; // its text and dot
        int name;
    };
    const Row rows[] = {
        // Cards.
        {false, true, true, false, 24, 23, -1, 19, true, 8},
        {false, true, true, true, 24, 23, -1, 19, true, 8},
        {false, true, false, false, 15, 12, -1, 4, false, 8},
        {false, true, false, true, 15, 12, -1, 4, false, 8},
        {false, false, true, false, -1, 6, -1, -1, false, 9},
        {false, false, true, true, -1, 7, -1, -1, false, 9},
        {false, false, false, false, -1, 6, -1, -1, false, 9},
        {false, false, false, true, -1, 7, -1, -1, false, 9},
        // Pills.
        {true, true, true, false, -1, 23, 24, 19, true, 8},
        {true, true, true, true, -1, 23, 24, 19, true, 8},
        {true, true, false, false, -1, 12, 15, 4, false, 8},
        {true, true, false, true, -1, 12, 15, 4, false, 8},
        {true, false, true, false, -1, 6, 2, -1, false, 8},
        {true, false, true, true, -1, 6, 3, -1, false, 8},
        {true, false, false, false, -1, 6, 2, -1, false, 8},
        {true, false, false, true, -1, 6, 3, -1, false, 8},
    };
    // The table holds for both looks because it stores palette numbers and not colours; the same
    // number gives a different colour in each.
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        for (const Row& row : rows) {
            Strip s(strip_of(2));
            // palette() is given just a number, so its colour depends on the look in place. The
            // object stays in scope to the end of the pass, so the comparisons use the look the
            // strip was drawn with.
            ui5::testing::InstalledLook installed(s.h.ctx(), *look);
            s.values.compact = row.compact;
            s.values.live = row.live;
            // The first item is the one measured. In the rows where it is not current, the second
            // scene is, so a current scene is on the strip in either case.
            s.values.active = row.current ? 0 : 1;
            s.frames();
            const Rect item = s.item(0);
            // A point near the top left corner, well away from the options button at the bottom
            // right of a card.
            if (row.hovered)
                s.hover({item.min.x + 10, item.min.y + 10});
            const ui::PaintLog& log = s.h.paint();
            const std::string where = ::testing::PrintToString(
                std::vector<bool>{look->dark, row.compact, row.current, row.live, row.hovered});

            if (!row.compact) {
                // Just the thumbnail part of the card, not the name below it. On hover it is
                // painted one point higher while the item's own rectangle stays, hence the -1.
                const Rect area = Rect::from_min_size(item.min + Vec2{0, row.hovered ? -1.0f : 0.0f}, {W, T});
                if (row.outer >= 0) {
                    // The 3.5 is the outline's width of 2 plus half the halo's width of 3, so the
                    // halo begins where the outline ends.
                    const PaintCall* halo = rect_call(log, area.expand(3.5f));
                    ASSERT_NE(halo, nullptr) << where;
                    EXPECT_EQ(halo->stroke.color, palette(row.outer)) << where;
                    EXPECT_EQ(halo->stroke.width, 3) << where;
                    EXPECT_EQ(halo->radius, ui::CornerRadius(12.5f)) << where;
                }
                // The outline's rectangle is larger than the thumbnail by half the line width: 1
                // for the 2-point line of the current scene and 0.5 for the 1-point line of the
                // others.
                const PaintCall* outline = rect_call(log, area.expand(row.current ? 1.0f : 0.5f));
                ASSERT_NE(outline, nullptr) << where;
                EXPECT_EQ(outline->stroke.color, palette(row.frame)) << where;
                EXPECT_EQ(outline->stroke.width, row.current ? 2 : 1) << where;
                const PaintCall* black = rect_call(log, area);
                ASSERT_NE(black, nullptr) << where;
                EXPECT_EQ(black->fill, ui::black) << where;
            } else {
                // Looked up at the item's own rectangle in both states, since a pill does not rise
                // when hovered.
                const PaintCall* pill = rect_call(log, item);
                ASSERT_NE(pill, nullptr) << where;
                EXPECT_EQ(pill->fill, palette(row.fill)) << where;
                EXPECT_EQ(pill->stroke.color, palette(row.frame)) << where;
                EXPECT_EQ(pill->stroke.width, row.current ? 2 : 1) << where;
                EXPECT_EQ(pill->radius, ui::CornerRadius(18)) << where;
            }

            // For a pill the radius is 10, half the badge's height of 20, which makes its ends
            // round.
            const PaintCall* badge = badge_call(log, row.compact ? 10.0f : 6.0f, item);
            // The word sought follows the live flag even for a scene that is not current, so the
            // check for no text covers the word that would have been shown.
            const PaintCall* badge_text = text_within(log, row.live ? "ON AIR" : "CURRENT", item);
            if (row.badge < 0) {
                EXPECT_EQ(badge, nullptr) << where;
                EXPECT_EQ(badge_text, nullptr) << where;
            } else {
                ASSERT_NE(badge, nullptr) << where;
                ASSERT_NE(badge_text, nullptr) << where;
                EXPECT_EQ(badge->fill, palette(row.badge)) << where;
                EXPECT_EQ(badge_text->fill, row.badge_white ? ui::white : palette(8)) << where;
                EXPECT_EQ(badge_text->font_family, "inter-bold") << where;
                // The text starts 18 points into the badge, which leaves room for the dot, a
                // circle of radius 3, in front of it.
                EXPECT_FLOAT_EQ(badge_text->rect.min.x, badge->rect.min.x + 18) << where;
                // Off air, the dot has a palette number of its own, 9, while the text beside it
                // has 8. Live, both are white.
                EXPECT_EQ(dots_in(log, row.badge_white ? ui::white : palette(9)), 1u) << where;
                if (!row.compact) {
                    // The badge sits 6 points in from the card's top right corner and rises with
                    // the thumbnail, so its top is 5 points below the item's top on hover.
                    EXPECT_FLOAT_EQ(badge->rect.max.x, item.max.x - 6) << where;
                    EXPECT_FLOAT_EQ(badge->rect.min.y, item.min.y + 6 - (row.hovered ? 1 : 0)) << where;
                }
            }
            const PaintCall* name = text_call(log, "Scene 1");
            ASSERT_NE(name, nullptr) << where;
            EXPECT_EQ(name->fill, palette(row.name)) << where;
            // The heavier font marks the current card alone. A current pill keeps the medium
            // weight and is told apart by its fill, outline and badge.
            EXPECT_EQ(name->font_family, !row.compact && row.current ? "inter-semibold" : "inter-medium")
                << where;
        }
    }
}

TEST(StripItems, TheTenthSceneHasNoNumberBadgeNorShortcutButItsPillIsNumbered) {
    Strip s(strip_of(10));
    // Index 9 is the tenth scene. Making it current shows that its label has the state but no
    // shortcut, as shortcuts end at 9.
    s.values.active = 9;
    s.frames();
    EXPECT_NE(s.h.find("Scene 9, shortcut 9", ui::WidgetRole::Button), nullptr);
    const ui::TreeNode* tenth = s.h.find("Scene 10, current", ui::WidgetRole::Button);
    ASSERT_NE(tenth, nullptr);
    EXPECT_EQ(tenth->selected, true);
    EXPECT_EQ(s.h.find("Scene 9, shortcut 9")->selected, false);
    // The search compares the whole text: “Scene 9” is painted too, but it is the badge's lone “9”
    // that is found here.
    const PaintCall* nine = text_call(s.h.paint(), "9");
    ASSERT_NE(nine, nullptr);
    // The number badge mirrors the status badge: a square of 20 points, 6 in from the top left
    // corner.
    const Rect ninth_badge = Rect::from_min_size(s.item(8).min + Vec2{6, 6}, {20, 20});
    EXPECT_EQ(nine->rect.center(), ninth_badge.center());
    EXPECT_EQ(nine->fill, ui::white);
    const PaintCall* box = rect_call(s.h.paint(), ninth_badge);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->fill, ui::from_unmultiplied_linear(8, 9, 12, 199)) << "straight alpha, converted once";
    EXPECT_EQ(box->stroke.color, ui::from_unmultiplied_linear(255, 255, 255, 36));
    // “Scene 10” is on the strip, yet no text that is just “10”, so the tenth card has no number
    // badge.
    EXPECT_EQ(text_call(s.h.paint(), "10"), nullptr);

    // A pill's number is part of its face and not a shortcut hint, so it goes on past nine.
    s.values.compact = true;
    s.frames();
    EXPECT_NE(text_call(s.h.paint(), "10"), nullptr);
    EXPECT_NE(s.h.find("Scene 10, current", ui::WidgetRole::Button), nullptr);

    // “on air” takes the place of “current” in the label, with the shortcut after it. The second
    // scene's label does not mention the broadcast, since it is not the one shown.
    s.values.live = true;
    s.values.active = 0;
    s.frames();
    EXPECT_NE(s.h.find("Scene 1, on air, shortcut 1", ui::WidgetRole::Button), nullptr);
    EXPECT_NE(s.h.find("Scene 2, shortcut 2", ui::WidgetRole::Button), nullptr);
}

TEST(StripItems, AThumbnailIsDrawnOverTheAreaElseThePlaceholder) {
    Strip s(strip_of(2));
    // Four bytes for each of 16 × 9 pixels, 576 in all. The picture is much smaller than the area,
    // so the check on its rectangle also shows that it is scaled up.
    const std::vector<std::uint8_t> pixels(4 * 16 * 9, 200);
    s.values.scenes[1].thumbnail = s.h.textures().upload("thumb", 16, 9, pixels);
    // Two boxes side by side, each half the width and the full height, give the scene without a
    // picture a layout for its placeholder.
    s.values.scenes[0].boxes = {LayerRect{0, 0, 0.5f, 1}, LayerRect{0.5f, 0, 0.5f, 1}};
    s.frames();
    const Rect first = Rect::from_min_size(s.item(0).min, {W, T});
    const Rect second = Rect::from_min_size(s.item(1).min, {W, T});
    int pictures = 0;
    for (const PaintCall& c : s.h.paint().calls()) {
        if (c.kind == PaintKind::Image && c.texture == s.values.scenes[1].thumbnail) {
            ++pictures;
            EXPECT_EQ(c.rect, second);
            EXPECT_EQ(c.fill, ui::white) << "untinted";
            // Intersecting the clip with the area gives the clip back unchanged only when it
            // already lies inside the area, so this tests containment without asking for one exact
            // rectangle.
            EXPECT_EQ(c.clip, c.clip.intersect(second)) << "clipped to the area";
        }
    }
    // Exactly one, so the picture is neither painted twice nor used for the other scene.
    EXPECT_EQ(pictures, 1);
    // The inset takes 6 points from every side, which leaves 102 by 52 of the 114 by 64.
    EXPECT_NE(rect_call(s.h.paint(), first.shrink(6)), nullptr) << "the layout placeholder, inset by 6";
    EXPECT_EQ(rect_call(s.h.paint(), second.shrink(6)), nullptr) << "no placeholder under a picture";
}

TEST(StripItems, LongNamesAreCutShorterWhileTheCardIsHovered) {
    Strip s(strip_of(2));
    s.values.scenes[1].name = "A scene with a name far too long for its card";
    s.frames();
    // Gives back a copy, so the result does not depend on what later frames do to the paint log.
    const auto shown = [&] {
        for (const PaintCall& c : s.h.paint().calls())
            if (c.kind == PaintKind::Text && c.text.starts_with("A scene"))
                return c;
        // A non-fatal failure with an empty call, because the lambda has to return something even
        // when the name is not there.
        ADD_FAILURE() << "no name";
        return PaintCall{};
    };
    // The log keeps the whole text; the width is the cut one's.
    const PaintCall resting = shown();
    EXPECT_LE(resting.rect.width(), W - 4);
    // The lower bound shows that the name uses the room it has. At rest the width lies above 80
    // and up to 110, on hover above 50 and up to 80, so the two ranges cannot both hold for one
    // width.
    EXPECT_GT(resting.rect.width(), W - 34);
    EXPECT_FLOAT_EQ(resting.rect.min.x, s.item(1).min.x + 2);
    // The name is centred 16 points below the thumbnail, so 64 + 16 = 80 below the card's top.
    EXPECT_FLOAT_EQ(resting.rect.center().y, s.item(1).min.y + T + 16);

    const Rect card = s.item(1);
    s.hover(card.center() - Vec2{0, 20});
    const PaintCall hovered = shown();
    // Hovering takes 30 points from the name to make room for the options button, which is 28
    // wide.
    EXPECT_LE(hovered.rect.width(), W - 34);
    EXPECT_GT(hovered.rect.width(), W - 64);
    EXPECT_EQ(s.h.find("Options for Scene 1", ui::WidgetRole::Button), nullptr) << "only on the hovered card";
    EXPECT_NE(s.h.find("Options for A scene with a name far too long for its card", ui::WidgetRole::Button),
              nullptr);
}

TEST(StripItems, AHoveredCardRisesButNotItsFocusRing) {
    Strip s(strip_of(2));
    s.frames();
    // Focus comes from the keyboard, so that the ring is there before the pointer arrives and both
    // states hold at once.
    s.h.tap(ui::Key::Tab);
    s.frames(3);
    const Rect card = s.item(0);
    s.hover(card.center());
    // The ring is looked for around the item's resting rectangle, and the next line finds the
    // thumbnail one point above it: the picture rises and the ring stays.
    EXPECT_TRUE(ui5::testing::one_focus_ring(s.h.paint(), card, 11));
    EXPECT_NE(rect_call(s.h.paint(), Rect::from_min_size(card.min - Vec2{0, 1}, {W, T})), nullptr);
}

// The drop target is a place between items and not an item: with three scenes it runs from 0,
// before the first, to 3, after the last. The left half of item 1 gives 1, its right half gives 2.
TEST(StripItems, TheDropTargetFollowsThePointerBesideCardsAndPillsOnly) {
    struct Row {
        const char* where;
        std::size_t item;
        float dx;                        // from the item's left edge, or its middle
        float dy;                        // from the item's top
        std::optional<std::size_t> drop; // and the bar beside that edge
        bool from_middle = false;
    };
    for (const bool compact : {false, true}) {
        Strip s(strip_of(3));
        s.values.compact = compact;
        s.frames();
        const Rect first = s.item(0);
        const Rect second = s.item(1);
        // Built after the first frames, since some offsets need the width and height of a drawn
        // item, and pills differ from cards in both.
        const Row rows[] = {
            {"just left of the middle", 1, -1, 10, 1, true},
            {"at the middle", 1, 0, 10, 2, true},
            {"just right of the middle", 1, 1, 10, 2, true},
            {"inside the left margin", 1, -5, 10, 1},
            {"inside the right margin", 1, second.width() + 5, 10, 2},
            {"left of the first", 0, -3, 10, 0},
            {"right of the last", 2, second.width() + 6, 10, 3},
            {"below every item", 1, 0, second.height() + 4, std::nullopt, true},
            {"beyond the margins", 0, -7, 10, std::nullopt},
        };
        // The drag is set by hand without pressing a button, so the rows test the drop geometry
        // alone. How a real drag begins has a test of its own below.
        s.values.dragged = 0;
        for (const Row& row : rows) {
            const Rect item = s.item(row.item);
            // The pointer lands on whole points; a pill's middle need not.
            const float middle = row.dx < 0 ? std::floor(item.center().x) : std::ceil(item.center().x);
            // Rounding goes away from the middle, so a row cannot land on the wrong side of it.
            // With a middle at 100.5, the row just left of it uses 100 - 1 = 99, and the row at
            // the middle uses 101.
            s.h.move_to({(row.from_middle ? middle : item.min.x) + row.dx, item.min.y + row.dy});
            s.frame();
            EXPECT_EQ(s.requests.drop_target, row.drop) << row.where << (compact ? " (pills)" : " (cards)");
            // The outline of a current scene that is not live has this colour too, so the width of
            // 3 is what picks out the bar.
            const auto bars = ui5::testing::calls_in(s.h.paint(), PaintKind::Rect, palette(12));
            std::vector<PaintCall> drop_bars;
            for (const PaintCall& c : bars)
                if (c.rect.width() == 3)
                    drop_bars.push_back(c);
            if (!row.drop) {
                EXPECT_TRUE(drop_bars.empty()) << row.where;
                continue;
            }
            ASSERT_FALSE(drop_bars.empty()) << row.where;
            const Rect target_item = *row.drop == 0 ? first : s.item(*row.drop - 1);
            // The bar stands 6 points beyond the right edge of the item before the drop place.
            // Place 0 has no item before it, so there the bar stands 6 points left of the first
            // one.
            const float x = *row.drop == 0 ? first.min.x - 6 : target_item.max.x + 6;
            EXPECT_FLOAT_EQ(drop_bars.back().rect.center().x, x) << row.where << (compact ? " (pills)" : "");
            EXPECT_FLOAT_EQ(drop_bars.back().rect.height(), target_item.height()) << row.where;
            EXPECT_FALSE(s.requests.released) << row.where;
        }
        // Over the New button, well clear of the last scene's margin.
        const ui::TreeNode* add = s.h.find("New scene", ui::WidgetRole::Button);
        ASSERT_NE(add, nullptr);
        // The New button follows the last scene but is not a place to drop on, so pointing at it
        // must not give the place after the last scene.
        s.h.move_to(add->rect.center());
        s.frame();
        EXPECT_EQ(s.requests.drop_target, std::nullopt);

        // A release ends the drag; without one in progress it means nothing.
        s.h.release();
        s.frame();
        EXPECT_TRUE(s.requests.released);
        s.values.dragged.reset();
        s.h.press();
        s.frame();
        s.h.release();
        s.frame();
        EXPECT_FALSE(s.requests.released);
    }
}

TEST(StripItems, ClicksSwitchDoubleClicksOpenSettingsAndNewAsksForAScene) {
    for (const bool compact : {false, true}) {
        Strip s(strip_of(3));
        s.values.compact = compact;
        s.frames();
        const std::string mode = compact ? "pills" : "cards";

        // Clicking the scene already shown gives an empty record, and `asked` leaves those out.
        s.h.click_at(s.item(0).center());
        EXPECT_TRUE(s.asked.empty()) << mode << ": the current scene switches nothing";

        s.h.click_at(s.item(2).center());
        // Exactly one record, although the click takes more than one frame, shows that the switch
        // is asked for once and not repeated.
        ASSERT_EQ(s.asked.size(), 1u) << mode;
        EXPECT_EQ(s.asked[0].switch_to, 2u) << mode;
        s.asked.clear();

        const Vec2 at = s.item(0).center();
        // A full click followed at once by a second press and release at the same point makes the
        // double click. The last record is the one examined, since that is where the settings
        // request must be.
        s.h.click_at(at);
        s.h.press();
        s.frame();
        s.h.release();
        s.frame();
        ASSERT_FALSE(s.asked.empty()) << mode;
        EXPECT_EQ(s.asked.back().open_settings, 0u) << mode;
        EXPECT_EQ(s.asked.back().switch_to, std::nullopt) << mode;
        s.asked.clear();

        ASSERT_TRUE(s.h.click("New scene")) << mode;
        ASSERT_EQ(s.asked.size(), 1u) << mode;
        EXPECT_TRUE(s.asked[0].new_scene) << mode;
    }
}

TEST(StripItems, DraggingAnItemMarksItDragged) {
    Strip s(strip_of(3));
    s.frames();
    const Vec2 from = s.item(1).center();
    s.h.move_to(from);
    s.frame();
    s.h.press();
    s.frame();
    // Thirty points with the button held are enough to turn the press into a drag instead of a
    // click.
    s.h.move_to(from + Vec2{30, 0});
    s.frame();
    s.frame();
    // Drawing has written this into the values itself; the test did not set it, unlike the one for
    // the drop targets.
    EXPECT_EQ(s.values.dragged, 1u);
    // The pointer is 30 points right of the middle of item 1, in its right half, so the place is 1
    // + 1 = 2.
    EXPECT_EQ(s.requests.drop_target, 2u);
    EXPECT_TRUE(s.asked.back().drop_target.has_value());
}

TEST(StripItems, TheSceneMenuOpensUnderTheOptionsButtonOrUnderThePill) {
    for (const bool compact : {false, true}) {
        Strip s(strip_of(3));
        s.values.compact = compact;
        s.frames();
        const Rect item = s.item(1);
        // The secondary button opens the menu on cards and pills alike; what differs is the
        // rectangle it hangs from.
        s.h.click_at(item.center(), ui::PointerButton::Secondary);
        s.frames();
        const ui::TreeNode* first_row = s.h.find("Scene settings…");
        ASSERT_NE(first_row, nullptr) << compact;
        Rect anchor = item;
        if (!compact) {
            const ui::TreeNode* more = s.h.find("Options for Scene 2", ui::WidgetRole::Button);
            ASSERT_NE(more, nullptr);
            anchor = more->rect;
            // The button is 28 by 24 points and reaches 2 points below the card's lower edge, so
            // the menu starts a little lower than the card ends.
            EXPECT_EQ(anchor, (Rect{{item.max.x - 32, item.max.y - 22}, {item.max.x - 4, item.max.y + 2}}));
        }
        // The position is checked as a range of 20 points and not as one number, which leaves room
        // for the menu's own margin above and beside its first row.
        EXPECT_GE(first_row->rect.min.y, anchor.max.y) << compact;
        EXPECT_LT(first_row->rect.min.y, anchor.max.y + 20) << compact;
        EXPECT_GE(first_row->rect.min.x, anchor.min.x) << compact;
        EXPECT_LT(first_row->rect.min.x, anchor.min.x + 20) << compact;
        EXPECT_GE(first_row->rect.width(), 248 - 20) << compact;

        // A click outside closes it.
        s.h.click_at({1500, 450});
        s.frames();
        EXPECT_EQ(s.h.find("Scene settings…"), nullptr) << compact;
    }
}

TEST(StripItems, TheOptionsButtonShowsOnHoverAndTogglesTheMenu) {
    Strip s(strip_of(2));
    s.frames();
    EXPECT_EQ(s.h.find("Options for Scene 1"), nullptr) << "hidden until the card is hovered";
    s.hover(s.item(0).center());
    const ui::TreeNode* more = s.h.find("Options for Scene 1", ui::WidgetRole::Button);
    ASSERT_NE(more, nullptr);
    // Copied because the tree node is looked up anew in later frames, while the place is needed
    // again for the second click.
    const Rect button = more->rect;
    s.h.click_at(button.center());
    s.frames();
    EXPECT_NE(s.h.find("Duplicate scene"), nullptr);
    EXPECT_NE(s.h.find("Options for Scene 1"), nullptr) << "the card still counts as hovered";

    // While open it stays, with the pointer away from the card.
    s.hover({1500, 10});
    EXPECT_NE(s.h.find("Options for Scene 1"), nullptr);
    // The second click must leave the menu closed. It lands outside the menu as well as on the
    // button, so closing it for one reason and opening it again for the other would show up here.
    s.h.click_at(button.center());
    s.frames();
    EXPECT_EQ(s.h.find("Duplicate scene"), nullptr);
    EXPECT_TRUE(s.asked.empty()) << "the options button asks for nothing itself";
}

TEST(StripItems, NewButtonAndPillColoursAtRestAndHovered) {
    for (const bool compact : {false, true}) {
        Strip s(strip_of(1));
        s.values.compact = compact;
        s.frames();
        const ui::TreeNode* add = s.h.find("New scene", ui::WidgetRole::Button);
        ASSERT_NE(add, nullptr);
        const Rect rect = add->rect;
        // A New card paints its outline around the thumbnail-sized part, with the label below it,
        // while a New pill is painted over its whole rectangle.
        const Rect area = compact ? rect : Rect::from_min_size(rect.min, {W, T});
        const float radius = compact ? 18 : 9;
        // A card is the thumbnail's 64 points and 25 more for the name, 89 in all; a pill is 36,
        // twice its radius of 18.
        EXPECT_FLOAT_EQ(rect.height(), compact ? 36 : T + 25);
        // At rest the outline's rectangle lies inside the area by 0.75, half the line width of
        // 1.5.
        const PaintCall* rest = rect_call(s.h.paint(), area.shrink(0.75f));
        ASSERT_NE(rest, nullptr) << compact;
        EXPECT_EQ(rest->stroke, (ui::Stroke{1.5f, palette(6)}));
        EXPECT_EQ(rest->fill.a, 0);
        EXPECT_EQ(rest->radius, ui::CornerRadius(radius));
        const PaintCall* label = text_call(s.h.paint(), compact ? "New" : "New scene");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->fill, palette(compact ? 9 : 10));

        s.hover(rect.center());
        // Hovered, the shape is found at the full area and has a fill, so this lookup cannot pick
        // up the resting outline by mistake.
        const PaintCall* hot = rect_call(s.h.paint(), area);
        ASSERT_NE(hot, nullptr) << compact;
        EXPECT_EQ(hot->fill, palette(15));
        EXPECT_EQ(hot->stroke, (ui::Stroke{1.5f, palette(16)}));
        // Cards and pills have different label colours at rest, 10 and 9, and share this one when
        // hovered.
        EXPECT_EQ(text_call(s.h.paint(), compact ? "New" : "New scene")->fill, palette(8));
    }
}

} // namespace strip_items_tests
} // namespace zevo::strip
