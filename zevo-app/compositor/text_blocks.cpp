/*
 * Finds and stores text pictures in a short list, replacing the least recently used. Hits and
 * inserts take their stamp from one growing counter, so the smallest stamp marks the entry to
 * overwrite.
 */
#include "zevo-app/compositor/text_blocks.hpp"

#include <algorithm>
#include <utility>

namespace zevo::publisher {

TextBlocks::Entry* TextBlocks::find(const Key& key) {
    for (Entry& e : entries_) {
        if (e.kind == key.kind && e.font == key.font && e.scale == key.scale && e.text == key.text &&
            e.style == key.style) {
            e.used = ++uses_;
            return &e;
        }
    }
    return nullptr;
}

// Call only after find has missed, since duplicates are not checked. The reference lasts until the
// next insert or clear.
TextBlocks::Entry& TextBlocks::keep(const Key& key, std::optional<RgbaImage> picture) {
    Entry entry{key.kind, std::string(key.text), key.font, key.style, key.scale, std::move(picture), ++uses_};
    if (entries_.size() < capacity)
        return entries_.emplace_back(std::move(entry));
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.used < b.used; });
    *oldest = std::move(entry);
    return *oldest;
}

} // namespace zevo::publisher
