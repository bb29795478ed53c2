#include "zevo-platform/registry.hpp"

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

using Values = std::map<std::string, std::string>;
using Store = std::map<std::string, Values>;

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// Reads the one shape this file has: an object of objects of strings.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<Store> store() {
        Store result;
        if (!object([&](std::string key) {
                Values values;
                if (!object([&](std::string name) {
                        auto value = string();
                        if (!value)
                            return false;
                        values[std::move(name)] = std::move(*value);
                        return true;
                    })) {
                    return false;
                }
                result[std::move(key)] = std::move(values);
                return true;
            })) {
            return std::nullopt;
        }
        skip();
        return pos_ == text_.size() ? std::optional(result) : std::nullopt;
    }

private:
    void skip() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\t' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }
    bool take(char c) {
        skip();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    template <typename Member> bool object(Member member) {
        if (!take('{'))
            return false;
        if (take('}'))
            return true;
        do {
            auto key = string();
            if (!key || !take(':') || !member(std::move(*key)))
                return false;
        } while (take(','));
        return take('}');
    }
    std::optional<std::string> string() {
        if (!take('"'))
            return std::nullopt;
        std::string out;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size())
                return std::nullopt;
            const char e = text_[pos_++];
            if (e == 'u') {
                if (pos_ + 4 > text_.size())
                    return std::nullopt;
                const unsigned long code = std::stoul(std::string(text_.substr(pos_, 4)), nullptr, 16);
                pos_ += 4;
                if (code >= 0x80)
                    return std::nullopt; // only control characters are escaped this way
                out += static_cast<char>(code);
            } else if (e == '"' || e == '\\' || e == '/') {
                out += e;
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

std::string serialise(const Store& store) {
    std::string out = "{";
    bool first_key = true;
    for (const auto& [key, values] : store) {
        out += first_key ? "\n  " : ",\n  ";
        first_key = false;
        out += json_string(key) + ": {";
        bool first = true;
        for (const auto& [name, value] : values) {
            out += first ? "" : ", ";
            first = false;
            out += json_string(name) + ": " + json_string(value);
        }
        out += "}";
    }
    return out + "\n}\n";
}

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
    auto store = Reader(text.str()).store();
    if (!store)
        error = com::error_invalid_data;
    return store;
}

std::uint32_t save(const std::filesystem::path& file, const Store& store) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    const std::filesystem::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return com::win32_from_errno(errno);
    const std::string text = serialise(store);
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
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
    if (!file)
        return com::error_access_denied;
    std::uint32_t error = 0;
    auto store = load(*file, error);
    if (!store)
        return error;
    const std::uint32_t result = change(*store);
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
        store[std::string(key)];
        return 0u;
    });
}

std::uint32_t set_string(Hive hive, std::string_view key, std::string_view name, std::string_view value) {
    return update(hive, [&](Store& store) {
        auto found = store.find(std::string(key));
        if (found == store.end())
            return com::error_file_not_found;
        found->second[std::string(name)] = std::string(value);
        return 0u;
    });
}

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
        const std::string prefix = std::string(key) + "\\";
        const auto erased = std::erase_if(
            store, [&](const auto& item) { return item.first == key || item.first.starts_with(prefix); });
        return erased == 0 ? com::error_file_not_found : 0u;
    });
}

} // namespace zevo::platform::registry
