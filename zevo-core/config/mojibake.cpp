/*
 * Searches for the doubly encoded degree sign byte by byte, and rebuilds the text from the
 * stretches between matches.
 */
#include "zevo-core/config/mojibake.hpp"

namespace zevo::config {
namespace {
constexpr std::string_view doubly_encoded = "\xC3\x82\xC2\xB0";
constexpr std::string_view degree = "\xC2\xB0";
} // namespace

bool find_mojibake_degree(std::string_view text) {
    return text.find(doubly_encoded) != std::string_view::npos;
}

std::string repair_mojibake(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (auto at = text.find(doubly_encoded); at != std::string_view::npos;
         at = text.find(doubly_encoded, from)) {
        out.append(text.substr(from, at - from));
        out.append(degree);
        // Continues behind the match in the source text, so each round advances by at least four
        // bytes.
        from = at + doubly_encoded.size();
    }
    out.append(text.substr(from));
    return out;
}

} // namespace zevo::config
