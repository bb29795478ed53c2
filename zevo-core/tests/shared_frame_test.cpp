/*
 * Checks the file that carries the latest I420 picture from a writer to readers: a 40-byte header
 * followed by room for one picture. Tests write through a SharedFrame handle, then look at the raw
 * bytes with a separate stream, or damage single header fields and check that read_latest refuses
 * them. The sequence number at offset 8 ties writer and reader together: it is odd while a copy is
 * under way and even when the picture is whole. One test forks a second process to exercise that
 * under real overlap, and the last covers how environment variables choose the path.
 */
#include "zevo-core/shared_frame.hpp"

#include "testing/files.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using zevo::FrameHeader;
using zevo::SharedFrame;

namespace {

// googletest builds a new fixture object for each test, so each one starts with its own folder and
// no frame file.
class FrameFileTest : public ::testing::Test {
protected:
    // A failed open is recorded by EXPECT, which does not stop the test, and the caller then gets
    // null. Tests follow with ASSERT_TRUE where a null handle must end them.
    std::shared_ptr<SharedFrame> open() {
        auto frame = SharedFrame::open(path_);
        EXPECT_TRUE(frame.has_value()) << (frame ? "" : frame.error().message);
        return frame ? *frame : nullptr;
    }

    std::vector<std::uint8_t> file_bytes() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The value is copied out with memcpy because the offset need not be aligned for T. Nothing
    // checks the range, so offset plus sizeof(T) must lie inside the file.
    template <typename T> T at(std::size_t offset) const {
        const auto bytes = file_bytes();
        T value{};
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }

    void poke32(std::size_t offset, std::uint32_t value) {
        // Opening for both in and out keeps the existing content; out alone would truncate the
        // file. The stream closes on return, which flushes the value before the test goes on.
        std::fstream f(path_, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(static_cast<std::streamoff>(offset));
        f.write(reinterpret_cast<const char*>(&value), sizeof value);
    }

    // Members are initialised in the order they are declared, so temp_ must stay first: dir_ is
    // taken from it and path_ from dir_.
    zevo::testing::TempDir temp_;
    const fs::path dir_ = temp_.path();
    const fs::path path_ = dir_ / "frame.bin";
};

std::vector<std::uint8_t> picture(std::size_t size, std::uint8_t fill) {
    return std::vector<std::uint8_t>(size, fill);
}

} // namespace

TEST(FrameFileSize, SizesInSixtyFourBits) {
    using zevo::shared_frame::picture_size;
    using zevo::shared_frame::valid_size;
    EXPECT_EQ(picture_size(1920, 1080), 3'110'400u);
    // Odd sides round down for the two chroma planes: 641 x 481 = 308,321 luma bytes, plus 2 x
    // (320 x 240) = 153,600, gives 461,921.
    EXPECT_EQ(picture_size(641, 481), 461'921u);
    EXPECT_EQ(picture_size(1921, 1080), 3'111'480u);
    EXPECT_EQ(picture_size(0, 1080), 0u);
    // 65536 x 65536 wraps to 0 in 32 bits; 65536 x 65537 would wrap to a
    // small, "valid" size.
    EXPECT_FALSE(valid_size(picture_size(65536, 65537)));
    EXPECT_FALSE(valid_size(picture_size(0xFFFFFFFF, 2)));
    EXPECT_TRUE(valid_size(1));
    // The limit is one 1920 x 1080 picture, 3,110,400 bytes, so a single byte more is refused.
    EXPECT_FALSE(valid_size(3'110'401));
}

TEST_F(FrameFileTest, NewFileIsSizedAndEmpty) {
    auto frame = open();
    ASSERT_TRUE(frame);
    EXPECT_EQ(fs::file_size(path_), zevo::frame_file_size);
    const FrameHeader h = frame->header();
    EXPECT_EQ(h.magic, 0u);
    EXPECT_EQ(h.ready, 0u);
    std::vector<std::uint8_t> buffer;
    EXPECT_FALSE(frame->read_latest(buffer));
}

TEST_F(FrameFileTest, HeaderBytesAfterWrites) {
    auto frame = open();
    ASSERT_TRUE(frame);
    const auto pic = picture(3'110'400, 0x55);
    frame->write_i420(pic, 1920, 1080);
    frame->write_i420(pic, 1920, 1080);
    const auto bytes = file_bytes();
    ASSERT_EQ(bytes.size(), zevo::frame_file_size);
    // Offset 8 holds 4 because each of the two writes moves the sequence on by two. Width 0x0780 =
    // 1920 is at 12, height 0x0438 = 1080 at 16, the 64-bit picture number 2 at 24 and the ready
    // flag at 32, all little-endian.
    const std::uint8_t expected[40] = {0x4F, 0x56, 0x45, 0x5A, 2, 0, 0, 0, 4, 0, 0, 0, 0x80, 0x07,
                                       0,    0,    0x38, 0x04, 0, 0, 0, 0, 0, 0, 2, 0, 0,    0,
                                       0,    0,    0,    0,    1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 40),
              std::vector<std::uint8_t>(std::begin(expected), std::end(expected)));
    EXPECT_EQ(bytes[40], 0x55);
    // A full-size picture reaches the last byte of the file, so the area after the header has no
    // spare room.
    EXPECT_EQ(bytes.back(), 0x55);
    EXPECT_EQ(frame->frames_written(), 2u);

    std::vector<std::uint8_t> buffer;
    auto got = frame->read_latest(buffer);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width, 1920u);
    EXPECT_EQ(got->height, 1080u);
    EXPECT_EQ(buffer, pic);
}

