// Shared set-up of the camera library's tests: private program-data,
// app-data and frame-file locations, and fresh copies of the built library
// (each copy loads as a new library, with its own load-time state).
#pragma once

#include "zevo-platform/com.hpp"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace zevo::mf::testing {

namespace fs = std::filesystem;

struct Library {
    using GetClassObject = com::HResult (*)(const com::Guid*, const com::Guid*, void**);
    using Plain = com::HResult (*)();
    fs::path path;
    GetClassObject get_class_object = nullptr;
    Plain can_unload_now = nullptr;
    Plain register_server = nullptr;
    Plain unregister_server = nullptr;
};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("zevo-mf-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "pd" / "Zevox");
        fs::create_directories(root_ / "ad");
        set("PROGRAMDATA", (root_ / "pd").string());
        set("APPDATA", (root_ / "ad").string());
        set("ZEVO_FRAME_PATH", (root_ / "frame.bin").string());
        set("TMPDIR", root_.string());
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
        fs::remove_all(root_);
    }
    void set(const std::string& name, const std::string& value) {
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        setenv(name.c_str(), value.c_str(), 1);
    }
    fs::path switch_folder() const { return root_ / "pd" / "Zevox"; }

    Library load_fresh() {
        static int copies = 0;
        Library lib;
        lib.path = root_ / ("libzevo_mf-" + std::to_string(++copies) + ".so");
        fs::copy_file(ZEVO_MF_LIBRARY, lib.path);
        void* handle = dlopen(lib.path.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle, nullptr) << dlerror();
        if (handle == nullptr) {
            return lib;
        }
        lib.get_class_object = reinterpret_cast<Library::GetClassObject>(dlsym(handle, "DllGetClassObject"));
        lib.can_unload_now = reinterpret_cast<Library::Plain>(dlsym(handle, "DllCanUnloadNow"));
        lib.register_server = reinterpret_cast<Library::Plain>(dlsym(handle, "DllRegisterServer"));
        lib.unregister_server = reinterpret_cast<Library::Plain>(dlsym(handle, "DllUnregisterServer"));
        return lib;
    }

    fs::path root_;

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

} // namespace zevo::mf::testing
