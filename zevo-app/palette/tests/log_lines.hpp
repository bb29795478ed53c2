// The log lines of one category written while the object lives, for tests
// that count how often the application did something it logs.
#pragma once

#include "zevo-core/log.hpp"

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zevo::palette_testing {

class LogLines {
public:
    explicit LogLines(std::string wanted) : category_(std::move(wanted)) {
        log::set_test_sink([this](std::string_view category, std::string_view message) {
            if (category != category_)
                return;
            const std::lock_guard lock(mutex_);
            lines_.emplace_back(message);
        });
    }
    ~LogLines() { log::set_test_sink(nullptr); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::vector<std::string> lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    std::string category_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

} // namespace zevo::palette_testing
