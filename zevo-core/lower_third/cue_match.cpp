/*
 * Decides whether a screen matches a cue, either by words found in its text or by how many bits
 * its fingerprint differs from the stored hash.
 */
#include "zevo-core/lower_case.hpp"
#include "zevo-core/lower_third/trigger.hpp"
#include "zevo-core/text.hpp"

#include <algorithm>
#include <bit>

namespace zevo {

bool ScreenCue::matches(std::optional<std::uint64_t> fingerprint,
                        const std::optional<std::string>& screen_text) const {
    if (match_on == CueMatch::Text) {
        const std::string_view words = text::trim(text);
        // An empty string would be found in every text, so blank cue words match nothing.
        if (!screen_text || words.empty())
            return false;
        if (!ignore_case)
            return screen_text->find(words) != std::string::npos;
        return text::to_lower(*screen_text).find(text::to_lower(words)) != std::string::npos;
    }
    if (!fingerprint || !hash)
        return false;
    // XOR leaves a 1 at each differing bit: 1011 and 1001 differ in one, which passes at tolerance
    // 1 but not at 0.
    const auto differing = static_cast<std::uint32_t>(std::popcount(*fingerprint ^ *hash));
    return differing <= std::min<std::uint32_t>(tolerance, 64);
}

} // namespace zevo
