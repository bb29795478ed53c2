// The web pages a scene hand-over keeps running: every page the new scene
// needs, plus the most recently needed pages that it no longer shows, up to
// the "keep other scenes warm" limit. Running pages are taken over, never
// restarted.
#pragma once

#include "zevo-app/capture/web.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zevo::compositor {

struct WebPages {
    // The keys of `webs`, from least to most recently needed.
    std::vector<cdp::WebKey> order;
    std::unordered_map<cdp::WebKey, std::shared_ptr<cdp::WebWorker>, cdp::WebKeyHash> webs;
};

using WebSpawner = std::function<std::shared_ptr<cdp::WebWorker>(const cdp::WebKey&)>;

// The pages after a hand-over to a scene that needs `wanted` (repeats count
// once). `old` is only read; pages it holds that the result drops stop when
// the last set holding them goes.
WebPages carry_web_pages(const WebPages& old, const std::vector<cdp::WebKey>& wanted,
                         std::uint64_t idle_page_limit, const WebSpawner& spawn);
// New pages start a browser each.
WebPages carry_web_pages(const WebPages& old, const std::vector<cdp::WebKey>& wanted,
                         std::uint64_t idle_page_limit);

} // namespace zevo::compositor
