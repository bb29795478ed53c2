/*
 * Checks a store of keys with named texts, held in one JSON file for each hive: LocalMachine
 * beneath PROGRAMDATA, CurrentUser beneath APPDATA, both pointed into a temporary folder. Writing
 * calls return a number, where 0 is success, 2 a missing key and 13 a file that is not a valid
 * store. Tests fill a file through the registry calls or by hand, then compare what is read back
 * and, where it matters, the exact text on disk.
 */
#include "zevo-platform/registry.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace registry = zevo::platform::registry;
using registry::Hive;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_.set("PROGRAMDATA", (root_ / "pd").string());
        env_.set("APPDATA", (root_ / "ad").string());
    }
    zevo::testing::TempDir temp_;
    // Initialised from temp_, so it must stay declared after it.
    const fs::path root_ = temp_.path();
    zevo::testing::ScopedEnv env_;
};

} // namespace

TEST_F(RegistryTest, ScopesAreSeparateFiles) {
    EXPECT_EQ(*registry::hive_file(Hive::LocalMachine), root_ / "pd" / "Zevox" / "registry.json");
    EXPECT_EQ(*registry::hive_file(Hive::CurrentUser), root_ / "ad" / "Zevox2" / "registry.json");

    EXPECT_EQ(registry::set_string(Hive::LocalMachine, "A", "", "x"), 2u); // no such key
    // The parent A need not be made first. Setting a value, by contrast, does not make its key, as
    // the line before shows.
    ASSERT_EQ(registry::create_key(Hive::LocalMachine, "A\\B"), 0u);
    // Quotes, back-slashes and control characters survive the file.
    const std::string tricky = "C:\\path \"quoted\"\n\ttab";
    // The empty name stands for the key's unnamed value, kept beside the named ones.
    ASSERT_EQ(registry::set_string(Hive::LocalMachine, "A\\B", "", tricky), 0u);
    ASSERT_EQ(registry::set_string(Hive::LocalMachine, "A\\B", "ThreadingModel", "Both"), 0u);
    EXPECT_EQ(registry::get_string(Hive::LocalMachine, "A\\B", ""), tricky);
    EXPECT_EQ(registry::get_string(Hive::LocalMachine, "A\\B", "ThreadingModel"), "Both");
    EXPECT_FALSE(registry::get_string(Hive::CurrentUser, "A\\B", ""));

    // Shares the letter A but is no child of it. Deleting A has to match whole path parts, taking
    // A\B and leaving AB.
    ASSERT_EQ(registry::create_key(Hive::LocalMachine, "AB"), 0u);
    // Succeeds although only A\B was ever made; the second call finds nothing beneath A and
    // returns 2.
    EXPECT_EQ(registry::delete_tree(Hive::LocalMachine, "A"), 0u);
    EXPECT_FALSE(registry::get_string(Hive::LocalMachine, "A\\B", ""));
    EXPECT_EQ(registry::delete_tree(Hive::LocalMachine, "A"), 2u);
    EXPECT_EQ(registry::delete_tree(Hive::LocalMachine, "AB"), 0u) << "a sibling with the same prefix stays";
}

TEST_F(RegistryTest, DamagedFileIsNotOverwritten) {
    ASSERT_EQ(registry::create_key(Hive::CurrentUser, "K"), 0u);
    const auto file = *registry::hive_file(Hive::CurrentUser);
    // Cuts the text off inside a value. The temporary stream closes at the end of the statement,
    // so the next call sees all of it.
    std::ofstream(file) << "{\"K\": {\"\": ";
    // Refusing matters more than making the key: writing a new store here would lose whatever
    // could still be recovered from the old text.
    EXPECT_EQ(registry::create_key(Hive::CurrentUser, "L"), 13u);
    EXPECT_FALSE(registry::get_string(Hive::CurrentUser, "K", ""));
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{\"K\": {\"\": ");
}

// Files keep the layout of the JSON engine's pretty writer; a file written
// in any other layout, escapes and all, reads the same.
TEST_F(RegistryTest, FilesOfAnyLayoutReadAndAreWrittenPretty) {
    const auto file = *registry::hive_file(Hive::LocalMachine);
    // Nothing has been written through the registry yet, so the folder does not exist.
    fs::create_directories(file.parent_path());
    std::ofstream(file)
        << "{\n  \"A\\\\B\": {\"\": \"line\\u000atab\\u0009\", \"ThreadingModel\": \"Both\"}\n}\n";
    EXPECT_EQ(registry::get_string(Hive::LocalMachine, "A\\B", ""), "line\ntab\t");
    ASSERT_EQ(registry::set_string(Hive::LocalMachine, "A\\B", "FriendlyName", "Cam \xc3\xa9"), 0u);
    EXPECT_EQ(zevo::testing::read_file(file), "{\n"
                                              "  \"A\\\\B\": {\n"
                                              "    \"\": \"line\\ntab\\t\",\n"
                                              "    \"FriendlyName\": \"Cam \xc3\xa9\",\n"
                                              "    \"ThreadingModel\": \"Both\"\n"
                                              "  }\n"
                                              "}\n");
}

// Only an object of objects of texts is a store: anything else is refused as
// damaged and left as it is.
TEST_F(RegistryTest, OtherShapesAreDamaged) {
    const auto file = *registry::hive_file(Hive::CurrentUser);
    fs::create_directories(file.parent_path());
    // Covers a wrong type at each level, a second object after the first, an unknown escape and
    // bad hex digits. The empty file counts as damaged as well, unlike a missing one, which is
    // simply a store without keys.
    for (const char* text :
         {"[]", "{\"K\": []}", "{\"K\": {\"\": 5}}", "{\"K\": {\"\": null}}", "{\"K\": {}} {}",
          "{\"K\": {\"\": \"\\q\"}}", "{\"K\": {\"\": \"\\uzzzz\"}}", ""}) {
        std::ofstream(file) << text;
        EXPECT_EQ(registry::create_key(Hive::CurrentUser, "L"), 13u) << text;
        EXPECT_FALSE(registry::get_string(Hive::CurrentUser, "K", "")) << text;
        EXPECT_EQ(zevo::testing::read_file(file), text);
    }
}
