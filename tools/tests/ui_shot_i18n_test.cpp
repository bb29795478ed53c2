// zevo-ui-shot in other languages, once every translation is written: no
// gallery surface meets a text without its translation, other than the
// fixtures' own names, and the Italian settings window shows no English
// key whose Italian cell reads otherwise.
#include "tools/tests/ui_shot_fixture.hpp"
#include "tools/zevo-i18n/table_file.hpp"

#include "zevo-core/config/text_file.hpp"

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace zevo::ui_shot_testing {
namespace {

// The surfaces --list prints, the real program left out: it is the sum of
// the gallery's pieces.
std::vector<std::string> gallery_surfaces(const std::string& listed) {
    std::vector<std::string> out;
    std::istringstream lines(listed);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line != "app")
            out.push_back(line);
    return out;
}

// The names the galleries and their settings files bring along, which are
// data and rightly shown as they stand; one a line.
std::set<std::string, std::less<>> fixture_names() {
    std::set<std::string, std::less<>> out;
    const auto text = config::read_text_file(ZEVO_I18N_FIXTURE_NAMES);
    EXPECT_TRUE(text) << ZEVO_I18N_FIXTURE_NAMES;
    std::istringstream lines(text ? *text : std::string());
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() != '#')
            out.insert(line);
    return out;
}

bool has_letter(std::string_view text) {
    for (const char c : text)
        if (std::isalpha(static_cast<unsigned char>(c)) != 0 || static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// Each language's surfaces are shared out over this many tests, the n-th
// surface of the list to part n modulo the count, so that the parts run
// side by side rather than one language's forty program runs in a row;
// every surface of the list, however many there are, falls in one part.
constexpr int surface_parts = 4;

class UiShotLanguages : public UiShot, public ::testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(UiShotLanguages, EveryGallerySurfaceFindsItsTranslations) {
    const std::string language = std::get<0>(GetParam());
    const int part = std::get<1>(GetParam());
    const Outcome list = shot({"--list"});
    ASSERT_EQ(list.exit, 0) << list.output;
    const std::vector<std::string> listed = gallery_surfaces(list.output);
    ASSERT_GT(listed.size(), static_cast<std::size_t>(part)) << list.output;
    const auto names = fixture_names();
    const std::string misses = dir.file("misses.txt").string();
    ASSERT_EQ(setenv("ZEVO_UI_SHOT_MISSES", misses.c_str(), 1), 0);
    std::map<std::string, std::vector<std::string>> found; // miss → surfaces
    for (std::size_t i = static_cast<std::size_t>(part); i < listed.size(); i += surface_parts) {
        const std::string& surface = listed[i];
        std::filesystem::remove(misses);
        const Outcome out = shot({"--lang", language, surface});
        ASSERT_EQ(out.exit, 0) << surface << "\n" << out.output;
        std::istringstream lines(read_file(misses));
        for (std::string line; std::getline(lines, line);) {
            const std::size_t tab = line.find('\t');
            const std::string text = line.substr(tab + 1);
            if (has_letter(text) && !names.contains(text))
                found[line].push_back(surface);
        }
    }
    unsetenv("ZEVO_UI_SHOT_MISSES");
    for (const auto& [miss, surfaces] : found)
        ADD_FAILURE() << language << ": " << miss << " (" << surfaces.front()
                      << (surfaces.size() > 1 ? ", …" : "") << ")";
}

INSTANTIATE_TEST_SUITE_P(Languages, UiShotLanguages,
                         ::testing::Combine(::testing::Values("de", "fr", "ja", "ru"),
                                            ::testing::Range(0, surface_parts)),
                         [](const ::testing::TestParamInfo<UiShotLanguages::ParamType>& info) {
                             return std::string(std::get<0>(info.param)) + "_part" +
                                    std::to_string(std::get<1>(info.param) + 1) + "of" +
                                    std::to_string(surface_parts);
                         });

TEST_F(UiShot, TheItalianSettingsWindowShowsNoEnglishKeyItTranslates) {
    const auto tables = i18n_tool::read_catalogue(ZEVO_CATALOGUE_DIR);
    ASSERT_TRUE(tables) << tables.error();
    const std::size_t italian = 4;
    ASSERT_EQ(i18n::LANGUAGE_CODES[italian], "it");
    std::map<std::string, std::string, std::less<>> translated;
    for (const i18n_tool::Table& t : *tables)
        for (const i18n_tool::TableRow& r : t.rows)
            if (r.cells.size() > italian && !r.cells[italian].empty() && r.cells[italian] != r.key())
                translated.emplace(r.key(), r.cells[italian]);

    std::ofstream(dir.file("expert.json")) << expert_settings;
    const Outcome out =
        shot({"--settings", "expert.json", "--lang", "it", "--tree", "it.json", "window:settings"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue t = tree("it.json");
    for (const json::JsonValue& n : *t["nodes"].as_array())
        if (const std::string* label = n["label"].as_string())
            if (const auto found = translated.find(*label); found != translated.end())
                ADD_FAILURE() << "\"" << *label << "\" is shown in English; it reads \"" << found->second
                              << "\"";
}

} // namespace
} // namespace zevo::ui_shot_testing
