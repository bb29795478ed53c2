// Test support: a fresh folder for one test, and whole-file reads.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace zevo::testing {

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream out;
    out << file.rdbuf();
    return out.str();
}

// An empty folder named after the running test and this process, removed
// with everything in it when the object goes.
class TempDir {
public:
    TempDir() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("zevo-" + std::string(test ? test->test_suite_name() : "test") + "-" +
                 std::string(test ? test->name() : "") + "-" + std::to_string(getpid()) + "-" +
                 std::to_string(counter()++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

private:
    static std::atomic<unsigned>& counter() {
        static std::atomic<unsigned> next{0};
        return next;
    }

    std::filesystem::path path_;
};

} // namespace zevo::testing
