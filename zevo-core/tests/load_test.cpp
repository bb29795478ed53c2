// The settings load: every outcome with its kept copy, the repairs of a
// current document, the repairs of every document and when they save, and
// a settings file that cannot be read as text is moved out of harm's way.
#include "zevo-base/json/json.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/service_urls.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/lower_third/lower_third_json.hpp"
#include "zevo-core/settings_folder.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace zevo {
namespace {

namespace fs = std::filesystem;
using testing::read_file;

// Runs AppConfig::load on files planted in a temporary settings folder and checks the returned
// document, the status and what is left on disk. The constructor points APPDATA at a folder of the
// test's own, and the config paths follow that variable, so writing, loading and listing meet in
// the same place. Tests plant either raw text or a serialised document with one edit, then load
// it. Those that loop over cases set APPDATA again for each round, so that copies kept by one case
// cannot be taken for those of the next.
class Load : public ::testing::Test {
protected:
    Load() { env_.set("APPDATA", appdata_.path().string()); }

    void write_config(const std::string& text) {
        // Opening a stream does not create missing folders, so this has to come first.
        fs::create_directories(config::config_dir());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before load is called. Binary mode keeps the bytes exactly as given.
        std::ofstream(config::config_path(), std::ios::binary) << text;
    }
    // A current document with one change made by `edit`, as stored.
    template <typename Edit> void write_current(Edit&& edit) {
        // The edited document is stored without load's repairs, which is how the tests get faulty
        // states into the file.
        AppConfig config;
        edit(config);
        write_config(config.serialize());
    }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        std::error_code ec;
        // With the error code a missing folder gives an empty list instead of an exception.
        for (const auto& entry : fs::directory_iterator(config::config_dir(), ec))
            out.push_back(entry.path().filename().string());
        // Directory order is unspecified; sorting makes the list comparable.
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::file_time_type config_time() const { return fs::last_write_time(config::config_path()); }

