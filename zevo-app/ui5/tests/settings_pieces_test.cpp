// The phone link's network block, its port stepper and the language picker
// through headless frames: clamped ports, one pending value for a typed
// port and at once for a chevron, the rows of one and of three addresses,
// the card context handed over, and the language list (open, close, check
// mark, choice, names never translated).
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/settings_pieces.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace zevo::ui5 {
namespace settings_pieces_tests {

using ui::Key;
using ui::PaintCall;
using ui::PaintKind;
using ui::WidgetRole;
using ui::testing::Harness;
using ui5::testing::text_call;

// The port cell in a frame of its own, the pending values it set, one per
// frame as the Remote Control panel holds it.
struct PortCell {
    Harness h;
    // The cell never takes over a pending port, so this stays at the starting value and a test
    // sees what the control does against a fixed current port.
    std::uint16_t current;
    std::vector<std::uint16_t> pending;

    explicit PortCell(std::uint16_t port) : current(port) {
        h.frame([this](ui::Ui& ui) {
            // Empty at the start of each frame, so a value found after the call was set in this
            // very frame. A control that set it again in the next frame would add a second entry
            // to pending.
            std::optional<std::uint16_t> frame_pending;
            remote_port_cell(ui, 120, current, frame_pending);
            ui5::button(ui, "next", ButtonKind::Secondary, 34); // where Tab goes
            if (frame_pending)
                pending.push_back(*frame_pending);
        });
        h.frame();
    }
    // Found by role in the latest tree at each call, so callers ask again after a frame instead of
    // keeping the node.
    const ui::TreeNode& field() {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::TextField)
                return n;
        ADD_FAILURE() << "no port field";
        static const ui::TreeNode none;
        return none;
    }
    // Focuses the field and replaces its text, a character a frame.
    void type(const std::string& text) {
        h.click_at(field().rect.center());
        h.frame();
        // Select all comes first, so that the first character replaces the old port. Without it
        // the new digits would join the 9000 already there.
        h.tap(Key::A, {.ctrl = true});
        h.frame();
        for (const char ch : text) {
            h.type(std::string(1, ch));
            h.frame();
        }
    }
};

// The three ways an edit can end. All of them must hand on the typed port.
enum class Leave { Enter, Tab, Elsewhere };

void leave(PortCell& cell, Leave how) {
    switch (how) {
    case Leave::Enter:
        cell.h.tap(Key::Enter);
        break;
    case Leave::Tab:
        cell.h.tap(Key::Tab);
        break;
    case Leave::Elsewhere:
        // A point away from both the field and the button, so the field loses the focus and
        // nothing else is pressed.
        cell.h.click_at({700, 500});
        break;
    }
    // Gives the control two frames in which to notice the end of the edit and hand on its value.
    // Since pending grows with each report, a value sent in both frames would show up as two
    // entries.
    cell.h.frame();
    cell.h.frame();
}

TEST(RemotePortCell, TypedPortsClampAndBecomeOnePendingValueWhenTheEditEnds) {
    struct Case {
        const char* typed;
        Leave leave;
        std::uint16_t pending;
    };
    // Ports are held to 1024 through 65535. 70000 doesn't fit in 16 bits and would wrap to 4464 if
    // it were narrowed first, so getting 65535 shows that the limit is applied to the wider
    // number.
    const Case cases[] = {
        {"8080", Leave::Enter, 8080},
        {"8080", Leave::Tab, 8080},
        {"8080", Leave::Elsewhere, 8080},
        {"80", Leave::Enter, 1024},
        {"70000", Leave::Enter, 65535},
        {"9000", Leave::Enter, 9000}, // the current port: the panel sees no difference and restarts nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.typed << " then " << static_cast<int>(c.leave));
        PortCell cell(9000);
        cell.type(c.typed);
        // Typing 8080 passes through 8, 80 and 808. If each of these were handed on, the link
        // would be given ports nobody asked for.
        EXPECT_TRUE(cell.pending.empty()) << "nothing is pending while the field is edited";
        leave(cell, c.leave);
        EXPECT_EQ(cell.pending, std::vector<std::uint16_t>{c.pending});
        cell.h.frame();
        EXPECT_EQ(cell.pending.size(), 1u) << "and only once";
    }
}

// A chevron moves the port by one and has no edit to wait for, so its value comes without Enter or
// a change of focus.
TEST(RemotePortCell, AChevronClickIsPendingAtOnce) {
    struct Case {
        std::uint16_t port;
        const char* chevron;
        std::uint16_t pending;
    };
    // The last two rows start at the ends of the range and step inwards, so a port on the limit
    // can still be moved.
    const Case cases[] = {
        {9000, "More", 9001}, {9000, "Less", 8999}, {65535, "Less", 65534}, {1024, "More", 1025}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.port << " " << c.chevron);
        PortCell cell(c.port);
        const ui::TreeNode* chevron = cell.h.find(c.chevron, WidgetRole::Button);
        ASSERT_NE(chevron, nullptr);
        cell.h.move_to(chevron->rect.center());
        cell.h.frame();
        cell.h.press();
        cell.h.frame();
        cell.h.release();
        cell.h.frame();
        // No further frame runs after the one that sees the release, so a value that came a frame
        // late would fail here.
        EXPECT_EQ(cell.pending, std::vector<std::uint16_t>{c.pending}) << "in the frame of the click";
    }
}

