/*
 * Finds fonts by path in a map that font_for fills on first request through the cache's loader.
 */
#include "zevo-app/compositor/font_cache.hpp"

#include "zevo-core/overlay/system_font.hpp"

#include <utility>

namespace zevo::publisher {

FontCache::FontCache()
    : loader_([](const std::optional<std::string>& path) { return overlay::system_font(path); }) {}

FontCache::FontCache(Loader loader) : loader_(std::move(loader)) {}

overlay::FontHandle font_for(FontCache& cache, const std::optional<std::string>& path) {
    const std::string key = path.value_or(std::string());
    auto found = cache.fonts_.find(key);
    // The loader runs before the insertion, so if it throws, nothing is stored and the next call
    // tries again.
    if (found == cache.fonts_.end())
        found = cache.fonts_.emplace(key, cache.loader_(path)).first;
    return found->second;
}

} // namespace zevo::publisher
