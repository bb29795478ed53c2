// Makes the media-source class known: the library's path and threading model
// under the class's key, machine-wide when allowed, else for the current user.
#pragma once

#include "zevo-platform/com.hpp"
#include "zevo-platform/registry.hpp"

#include <string>

namespace zevo::mf::registration {

// "Software\Classes\CLSID\{9E3C6C4F-2B7A-4E1D-9B0A-5C6D7E8F9A0B}"
std::string class_key();

com::HResult write_class_keys(platform::registry::Hive hive, const std::string& dll_path);
com::HResult register_class(const std::string& dll_path);
// Deletes the class tree in both scopes; always S_OK.
com::HResult unregister_class();

} // namespace zevo::mf::registration