    testing::TempDir appdata_;
    // Members are destroyed in reverse order, so the variable's guard goes before the folder that
    // its value names.
    testing::ScopedEnv env_;
};

// What load returns when it has nothing usable to read. The scene sets are normalised because load
// does so too, and a bare AppConfig need not compare equal.
AppConfig normalised_default() {
    AppConfig config;
    SceneSets::normalize(config);
    return config;
}

TEST_F(Load, NoFileIsFreshAndWritesNothing) {
    auto [config, status] = AppConfig::load();
    EXPECT_EQ(status, LoadStatus(load_status::Fresh{}));
    EXPECT_EQ(config, normalised_default());
    EXPECT_EQ(config.scene_sets.active, "My scenes");
    // Not even the folder may appear from a load alone.
    EXPECT_FALSE(fs::exists(config::config_dir()));
}

TEST_F(Load, ACurrentFileIsLoaded) {
    write_current([](AppConfig& c) { c.device_name = "Desk"; });
    auto [config, status] = AppConfig::load();
    EXPECT_EQ(status, LoadStatus(load_status::Loaded{}));
    EXPECT_EQ(config.device_name, "Desk");
    // No copy is kept when the file was read normally.
    EXPECT_EQ(files(), std::vector<std::string>{"config.json"});
}

TEST_F(Load, AByteOrderMarkBeforeTheDocumentIsPassedOver) {
    const std::string golden = read_file("data/new_config.json");
    write_config(golden);
    // The expected document comes from loading the same text without the mark, so whatever load
    // adjusts is the same on both sides.
    const AppConfig expected = AppConfig::load().first;
    write_config("\xEF\xBB\xBF" + golden);
    auto [config, status] = AppConfig::load();
    EXPECT_EQ(status, LoadStatus(load_status::Loaded{}));
    EXPECT_EQ(config, expected);

    // Only one mark is passed over, and a copy keeps the file's own bytes.
    const std::string twice = "\xEF\xBB\xBF\xEF\xBB\xBF" + std::string(R"({"version": 3, "profiles": 5})");
    write_config(twice);
    auto [again, again_status] = AppConfig::load();
    // The second mark is left in the text and spoils it. Which of the other outcomes follows is
    // left open.
    EXPECT_FALSE(std::holds_alternative<load_status::Loaded>(again_status));
    const std::string marked = "\xEF\xBB\xBF" + std::string(R"({"version": 3, "profiles": 5})");
    write_config(marked);
    auto [corrupt, corrupt_status] = AppConfig::load();
    const auto* unreadable = std::get_if<load_status::Unreadable>(&corrupt_status);
    ASSERT_NE(unreadable, nullptr);
    // The mark is skipped for parsing only, so the copy must still begin with it.
    EXPECT_EQ(read_file(unreadable->backup), marked);
}

// The id of a process that has ended.
pid_t ended_process() {
    // The child leaves through _exit, which skips the exit handlers and buffers it shares with the
    // test program.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // Waiting for the child also reaps it. Until then its id would still belong to an existing
    // process and could pass for a live one.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_F(Load, TemporaryFilesOfEndedSavesAreRemoved) {
    fs::create_directories(config::config_dir());
    const std::string dead = std::to_string(ended_process());
    // The test's own process is certainly running, so its id stands for a save still under way.
    const std::string alive = std::to_string(::getpid());
    // A file goes only if it belongs to one of the settings files and its ending is the id of an
    // ended process. The first two qualify; the others have a live owner, an ending that is no
    // number, or a foreign name.
    const std::vector<std::string> planted = {
        "config.json.tmp." + dead,  "remote.json.tmp." + dead, "config.json.tmp." + alive,
        "remote.json.tmp." + alive, "config.json.tmp.12ab",    "notes.txt.tmp." + dead,
    };
    for (const std::string& name : planted)
        std::ofstream(config::config_dir() / name) << "half";
    write_current([](AppConfig&) {});
    AppConfig::load();
    std::vector<std::string> kept = {"config.json", "config.json.tmp." + alive, "config.json.tmp.12ab",
                                     "notes.txt.tmp." + dead, "remote.json.tmp." + alive};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(files(), kept);
}

TEST_F(Load, TextThatIsNoJsonIsUnreadableWithTheMigrationsCopy) {
    write_config("hello");
    std::vector<std::string> logged;
    // The sink keeps a reference to the local list, so it is taken out again right after the load,
    // before the list can go out of scope.
    log::set_test_sink([&](std::string_view category, std::string_view message) {
        if (category == "config")
            logged.emplace_back(message);
    });
    auto [config, status] = AppConfig::load();
    log::set_test_sink(nullptr);
    const auto* unreadable = std::get_if<load_status::Unreadable>(&status);
    ASSERT_NE(unreadable, nullptr);
    // Text that is no JSON has no version to read and is copied under the version-1 name.
    EXPECT_TRUE(fs::path(unreadable->backup).filename().string().starts_with("config.v1-"));
    EXPECT_EQ(read_file(unreadable->backup), "hello");
    // The expected error comes from the parser itself, so its wording is not fixed here.
    EXPECT_EQ(unreadable->error, json::value_from_str("hello").error().to_string());
    EXPECT_EQ(config, normalised_default());
    // The log says what happened; nothing was migrated.
    EXPECT_EQ(logged,
              std::vector<std::string>{"config.json is not JSON (" + unreadable->error + "); kept as " +
                                       unreadable->backup + ", the settings start from the defaults"});
}

TEST_F(Load, ACurrentFileTheReaderRejectsIsCopiedAsCorrupt) {
    // Valid JSON of the current version, so no migration is tried, but the reader cannot take a
    // number for the scene list.
    const std::string text = R"({"version": 3, "profiles": 5})";
    write_config(text);
    auto [config, status] = AppConfig::load();
    const auto* unreadable = std::get_if<load_status::Unreadable>(&status);
    ASSERT_NE(unreadable, nullptr);
    const std::string name = fs::path(unreadable->backup).filename().string();
    EXPECT_TRUE(name.starts_with("config.corrupt-") && name.ends_with(".json")) << name;
    // The copy must lie beside the settings file, not in some temporary place.
    EXPECT_EQ(fs::path(unreadable->backup).parent_path(), config::config_dir());
    EXPECT_EQ(read_file(unreadable->backup), text);
    EXPECT_EQ(unreadable->error, AppConfig::from_json_str(text).error().to_string());
    EXPECT_EQ(config, normalised_default());
}

TEST_F(Load, OlderOrUnversionedFilesAreMigrated) {
    struct Case {
        std::string text;
        std::uint32_t version;
        std::string copy_prefix;
    };
    // A version counts only if it is a number: the text "3", a missing key and a bare array are
    // all taken as version 1, while 0 stays 0. The detected version appears both in the status and
    // in the name of the copy.
    const Case cases[] = {
        {R"({"version": 2, "profiles": [{"name": "Two"}]})", 2, "config.v2-"},
        {R"({"version": "3", "profiles": [{"name": "One"}]})", 1, "config.v1-"},
        {R"({"profiles": [{"name": "One"}]})", 1, "config.v1-"},
        {R"({"version": 0, "profiles": []})", 0, "config.v0-"},
        {R"([{"name": "One"}])", 1, "config.v1-"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, gone at the end of the round; the variable is set again
        // before the next file is written.
        testing::TempDir appdata;
        env_.set("APPDATA", appdata.path().string());
        write_config(c.text);
        auto [config, status] = AppConfig::load();
        const auto* migrated = std::get_if<load_status::Migrated>(&status);
        ASSERT_NE(migrated, nullptr) << c.text;
        EXPECT_EQ(migrated->from_version, c.version) << c.text;
        EXPECT_TRUE(fs::path(migrated->backup).filename().string().starts_with(c.copy_prefix)) << c.text;
        EXPECT_EQ(read_file(migrated->backup), c.text);
        // This matters for the version-0 row, whose scene list is empty: the migrated document
        // must still have a scene.
        EXPECT_FALSE(config.profiles.empty());
        EXPECT_EQ(config.scene_sets.order, std::vector<std::string>{"My scenes"}); // normalised
    }
}

TEST_F(Load, ANewerVersionIsReadAsCurrent) {
    AppConfig stored;
    stored.version = 9;
    std::string text = stored.serialize();
    // Position 1 is just behind the opening brace, so the unknown key becomes the first member,
    // and its trailing comma joins it to the rest.
    text.insert(1, "\n  \"future_key\": [1, 2],");
    write_config(text);
    auto [config, status] = AppConfig::load();
    EXPECT_EQ(status, LoadStatus(load_status::Loaded{}));
    // The 9 is not carried along; the document in memory has the current version.
    EXPECT_EQ(config.version, 3u);
}

TEST_F(Load, RepairsOfACurrentDocument) {
    AppConfig stored;
    stored.profiles = {Profile::make("A"), Profile::make("B"), Profile::make("C")};
    // Past the end of three scenes, so it must come back as the last index, 2.
    stored.active_profile = 7;
    for (std::uint64_t id : {4, 9}) {
        NamedSource entry;
        entry.id = id;
        entry.name = "source " + std::to_string(id);
        stored.sources.sources.push_back(entry);
    }
    // Both counters lie behind the ids in use. The sources hold 4 and 9, so the next id must
    // become 10; the first card gets 1 and leaves 2.
    stored.sources.next_id = 0;
    stored.lower_thirds.next_id = 0;
    // What earlier versions stored and the writer no longer writes: a card
    // inside a scene, and a split screen's two legacy boxes.
    auto root = json::value_from_str(stored.serialize()).value();
    // find gives read-only access. Casting that away is allowed because root itself is not const.
    auto& scenes = *const_cast<json::JsonValue*>(root.find("profiles"))->as_array();
    LowerThird card;
    card.title = "Ada";
    scenes[0].set("legacy_lower_third", json::value_from_str(json::compact(card)).value());
    // Only the first of the two boxes is given. It must move into the slots with its source id,
    // leaving the old member empty.
    scenes[1].set("dual",
                  json::value_from_str(R"({"first": {"source_id": 4, "rect": [0, 0, 0.5, 1]}})").value());
    write_config(json::to_pretty(root).value());

    auto [config, status] = AppConfig::load();
    // Repairs do not change the status: the document still counts as loaded.
    ASSERT_EQ(status, LoadStatus(load_status::Loaded{}));
    EXPECT_EQ(config.active_profile, 2u);
    EXPECT_EQ(config.sources.next_id, 10u);
    ASSERT_EQ(config.lower_thirds.cards.size(), 1u);
    // The card moves from the scene into the shared list and takes the scene's name; the scene
    // then refers to it by id.
    EXPECT_EQ(config.lower_thirds.cards[0].name, "A");
    EXPECT_EQ(config.lower_thirds.cards[0].card, card);
    EXPECT_EQ(config.lower_thirds.cards[0].id, 1u);
    EXPECT_EQ(config.lower_thirds.next_id, 2u);
    EXPECT_EQ(config.profiles[0].lower_third_id, 1u);
    EXPECT_EQ(config.profiles[0].legacy_lower_third, std::nullopt);
    ASSERT_TRUE(config.profiles[1].dual);
    EXPECT_FALSE(config.profiles[1].dual->first);
    ASSERT_FALSE(config.profiles[1].dual->slots.empty());
    EXPECT_EQ(config.profiles[1].dual->slots[0].source_id, 4u);
}

TEST_F(Load, ALegacyCardIsDroppedWhenTheSceneHasOne) {
    AppConfig stored;
    stored.lower_thirds.add(LowerThird{}, "Kept");
    // Relies on the first card added to an empty list getting the id 1.
    stored.profiles[0].lower_third_id = 1;
    auto root = json::value_from_str(stored.serialize()).value();
    auto& scenes = *const_cast<json::JsonValue*>(root.find("profiles"))->as_array();
    LowerThird old;
    old.title = "Old";
    scenes[0].set("legacy_lower_third", json::value_from_str(json::compact(old)).value());
    write_config(json::to_pretty(root).value());
    auto [config, status] = AppConfig::load();
    // The old card must not join the list, since the scene already points to one.
    ASSERT_EQ(config.lower_thirds.cards.size(), 1u);
    EXPECT_EQ(config.lower_thirds.cards[0].name, "Kept");
    EXPECT_EQ(config.profiles[0].lower_third_id, 1u);
    EXPECT_EQ(config.profiles[0].legacy_lower_third, std::nullopt);
}

TEST_F(Load, AnEmptySceneListGetsADefaultScene) {
    write_current([](AppConfig& c) {
        c.profiles.clear();
        // An index into a list that is now empty; it has to fall back to 0 together with the new
        // scene.
        c.active_profile = 3;
    });
    auto [config, status] = AppConfig::load();
    ASSERT_EQ(config.profiles.size(), 1u);
    EXPECT_EQ(config.profiles[0], Profile::make("Default"));
    EXPECT_EQ(config.active_profile, 0u);
}

TEST_F(Load, ADeckAsMainPictureBecomesALayerWithoutASave) {
    write_current([](AppConfig& c) {
        c.sources.add(PowerPointSource{"/talks/deck.pptx", 0}, "Deck");
        // The deck is the first source added, so its id is 1.
        c.profiles[0].source_id = 1;
        // An existing layer with the id 6 makes the new one 7 and shows that it goes to the end of
        // the list.
        c.profiles[0].layers.push_back(Layer::make_of_kind(NewLayerKind::Text, 6));
        c.profiles.push_back(Profile::make("Unknown source"));
        // No source has this id. The scene must keep it unchanged, as the checks below expect.
        c.profiles[1].source_id = 77;
    });
    const auto before = read_file(config::config_path());
    auto [config, status] = AppConfig::load();
    const Profile& scene = config.profiles[0];
    EXPECT_EQ(scene.source_id, std::nullopt);
    ASSERT_EQ(scene.layers.size(), 2u);
    const Layer& added = scene.layers[1];
    EXPECT_EQ(added.id, 7u);
    EXPECT_EQ(added.name, "Deck");
    const auto& payload = std::get<SourceLayer>(added.kind);
    EXPECT_EQ(payload.source_id, 1u);
    // Centred at 30 per cent of the picture's size: 0.35 + 0.3 + 0.35 is 1.
    EXPECT_EQ(payload.media.rect, (LayerRect{0.35f, 0.35f, 0.3f, 0.3f}));
    EXPECT_EQ(config.profiles[1].source_id, 77u);
    EXPECT_EQ(read_file(config::config_path()), before); // not saved for this alone
}

TEST_F(Load, RepairsThatSaveAtOnce) {
    struct Case {
        const char* what;
        // Plain function pointers suffice because the lambdas in the table capture nothing.
        void (*edit)(AppConfig&);
        bool (*check)(const AppConfig&);
    };
    // Names are compared without outer spaces, and the retired address without its trailing
    // slashes. Each edit brings in one fault only, so a failing row points to a single repair.
    const Case cases[] = {
        {"edge trim 0", [](AppConfig& c) { c.background_edge_trim = 0; },
         [](const AppConfig& c) { return c.background_edge_trim == 1; }},
        {"old device name", [](AppConfig& c) { c.device_name = "  Virtual Cam "; },
         [](const AppConfig& c) { return c.device_name == "Zevo.Studio"; }},
        {"blank device name", [](AppConfig& c) { c.device_name = " \t "; },
         [](const AppConfig& c) { return c.device_name == "Zevo.Studio"; }},
        {"retired server", [](AppConfig& c) { c.server_url = config::retired_server_url() + "///"; },
         [](const AppConfig& c) { return c.server_url == config::default_server_url(); }},
        {"doubly encoded degree sign",
         [](AppConfig& c) {
             TemperatureLayer t;
             // The degree sign is the bytes C2 B0 in UTF-8. Taking those bytes for two Latin-1
             // characters and encoding them again gives C3 82 C2 B0, which the repair must turn
             // back.
             t.format = "%t\xc3\x82\xc2\xb0";
             t.placeholder = "--\xc3\x82\xc2\xb0";
             Layer layer = Layer::make_of_kind(NewLayerKind::Temperature, 1);
             layer.kind = t;
             c.profiles[0].layers.push_back(layer);
         },
         [](const AppConfig& c) {
             const auto& t = std::get<TemperatureLayer>(c.profiles[0].layers[0].kind);
             return t.format == "%t\xc2\xb0" && t.placeholder == "--\xc2\xb0";
         }},
    };
    for (const auto& c : cases) {
        testing::TempDir appdata;
        env_.set("APPDATA", appdata.path().string());
        write_current(c.edit);
        auto [config, status] = AppConfig::load();
        EXPECT_TRUE(c.check(config)) << c.what;
        // The file now holds the repaired document.
        auto saved = AppConfig::from_json_str(read_file(config::config_path()));
        // The file is read without load, whose repairs would hide one that had been made in memory
        // and not saved.
        ASSERT_TRUE(saved) << c.what;
        EXPECT_EQ(*saved, config) << c.what;
    }
}

TEST_F(Load, AnUnchangedDocumentIsNotSaved) {
    // An address of the user's own is left alone, down to its trailing slash.
    write_current([](AppConfig& c) { c.server_url = "https://example.org/"; });
    const auto before = read_file(config::config_path());
    auto [config, status] = AppConfig::load();
    EXPECT_EQ(config.server_url, "https://example.org/");
    EXPECT_EQ(read_file(config::config_path()), before);
}

TEST_F(Load, AFileThatIsNoUtf8TextIsFreshAndMovedAside) {
    // The bytes FF and FE never occur in UTF-8, so the file cannot be taken as text even though
    // the JSON around them is well formed.
    const std::string bytes = "{\"version\": 3, \"device_name\": \"\xff\xfe\"}";
    write_config(bytes);
    auto [config, status] = AppConfig::load();
    // Unlike text that fails to parse, this is reported as a fresh start.
    EXPECT_EQ(status, LoadStatus(load_status::Fresh{}));
    EXPECT_EQ(config, normalised_default());
    // The next save of the fresh document cannot destroy the user's file.
    EXPECT_FALSE(fs::exists(config::config_path()));
    const auto names = files();
    // Exactly one file shows that the original was moved and not copied.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("config.unreadable-") && names[0].ends_with(".json")) << names[0];
    EXPECT_EQ(read_file(config::config_dir() / names[0]), bytes);
}

TEST_F(Load, AParkedSetWithATakenNameIsKeptUnderANumberedName) {
    write_current([](AppConfig& c) {
        c.scene_sets.active = "Show";
        Preset twin;
        // Equal to the active name once the outer spaces are trimmed, which is what makes the two
        // collide.
        twin.name = " Show ";
        twin.scenes = {Profile::make("Kept")};
        c.scene_sets.parked = {twin};
    });
    auto [config, status] = AppConfig::load();
    ASSERT_EQ(config.scene_sets.parked.size(), 1u);
    EXPECT_EQ(config.scene_sets.parked[0].name, "Show (2)");
    // The scenes of the renamed set must come through; dropping the set would lose them.
    EXPECT_EQ(config.scene_sets.parked[0].scenes[0].name, "Kept");
    EXPECT_EQ(config.scene_sets.order, (std::vector<std::string>{"Show", "Show (2)"}));
}

} // namespace
} // namespace zevo
