/*
 * Runs the check tool as a child process through the shell and judges it by its exit code, its
 * printed text and the files it leaves. Commands in one test share one temporary folder through
 * the environment, so what one command registers or writes is what the next one finds. The first
 * test therefore depends on its order: register, write, info, camera, decode, unregister, and a
 * last camera call that must fail. The picture is generated in code, so the decoded sample can be
 * compared with it channel by channel.
 */
#include "testing/files.hpp"
// The check tool end to end: register the camera library, publish a picture
// into the frame file, open the camera as another program would, and let
// ffmpeg turn a delivered sample back into a picture.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FrameToolTest : public ::testing::Test {
protected:
    // Runs a command line with the test's own folders; returns its exit code
    // and leaves its output in `output_`.
    int run(const std::string& command) {
        const std::string env = "PROGRAMDATA='" + (root_ / "pd").string() + "' APPDATA='" +
                                (root_ / "ad").string() + "' ZEVO_FRAME_PATH='" +
                                (root_ / "frame.bin").string() + "' ";
        const std::string log = (root_ / "out.txt").string();
        // The redirection truncates the log on each call, so output_ holds the last command's text
        // alone, errors included.
        const int status = std::system((env + command + " >'" + log + "' 2>&1").c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        output_ = text.str();
        // A child that did not exit normally gives -1, which is none of the codes the tests ask
        // for.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string tool(const std::string& args) { return std::string("'") + ZEVO_FRAME_TOOL + "' " + args; }

    zevo::testing::TempDir temp_;
    // Members are built in the order they are declared, so temp_ has to stay above root_.
    const fs::path root_ = temp_.path();
    std::string output_;
};

// Four flat quadrants and a smooth ramp across the bottom band.
std::vector<std::uint8_t> test_picture(int w, int h) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            if (y >= h * 3 / 4) {
                // Goes from 0 at x = 0 to 255 at x = w - 1, so w has to be at least 2.
                p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
                p[1] = 128;
                p[2] = static_cast<std::uint8_t>(255 - x * 255 / (w - 1));
                continue;
            }
            const bool right = x >= w / 2, lower = y >= h * 3 / 8;
            const std::uint8_t colours[4][3] = {{200, 40, 40}, {40, 180, 60}, {30, 60, 200}, {230, 230, 230}};
            // At 1920x1080, pixel (1000, 500) is right of 960 and below 405, so it takes entry 2 +
            // 1 = 3.
            const auto* c = colours[(lower ? 2 : 0) + (right ? 1 : 0)];
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
        }
    }
    return rgb;
}

} // namespace

TEST_F(FrameToolTest, PictureReachesAnotherProgramThroughTheCamera) {
    ASSERT_EQ(run(tool("register")), 0) << output_;
    const auto picture = test_picture(1920, 1080);
    const fs::path png = root_ / "in.png";
    ASSERT_NE(stbi_write_png(png.c_str(), 1920, 1080, 3, picture.data(), 1920 * 3), 0);
    ASSERT_EQ(run(tool("write '" + png.string() + "'")), 0) << output_;

    ASSERT_EQ(run(tool("info")), 0) << output_;
    EXPECT_NE(output_.find("path: " + (root_ / "frame.bin").string()), std::string::npos) << output_;
    EXPECT_NE(output_.find("magic: 0x5A45564F\n"), std::string::npos) << output_;
    EXPECT_NE(output_.find("width: 1920\nheight: 1080\nframe number: 1\nready: 1\n"), std::string::npos)
        << output_;

    const fs::path y4m = root_ / "out.y4m";
    ASSERT_EQ(run(tool("camera 3 '" + y4m.string() + "'")), 0) << output_;
    EXPECT_NE(output_.find("sample 3 "), std::string::npos) << output_;
    // Each frame is the word FRAME with its newline, six bytes, then 1920 x 1080 x 3 / 2 =
    // 3,110,400 bytes of I420; three frames add 9,331,218 bytes to the header.
    EXPECT_EQ(fs::file_size(y4m),
              std::string("YUV4MPEG2 W1920 H1080 F30:1 Ip A1:1 C420jpeg XCOLORRANGE=LIMITED\n").size() +
                  3 * (6 + 3'110'400u));

    const fs::path back = root_ / "back.png";
    ASSERT_EQ(run(std::string("'") + ZEVO_FFMPEG + "' -v error -y -i '" + y4m.string() +
                  "' -frames:v 1 -pix_fmt rgb24 '" + back.string() + "'"),
              0)
        << output_;
    int w = 0, h = 0, n = 0;
    std::uint8_t* got = stbi_load(back.c_str(), &w, &h, &n, 3);
    ASSERT_NE(got, nullptr);
    // The size has to match before the loop, which indexes got by the length of picture.
    ASSERT_EQ(w, 1920);
    ASSERT_EQ(h, 1080);
    double total = 0;
    std::size_t far_off = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const int d = std::abs(int(got[i]) - int(picture[i]));
        total += d;
        far_off += d > 12 ? 1 : 0;
    }
    stbi_image_free(got);
    // Limited-range I420 with 2x2 chroma: a few levels off, more only at
    // colour edges.
    EXPECT_LT(total / static_cast<double>(picture.size()), 3.0);
    // Of 6,220,800 channel values, fewer than 62,208 may be more than 12 levels off.
    EXPECT_LT(static_cast<double>(far_off) / static_cast<double>(picture.size()), 0.01);

    ASSERT_EQ(run(tool("unregister")), 0) << output_;
    EXPECT_NE(run(tool("camera 1 '" + y4m.string() + "'")), 0);
    EXPECT_NE(output_.find("No camera library is registered"), std::string::npos) << output_;
}

TEST_F(FrameToolTest, SmallPicturesAreScaledAndBadInputIsRefused) {
    const auto picture = test_picture(64, 36);
    const fs::path png = root_ / "small.png";
    ASSERT_NE(stbi_write_png(png.c_str(), 64, 36, 3, picture.data(), 64 * 3), 0);
    ASSERT_EQ(run(tool("write '" + png.string() + "'")), 0) << output_;
    ASSERT_EQ(run(tool("info")), 0);
    EXPECT_NE(output_.find("width: 1920\nheight: 1080\n"), std::string::npos) << output_;

    std::ofstream(root_ / "junk.png") << "not a picture";
    EXPECT_EQ(run(tool("write '" + (root_ / "junk.png").string() + "'")), 1);
    EXPECT_EQ(run(tool("camera zero x.y4m")), 1);
    // Exit 1 is a known command that failed; 2 is a command the tool does not know.
    EXPECT_EQ(run(tool("bogus")), 2);
}
