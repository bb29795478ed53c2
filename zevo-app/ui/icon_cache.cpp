/*
 * Keeps shared texture handles in a map that each thread has for itself, keyed by name and pixel
 * size. A lookup hands out a copy of the handle; a store swaps the new handle in and returns the
 * old one. Both hold a Guard while they touch the map, so a nested use ends the program instead of
 * disturbing a map in mid-change.
 */
#include "zevo-app/ui/icon_cache.hpp"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unordered_map>
#include <utility>

namespace zevo::icons {

namespace {

struct Key {
    std::string name;
    std::uint32_t size = 0;
};

struct KeyView {
    std::string_view name;
    std::uint32_t size = 0;
};

struct KeyHash {
    using is_transparent = void;
    // Lookups by view find stored keys only if both kinds hash alike, so the overload for Key goes
    // through this one.
    std::size_t operator()(const KeyView& k) const {
        return std::hash<std::string_view>{}(k.name) * 31u + k.size;
    }
    std::size_t operator()(const Key& k) const { return (*this)(KeyView{k.name, k.size}); }
};

struct KeyEqual {
    using is_transparent = void;
    static KeyView view(const Key& k) { return {k.name, k.size}; }
    static KeyView view(const KeyView& k) { return k; }
    template <class A, class B> bool operator()(const A& a, const B& b) const {
        return view(a).name == view(b).name && view(a).size == view(b).size;
    }
};

struct Cache {
    std::unordered_map<Key, TextureHandle, KeyHash, KeyEqual> map;
    bool busy = false;
};

thread_local Cache cache;

// A use from inside a store is a programming error, never an input's fault.
struct Guard {
    Guard() {
        if (cache.busy) {
            std::fputs("icon texture cache used while it is being written\n", stderr);
            std::abort();
        }
        cache.busy = true;
    }
    ~Guard() { cache.busy = false; }
};

} // namespace

std::optional<TextureHandle> icon_texture_cache(std::string_view name, std::uint32_t size) {
    Guard guard;
    const auto found = cache.map.find(KeyView{name, size});
    if (found == cache.map.end())
        return std::nullopt;
    return found->second;
}

std::optional<TextureHandle> icon_atlas_load(std::string_view name, std::uint32_t size,
                                             TextureHandle handle) {
    // Lives outside the guarded block: dropping the last handle may call its release function, and
    // by the time the caller does so the guard is lifted.
    std::optional<TextureHandle> previous;
    {
        Guard guard;
        const auto found = cache.map.find(KeyView{name, size});
        if (found != cache.map.end())
            previous = std::exchange(found->second, std::move(handle));
        else
            cache.map.emplace(Key{std::string(name), size}, std::move(handle));
    }
    return previous;
}

std::string icon_texture_name(std::string_view name, std::uint32_t size) {
    return "icon:" + std::string(name) + "@" + std::to_string(size);
}

} // namespace zevo::icons
