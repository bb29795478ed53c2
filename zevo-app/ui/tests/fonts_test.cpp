/*
 * Checks how font faces become named families and how those reach the ImGui atlas. Definitions are
 * built from a loader that returns a face's bytes or nothing, and each family is a list of faces
 * tried in order. Installing them in a font service makes sizes available by exact lookup. Preview
 * faces join a running service in two steps: a request reads the file in one pass, and the family
 * is offered after the next before_frame. The preview tests therefore depend on the order of
 * requests and passes, which they drive by hand.
 */
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/fonts.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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
    // The icon family has no text faces behind it, unlike the lists above, which end in "builtin".
    EXPECT_EQ(d.families.at("fa"), (Names{"fa-solid"}));
    // The loader offered seven faces and seven are expected, although the lists also name
    // "builtin".
    EXPECT_EQ(d.fonts.size(), 7u);
}

// With just "inter" present, a family loses its own face but keeps its base list, so "inter-bold"
// starts at "inter". "fa" has no base list to fall back on and is absent altogether, so callers
// must check for it before using at().
TEST(Fonts, MissingFacesAreLeftOutAndStartUpGoesOn) {
    const FontDefinitions d = build_definitions(only({"inter"}));
    EXPECT_EQ(d.families.at("proportional"), (Names{"inter", "builtin"}));
    EXPECT_EQ(d.families.at("monospace"), (Names{"builtin"}));
    EXPECT_EQ(d.families.at("inter-bold"), (Names{"inter", "builtin"}));
    EXPECT_FALSE(d.families.contains("fa"));
}

TEST(Fonts, InstalledFacesBakeIntoTheAtlas) {
    // GetIO needs a current context, so this comes before the install, and the context is
    // destroyed after the last lookup.
    ImGuiContext* context = ImGui::CreateContext();
    install(ImGui::GetIO(), build_definitions(installed_fonts()));
    const auto get = [](std::string_view family, float size) {
        return FontService::current().exact(family, size);
    };
    ASSERT_NE(get("proportional", 14), nullptr);
    // ImGui uses the first font of the atlas when no default is set, so the body size has to be
    // added before the others.
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts[0], get("proportional", 14)) << "body text is the default";
    ASSERT_NE(get("inter-bold", 28), nullptr);
    // The plain FindGlyph would return the fallback glyph for a missing character and hide the
    // gap. This variant gives null, so the check shows that the accented letter was really baked.
    EXPECT_NE(get("inter-bold", 28)->FindGlyphNoFallback(U'é'), nullptr);
    // Lookup is exact: a size that was not baked gives null, not the nearest one.
    EXPECT_EQ(get("inter-bold", 99), nullptr);
    EXPECT_TRUE(ImGui::GetIO().Fonts->IsBuilt());
    ImGui::DestroyContext(context);
}

} // namespace

