#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/fonts.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

namespace {

using namespace zevo::ui;
using Names = std::vector<std::string>;

FontLoader only(std::vector<std::string_view> present) {
    return [present](std::string_view name) -> std::optional<std::vector<unsigned char>> {
        for (auto p : present)
            if (p == name)
                return std::vector<unsigned char>{1};
        return std::nullopt;
    };
}

TEST(Fonts, FamiliesPutTheirFaceInFrontOfTheBaseList) {
    const FontDefinitions d = build_definitions(
        only({"inter", "inter-medium", "inter-semibold", "inter-bold", "mono", "mono-semibold", "fa-solid"}));
    EXPECT_EQ(d.families.at("proportional"), (Names{"inter", "builtin"}));
    EXPECT_EQ(d.families.at("monospace"), (Names{"mono", "builtin"}));
    EXPECT_EQ(d.families.at("inter-medium"), (Names{"inter-medium", "inter", "builtin"}));
    EXPECT_EQ(d.families.at("heading"), (Names{"inter-semibold", "inter", "builtin"}));
    EXPECT_EQ(d.families.at("inter-bold"), (Names{"inter-bold", "inter", "builtin"}));
    EXPECT_EQ(d.families.at("mono-semibold"), (Names{"mono-semibold", "mono", "builtin"}));
    EXPECT_EQ(d.families.at("fa"), (Names{"fa-solid"}));
    EXPECT_EQ(d.fonts.size(), 7u);
}

TEST(Fonts, MissingFacesAreLeftOutAndStartUpGoesOn) {
    const FontDefinitions d = build_definitions(only({"inter"}));
    EXPECT_EQ(d.families.at("proportional"), (Names{"inter", "builtin"}));
    EXPECT_EQ(d.families.at("monospace"), (Names{"builtin"}));
    EXPECT_EQ(d.families.at("inter-bold"), (Names{"inter", "builtin"}));
    EXPECT_FALSE(d.families.contains("fa"));
}

TEST(Fonts, InstalledFacesBakeIntoTheAtlas) {
    ImGuiContext* context = ImGui::CreateContext();
    install(ImGui::GetIO(), build_definitions(installed_fonts()));
    const auto get = [](std::string_view family, float size) {
        return FontService::current().exact(family, size);
    };
    ASSERT_NE(get("proportional", 14), nullptr);
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts[0], get("proportional", 14)) << "body text is the default";
    ASSERT_NE(get("inter-bold", 28), nullptr);
    EXPECT_NE(get("inter-bold", 28)->FindGlyphNoFallback(U'é'), nullptr);
    EXPECT_EQ(get("inter-bold", 99), nullptr);
    EXPECT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
    ImGui::DestroyContext(context);
}

} // namespace