// Drawing the cell must not report the current port by itself, and an abandoned edit must leave no
// trace.
TEST(RemotePortCell, NothingIsPendingUntouchedOrAfterEscape) {
    PortCell cell(9000);
    for (int i = 0; i < 3; ++i)
        cell.h.frame();
    EXPECT_TRUE(cell.pending.empty());
    cell.type("8080");
    cell.h.tap(Key::Escape);
    cell.h.frame();
    cell.h.frame();
    EXPECT_TRUE(cell.pending.empty()) << "Escape drops the typed port";
    // The field goes back to the text of the current port, so the typed 8080 can't come back with
    // a later edit.
    EXPECT_EQ(cell.field().info->value, std::optional<std::string>{"9000"});
}

// Network rows that record what they were asked for.
struct NetworkRecorder {
    // Labels and hints are kept as strings of their own, because the callbacks receive views that
    // need not last beyond the call.
    struct Row {
        std::string label, hint;
        float cap;
    };
    std::vector<Row> rows;
    std::vector<std::string> hints;
    std::vector<ui::Rect> spans;
    // True only while the card_context callback runs its body, which lets card_row tell whether it
    // was called from within.
    bool inside_card = false;
    // Once set it stays set for the frame, so a single row drawn outside the card is enough to
    // fail the check.
    bool rows_outside_card = false;

    // The callbacks hold a pointer to this recorder, so it has to outlive the call they are handed
    // to. Assigning a fresh recorder to the same variable keeps its address and is fine.
    NetworkRowParts parts() {
        return {
            .card_row =
                [this](ui::Ui& ui, std::string_view label, std::string_view hint, float cap,
                       const ui::Ui::Body& content) {
                    rows.push_back({std::string(label), std::string(hint), cap});
                    rows_outside_card = rows_outside_card || !inside_card;
                    // The row's content is really drawn and not just noted, so its texts reach the
                    // paint log and its button can be clicked.
                    ui.horizontal(content);
                },
            .hint_label = [this](ui::Ui&, std::string_view text) { hints.emplace_back(text); },
            .card_context =
                [this](const ui::Rect& span, const std::function<void()>& body) {
                    spans.push_back(span);
                    inside_card = true;
                    // The body has to be run here, or no row inside the card would ever be drawn.
                    body();
                    inside_card = false;
                },
        };
    }
};

