/*
 * Works out how long a name card plays and how visible it is at a given moment. timing() brings
 * the stored times into their limits, and both total_ms() and progress_at() go through it, so they
 * agree on the end.
 */
#include "zevo-core/lower_third/lower_third.hpp"

#include "zevo-core/text.hpp"

#include <algorithm>

namespace zevo {
namespace {

struct Timing {
    std::uint32_t in, hold, out;
};

Timing timing(const LowerThird& card) {
    return {std::min<std::uint32_t>(card.in_ms, 5000), std::clamp<std::uint32_t>(card.hold_ms, 200, 120000),
            std::min<std::uint32_t>(card.out_ms, 5000)};
}

float smoothstep(float t) {
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

std::string LowerThird::default_title() {
    return "Your Name";
}

std::string LowerThird::default_subtitle() {
    return "What you do";
}

bool LowerThird::is_showable() const {
    return enabled && (!text::trim(title).empty() || !text::trim(subtitle).empty());
}

std::uint32_t LowerThird::total_ms() const {
    auto t = timing(*this);
    return t.in + t.hold + t.out;
}

std::optional<float> LowerThird::progress_at(std::uint64_t elapsed_ms) const {
    auto t = timing(*this);
    const std::uint64_t total = t.in + t.hold + t.out;
    if (elapsed_ms >= total)
        return std::nullopt;
    // Below the total, so every value here fits 32 bits.
    const auto e = static_cast<std::uint32_t>(elapsed_ms);
    // An entrance of 0 ms skips this branch, so there is no division by zero.
    if (e < t.in)
        return smoothstep(std::min(1.0f, static_cast<float>(e) / static_cast<float>(t.in)));
    if (e < t.in + t.hold)
        return 1.0f;
    // With the default 450, 4000 and 350 ms, 4625 ms is 175 into the exit: u is 0.5 and so is the
    // eased result. An exit of 0 ms never gets here, as the total is then reached first.
    float u = 1.0f - static_cast<float>(e - t.in - t.hold) / static_cast<float>(t.out);
    return smoothstep(std::clamp(u, 0.0f, 1.0f));
}

} // namespace zevo
