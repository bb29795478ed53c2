/*
 * Works out which pages survive a scene change and builds the new set. Wanted keys are made
 * unique, the order of need is updated, idle pages are picked from its recent end, and workers are
 * then shared from the old set or spawned.
 */
#include "zevo-app/compositor/web_pages.hpp"

#include <algorithm>
#include <unordered_set>

namespace zevo::compositor {

WebPages carry_web_pages(const WebPages& old, const std::vector<cdp::WebKey>& wanted,
                         std::uint64_t idle_page_limit, const WebSpawner& spawn) {
    using KeySet = std::unordered_set<cdp::WebKey, cdp::WebKeyHash>;
    // The vector keeps the scene's order; the set only answers whether a key is needed.
    std::vector<cdp::WebKey> needed;
    KeySet needed_set;
    for (const auto& key : wanted)
        if (needed_set.insert(key).second)
            needed.push_back(key);

    // Least recently needed first: old pages no longer shown, then the new ones.
    std::vector<cdp::WebKey> order;
    // Old A, B, C with B wanted gives A, C, B.
    for (const auto& key : old.order)
        if (!needed_set.contains(key))
            order.push_back(key);
    order.insert(order.end(), needed.begin(), needed.end());

    std::vector<cdp::WebKey> idle;
    KeySet idle_set;
    // Walks back from the most recent key, so the limit cuts off the oldest idle pages; 0 keeps
    // none.
    for (auto it = order.rbegin(); it != order.rend() && idle.size() < idle_page_limit; ++it)
        if (!needed_set.contains(*it) && idle_set.insert(*it).second)
            idle.push_back(*it);

    WebPages out;
    for (const auto& key : order)
        if (needed_set.contains(key) || idle_set.contains(key))
            out.order.push_back(key);
    // A reused worker is held by both sets until the old one goes, so it never stops in between.
    auto take = [&](const cdp::WebKey& key) {
        const auto found = old.webs.find(key);
        out.webs.emplace(key, found != old.webs.end() ? found->second : spawn(key));
    };
    for (const auto& key : needed)
        take(key);
    for (const auto& key : idle)
        take(key);
    return out;
}

WebPages carry_web_pages(const WebPages& old, const std::vector<cdp::WebKey>& wanted,
                         std::uint64_t idle_page_limit) {
    return carry_web_pages(old, wanted, idle_page_limit,
                           [](const cdp::WebKey& key) { return cdp::spawn_webview(key); });
}

} // namespace zevo::compositor
