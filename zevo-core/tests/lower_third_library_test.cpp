// The name-card library: ids, unique names, look-ups, removal, the sequence
// list, and the JSON forms of the library and its entries.
#include "testing/json_reads.hpp"
#include "zevo-base/json/json.hpp"
#include "zevo-core/lower_third/library_json.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace zevo {
namespace {

using testing::text_error;

// Fills the library directly instead of through add, so a test can set up states such as repeated
// ids, an id of 0, or a next_id that lags behind the ids in use. Nothing is checked or corrected
// here; what add makes of such a state is the point of the cases.
LowerThirdLibrary library_with_ids(std::vector<std::uint64_t> ids, std::uint64_t next_id) {
    LowerThirdLibrary lib;
    lib.next_id = next_id;
    for (auto id : ids)
        lib.cards.push_back({id, "Card " + std::to_string(id), LowerThird{}, auto_trigger::Manual{}});
    return lib;
}

// Each case gives the ids present, the stored counter and the id that add must return. With ids 3
// and 7 and a counter of 5, one more than the largest id is 8, which beats 5. With id 2 and a
// counter of 10, the counter wins over 3. An empty library with a counter of 0 still starts at 1.
TEST(LowerThirdLibrary, AddHandsOutTheLargestOfNextIdAndOneMoreThanTheLargestId) {
    struct Case {
        std::vector<std::uint64_t> ids;
        std::uint64_t next_id;
        std::uint64_t id;
    };
    // In the last two rows the largest id plus one wraps to 0, so the search moves on to the first
    // free number from 1: with 1 and 2 taken that is 3.
    const Case cases[] = {
        {{}, 0, 1},
        {{}, 7, 7},
        {{3, 7}, 5, 8},
        {{2}, 10, 10},
        {{0}, 0, 1},
        // A count that wraps round never hands out an id in use, nor 0.
        {{UINT64_MAX}, 0, 1},
        {{1, 2, UINT64_MAX}, 0, 3},
    };
    for (const auto& c : cases) {
        auto lib = library_with_ids(c.ids, c.next_id);
        EXPECT_EQ(lib.add(LowerThird{}, "New"), c.id) << c.ids.size() << " ids, next " << c.next_id;
        // The counter is left one past the id just given, even when the stored one was behind, so
        // the next add need not return to a lower number.
        EXPECT_EQ(lib.next_id, c.id + 1);
        ASSERT_EQ(lib.cards.size(), c.ids.size() + 1);
        EXPECT_EQ(lib.cards.back().id, c.id);
        EXPECT_TRUE(std::holds_alternative<auto_trigger::Manual>(lib.cards.back().auto_trigger));
    }
}

// A name is trimmed before it is compared, and a taken one gets the lowest free number from 2
// upwards. A name that is blank after trimming becomes "Name card", which is then numbered in the
// same way.
TEST(LowerThirdLibrary, AddMakesTakenNamesUnique) {
    LowerThirdLibrary lib;
    lib.add(LowerThird{}, "  Host ");
    lib.add(LowerThird{}, "Host");
    lib.add(LowerThird{}, "Host\t");
    lib.add(LowerThird{}, "host"); // names compare case-sensitively
    lib.add(LowerThird{}, "");
    // The no-break space counts as white space, so this name is blank too and takes the next
    // default.
    lib.add(LowerThird{}, " \u00a0 ");
    std::vector<std::string> names;
    for (const auto& e : lib.cards)
        names.push_back(e.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Host", "Host 2", "Host 3", "host", "Name card", "Name card 2"}));

    // Once every number up to 999 is taken the plain name is used again.
    LowerThirdLibrary full;
    full.add(LowerThird{}, "Guest");
    // Takes the numbers 2 to 998 directly, leaving 999 as the last free one. The next add gets it,
    // and the one after that falls back to the bare name, so names are not unique beyond this
    // point. The shared id 0 does not matter, as only names are looked at.
    for (int n = 2; n <= 998; ++n)
        full.cards.push_back({0, "Guest " + std::to_string(n), LowerThird{}, auto_trigger::Manual{}});
    full.add(LowerThird{}, "Guest");
    EXPECT_EQ(full.cards.back().name, "Guest 999");
    full.add(LowerThird{}, "Guest");
    EXPECT_EQ(full.cards.back().name, "Guest");
}

TEST(LowerThirdLibrary, FindFindOrAddRemoveAndTheSequenceList) {
    auto lib = library_with_ids({0, 4, 9, 4}, 0);
    // No id given and an id of 0 are different questions: the first finds nothing, the second
    // finds the entry numbered 0.
    EXPECT_EQ(LowerThirdLibrary::find(lib.cards, std::nullopt), nullptr); // even with an entry 0
    EXPECT_EQ(LowerThirdLibrary::find(lib.cards, 0), &lib.cards[0]);
    EXPECT_EQ(LowerThirdLibrary::find(lib.cards, 4), &lib.cards[1]); // the first with that id
    EXPECT_EQ(LowerThirdLibrary::find(lib.cards, 5), nullptr);

    LowerThird ada;
    ada.title = "Ada";
    lib.cards[2].card = ada;
    lib.cards[2].auto_trigger = auto_trigger::InSequence{300};
    const auto before = lib.cards.size();
    // The match is on card content alone, so the entry at index 2 is found and its id 9 returned
    // without adding anything. The other three entries hold default cards and differ in their
    // title.
    EXPECT_EQ(lib.find_or_add(ada, "Another name"), 9u); // names and triggers are not compared
    EXPECT_EQ(lib.cards.size(), before);

    LowerThird nan_card = ada;
    nan_card.offset_x = std::numeric_limits<float>::quiet_NaN();
    lib.cards[2].card = nan_card;
    // The stored card has the same NaN offset, yet the comparison fails, so a new entry is
    // appended. Its id is one more than the largest present, 9 + 1 = 10.
    EXPECT_EQ(lib.find_or_add(nan_card, "NaN"), 10u); // a NaN never equals
    EXPECT_EQ(lib.cards.back().name, "NaN");

    lib.cards[0].auto_trigger = auto_trigger::InSequence{};
    // The result holds pointers into lib.cards, in library order and not copies, as the address
    // checks below show. Adding or removing entries can move the vector's elements and leave such
    // pointers dangling, so the list is taken after the add above and used before the removals
    // below.
    auto seq = lib.cards_vec();
    ASSERT_EQ(seq.size(), 2u);
    EXPECT_EQ(seq[0], &lib.cards[0]);
    EXPECT_EQ(seq[1], &lib.cards[2]);

    // Captures the library by reference, so each call reads the ids as they stand after the latest
    // removal.
    auto ids = [&] {
        std::vector<std::uint64_t> out;
        for (const auto& e : lib.cards)
            out.push_back(e.id);
        return out;
    };
    // An unknown id changes nothing, while removing 4 takes out both entries that carry it and
    // keeps the rest in order.
    lib.remove(77);
    EXPECT_EQ(ids(), (std::vector<std::uint64_t>{0, 4, 9, 4, 10}));
    lib.remove(4);
    EXPECT_EQ(ids(), (std::vector<std::uint64_t>{0, 9, 10}));
    // Removal does not touch the counter: it is still one past the 10 handed out above.
    EXPECT_EQ(lib.next_id, 11u);
}

// Both the object and the array form may leave out parts. A library needs no keys at all, and an
// entry may omit its trigger, which then reads as Manual; the id, name and card are still given
// here.
TEST(LowerThirdLibraryJson, MissingKeys) {
    for (const char* text : {"{}", "[]"}) {
        auto lib = testing::read_text<LowerThirdLibrary>(text);
        ASSERT_TRUE(lib) << text;
        EXPECT_TRUE(lib->cards.empty());
        EXPECT_EQ(lib->next_id, 0u);
    }
    for (const char* text : {R"({"id":3,"name":"Host","card":{}})", R"([3,"Host",[]])"}) {
        auto entry = testing::read_text<NamedLowerThird>(text);
        ASSERT_TRUE(entry) << text << ": " << text_error<NamedLowerThird>(text);
        EXPECT_EQ(entry->id, 3u);
        EXPECT_EQ(entry->card, LowerThird{});
        EXPECT_TRUE(std::holds_alternative<auto_trigger::Manual>(entry->auto_trigger));
    }
}

TEST(LowerThirdLibraryJson, WrittenFormReadsBack) {
    LowerThirdLibrary lib;
    lib.add(LowerThird{}, "Host");
    lib.add(LowerThird{}, "Guest");
    lib.cards[1].auto_trigger = auto_trigger::AtTime{18, 30};
    const std::string text = json::pretty(lib);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // text begins with the given prefix.
    EXPECT_EQ(
        text.rfind("{\n  \"cards\": [\n    {\n      \"id\": 1,\n      \"name\": \"Host\",\n      \"card\": {",
                   0),
        0u)
        << text;
    // The trigger is stored under the key "auto", not under the member's name auto_trigger, so
    // both reading and writing depend on that shorter key.
    EXPECT_NE(text.find("      \"auto\": {\n        \"type\": \"AtTime\",\n        \"hour\": 18,"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n  \"next_id\": 3\n}"), std::string::npos) << text;
    // Comparing the returned optional with the library also fails when nothing was read, so no
    // separate check for success is needed.
    EXPECT_EQ(testing::read_text<LowerThirdLibrary>(text), lib);
    EXPECT_EQ(testing::read_value<LowerThirdLibrary>(text), lib);
    EXPECT_EQ(json::pretty(LowerThirdLibrary{}), "{\n  \"cards\": [],\n  \"next_id\": 0\n}");
}

// The reader is a function pointer in each row, which lets entries and whole libraries share one
// table.
TEST(LowerThirdLibraryJson, ErrorTexts) {
    struct Case {
        std::string text;
        std::string (*read)(std::string_view);
        std::string message;
    };
    // An array entry of two elements is refused with the full count of 4 in the message, although
    // three are accepted above. The negative id is reported before the missing name, because a bad
    // value stops the read where it stands. An error inside a card's trigger comes out of the
    // library read unchanged.
    const Case cases[] = {
        {"{}", text_error<NamedLowerThird>, "missing field `id`"},
        {R"({"id":1,"card":{}})", text_error<NamedLowerThird>, "missing field `name`"},
        {R"([1,"Host"])", text_error<NamedLowerThird>,
         "invalid length 2, expected struct NamedLowerThird with 4 elements"},
        {R"({"id":1,"name":"Host","card":{},"auto":null})", text_error<NamedLowerThird>,
         "invalid type: null, expected internally tagged enum AutoTrigger"},
        {R"({"id":-1})", text_error<NamedLowerThird>, "invalid value: integer `-1`, expected u64"},
        {R"({"id":1,"name":"Host","card":null})", text_error<NamedLowerThird>,
         "invalid type: null, expected struct LowerThird"},
        {R"({"cards":{}})", text_error<LowerThirdLibrary>, "invalid type: map, expected a sequence"},
        {R"({"cards":[{"id":1,"name":"a","card":{},"auto":{"type":"AtTime"}}]})",
         text_error<LowerThirdLibrary>, "missing field `hour`"},
        {R"({"next_id":1.0})", text_error<LowerThirdLibrary>,
         "invalid type: floating point `1.0`, expected u64"},
        {"5", text_error<LowerThirdLibrary>, "invalid type: integer `5`, expected struct LowerThirdLibrary"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.text), c.message) << c.text;
}

} // namespace
} // namespace zevo
