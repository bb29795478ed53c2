/*
 * Checks how start options are read: the mode picked by an argument list, the value that lets a
 * second instance run, and the index for a language code. The mode and language cases sit in
 * tables, and a mismatch there prints the input that caused it.
 */
#include "zevo-app/entry/start_options.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using zevo::app::StartMode;

TEST(StartOptions, OnlyExactInstallAndUninstallArgumentsChooseAMode) {
    struct Case {
        std::vector<std::string_view> args;
        StartMode mode;
    };
    // Both flags together expect Install although --uninstall comes first, so taking the first
    // match in argument order would fail.
    const Case cases[] = {
        {{"zevo-app"}, StartMode::Gui},
        {{"zevo-app", "--install"}, StartMode::Install},
        {{"zevo-app", "--uninstall"}, StartMode::Uninstall},
        {{"zevo-app", "--uninstall", "--install"}, StartMode::Install},
        {{"zevo-app", "--installer"}, StartMode::Gui},
        {{"zevo-app", "--INSTALL"}, StartMode::Gui},
        {{"zevo-app", "--install "}, StartMode::Gui},
        {{"--install"}, StartMode::Install}, // the program path counts as an argument too
    };
    for (const Case& c : cases)
        EXPECT_EQ(zevo::app::start_mode(c.args), c.mode) << c.args.back();
}

TEST(StartOptions, OnlyTheExactValueOneAllowsASecondInstance) {
    EXPECT_TRUE(zevo::app::multi_instance_allowed("1"));
    for (const char* value : {"1 ", "true", "", "01", " 1"})
        EXPECT_FALSE(zevo::app::multi_instance_allowed(value)) << '"' << value << '"';
    EXPECT_FALSE(zevo::app::multi_instance_allowed(nullptr));
}

TEST(StartOptions, LanguageSettingFallsBackToEnglish) {
    // 0 is both English's own index and the fallback: "de" gives 3, while "DE" and "pt-BR" give 0.
    const std::pair<std::string_view, unsigned> cases[] = {
        {"zh", 15}, {"de", 3}, {"en", 0}, {"pt-BR", 0}, {"", 0},
        {"DE", 0},  {"xx", 0}, {"pt", 5}, {"EN", 0},    {"eng", 0},
    };
    for (const auto& [code, index] : cases)
        EXPECT_EQ(zevo::app::ui_language(code), index) << code;
}

} // namespace
