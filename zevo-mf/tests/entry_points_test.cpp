/*
 * Drives the library through its exported entry points, as a COM host would, and checks result
 * codes and out-pointers. The tests load their own copies; the class tests obtain a factory and
 * create objects with it, while the registration tests call the exports and read the registry
 * back. Out-pointers often start as 0x1, so that a null afterwards proves the callee cleared them.
 */
#include "fixture.hpp"

#include "zevo-mf/guids.hpp"
#include "zevo-mf/registration.hpp"
#include "zevo-platform/media_foundation.hpp"
#include "zevo-platform/registry.hpp"

#include <fstream>

namespace mfp = zevo::media_foundation;
namespace fs = std::filesystem;
namespace com = zevo::com;
using zevo::mf::testing::CameraTest;
using zevo::platform::registry::Hive;
namespace registry = zevo::platform::registry;

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failure
// therefore does not stop the test, and the caller has to check the pointer before using it.
com::Ptr<com::IClassFactory> factory_of(const zevo::mf::testing::Library& lib) {
    com::Ptr<com::IClassFactory> factory;
    EXPECT_EQ(lib.get_class_object(&zevo::mf::class_id, &com::iid_iclassfactory, factory.put_void()),
              com::s_ok);
    return factory;
}

} // namespace

TEST_F(CameraTest, GetClassObjectResults) {
    auto lib = load_fresh();
    ASSERT_TRUE(lib.get_class_object);
    EXPECT_EQ(lib.get_class_object(&zevo::mf::class_id, &com::iid_iclassfactory, nullptr), com::e_pointer);

    const com::Guid other = *com::guid_from_text("{00000000-1111-2222-3333-444444444444}");
    // A well-formed but unknown class id and a null one must get the same answer.
    for (const com::Guid* clsid : {&other, static_cast<const com::Guid*>(nullptr)}) {
        void* out = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(lib.get_class_object(clsid, &com::iid_iclassfactory, &out), com::class_e_classnotavailable);
        EXPECT_EQ(out, nullptr);
    }

    void* first = nullptr;
    void* second = nullptr;
    EXPECT_EQ(lib.get_class_object(&zevo::mf::class_id, &com::iid_iclassfactory, &first), com::s_ok);
    EXPECT_EQ(lib.get_class_object(&zevo::mf::class_id, &com::iid_iunknown, &second), com::s_ok);
    // Neither reference has been released yet, so equal addresses mean one shared factory and not
    // one per call. This also lets the IUnknown result be released through an IClassFactory cast
    // below.
    EXPECT_EQ(first, second);
    static_cast<com::IClassFactory*>(first)->Release();
    static_cast<com::IClassFactory*>(second)->Release();

    void* activate = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(lib.get_class_object(&zevo::mf::class_id, &mfp::iid_imfactivate, &activate),
              com::e_nointerface);
    EXPECT_EQ(activate, nullptr);

    // Both factory references have been given back, yet the answer is still S_FALSE, which tells a
    // COM host to keep the library loaded.
    EXPECT_EQ(lib.can_unload_now(), com::s_false);
}

