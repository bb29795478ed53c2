/*
 * Checks the texts of the timer and clock overlays and the time zone lookups behind them. Timer
 * texts depend on the number of seconds alone and are compared exactly. Clock texts depend on the
 * moment of the run, so they are compared by shape or through parts that stay fixed, such as the
 * offset of a zone without summer time.
 */
#include "zevo-core/overlay/clock.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {

namespace ov = zevo::overlay;

// Does the text have the shape of the pattern, where '9' stands for any digit?
bool shaped(const std::string& text, const std::string& pattern) {
    // Equal length has to be settled first, because the loop indexes both strings by the same
    // position.
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // can hold.
        const bool ok = pattern[i] == '9' ? std::isdigit(static_cast<unsigned char>(text[i])) != 0
                                          : text[i] == pattern[i];
        if (!ok)
            return false;
    }
    return true;
}

TEST(FormatTimer, Tokens) {
    struct Case {
        std::uint64_t seconds;
        const char* format;
        const char* expected;
    };
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Hours do not wrap at a day, so 90000 gives
    // 25, and %T is the total in seconds, up to the largest 64-bit value. An unknown token or a
    // lone percent sign stays in the text as it is.
    const Case cases[] = {
        {3725, "%H:%M:%S", "01:02:05"}, {3725, "%h:%m:%s", "1:2:5"},
        {3725, "%T", "3725"},           {90000, "%H:%M", "25:00"},
        {360000, "%H", "100"},          {0, "%M:%S", "00:00"},
        {0, "100%%", "100%"},           {5, "left %", "left %"},
        {5, "%X and %", "%X and %"},    {5, "", ""},
        {59, "T-%S", "T-59"},           {18446744073709551615ull, "%T", "18446744073709551615"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ov::format_timer(c.seconds, c.format), c.expected) << c.format;
}

TEST(FormatClock, FormatsInTheZoneOrLocalTime) {
    auto utc = ov::format_clock("%H:%M:%S %Z", std::string("UTC"));
    ASSERT_TRUE(utc) << utc.error();
    EXPECT_TRUE(shaped(*utc, "99:99:99 UTC")) << *utc;
    // An unknown zone is no error here: the time is formatted in local time instead.
    auto local = ov::format_clock("%Y-%m-%d", std::string("Not/A_Zone"));
    ASSERT_TRUE(local);
    EXPECT_TRUE(shaped(*local, "9999-99-99")) << *local;
    auto none = ov::format_clock("%H", std::nullopt);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->size(), 2u);
    auto kolkata = ov::format_clock("%z", std::string("Asia/Kolkata"));
    ASSERT_TRUE(kolkata);
    EXPECT_EQ(*kolkata, "+0530");
}

// Unlike the timer, the clock refuses an unknown or cut-off specifier, and the error quotes the
// whole format. The modifiers E and O pass when the letter after them allows it, as %EY and %OH
// do.
TEST(FormatClock, RejectsUnknownSpecifiers) {
    for (const char* format : {"%H:%Q", "%", "at %H %", "%E", "%Ez", "%Oq"}) {
        auto r = ov::format_clock(format, std::string("UTC"));
        ASSERT_FALSE(r) << format;
        EXPECT_EQ(r.error(), std::string("Invalid date/time format: ") + format);
    }
    EXPECT_TRUE(ov::format_clock("100%% %EY %OH", std::nullopt));
}

TEST(Clock, UtcOffsetLabels) {
    struct Case {
        const char* zone;
        std::optional<std::string> label;
    };
    // Here an unknown or empty name gives no label, with no fallback to local time.
    const Case cases[] = {
        {"UTC", "UTC+00:00"},
        {"Asia/Kolkata", "UTC+05:30"},
        {"Asia/Kathmandu", "UTC+05:45"},
        {"Etc/GMT+5", "UTC-05:00"}, // POSIX sign: five hours west
        {"Not/A_Zone", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zevo::clock::utc_offset_label(c.zone), c.label) << c.zone;
    // Newfoundland is 3:30 west in winter, 2:30 in summer.
    auto stjohns = zevo::clock::utc_offset_label("America/St_Johns");
    ASSERT_TRUE(stjohns);
    EXPECT_TRUE(*stjohns == "UTC-03:30" || *stjohns == "UTC-02:30") << *stjohns;
}

TEST(Clock, ZoneNamesAreSortedAndShared) {
    const std::vector<std::string>& names = zevo::clock::time_zone_names();
    EXPECT_GT(names.size(), 400u);
    // binary_search needs sorted names, so the order is checked before the two lookups.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "UTC"));
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "Europe/London"));
    // Equal addresses show that repeated calls hand out one list and not a fresh copy.
    EXPECT_EQ(&names, &zevo::clock::time_zone_names());
}

} // namespace