TEST(PhoneLinkNetworkRows, OtherAddressesShowOnlyWithMoreThanOne) {
    struct Case {
        std::vector<std::string> addresses;
        std::vector<std::string> rows;
        std::vector<std::string> listed;
    };
    // The first address is the link's own. None or one therefore gives two rows, and three give a
    // third row that lists the last two.
    const Case cases[] = {
        {{}, {"Port", "Network"}, {}},
        {{"192.168.1.20"}, {"Port", "Network"}, {}},
        {{"192.168.1.20", "10.0.0.7", "172.16.4.2"},
         {"Port", "Network", "Other addresses"},
         {"10.0.0.7", "172.16.4.2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.addresses.size() << " addresses");
        Harness h;
        NetworkRecorder rec;
        ui::Rect room;
        h.frame([&](ui::Ui& ui) {
            // The frame body runs more than once, so the record is emptied each time. Otherwise
            // the second frame would double the rows, hints and spans.
            rec = NetworkRecorder{};
            // Read before the rows are drawn, as this is the area from which the card's span is
            // worked out.
            room = ui.max_rect();
            std::optional<std::uint16_t> pending;
            bool recheck = false;
            phone_link_network_rows(ui, 9000, pending, c.addresses, recheck, rec.parts());
        });
        h.frame();
        std::vector<std::string> labels;
        for (const auto& row : rec.rows)
            labels.push_back(row.label);
        EXPECT_EQ(labels, c.rows);
        EXPECT_FALSE(rec.rows_outside_card);
        ASSERT_EQ(rec.spans.size(), 1u);
        // The card reaches 16 points beyond the content on every side, so a room from 20 to 300
        // gives a span from 4 to 316.
        EXPECT_EQ(rec.spans[0], room.expand(16));
        EXPECT_EQ(rec.hints,
                  std::vector<std::string>{"The code changes each time the app starts, so an old link "
                                           "stops working rather than lingering."});
        for (const std::string& address : c.listed) {
            const PaintCall* text = text_call(h.paint(), address);
            ASSERT_NE(text, nullptr) << address;
            EXPECT_EQ(text->font_family, "mono-semibold");
            EXPECT_EQ(text->fill, palette(9));
        }
        if (!c.addresses.empty())
            EXPECT_EQ(text_call(h.paint(), c.addresses[0]), nullptr)
                << "the phone link's own address is not listed";
    }
}

// Two addresses are the smallest number that brings up all three rows, so each hint and cap can be
// checked in one go.
TEST(PhoneLinkNetworkRows, RowsCarryTheirHintsAndCapsAndTheButtonAsksForARecheck) {
    Harness h;
    NetworkRecorder rec;
    bool recheck = false;
    std::vector<std::string> addresses{"192.168.1.20", "10.0.0.7"};
    h.frame([&](ui::Ui& ui) {
        rec = NetworkRecorder{};
        std::optional<std::uint16_t> pending;
        phone_link_network_rows(ui, 9000, pending, addresses, recheck, rec.parts());
    });
    h.frame();
    ASSERT_EQ(rec.rows.size(), 3u);
    EXPECT_EQ(rec.rows[0].hint, "Change this if the link never loads on the phone");
    EXPECT_EQ(rec.rows[0].cap, 120);
    EXPECT_EQ(rec.rows[1].hint, "Looks again for addresses a phone on this network could reach");
    EXPECT_EQ(rec.rows[1].cap, 130);
    EXPECT_EQ(rec.rows[2].hint, "Only the one sharing a network with the phone works");
    EXPECT_EQ(rec.rows[2].cap, 320);
    // The flag lives outside the frame body and is false after two frames, so drawing the rows
    // does not ask for a recheck. Only the click turns it on.
    EXPECT_FALSE(recheck);
    ASSERT_TRUE(h.click("Recheck network"));
    EXPECT_TRUE(recheck);
}

// The language picker at `current`, the codes it handed on.
struct LanguagePicker {
    Harness h{{800, 1000}}; // room for the whole list below the button
    // Stays as given even after a choice: the picker only hands the code to its callback and
    // leaves it to the owner to change the language.
    std::size_t current;
    std::vector<std::string> chosen;

    explicit LanguagePicker(std::size_t index) : current(index) {
        h.frame([this](ui::Ui& ui) {
            ui.add_space(10);
            language_menu(ui, 300, current, [this](std::string_view code) { chosen.emplace_back(code); });
        });
        h.frame();
    }
    bool open() { return ui::any_popup_open(h.ctx()); }
    // The closed button and a list entry can show the same name. The role tells them apart, as the
    // button is a ComboBox and the entries are Buttons.
    const ui::TreeNode* button() const { return h.find(LANGUAGE_NAMES[current], WidgetRole::ComboBox); }
    void click_button() {
        h.click_at(button()->rect.center());
        h.frame();
    }
};

TEST(LanguageMenu, TheButtonTogglesTheListAndAClickOutsideClosesIt) {
    LanguagePicker picker(0);
    ASSERT_NE(picker.button(), nullptr);
    EXPECT_FALSE(picker.open());
    picker.click_button();
    EXPECT_TRUE(picker.open());
    picker.click_button();
    EXPECT_FALSE(picker.open()) << "a second click closes it";
    picker.click_button();
    ASSERT_TRUE(picker.open());
    // Near the lower right corner of the 800 by 1000 window, clear of the button at the top and of
    // the list below it.
    picker.h.click_at({780, 980});
    picker.h.frame();
    EXPECT_FALSE(picker.open()) << "a click outside closes it";
    // Opening and closing alone must not count as a choice.
    EXPECT_TRUE(picker.chosen.empty());
}

TEST(LanguageMenu, ListsTheSixteenLanguagesAndChecksTheCurrentOne) {
    LanguagePicker picker(3);
    // The list exists only while it is open, so it is opened before its entries are looked up.
    picker.click_button();
    picker.h.frame();
    std::vector<const ui::TreeNode*> items;
    for (const std::string_view name : LANGUAGE_NAMES) {
        const ui::TreeNode* item = picker.h.find(name, WidgetRole::Button);
        ASSERT_NE(item, nullptr) << name;
        if (!items.empty())
            EXPECT_GT(item->rect.min.y, items.back()->rect.min.y) << name << " follows in table order";
        items.push_back(item);
    }
    std::vector<PaintCall> checks;
    // The check mark is the image painted in palette colour 13. Counting all such images in the
    // frame shows that no other entry is marked.
    for (const PaintCall& call : picker.h.paint().calls())
        if (call.kind == PaintKind::Image && call.fill == palette(13))
            checks.push_back(call);
    ASSERT_EQ(checks.size(), 1u);
    const ui::Rect deutsch = items[3]->rect;
    EXPECT_EQ(checks[0].rect.size(), (ui::Vec2{16, 16}));
    // The mark is 16 points wide and its centre lies 18 points from the entry's right edge, which
    // leaves 10 points free beside it.
    EXPECT_FLOAT_EQ(checks[0].rect.center().x, deutsch.max.x - 18);
    EXPECT_FLOAT_EQ(checks[0].rect.center().y, deutsch.center().y);
}

// The callback gets the language code, here ru, and not the name shown in the list. It must come
// exactly once, though a frame follows the click.
TEST(LanguageMenu, AChoiceHandsOnItsCodeAndClosesTheList) {
    LanguagePicker picker(0);
    picker.click_button();
    picker.h.frame();
    ASSERT_TRUE(picker.h.click("Русский"));
    picker.h.frame();
    EXPECT_EQ(picker.chosen, std::vector<std::string>{"ru"});
    EXPECT_FALSE(picker.open());
}

TEST(LanguageMenu, NamesAreNeverTranslated) {
    // The language is shared by the whole process, so it is saved here and put back after the loop
    // for the tests that follow.
    const unsigned before = i18n::LANGUAGE.load();
    for (unsigned language = 0; language < i18n::language_count; ++language) {
        SCOPED_TRACE(::testing::Message() << i18n::LANGUAGE_CODES[language]);
        // Set before the picker is built, so that its first frame is already drawn in this
        // language.
        i18n::LANGUAGE.store(language);
        LanguagePicker picker(language);
        picker.click_button();
        picker.h.frame();
        // Two names are looked up under every language. If the list went through translation, at
        // least one of them would change in some round.
        EXPECT_NE(picker.h.find("Русский", WidgetRole::Button), nullptr);
        EXPECT_NE(picker.h.find("English", WidgetRole::Button), nullptr);
    }
    i18n::LANGUAGE.store(before);
}

} // namespace settings_pieces_tests
} // namespace zevo::ui5
