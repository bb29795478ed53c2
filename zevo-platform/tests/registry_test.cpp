#include "zevo-platform/registry.hpp"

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
        root_ = fs::temp_directory_path() / ("zevo-registry-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        for (const char* name : {"PROGRAMDATA", "APPDATA"}) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        }
        setenv("PROGRAMDATA", (root_ / "pd").c_str(), 1);
        setenv("APPDATA", (root_ / "ad").c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
        fs::remove_all(root_);
    }
    fs::path root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

} // namespace

TEST_F(RegistryTest, ScopesAreSeparateFiles) {
    EXPECT_EQ(*registry::hive_file(Hive::LocalMachine), root_ / "pd" / "Zevox" / "registry.json");
    EXPECT_EQ(*registry::hive_file(Hive::CurrentUser), root_ / "ad" / "Zevox2" / "registry.json");

    EXPECT_EQ(registry::set_string(Hive::LocalMachine, "A", "", "x"), 2u); // no such key
    ASSERT_EQ(registry::create_key(Hive::LocalMachine, "A\\B"), 0u);
    // Quotes, back-slashes and control characters survive the file.
    const std::string tricky = "C:\\path \"quoted\"\n\ttab";
    ASSERT_EQ(registry::set_string(Hive::LocalMachine, "A\\B", "", tricky), 0u);
    ASSERT_EQ(registry::set_string(Hive::LocalMachine, "A\\B", "ThreadingModel", "Both"), 0u);
    EXPECT_EQ(registry::get_string(Hive::LocalMachine, "A\\B", ""), tricky);
    EXPECT_EQ(registry::get_string(Hive::LocalMachine, "A\\B", "ThreadingModel"), "Both");
    EXPECT_FALSE(registry::get_string(Hive::CurrentUser, "A\\B", ""));

    ASSERT_EQ(registry::create_key(Hive::LocalMachine, "AB"), 0u);
    EXPECT_EQ(registry::delete_tree(Hive::LocalMachine, "A"), 0u);
    EXPECT_FALSE(registry::get_string(Hive::LocalMachine, "A\\B", ""));
    EXPECT_EQ(registry::delete_tree(Hive::LocalMachine, "A"), 2u);
    EXPECT_EQ(registry::delete_tree(Hive::LocalMachine, "AB"), 0u) << "a sibling with the same prefix stays";
}

TEST_F(RegistryTest, DamagedFileIsNotOverwritten) {
    ASSERT_EQ(registry::create_key(Hive::CurrentUser, "K"), 0u);
    const auto file = *registry::hive_file(Hive::CurrentUser);
    std::ofstream(file) << "{\"K\": {\"\": ";
    EXPECT_EQ(registry::create_key(Hive::CurrentUser, "L"), 13u);
    EXPECT_FALSE(registry::get_string(Hive::CurrentUser, "K", ""));
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{\"K\": {\"\": ");
}
