// Which pages a hand-over keeps running, with workers that start no browser.
#include <gtest/gtest.h>

#include "zevo-app/compositor/web_pages.hpp"

namespace zevo::compositor {
namespace {

using cdp::WebKey;

// Size and transparency belong to the key along with the address, so changing one of them asks for
// a different page.
WebKey page(const std::string& name, bool transparent = false) {
    return {"http://127.0.0.1/" + name, 1920, 1080, transparent};
}

class CarryPages : public ::testing::Test {
protected:
    // Each spawn is noted before the worker is made. The list is not cleared between hand-overs,
    // so an unchanged length proves that running pages were reused.
    WebPages hand_over(const WebPages& old, const std::vector<WebKey>& wanted, std::uint64_t limit) {
        return carry_web_pages(old, wanted, limit, [this](const WebKey& key) {
            started.push_back(key.url);
            return cdp::spawn_webview(key, {}); // no browser: the thread ends at once
        });
    }
    // Returns the pages from least to most recently needed, checking on the way that the order and
    // the map agree.
    static std::vector<std::string> urls(const WebPages& pages) {
        std::vector<std::string> out;
        for (const auto& key : pages.order) {
            EXPECT_TRUE(pages.webs.contains(key)) << key.url;
            out.push_back(key.url);
        }
        EXPECT_EQ(pages.webs.size(), pages.order.size());
        return out;
    }

    std::vector<std::string> started;
};

TEST_F(CarryPages, TheMostRecentlyNeededIdlePagesStayUpToTheLimit) {
    WebPages pages;
    // Weak pointers watch the workers without keeping them alive, so they expire once the last set
    // holding them is gone.
    std::weak_ptr<cdp::WebWorker> page_a, page_d;
    for (const char* scene : {"A", "B", "C", "D", "E"}) {
        pages = hand_over(pages, {page(scene)}, 3);
        if (std::string(scene) == "A")
            page_a = pages.webs.at(page("A"));
        if (std::string(scene) == "D")
            page_d = pages.webs.at(page("D"));
    }
    // At E the idle candidates are D, C, B and A, newest first. The limit of 3 takes D, C and B,
    // and A falls out.
    EXPECT_EQ(urls(pages), (std::vector<std::string>{"http://127.0.0.1/B", "http://127.0.0.1/C",
                                                     "http://127.0.0.1/D", "http://127.0.0.1/E"}));
    EXPECT_TRUE(page_a.expired()) << "A's page should have stopped";
    EXPECT_EQ(started.size(), 5u);

    // Back to D: its running page is taken over, nothing starts.
    pages = hand_over(pages, {page("D")}, 3);
    EXPECT_EQ(started.size(), 5u);
    // The same worker object, not merely an equal key. D moves to the end of the order while B, C
    // and E fill the three idle places.
    EXPECT_EQ(pages.webs.at(page("D")), page_d.lock());
    EXPECT_EQ(urls(pages), (std::vector<std::string>{"http://127.0.0.1/B", "http://127.0.0.1/C",
                                                     "http://127.0.0.1/E", "http://127.0.0.1/D"}));
}

TEST_F(CarryPages, LimitZeroStopsEveryPageTheSceneDoesNotShow) {
    WebPages pages = hand_over({}, {page("A"), page("B")}, 0);
    std::weak_ptr<cdp::WebWorker> b = pages.webs.at(page("B"));
    // Assigning the result releases the old set, which was the last holder of B.
    pages = hand_over(pages, {page("A")}, 0);
    EXPECT_EQ(urls(pages), std::vector<std::string>{"http://127.0.0.1/A"});
    EXPECT_TRUE(b.expired());
}

TEST_F(CarryPages, EqualKeysShareOnePageAndTransparencyMakesAnother) {
    const WebPages pages = hand_over({}, {page("A"), page("A"), page("A", true)}, 3);
    // The repeated A collapses into one page, while the transparent one is separate although its
    // address is the same.
    EXPECT_EQ(pages.webs.size(), 2u);
    EXPECT_EQ(started.size(), 2u);
    WebKey portrait = page("A");
    // Turns 1920 by 1080 into 1080 by 1920, a new key at the same address.
    std::swap(portrait.width, portrait.height);
    const WebPages again = hand_over(pages, {page("A"), portrait}, 3);
    EXPECT_EQ(started.size(), 3u); // only the portrait page is new
    EXPECT_EQ(again.webs.at(page("A")), pages.webs.at(page("A")));
    EXPECT_TRUE(again.webs.contains(page("A", true))); // kept idle
}

} // namespace
} // namespace zevo::compositor
