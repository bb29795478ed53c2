// The fonts of a loaded deck: the fallback font and the cache of fonts that
// slides name.
#include "zevo-app/capture/assets.hpp"

#include "zevo-core/overlay/fontmatch.hpp"

namespace zevo {

LoadedDeck::LoadedDeck(Deck deck, overlay::FontHandle fallback_font, FontLoader load_font)
    : deck(std::move(deck)), fallback_font(std::move(fallback_font)), load_font_(std::move(load_font)) {
    if (!load_font_)
        load_font_ = [](std::string_view family) { return fontmatch::load_font_by_name(family); };
}

overlay::FontHandle LoadedDeck::font_for(const std::optional<std::string>& name) const {
    if (!name)
        return fallback_font;
    {
        std::lock_guard lock(fonts_lock_);
        if (auto found = fonts_.find(*name); found != fonts_.end())
            return found->second;
    }
    // Reading a font file takes a while; other text of this deck may look up
    // fonts meanwhile.
    overlay::FontHandle font = load_font_(*name);
    if (!font)
        font = fallback_font;
    std::lock_guard lock(fonts_lock_);
    // Two threads may have loaded the same name; the first one stored wins.
    return fonts_.try_emplace(*name, std::move(font)).first->second;
}

} // namespace zevo
