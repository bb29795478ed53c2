// A small HTTP server on 127.0.0.1 for browser tests: serves fixed pages and
// records the reports that pages send back to "/report?...".
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zevo::testing {

class PageServer {
public:
    explicit PageServer(std::map<std::string, std::string> pages); // path -> HTML
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    std::string url(const std::string& path) const;
    // The query texts of "/report?..." requests so far, in arrival order.
    std::vector<std::string> reports() const;
    // Waits until a report equal to `text` arrived; false after `timeout`.
    bool wait_for_report(const std::string& text, std::chrono::milliseconds timeout) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zevo::testing