namespace zevo::ui::fonts_tests {

namespace fs = std::filesystem;

constexpr std::string_view sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr std::string_view serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// A folder of its own for files that appear, vanish or hold no font.
struct Scratch {
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("zevo-fonts-test-" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(dir); }
    ~Scratch() {
        std::error_code ignored;
        // The overload with an error code reports failure without throwing a filesystem error,
        // which would end the program if it left a destructor.
        fs::remove_all(dir, ignored);
    }
};

// A service of its own with the interface's base fonts, passes run by hand.
struct Service {
    FontService fonts;
    Service() { fonts.install(build_definitions(installed_fonts())); }
    void next_pass() { fonts.before_frame(1.0f); }
    // The width of one wide letter serves as a fingerprint of the face in use: a family served by
    // another face shows up as another width.
    float width_of(std::string_view family) const { return fonts.advance(U'W', family, 16); }
};

// The first request reads the file and marks the service for a rebuild, yet answers nullopt for
// the rest of that pass. After next_pass the same request returns the family name, and the size
// asked for is already baked.
TEST(PreviewFaces, OfferedFromThePassAfterTheOneThatAddsThem) {
    Service s;
    s.next_pass();
    const std::string family = FontService::preview_name("dejavu sans");
    EXPECT_EQ(s.fonts.preview_family("dejavu sans", sans, 16), std::nullopt) << "added in this pass";
    EXPECT_EQ(s.fonts.preview_family("dejavu sans", sans, 16), std::nullopt) << "still this pass";
    EXPECT_TRUE(s.fonts.needs_rebuild());
    s.next_pass();
    EXPECT_EQ(s.fonts.preview_family("dejavu sans", sans, 16), family);
    EXPECT_NE(s.fonts.exact(family, 16), nullptr) << "baked before the pass at the size asked for";
    // A second file under the same label is never read: the first face serves.
    EXPECT_EQ(s.fonts.preview_family("dejavu sans", serif, 16), family);
    EXPECT_FALSE(s.fonts.needs_rebuild());
}

TEST(PreviewFaces, NeverReplaceABaseFamilyOrFace) {
    Service s;
    // Measuring asks for the size once, so that the pass below can bake it. The reference width is
    // taken after that, when baking can no longer change it.
    s.width_of("proportional");
    s.next_pass(); // the size is baked
    const float inter_w = s.width_of("proportional");
    const std::size_t families = s.fonts.family_count();
    // An installed font listed under the interface's own face name.
    for (const std::string_view label : {"inter", "proportional", "fa"})
        EXPECT_EQ(s.fonts.preview_family(label, serif, 16), std::nullopt);
    s.next_pass();
    // Three labels add three families although they match existing names, because previews are
    // stored under a "preview:" prefix.
    EXPECT_EQ(s.fonts.family_count(), families + 3);
    EXPECT_EQ(s.fonts.preview_family("inter", serif, 16), "preview:inter");
    EXPECT_EQ(s.width_of("proportional"), inter_w);
    // The serif file's W has another width, which shows that the preview has its own face while
    // "proportional" kept its width.
    EXPECT_NE(s.width_of("preview:inter"), inter_w);
}

TEST(PreviewFaces, AFileThatCannotBeReadOrParsedIsTriedAgain) {
    Scratch scratch;
    Service s;
    // Nothing exists at this path yet; the file is copied there after the failed attempts.
    const fs::path later = scratch.dir / "later.ttf";
    const fs::path junk = scratch.dir / "junk.ttf";
    {
        // The surrounding block closes the stream, so the bytes are in the file before the service
        // reads it.
        std::ofstream out(junk, std::ios::binary);
        out << "not a font at all";
    }
    // Two passes tell a refusal from a pending face: one that had been added in the first pass
    // would be offered in the second.
    for (int pass = 0; pass < 2; ++pass) {
        s.next_pass();
        EXPECT_EQ(s.fonts.preview_family("later", later, 16), std::nullopt);
        EXPECT_EQ(s.fonts.preview_family("junk", junk, 16), std::nullopt);
        EXPECT_EQ(s.fonts.preview_family("folder", scratch.dir, 16), std::nullopt);
    }
    EXPECT_FALSE(s.fonts.needs_rebuild()) << "nothing was added";
    fs::copy_file(std::string(sans), later);
    EXPECT_EQ(s.fonts.preview_family("later", later, 16), std::nullopt) << "read now, offered next pass";
    s.next_pass();
    EXPECT_EQ(s.fonts.preview_family("later", later, 16), "preview:later");
}

TEST(PreviewFaces, NoNewFaceOnceMoreThanTheLimitOfFamiliesIsHeld) {
    Service s;
    s.next_pass();
    EXPECT_EQ(s.fonts.preview_family("first", sans, 16), std::nullopt);
    // Families are counted as soon as they are added, so the loop ends without a new pass. A face
    // is accepted while the count is not above the limit: at max_families one more goes in, which
    // leaves max_families + 1. The fresh labels matter, since a repeated one would add nothing.
    for (int i = 0; s.fonts.family_count() <= FontService::max_families; ++i)
        EXPECT_EQ(s.fonts.preview_family("face " + std::to_string(i), sans, 16), std::nullopt);
    EXPECT_EQ(s.fonts.family_count(), FontService::max_families + 1) << "base and preview families together";
    s.next_pass();
    EXPECT_EQ(s.fonts.preview_family("one too many", sans, 16), std::nullopt);
    s.next_pass();
    // The first nullopt could also mean "read now, offered next pass". Asking again after a pass,
    // with the count unchanged, shows that the face was refused.
    EXPECT_EQ(s.fonts.preview_family("one too many", sans, 16), std::nullopt);
    EXPECT_EQ(s.fonts.family_count(), FontService::max_families + 1);
    EXPECT_EQ(s.fonts.preview_family("first", sans, 16), "preview:first") << "the ones held keep previewing";
}

TEST(PreviewFaces, InstallingBaseFontsAgainDropsThePreviews) {
    Service s;
    s.next_pass();
    const std::size_t base = s.fonts.family_count();
    s.fonts.preview_family("dejavu sans", sans, 16);
    s.next_pass();
    ASSERT_EQ(s.fonts.family_count(), base + 1);
    s.fonts.install(build_definitions(installed_fonts()));
    EXPECT_EQ(s.fonts.family_count(), base);
    // The label is unknown again after the install, so this request starts over and has to wait
    // for a pass like a first one.
    EXPECT_EQ(s.fonts.preview_family("dejavu sans", sans, 16), std::nullopt);
}

TEST(PreviewFaces, NothingWithoutBaseFonts) {
    // No base fonts are installed here, so the request must add nothing, and the count stays at
    // zero.
    FontService empty;
    EXPECT_EQ(empty.preview_family("dejavu sans", sans, 16), std::nullopt);
    EXPECT_EQ(empty.family_count(), 0u);
}

} // namespace zevo::ui::fonts_tests
