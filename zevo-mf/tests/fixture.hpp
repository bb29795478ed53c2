// Shared set-up of the camera library's tests: private program-data,
// app-data and frame-file locations, and fresh copies of the built library
// (each copy loads as a new library, with its own load-time state).
#pragma once

#include "zevo-platform/com.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"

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

// Entry points of one loaded copy, with the file it was loaded from. A pointer stays null when the
// load or the symbol lookup failed, so check it before calling.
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
        fs::create_directories(root_ / "pd" / "Zevox");
        fs::create_directories(root_ / "ad");
        set("PROGRAMDATA", (root_ / "pd").string());
        set("APPDATA", (root_ / "ad").string());
        set("ZEVO_FRAME_PATH", (root_ / "frame.bin").string());
        set("TMPDIR", root_.string());
    }
    void set(const std::string& name, const std::string& value) { env_.set(name, value); }
    fs::path switch_folder() const { return root_ / "pd" / "Zevox"; }

    // dlopen hands back the existing library for a file that is already loaded, so load-time state
    // starts over only with a new file. The static counter keeps names apart across the process:
    // -1.so, then -2.so. The handle is never closed, so the function pointers stay valid after the
    // return.
    Library load_fresh() {
        static int copies = 0;
        Library lib;
        lib.path = root_ / ("libzevo_mf-" + std::to_string(++copies) + ".so");
        fs::copy_file(ZEVO_MF_LIBRARY, lib.path);
        // RTLD_LOCAL keeps this copy's symbols from resolving references in copies loaded later.
        void* handle = dlopen(lib.path.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle, nullptr) << dlerror();
        if (handle == nullptr)
            return lib;
        lib.get_class_object = reinterpret_cast<Library::GetClassObject>(dlsym(handle, "DllGetClassObject"));
        lib.can_unload_now = reinterpret_cast<Library::Plain>(dlsym(handle, "DllCanUnloadNow"));
        lib.register_server = reinterpret_cast<Library::Plain>(dlsym(handle, "DllRegisterServer"));
        lib.unregister_server = reinterpret_cast<Library::Plain>(dlsym(handle, "DllUnregisterServer"));
        return lib;
    }

    zevo::testing::TempDir temp_;
    // Must follow temp_, from which it is initialised. env_ comes last and is therefore destroyed
    // first, before the folder object its values refer to.
    const fs::path root_ = temp_.path();

private:
    zevo::testing::ScopedEnv env_;
};

} // namespace zevo::mf::testing