TEST_F(FrameFileTest, InvalidSizesAreSkipped) {
    auto frame = open();
    ASSERT_TRUE(frame);
    // Large enough for 1921 x 1080, so that case fails on the size limit and not on a short slice.
    // The 640 x 480 case does the opposite: it needs 460,800 bytes and gets one fewer.
    const auto big = picture(3'111'480, 1);
    struct Case {
        std::uint32_t w, h;
        std::size_t slice;
    };
    for (const Case c : {Case{1921, 1080, big.size()}, Case{0, 1080, big.size()}, Case{1920, 0, big.size()},
                         Case{65536, 65537, big.size()}, Case{640, 480, 460'799}}) {
        frame->write_i420(std::span(big).first(c.slice), c.w, c.h);
        EXPECT_EQ(frame->frames_written(), 0u) << c.w << "x" << c.h;
    }
    const auto bytes = file_bytes();
    // A skipped write must leave the header alone too, including the sequence number, or readers
    // would see a change without a picture.
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; }));

    // A longer slice is fine: only the picture's own bytes are copied, and
    // bytes beyond it keep what a larger picture left there.
    frame->write_i420(picture(3'110'400, 7), 1920, 1080);
    frame->write_i420(picture(461'921 + 100, 9), 641, 481);
    const auto after = file_bytes();
    EXPECT_EQ(after[40 + 461'920], 9);
    EXPECT_EQ(after[40 + 461'921], 7);
    std::vector<std::uint8_t> buffer;
    auto got = frame->read_latest(buffer);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width, 641u);
    EXPECT_EQ(buffer.size(), 461'921u);
}

TEST_F(FrameFileTest, SequenceContinuesFromTheFile) {
    {
        auto frame = open();
        frame->write_i420(picture(6, 1), 2, 2);
    }
    struct Case {
        std::uint32_t stored, after;
    };
    // A writer that stopped mid-copy left an odd value; 0xFFFFFFFF wraps to 0.
    for (const Case c : {Case{7, 8}, Case{10, 12}, Case{0xFFFFFFFF, 0}, Case{0xFFFFFFFE, 0}}) {
        // The value is stored before the handle is opened, so the new writer has to carry on from
        // it. An even 10 goes to 11 for the copy and ends at 12; an odd 7 already marks a copy and
        // ends at 8.
        poke32(8, c.stored);
        auto frame = open();
        frame->write_i420(picture(6, 2), 2, 2);
        EXPECT_EQ(at<std::uint32_t>(8), c.after) << c.stored;
        // Each handle numbers its own pictures from 1.
        EXPECT_EQ(at<std::uint64_t>(24), 1u);
    }
}

TEST_F(FrameFileTest, ReaderTrustsNoHeaderField) {
    auto frame = open();
    frame->write_i420(picture(6, 3), 2, 2);
    std::vector<std::uint8_t> buffer;
    ASSERT_TRUE(frame->read_latest(buffer));

    struct Case {
        std::uint32_t magic, ready, width, height;
        const char* what;
    };
    for (const Case c : {Case{0x12345678, 1, 2, 2, "magic"}, Case{zevo::frame_magic, 0, 2, 2, "ready"},
                         Case{zevo::frame_magic, 1, 65536, 65537, "size wraps in 32 bits"},
                         Case{zevo::frame_magic, 1, 1921, 1080, "too large"},
                         Case{zevo::frame_magic, 1, 2, 0, "zero height"}}) {
        // A good frame is written again before each case, so leftovers from the previous case
        // cannot be the reason for a refusal.
        frame->write_i420(picture(6, 3), 2, 2);
        poke32(0, c.magic);
        poke32(32, c.ready);
        poke32(12, c.width);
        poke32(16, c.height);
        EXPECT_FALSE(frame->read_latest(buffer)) << c.what;
    }
    // A writer stuck in the middle of a copy: the reader gives up.
    frame->write_i420(picture(6, 3), 2, 2);
    // An odd sequence number that never changes must end in false, not in an endless wait.
    poke32(8, 5);
    EXPECT_FALSE(frame->read_latest(buffer));
}

TEST_F(FrameFileTest, OpeningKeepsContentAndFixesTheLength) {
    {
        auto frame = open();
        frame->write_i420(picture(3'110'400, 4), 1920, 1080);
    }
    // 100 bytes keep the whole header and the first 60 picture bytes, so the checks below can tell
    // a lengthened file from one that was started afresh.
    fs::resize_file(path_, 100);
    auto shorter = open();
    EXPECT_EQ(fs::file_size(path_), zevo::frame_file_size);
    EXPECT_EQ(shorter->header().magic, zevo::frame_magic);
    EXPECT_EQ(shorter->header().frame_number, 1u);
    // The handle is dropped before the length changes again, as the inner block did for the first
    // one.
    shorter.reset();

    fs::resize_file(path_, 5'000'000);
    auto longer = open();
    EXPECT_EQ(fs::file_size(path_), zevo::frame_file_size);
}

TEST_F(FrameFileTest, OpenFailuresAreReported) {
    // A folder in the file's place, and a parent that is a file.
    fs::create_directories(path_);
    auto dir = SharedFrame::open(path_);
    ASSERT_FALSE(dir);
    EXPECT_NE(dir.error().message.find(path_.string()), std::string::npos);
    std::ofstream(dir_ / "plain") << "x";
    auto below_file = SharedFrame::open(dir_ / "plain" / "frame.bin");
    ASSERT_FALSE(below_file);
    // ENOTDIR is the system's answer when a regular file is used as a folder in a path.
    EXPECT_EQ(below_file.error().code, ENOTDIR);
    // Missing parents are created.
    EXPECT_TRUE(SharedFrame::open(dir_ / "a" / "b" / "frame.bin"));
}

TEST_F(FrameFileTest, ReaderInAnotherProcessNeverSeesATornFrame) {
    auto frame = open();
    ASSERT_TRUE(frame);
    constexpr std::uint32_t w = 640, h = 360;
    const std::size_t size = zevo::shared_frame::picture_size(w, h);
    int stop_pipe[2];
    ASSERT_EQ(pipe(stop_pipe), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writes until told to stop, but at least 1000 frames, so the reader
        // overlaps with writing however the two processes are scheduled.
        ::close(stop_pipe[1]);
        // With O_NONBLOCK an empty pipe gives -1 at once and the child keeps writing. Once every
        // write end is closed, read returns 0, which is why the child closes its own copy first.
        fcntl(stop_pipe[0], F_SETFL, O_NONBLOCK);
        auto writer = SharedFrame::open(path_);
        std::vector<std::uint8_t> pic(size);
        char byte = 0;
        for (std::uint64_t i = 1;; ++i) {
            // Each picture has one value throughout, the low byte of its number, so a mix of two
            // neighbouring frames shows up as differing bytes.
            std::fill(pic.begin(), pic.end(), static_cast<std::uint8_t>(i));
            (*writer)->write_i420(pic, w, h);
            if (i >= 1000 && ::read(stop_pipe[0], &byte, 1) != -1)
                break;
        }
        // _exit skips destructors and exit handlers; a normal exit could run the parent's copied
        // test state in the child.
        _exit(0);
    }
    ::close(stop_pipe[0]);
    std::vector<std::uint8_t> buffer;
    int torn = 0, clean = 0;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (clean < 200 && std::chrono::steady_clock::now() < give_up) {
        if (frame->read_latest(buffer)) {
            // Counts each picture that was read, torn ones included. A false result is only a
            // missed try and the loop goes round again until the time limit.
            ++clean;
            const std::uint8_t first = buffer.front();
            if (buffer.size() != size ||
                std::any_of(buffer.begin(), buffer.end(), [first](std::uint8_t b) { return b != first; })) {
                ++torn;
            }
        }
    }
    ::close(stop_pipe[1]); // the child sees end of file and stops
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(torn, 0);
    EXPECT_GT(clean, 0);
    ASSERT_TRUE(frame->read_latest(buffer));
    const std::uint64_t last = frame->header().frame_number;
    EXPECT_GE(last, 1000u);
    // The child has ended, so the file holds its last frame. The handle counts from 1 just as i
    // does: after 1000 frames the fill is 1000 mod 256 = 232.
    EXPECT_EQ(buffer.front(), static_cast<std::uint8_t>(last));
}

TEST(FramePath, EnvironmentRules) {
    const char* old_path = std::getenv("ZEVO_FRAME_PATH");
    // Copied at once, since a later setenv may invalidate what getenv returned. The old pointers
    // are afterwards only tested for null, which tells an unset variable from an empty one.
    const std::string saved_path = old_path ? old_path : "";
    const char* old_pd = std::getenv("PROGRAMDATA");
    const std::string saved_pd = old_pd ? old_pd : "";

    setenv("PROGRAMDATA", "/srv/pd", 1);
    setenv("ZEVO_FRAME_PATH", "/elsewhere/x.bin", 1);
    EXPECT_EQ(*zevo::shared_frame::frame_path(), fs::path("/elsewhere/x.bin"));
    // The byte 0xFF cannot occur in UTF-8, so this value is passed over and the path falls back to
    // PROGRAMDATA, as if the variable were unset.
    setenv("ZEVO_FRAME_PATH", "/bad\xff/x.bin", 1);
    EXPECT_EQ(*zevo::shared_frame::frame_path(), fs::path("/srv/pd/Zevox/frame.bin"));
    unsetenv("ZEVO_FRAME_PATH");
    EXPECT_EQ(*zevo::shared_frame::frame_path(), fs::path("/srv/pd/Zevox/frame.bin"));

    // The environment belongs to the whole process, so it is put back for tests that run later.
    old_path ? setenv("ZEVO_FRAME_PATH", saved_path.c_str(), 1) : unsetenv("ZEVO_FRAME_PATH");
    old_pd ? setenv("PROGRAMDATA", saved_pd.c_str(), 1) : unsetenv("PROGRAMDATA");
}
