// Rasterised text kept between ticks: a text, clock, timer or caption block
// is made again only when something that changes its pixels changed (the
// text, the font, the style as scaled for the canvas, the scale), and is
// otherwise only blended. A clock's block is thus made once a second.
#pragma once

#include "zevo-core/image.hpp"
#include "zevo-core/overlay/font.hpp"
#include "zevo-core/overlay/style.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::publisher {

class TextBlocks {
public:
    // Which drawing made the picture: the anchored block or a caption line.
    enum class Kind { Block, Line };

    struct Key {
        Kind kind;
        std::string_view text;
        const overlay::Font* font;
        const TextStyle& style;
        float scale;
    };

    // The picture kept for the key, or the one `make` gives (kept too, also
    // when there is none); null when there is none.
    template <typename Make> const RgbaImage* get(const Key& key, Make make) {
        if (Entry* kept = find(key))
            return kept->picture ? &*kept->picture : nullptr;
        ++renders_;
        Entry& made = keep(key, make());
        return made.picture ? &*made.picture : nullptr;
    }

    void clear() { entries_.clear(); }
    // Blocks made so far.
    std::size_t renders() const { return renders_; }
    std::size_t size() const { return entries_.size(); }

    // More distinct blocks than a scene shows at once; the one unused for
    // longest goes first.
    static constexpr std::size_t capacity = 32;

private:
    struct Entry {
        Kind kind;
        std::string text;
        const overlay::Font* font;
        TextStyle style;
        float scale;
        std::optional<RgbaImage> picture;
        std::uint64_t used;
    };

    Entry* find(const Key& key);
    Entry& keep(const Key& key, std::optional<RgbaImage> picture);

    std::vector<Entry> entries_;
    std::uint64_t uses_ = 0;
    std::size_t renders_ = 0;
};

} // namespace zevo::publisher
