// The render thread's fonts: each font path is loaded once and kept until
// the cache is emptied at a scene hand-over, also when it failed, so that a
// broken path costs no file reads on every frame. The text drawn with them
// is kept beside them and emptied with them.
#pragma once

#include "zevo-app/compositor/text_blocks.hpp"
#include "zevo-core/overlay/font.hpp"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace zevo::publisher {

class FontCache {
public:
    using Loader = std::function<overlay::FontHandle(const std::optional<std::string>& path)>;

    // Loads with overlay::system_font: the path first, then the fallback fonts.
    FontCache();
    explicit FontCache(Loader loader);

    void clear() {
        fonts_.clear();
        blocks_.clear();
    }
    std::size_t size() const { return fonts_.size(); }
    TextBlocks& text_blocks() { return blocks_; }

private:
    friend overlay::FontHandle font_for(FontCache& cache, const std::optional<std::string>& path);

    Loader loader_;
    std::map<std::string, overlay::FontHandle> fonts_; // "" stands for no path
    TextBlocks blocks_;
};

// The font of a style's font path; none when neither it nor a fallback loads.
overlay::FontHandle font_for(FontCache& cache, const std::optional<std::string>& path);

} // namespace zevo::publisher