TEST_F(CameraTest, ClassFactoryResults) {
    auto lib = load_fresh();
    auto factory = factory_of(lib);
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory->QueryInterface(com::iid_iclassfactory, nullptr), com::e_pointer);
    void* none = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(factory->QueryInterface(mfp::iid_imfmediasource, &none), com::e_nointerface);
    EXPECT_EQ(none, nullptr);
    // Only the difference is checked, so the test does not depend on how many references the
    // factory starts with.
    const std::uint32_t count = factory->AddRef();
    EXPECT_EQ(factory->Release(), count - 1);
    EXPECT_EQ(factory->LockServer(true), com::s_ok);

    EXPECT_EQ(factory->CreateInstance(nullptr, com::iid_iunknown, nullptr), com::e_pointer);
    for (const com::Guid& iid : {com::iid_iunknown, mfp::iid_imfmediasource}) {
        void* out = reinterpret_cast<void*>(0x1);
        // The factory itself serves as the outer object. Both ids work without an outer object, as
        // the loops below show, so the refusal is due to aggregation and not to the id.
        EXPECT_EQ(factory->CreateInstance(factory.get(), iid, &out), com::class_e_noaggregation);
        EXPECT_EQ(out, nullptr);
    }

    // IUnknown, attributes and activate make the activation object.
    for (const com::Guid& iid : {com::iid_iunknown, mfp::iid_imfattributes, mfp::iid_imfactivate}) {
        com::Ptr<com::IUnknown> object;
        ASSERT_EQ(factory->CreateInstance(nullptr, iid, object.put_void()), com::s_ok);
        com::Ptr<mfp::IMFActivate> activate;
        // The kind of object is told by what it answers to: an activation object offers
        // IMFActivate and refuses IMFMediaSource.
        EXPECT_EQ(object->QueryInterface(mfp::iid_imfactivate, activate.put_void()), com::s_ok);
        com::Ptr<mfp::IMFMediaSource> not_source;
        EXPECT_EQ(object->QueryInterface(mfp::iid_imfmediasource, not_source.put_void()), com::e_nointerface);
    }
    for (const com::Guid& iid :
         {mfp::iid_imfmediasource, mfp::iid_imfmediaeventgenerator, mfp::iid_imfmediasourceex}) {
        com::Ptr<com::IUnknown> object;
        ASSERT_EQ(factory->CreateInstance(nullptr, iid, object.put_void()), com::s_ok);
        com::Ptr<mfp::IMFMediaSource2> source;
        // These ids make the source directly, which shows in its answering to IMFMediaSource2.
        EXPECT_EQ(object->QueryInterface(mfp::iid_imfmediasource2, source.put_void()), com::s_ok);
    }
    // A source answers to IMFMediaSource2 through QueryInterface, as just shown, but
    // CreateInstance does not take it as the first id.
    for (const com::Guid& iid : {mfp::iid_imfmediasource2, mfp::iid_imfsample}) {
        void* out = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(factory->CreateInstance(nullptr, iid, &out), com::e_nointerface);
        EXPECT_EQ(out, nullptr);
    }
}

TEST_F(CameraTest, RegistrationWritesTheClassKeys) {
    auto lib = load_fresh();
    ASSERT_EQ(lib.register_server(), com::s_ok);
    const std::string key = zevo::mf::registration::class_key();
    EXPECT_EQ(key, "Software\\Classes\\CLSID\\{9E3C6C4F-2B7A-4E1D-9B0A-5C6D7E8F9A0B}");
    EXPECT_EQ(registry::get_string(Hive::LocalMachine, key, ""), "Zevox Media Foundation Source");
    // The export takes no path, so the library has to find its own file. The numbered name shows
    // that it wrote the path of the loaded copy.
    EXPECT_EQ(registry::get_string(Hive::LocalMachine, key + "\\InprocServer32", ""), lib.path.string());
    EXPECT_EQ(registry::get_string(Hive::LocalMachine, key + "\\InprocServer32", "ThreadingModel"), "Both");
    // A machine-wide success must leave the user's hive alone.
    EXPECT_FALSE(registry::get_string(Hive::CurrentUser, key, ""));

    EXPECT_EQ(lib.unregister_server(), com::s_ok);
    EXPECT_FALSE(registry::get_string(Hive::LocalMachine, key + "\\InprocServer32", ""));
    // The second removal finds nothing left and still succeeds.
    EXPECT_EQ(lib.unregister_server(), com::s_ok);
}

TEST_F(CameraTest, RegistrationFallsBackToTheUser) {
    auto lib = load_fresh();
    // A machine scope that cannot be written: its folder is a plain file.
    fs::remove_all(root_ / "pd");
    std::ofstream(root_ / "pd") << "not a folder";
    ASSERT_EQ(lib.register_server(), com::s_ok);
    const std::string key = zevo::mf::registration::class_key();
    EXPECT_EQ(registry::get_string(Hive::CurrentUser, key + "\\InprocServer32", ""), lib.path.string());
    EXPECT_EQ(registry::get_string(Hive::CurrentUser, key + "\\InprocServer32", "ThreadingModel"), "Both");
    // The machine scope is still unusable here, and removal must clear the user's entries all the
    // same.
    EXPECT_EQ(lib.unregister_server(), com::s_ok);
    EXPECT_FALSE(registry::get_string(Hive::CurrentUser, key, ""));

    // When the user's scope fails too, the error comes back.
    fs::remove_all(root_ / "ad");
    std::ofstream(root_ / "ad") << "not a folder";
    // Both folders are plain files now, so both attempts fail; the code returned is that of the
    // user's attempt, the last one made.
    EXPECT_EQ(lib.register_server(), com::hresult_from_win32(com::error_path_not_found));
}
