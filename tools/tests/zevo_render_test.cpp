// The render check tool end to end: a settings file whose scene shows a
// flat colour becomes a PNG of that colour.
#include "testing/files.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace zevo;

class RenderTool : public ::testing::Test {
protected:
    // Runs the tool with `env` before it; returns its exit code, output in `output_`.
    int run(const std::string& env, const std::string& args) {
        const std::string log = temp_.file("out.txt").string();
        const std::string command = "env -u ZEVO_FRAME_PATH " + env + " '" + std::string(ZEVO_RENDER_TOOL) +
                                    "' " + args + " >'" + log + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        output_ = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string colour_settings(Rgb colour) {
        AppConfig config;
        Profile scene = Profile::make("Colour");
        scene.source_id = config.sources.add(colour, "Teal");
        config.profiles = {scene};
        config.active_profile = 0;
        const auto path = temp_.file("settings.json");
        std::ofstream(path) << config.serialize();
        return path.string();
    }

    zevo::testing::TempDir temp_;
    std::string output_;
};

TEST_F(RenderTool, AColourSceneRendersToAPngOfThatColour) {
    const std::string settings = colour_settings(Rgb{20, 140, 160});
    const std::string png = temp_.file("out.png").string();
    const std::string frame = temp_.file("frame.bin").string();
    ASSERT_EQ(run("ZEVO_FRAME_PATH='" + frame + "'", "'" + settings + "' --ticks 5 --png '" + png + "'"), 0)
        << output_;
    EXPECT_NE(output_.find("frames per second"), std::string::npos) << output_;
    EXPECT_NE(output_.find(frame), std::string::npos) << output_;

    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(png.c_str(), &width, &height, &channels, 4),
                                                     stbi_image_free);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(width, 1920);
    ASSERT_EQ(height, 1080);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{960, 540}, std::pair{1919, 1079}}) {
        const stbi_uc* p = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
        EXPECT_EQ(p[0], 20);
        EXPECT_EQ(p[1], 140);
        EXPECT_EQ(p[2], 160);
        EXPECT_EQ(p[3], 255);
    }
}

TEST_F(RenderTool, WithoutAFramePathATemporaryFrameFileIsUsed) {
    const std::string settings = colour_settings(Rgb{1, 2, 3});
    ASSERT_EQ(run("", "'" + settings + "' --ticks 2"), 0) << output_;
    EXPECT_NE(output_.find("(temporary)"), std::string::npos) << output_;
}

TEST_F(RenderTool, BadInputIsRefusedWithAReason) {
    EXPECT_EQ(run("", ""), 2);
    EXPECT_EQ(run("", "'" + temp_.file("missing.json").string() + "'"), 1);
    EXPECT_NE(output_.find("cannot read"), std::string::npos) << output_;
    std::ofstream(temp_.file("broken.json")) << "{\"profiles\": 3}";
    EXPECT_EQ(run("", "'" + temp_.file("broken.json").string() + "' --ticks 1"), 1);
    EXPECT_EQ(run("", "'" + temp_.file("broken.json").string() + "' --ticks zero"), 2);
}

} // namespace
