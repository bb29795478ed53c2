/*
 * Checks how the desktop's light and animation preferences are read and how long an answer is
 * reused. The cache test passes its own times and reader, so it neither sleeps nor touches the
 * desktop. The other tests fork a child, set the environment there before the first GIO call, and
 * compare the reader's answer with what the schema holds. Tests that need a schema compiler or the
 * desktop's own schema skip themselves where these are absent.
 */
#include "zevo-platform/desktop_prefs.hpp"

#include "testing/child_process.hpp"
#include "testing/files.hpp"

#include <gio/gio.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace zevo::platform {
// GoogleTest finds this through the argument's namespace, so it has to stand in zevo::platform;
// otherwise a failed comparison would not print in this form.
void PrintTo(const DesktopPreferences& p, std::ostream* out) {
    // Three outcomes are kept apart, since "none" (no answer) is not the same as "no".
    const auto word = [](std::optional<bool> v) { return v ? (*v ? "yes" : "no") : "none"; };
    *out << "{light " << word(p.prefers_light) << ", animations " << word(p.animations_enabled) << "}";
}
} // namespace zevo::platform

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zevo::platform::DesktopPreferences;
using zevo::platform::DesktopPreferencesCache;

TEST(DesktopPreferencesCache, AnswerIsReusedForUnderASecondAndANewReaderClearsIt) {
    int asks = 0;
    DesktopPreferences setting{true, false};
    // The lambda holds `setting` by reference, so changing that variable later plays the part of
    // the user changing the desktop.
    DesktopPreferencesCache cache([&] {
        ++asks;
        return setting;
    });
    // Starting an hour after the clock's zero keeps a zero time stamp in an empty cache from
    // looking recent.
    const auto t0 = DesktopPreferencesCache::Clock::time_point{} + 1h;
    EXPECT_EQ(cache.get(t0), (DesktopPreferences{true, false}));
    setting = {false, true};
    // The setting has already changed by now, so getting the old pair shows that the reader was
    // not asked.
    EXPECT_EQ(cache.get(t0 + 999ms), (DesktopPreferences{true, false})) << "under a second: reused";
    EXPECT_EQ(asks, 1);
    // The limit is exact: at 999 ms the answer is reused, at 1000 ms it is stale.
    EXPECT_EQ(cache.get(t0 + 1s), (DesktopPreferences{false, true})) << "a whole second: asked again";
    EXPECT_EQ(asks, 2);

    cache.set_reader([] { return DesktopPreferences{std::nullopt, false}; });
    // Just 1 ms has passed since the last ask, so the old answer would still be valid by age; the
    // new pair shows that placing a reader drops it.
    EXPECT_EQ(cache.get(t0 + 1s + 1ms), (DesktopPreferences{std::nullopt, false}));
    EXPECT_EQ(asks, 2) << "the old reader is not asked again";
}

