// The library's entry points, exported as C symbols with the shapes a
// component server has; everything else in the library is hidden.
#include "zevo-mf/class_factory.hpp"
#include "zevo-mf/diag.hpp"
#include "zevo-mf/guids.hpp"
#include "zevo-mf/registration.hpp"

#include <filesystem>
#include <mutex>
#include <string>

#include <dlfcn.h>

namespace {

using zevo::com::Guid;
using zevo::com::HResult;

// The library's own path, found from one of its addresses.
std::string module_path() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&module_path), &info) == 0 || info.dli_fname == nullptr)
        return {};
    std::error_code error;
    const auto absolute = std::filesystem::absolute(info.dli_fname, error);
    return error ? std::string(info.dli_fname) : absolute.string();
}

// Load-time set-up, where a component DLL has its entry routine.
[[gnu::constructor]] void on_load() {
    zevo::mf::diag::trace("DLL_PROCESS_ATTACH");
}

} // namespace

#define ZEVO_EXPORT extern "C" __attribute__((visibility("default")))

ZEVO_EXPORT HResult DllGetClassObject(const Guid* rclsid, const Guid* riid, void** ppv) noexcept {
    zevo::mf::diag::install_crash_hook();
    if (ppv == nullptr)
        return zevo::com::e_pointer;
    *ppv = nullptr;
    zevo::mf::diag::trace("DllGetClassObject clsid=" + (rclsid ? zevo::mf::diag::id_text(*rclsid) : "null") +
                          " riid=" + (riid ? zevo::mf::diag::id_text(*riid) : "null"));
    if (rclsid == nullptr || *rclsid != zevo::mf::class_id)
        return zevo::com::class_e_classnotavailable;
    if (riid == nullptr)
        return zevo::com::e_pointer;
    return zevo::mf::ClassFactory::instance().QueryInterface(*riid, ppv);
}

ZEVO_EXPORT HResult DllCanUnloadNow() noexcept {
    return zevo::com::s_false;
}

ZEVO_EXPORT HResult DllRegisterServer() noexcept {
    const std::string path = module_path();
    if (path.empty())
        return zevo::com::e_fail;
    return zevo::mf::registration::register_class(path);
}

ZEVO_EXPORT HResult DllUnregisterServer() noexcept {
    return zevo::mf::registration::unregister_class();
}
