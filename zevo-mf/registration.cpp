/*
 * Writes and removes the class's registry entries, trying the machine-wide hive first and turning
 * to the current user's only when that fails. Both hives use the same path from class_key(), so
 * removal can clear either one without knowing which was written.
 */
#include "zevo-mf/registration.hpp"

#include "zevo-mf/diag.hpp"
#include "zevo-mf/guids.hpp"

namespace zevo::mf::registration {

using platform::registry::Hive;

std::string class_key() {
    return std::string("Software\\Classes\\CLSID\\") + class_id_text;
}

com::HResult write_class_keys(Hive hive, const std::string& dll_path) {
    namespace reg = platform::registry;
    const std::string key = class_key();
    const std::string server = key + "\\InprocServer32";
    // Stops at the first failing step; keys written before it stay.
    std::uint32_t error = reg::create_key(hive, key);
    if (error == 0)
        error = reg::set_string(hive, key, "", "Zevox Media Foundation Source");
    if (error == 0)
        error = reg::create_key(hive, server);
    if (error == 0)
        error = reg::set_string(hive, server, "", dll_path);
    if (error == 0)
        error = reg::set_string(hive, server, "ThreadingModel", "Both");
    return com::hresult_from_win32(error);
}

com::HResult register_class(const std::string& dll_path) {
    const com::HResult machine = write_class_keys(Hive::LocalMachine, dll_path);
    if (com::succeeded(machine)) {
        diag::trace("registered under HKLM");
        return com::s_ok;
    }
    diag::trace("HKLM registration failed (" + com::hresult_text(machine) + "); falling back to HKCU");
    // From here the caller sees only the result of the second attempt; the machine-wide error
    // survives in the trace alone.
    return write_class_keys(Hive::CurrentUser, dll_path);
}

com::HResult unregister_class() {
    // Results are dropped, so a tree missing from one hive, normal after registering in the other,
    // does not count as a failure.
    platform::registry::delete_tree(Hive::LocalMachine, class_key());
    platform::registry::delete_tree(Hive::CurrentUser, class_key());
    return com::s_ok;
}

} // namespace zevo::mf::registration
