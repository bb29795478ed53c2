// The zevo-ui-shot command line and its action scripts.
#include "tools/zevo-ui-shot/options.hpp"
#include "tools/zevo-ui-shot/script.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zevo::ui_shot {
namespace {

TEST(UiShotScript, EveryActionReadsItsArguments) {
    const auto script = parse_script("  # a comment\n"
                                     "\n"
                                     "click Open popup\n"
                                     "right-click  Layer 1  \n"
                                     "double-click Double-click me\n"
                                     "click-id settings-close\n"
                                     "move 10 20.5\n"
                                     "drag 1 2 3 4\n"
                                     "key ctrl+SHIFT+p\n"
                                     "type héllo  world\n"
                                     "wait 0.25\n"
                                     "frames 5\n");
    ASSERT_TRUE(script) << script.error().message;
    // Stops here on a wrong count, as the checks below index up to s[9].
    ASSERT_EQ(script->size(), 10u);
    const auto& s = *script;
    EXPECT_EQ(s[0].number, 3);
    EXPECT_EQ(std::get<Click>(s[0].action).label, "Open popup");
    EXPECT_EQ(std::get<Click>(s[1].action).kind, Click::Kind::Secondary);
    // Spaces around a label are dropped.
    EXPECT_EQ(std::get<Click>(s[1].action).label, "Layer 1");
    EXPECT_EQ(std::get<Click>(s[2].action).kind, Click::Kind::Double);
    EXPECT_EQ(std::get<ClickId>(s[3].action).id, "settings-close");
    EXPECT_EQ(std::get<Move>(s[4].action).y, 20.5f);
    EXPECT_EQ(std::get<Drag>(s[5].action).x2, 3.0f);
    const KeyChord chord = std::get<KeyChord>(s[6].action);
    // Modifier and key names are read without regard to case.
    EXPECT_EQ(chord.key, ui::Key::P);
    EXPECT_TRUE(chord.modifiers.ctrl && chord.modifiers.shift && !chord.modifiers.alt);
    // Spaces inside typed text are kept: both of them reach the field.
    EXPECT_EQ(std::get<TypeText>(s[7].action).text, "héllo  world");
    EXPECT_EQ(std::get<Wait>(s[8].action).seconds, 0.25);
    EXPECT_EQ(std::get<Frames>(s[9].action).count, 5);
    EXPECT_EQ(s[9].number, 12);
}

// Each row pairs a chord with its key and the exact set of modifiers, so a modifier that is set by
// mistake fails too. Some names differ from the enum: "BracketLeft" is LeftBracket, and a digit is
// written "7", while "Num7" is refused.
TEST(UiShotScript, KeyNamesAndChords) {
    const struct {
        const char* chord;
        ui::Key key;
        ui::Modifiers mods;
    } cases[] = {
        {"a", ui::Key::A, {}},
        {"Z", ui::Key::Z, {}},
        {"7", ui::Key::Num7, {}},
        {"F1", ui::Key::F1, {}},
        {"f12", ui::Key::F12, {}},
        {"Escape", ui::Key::Escape, {}},
        {"PageDown", ui::Key::PageDown, {}},
        {"BracketLeft", ui::Key::LeftBracket, {}},
        {"bracketright", ui::Key::RightBracket, {}},
        {"Grave", ui::Key::Grave, {}},
        {"Alt+Super+Tab", ui::Key::Tab, {.ctrl = false, .shift = false, .alt = true, .super = true}},
        {"Shift+Apostrophe",
         ui::Key::Apostrophe,
         {.ctrl = false, .shift = true, .alt = false, .super = false}},
    };
    for (const auto& c : cases) {
        const auto chord = parse_chord(c.chord);
        ASSERT_TRUE(chord) << c.chord << ": " << chord.error();
        EXPECT_EQ(chord->key, c.key) << c.chord;
        EXPECT_EQ(chord->modifiers, c.mods) << c.chord;
    }
    // Function keys run from F1 to F12 without a leading zero, and a chord needs one known key
    // after its modifiers.
    for (const char* bad :
         {"", "F13", "F0", "F01", "Ctrl", "Ctrl+", "Hyper+A", "Ctrl+Shift", "AB", "Ctrl+Num7"})
        EXPECT_FALSE(parse_chord(bad)) << bad;
}

TEST(UiShotScript, ABadLineFailsWithItsNumber) {
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"frames 1\nexplode now\n", 2},
        {"click\n", 1},
        {"\n\nmove 1\n", 3},
        {"move 1 x\n", 1},
        {"drag 1 2 3\n", 1},
        {"wait -1\n", 1},
        {"frames 2.5\n", 1},
        {"key Ctrl+Nothing\n", 1},
        {"click-id\n", 1},
    };
    for (const auto& c : cases) {
        const auto script = parse_script(c.text);
        ASSERT_FALSE(script) << c.text;
        EXPECT_EQ(script.error().line, c.line) << c.text;
        EXPECT_FALSE(script.error().message.empty());
    }
}

// The one argument that is not an option or its value names the surface.
TEST(UiShotOptions, TheCommandLine) {
    const auto o = parse_options({"--settings", "s.json", "--size", "1600x1000", "--theme", "light", "--lang",
                                  "ja", "--script", "x.txt", "--png", "a.png", "--tree", "a.json", "app"});
    ASSERT_TRUE(o) << o.error();
    EXPECT_EQ(o->surface, "app");
    EXPECT_EQ(o->settings->string(), "s.json");
    EXPECT_EQ(o->size->x, 1600.0f);
    EXPECT_EQ(o->size->y, 1000.0f);
    EXPECT_EQ(*o->theme, "light");
    EXPECT_EQ(*o->language, "ja");
    EXPECT_EQ(o->png->string(), "a.png");
    EXPECT_EQ(o->tree->string(), "a.json");
    // With --list no surface is needed, though an empty command line is refused below.
    const auto list = parse_options({"--list"});
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->list);

    // In order: no surface, an unknown theme, a size without its height, a width of zero, an
    // option without its value, an unknown option, and two surfaces.
    const std::vector<std::vector<std::string_view>> bad = {
        {},        {"--theme", "blue", "app"}, {"--size", "1600", "app"}, {"--size", "0x10", "app"},
        {"--png"}, {"--frobnicate", "app"},    {"app", "kit:ui"},
    };
    // front() needs a first element, so the empty command line is named separately.
    for (const auto& args : bad)
        EXPECT_FALSE(parse_options(args)) << (args.empty() ? "(none)" : args.front());
}

} // namespace
} // namespace zevo::ui_shot
