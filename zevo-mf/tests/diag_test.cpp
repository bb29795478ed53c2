/*
 * Checks the trace file that appears beside the debug.txt switch, and the crash file. The trace
 * tests prepare the switch, load a new copy of the library, drive it and then read or measure
 * zevo_trace.log. The switch has to be in place before load_fresh(), because a copy settles at
 * load time whether it traces. The crash test calls write_crash_file() directly and loads no copy.
 */
#include "fixture.hpp"

#include "zevo-mf/diag.hpp"
#include "zevo-mf/guids.hpp"
#include "zevo-platform/media_foundation.hpp"

#include <fstream>
#include <sstream>

namespace com = zevo::com;
namespace mfp = zevo::media_foundation;
using zevo::mf::testing::CameraTest;

namespace {

std::string read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Walks one path from class factory through activation object to a started source, so that the
// steps leave known trace lines. Results are not checked here, as the callers judge by the log;
// the copy must have loaded and the frame file must be openable.
void call_library(const zevo::mf::testing::Library& lib) {
    com::Ptr<com::IClassFactory> factory;
    lib.get_class_object(&zevo::mf::class_id, &com::iid_iclassfactory, factory.put_void());
    void* out = nullptr;
    factory->CreateInstance(factory.get(), com::iid_iunknown, &out); // aggregation: refused without a trace
    com::Ptr<mfp::IMFActivate> activate;
    factory->CreateInstance(nullptr, mfp::iid_imfactivate, activate.put_void());
    com::Ptr<mfp::IMFMediaSource> source;
    activate->ActivateObject(mfp::iid_imfmediasource, source.put_void());
    source->Start(nullptr, nullptr, nullptr);
    void* none = nullptr;
    // Asks for an interface the activation object does not offer, to provoke its REJECTED line.
    activate->QueryInterface(mfp::iid_imfsample, &none);
}

} // namespace

TEST_F(CameraTest, TraceOnlyWhenTheSwitchExistedAtLoad) {
    const auto log = switch_folder() / "zevo_trace.log";
    auto quiet = load_fresh();
    // Created after the load, so it must not turn tracing on for this copy.
    std::ofstream(switch_folder() / "debug.txt") << "";
    call_library(quiet);
    EXPECT_FALSE(std::filesystem::exists(log));

    std::filesystem::remove(switch_folder() / "debug.txt");
    std::filesystem::create_directory(switch_folder() / "debug.txt"); // a folder counts too
    auto traced = load_fresh();
    call_library(traced);
    const std::string text = read(log);
    const std::string pid = "[pid " + std::to_string(getpid()) + "] ";
    // rfind with position 0 matches only at the start, so the attach line has to be the first in
    // the log.
    EXPECT_EQ(text.rfind(pid + "DLL_PROCESS_ATTACH\n", 0), 0u) << text;
    for (const std::string line : {"DllGetClassObject clsid=9E3C6C4F-2B7A-4E1D-9B0A-5C6D7E8F9A0B "
                                   "riid=00000001-0000-0000-C000-000000000046",
                                   "ClassFactory::CreateInstance riid=7FEE9E9A-4A89-47A6-899C-B6A53A70FB67",
                                   "frame buffer opened OK", "source::Start", "stream::queue_event met=202",
                                   "activate REJECTED QI C40A00F2-B93A-4D80-AE8C-5A1C634F58E4"}) {
        EXPECT_NE(text.find(pid + line + "\n"), std::string::npos) << line;
    }
    // call_library() asks for IUnknown only in its aggregation attempt, so this riid in the log
    // could come from that call alone.
    EXPECT_EQ(text.find("riid=00000000-0000-0000-C000-000000000046"), std::string::npos)
        << "an aggregation request writes no trace line";
}

TEST_F(CameraTest, TraceFileIsCappedAndNeverFollowsALink) {
    std::filesystem::create_directory(switch_folder() / "debug.txt");
    const auto log = switch_folder() / "zevo_trace.log";
    // Fills the log exactly to the cap, so one more trace line would change its size.
    std::ofstream(log) << std::string(zevo::mf::diag::trace_cap_bytes, 'x');
    auto lib = load_fresh();
    call_library(lib);
    EXPECT_EQ(std::filesystem::file_size(log), zevo::mf::diag::trace_cap_bytes);

    std::filesystem::remove(log);
    std::ofstream(root_ / "victim") << "keep";
    // The target holds four bytes, well under the cap, so the size limit is not what keeps it
    // unchanged.
    std::filesystem::create_symlink(root_ / "victim", log);
    call_library(lib);
    EXPECT_EQ(read(root_ / "victim"), "keep");
}

TEST_F(CameraTest, OpenFailureIsTraced) {
    std::filesystem::create_directory(switch_folder() / "debug.txt");
    // A plain file stands where the frame path needs a folder, so the open fails whatever rights
    // the test runs with.
    std::ofstream(root_ / "blocker") << "x";
    set("ZEVO_FRAME_PATH", (root_ / "blocker" / "frame.bin").string());
    auto lib = load_fresh();
    com::Ptr<com::IClassFactory> factory;
    lib.get_class_object(&zevo::mf::class_id, &com::iid_iclassfactory, factory.put_void());
    void* out = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, mfp::iid_imfmediasource, &out),
              com::hresult_from_win32(com::error_path_not_found));
    EXPECT_NE(read(switch_folder() / "zevo_trace.log").find("frame buffer OPEN FAILED: "), std::string::npos);
}

TEST_F(CameraTest, CrashFileHoldsTheLaterFailure) {
    zevo::mf::diag::write_crash_file("panicked at a.cpp:1:2:\nfirst");
    zevo::mf::diag::write_crash_file("panicked at a.cpp:1:2:\nsecond");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(root_))
        if (entry.path().filename().string().starts_with("zevo-crash-"))
            files.push_back(entry.path());
    ASSERT_GE(files.size(), 1u);
    ASSERT_LE(files.size(), 2u); // two only when the second ticked over
    const std::string text = read(files.back());
    EXPECT_EQ(text.rfind("zevo_mf.dll (inside the Frame Server service)\npanicked at a.cpp:1:2:\n", 0), 0u);
    // Directory order is unspecified, so with two files either may be last. The header check fits
    // both; the later text is certain only when both writes went to one name.
    if (files.size() == 1)
        EXPECT_NE(text.find("second\n\n"), std::string::npos);
    EXPECT_EQ(files.back().extension(), ".txt");
}
