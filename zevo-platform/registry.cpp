/*
 * Stores named text values in one JSON file per scope, and reads the whole file again for each
 * call. Changes go through update(), which loads the store, runs an edit on it and saves when the
 * edit returns 0, while get_string() just loads and looks up. Key names are flat strings; a tree
 * exists only in delete_tree(), which treats a backslash as the separator.
 */
#include "zevo-platform/registry.hpp"

#include "zevo-base/json/json.hpp"
#include "zevo-platform/com.hpp"
#include "zevo-platform/paths.hpp"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace zevo::platform::registry {
namespace {

// An object of keys, each an object of named text values.
using Values = std::map<std::string, std::string>;
using Store = std::map<std::string, Values>;

// A missing file is an empty store; an unreadable one is an error.
std::optional<Store> load(const std::filesystem::path& file, std::uint32_t& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (errno == ENOENT)
            return Store{};
        error = com::win32_from_errno(errno);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto store = json::from_str<Store>(text.str());
    // Text that does not parse is an error and not an empty store; otherwise the next change would
    // replace the damaged file with a nearly empty one.
    if (!store) {
        error = com::error_invalid_data;
        return std::nullopt;
    }
    return std::move(*store);
}

std::uint32_t save(const std::filesystem::path& file, const Store& store) {
    // A failure to make the folder is not reported here, because the open below then fails and
    // supplies the code.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    // The new text goes to a file in the same folder, so the rename stays on one file system and
    // replaces the old store in one step. A failed write leaves the old store as it was.
    const std::filesystem::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return com::win32_from_errno(errno);
    const std::string text = json::pretty(store) + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close and unlink may change errno, so the write's own reason is kept first.
    const int write_errno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        return com::win32_from_errno(write_errno);
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        const int rename_errno = errno;
        ::unlink(temp.c_str());
        return com::win32_from_errno(rename_errno);
    }
    return 0;
}

// Loads the scope, lets `change` edit it and saves it when it says so.
template <typename Change> std::uint32_t update(Hive hive, Change change) {
    auto file = hive_file(hive);
    // hive_file() fails with a text, but callers here expect a Win32 code, so its failures become
    // access denied.
    if (!file)
        return com::error_access_denied;
    std::uint32_t error = 0;
    auto store = load(*file, error);
    if (!store)
        return error;
    const std::uint32_t result = change(*store);
    // A non-zero result from the edit goes back to the caller unchanged and the file is not
    // written.
    return result != 0 ? result : save(*file, *store);
}

} // namespace

Result<std::filesystem::path> hive_file(Hive hive) {
    if (hive == Hive::CurrentUser)
        return app_data_dir() / "Zevox2" / "registry.json";
    auto base = program_data_dir();
    if (!base)
        return fail(base.error());
    return *base / "Zevox" / "registry.json";
}

std::uint32_t create_key(Hive hive, std::string_view key) {
    return update(hive, [&](Store& store) {
        // operator[] adds an empty key when it is missing and leaves the values of an existing one
        // alone. Parents are not added as entries of their own.
        store[std::string(key)];
        return 0u;
    });
}

std::uint32_t set_string(Hive hive, std::string_view key, std::string_view name, std::string_view value) {
    return update(hive, [&](Store& store) {
        // find is used because operator[] would silently create the missing key.
        auto found = store.find(std::string(key));
        if (found == store.end())
            return com::error_file_not_found;
        found->second[std::string(name)] = std::string(value);
        return 0u;
    });
}

// A store that cannot be read, a missing key and a missing name all give nullopt. A value that is
// present but empty comes back as an empty string.
std::optional<std::string> get_string(Hive hive, std::string_view key, std::string_view name) {
    auto file = hive_file(hive);
    if (!file)
        return std::nullopt;
    std::uint32_t error = 0;
    auto store = load(*file, error);
    if (!store)
        return std::nullopt;
    const auto found = store->find(std::string(key));
    if (found == store->end())
        return std::nullopt;
    const auto value = found->second.find(std::string(name));
    return value == found->second.end() ? std::nullopt : std::optional(value->second);
}

std::uint32_t delete_tree(Hive hive, std::string_view key) {
    return update(hive, [&](Store& store) {
        // The added backslash keeps siblings out: deleting "A\B" takes "A\B" and "A\B\C" but
        // leaves "A\BC".
        const std::string prefix = std::string(key) + "\\";
        const auto erased = std::erase_if(
            store, [&](const auto& item) { return item.first == key || item.first.starts_with(prefix); });
        return erased == 0 ? com::error_file_not_found : 0u;
    });
}

} // namespace zevo::platform::registry