// GIO builds its list of schemas and its settings store once per process
// from the environment, so everything here that reaches GIO runs in a child
// process of its own (a death-test fork) with the environment the case
// needs; the test process itself never calls GIO.
class DesktopSettings : public ::testing::Test {
protected:
    // The schemas in `schema_dir` only, and settings kept in memory.
    static void use_schemas_only_from(const fs::path& schema_dir, const fs::path& empty_dir) {
        // The data folders are pointed at an empty place so that the machine's installed schemas
        // stay out of sight, and the memory backend keeps the user's real settings out. This must
        // run before the first GIO call in the process, as later changes would not be noticed.
        setenv("GSETTINGS_SCHEMA_DIR", schema_dir.c_str(), 1);
        setenv("XDG_DATA_DIRS", empty_dir.c_str(), 1);
        setenv("XDG_DATA_HOME", empty_dir.c_str(), 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
    }

    // The parent cannot see expectations that fail in the child, so the child turns them into exit
    // code 1, and the parent accepts nothing but 0. A crash in the child fails the test too.
    static void in_child(const std::function<void()>& checks) {
        EXPECT_EXIT(
            {
                checks();
                std::exit(::testing::Test::HasFailure() ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }

    // A schema folder compiled from one schema file; false when the schema
    // compiler cannot be run here.
    bool compile_schema(const fs::path& dir, const std::string& xml) const {
        fs::create_directories(dir);
        // The name has to end in ".gschema.xml", because the compiler picks its input files by
        // that ending.
        std::ofstream(dir / "test.gschema.xml") << xml;
        zevo::testing::run_capture({"glib-compile-schemas", dir.string()});
        // The compiled file is the sign of success, so a schema the compiler rejects also gives
        // false.
        return fs::exists(dir / "gschemas.compiled");
    }

    // Must be declared before empty_, which is initialised from it. The "empty" folder is only
    // named here; the tests that need it create it.
    zevo::testing::TempDir temp_;
    const fs::path empty_ = temp_.path() / "empty";
};

TEST_F(DesktopSettings, NoSchemaAnywhereGivesNoAnswer) {
    fs::create_directories(empty_);
    in_child([&] {
        use_schemas_only_from(empty_, empty_);
        EXPECT_EQ(zevo::platform::read_desktop_preferences(), DesktopPreferences{});
    });
}

TEST_F(DesktopSettings, MissingOrUnusableKeysGiveNoAnswerForThem) {
    fs::create_directories(empty_);
    // The element is left open on purpose: the cases append their keys and the closing tag.
    const std::string interface_schema =
        R"(<schema id="org.gnome.desktop.interface" path="/org/gnome/desktop/interface/">)";
    struct Case {
        const char* name;
        std::string schema;
        DesktopPreferences expected;
    };
    // The cases go from no usable schema to one usable key. A schema without a path has no fixed
    // place for its values, and GIO treats opening it without one as a programming error, so the
    // reader must pass it over. Keys of the wrong type must also be left unread. The last two show
    // that the keys are independent: a light scheme alone gives {true, none}, and switched-off
    // animations alone give {none, false}.
    const Case cases[] = {
        {"another schema only",
         R"(<schema id="org.example.other" path="/org/example/other/">
              <key name="color-scheme" type="s"><default>'prefer-light'</default></key></schema>)",
         {}},
        {"the schema without a path of its own",
         R"(<schema id="org.gnome.desktop.interface">
              <key name="enable-animations" type="b"><default>false</default></key></schema>)",
         {}},
        {"neither key",
         interface_schema + R"(<key name="font-name" type="s"><default>'Sans'</default></key></schema>)",
         {}},
        {"keys of other types",
         interface_schema + R"(<key name="color-scheme" type="b"><default>true</default></key>
              <key name="enable-animations" type="s"><default>'no'</default></key></schema>)",
         {}},
        {"only the colour scheme",
         interface_schema +
             R"(<key name="color-scheme" type="s"><default>'prefer-light'</default></key></schema>)",
         {true, std::nullopt}},
        {"only the animations",
         interface_schema +
             R"(<key name="enable-animations" type="b"><default>false</default></key></schema>)",
         {std::nullopt, false}},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case ("0", "1" and so on) keeps a schema compiled for one case from
        // being found by the next.
        const fs::path dir = temp_.path() / std::to_string(number++);
        // Skipping leaves the whole test, not just this case.
        if (!compile_schema(dir, "<schemalist>" + c.schema + "</schemalist>"))
            GTEST_SKIP() << "glib-compile-schemas cannot be run here";
        in_child([&] {
            use_schemas_only_from(dir, empty_);
            EXPECT_EQ(zevo::platform::read_desktop_preferences(), c.expected);
        });
    }
}

// The desktop's own schema (gsettings-desktop-schemas) with the values set
// through GIO as the desktop's settings panel would.
TEST_F(DesktopSettings, TheDesktopsOwnSchemaIsRead) {
    const std::string keys =
        zevo::testing::run_capture({"gsettings", "list-keys", "org.gnome.desktop.interface"});
    // The listing has one key per line, so the newline in the search text makes it match the end
    // of a name and not the beginning of a longer one.
    if (keys.find("color-scheme\n") == std::string::npos ||
        keys.find("enable-animations\n") == std::string::npos)
        GTEST_SKIP() << "this machine has no org.gnome.desktop.interface schema with both keys";
    struct Case {
        const char* scheme;
        bool animations;
        DesktopPreferences expected;
    };
    // Of these values only "prefer-light" reads as light. "default" gives a definite false, not
    // the missing answer that an absent key gives.
    const Case cases[] = {
        {"prefer-light", false, {true, false}},
        {"prefer-dark", true, {false, true}},
        {"default", true, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        in_child([&] {
            // The schema comes from the machine, but values set below stay in this child's memory
            // and do not change the user's desktop.
            setenv("GSETTINGS_BACKEND", "memory", 1);
            // TRUE lets the lookup go on to the parent sources, so the schema is found in
            // whichever data folder holds it. The two owners are released in reverse order, the
            // settings before their schema.
            const std::unique_ptr<GSettingsSchema, decltype(&g_settings_schema_unref)> schema(
                g_settings_schema_source_lookup(g_settings_schema_source_get_default(),
                                                "org.gnome.desktop.interface", TRUE),
                &g_settings_schema_unref);
            // A failed ASSERT leaves just this lambda; in_child() then sees the failure and exits
            // with 1.
            ASSERT_TRUE(schema);
            const std::unique_ptr<GSettings, decltype(&g_object_unref)> settings(
                g_settings_new_full(schema.get(), nullptr, nullptr), &g_object_unref);
            EXPECT_TRUE(g_settings_set_string(settings.get(), "color-scheme", c.scheme));
            EXPECT_TRUE(g_settings_set_boolean(settings.get(), "enable-animations", c.animations));
            EXPECT_EQ(zevo::platform::read_desktop_preferences(), c.expected);
        });
    }
}

// The placed reader and its cached answer belong to the whole process, so this runs in a child to
// keep them from reaching other tests.
TEST_F(DesktopSettings, TheProcessAnswerComesFromThePlacedReaderOrFromTheDesktop) {
    fs::create_directories(empty_);
    in_child([&] {
        use_schemas_only_from(empty_, empty_);
        int asks = 0;
        zevo::platform::set_desktop_preferences_reader([&] {
            ++asks;
            return DesktopPreferences{true, true};
        });
        EXPECT_EQ(zevo::platform::desktop_preferences(), (DesktopPreferences{true, true}));
        // This uses the real clock, so it relies on both calls falling within one second.
        EXPECT_EQ(zevo::platform::desktop_preferences(), (DesktopPreferences{true, true}));
        EXPECT_EQ(asks, 1) << "the second ask within a second is the cached answer";

        zevo::platform::set_desktop_preferences_reader([] { return DesktopPreferences{false, false}; });
        // No waiting is needed, because placing a reader also drops the answer of the one before.
        EXPECT_EQ(zevo::platform::desktop_preferences(), (DesktopPreferences{false, false}));

        // Back to the desktop, which here has no schema at all.
        zevo::platform::set_desktop_preferences_reader(nullptr);
        // Both fields are empty again, so neither {false, false} from the removed reader nor its
        // cached answer remains.
        EXPECT_EQ(zevo::platform::desktop_preferences(), DesktopPreferences{});
    });
}

} // namespace
