// Links of the drawing page and of remote cameras, and the codes in them.
#include "zevo-core/config/sketchpad.hpp"
#include "zevo-core/config/vdo.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zevo {
namespace {

// Checks the links built for the drawing page and for remote cameras, and the codes read back out
// of such links. The builders join a base address and a code, while the readers give an empty
// optional when there is no usable code. The two directions are also run against each other: a new
// room code must survive normalising, and a new stream id must come back unchanged from its own
// view link.
TEST(SketchpadLinks, BuiltFromTheBaseAndTheCode) {
    // Outer spaces and repeated trailing slashes have to go, or the path would not begin with a
    // single slash.
    const std::string base = "  https://pad.example.com// ";
    EXPECT_EQ(source::sketchpad_room_url(base, "ABC234"), "https://pad.example.com/r/ABC234");
    EXPECT_EQ(source::sketchpad_view_url(base, "ABC234"), "https://pad.example.com/r/ABC234?view=1");
    EXPECT_EQ(source::sketchpad_annotate_url(base, "ABC234"),
              "https://pad.example.com/r/ABC234?clear=1&annotate=1");
    EXPECT_EQ(source::sketchpad_clear_view_url(base, "ABC234"),
              "https://pad.example.com/r/ABC234?view=1&clear=1");
}

TEST(SketchpadLinks, ControlSocket) {
    const std::pair<std::string, std::string> cases[] = {
        {"http://pad.local:8080/", "ws://pad.local:8080/ws?room=ABC234"},
        {"https://pad.example.com", "wss://pad.example.com/ws?room=ABC234"},
        {"pad.example.com", "wss://pad.example.com/ws?room=ABC234"},
        {"https://pad.example.com///", "wss://pad.example.com/ws?room=ABC234"},
        // No white space is trimmed for the socket.
        {" https://pad.example.com", "wss:// https://pad.example.com/ws?room=ABC234"},
    };
    for (const auto& [base, url] : cases)
        EXPECT_EQ(source::sketchpad_socket_url(base, "ABC234"), url) << base;
}

TEST(RoomCodes, Normalise) {
    // Letters are raised to upper case and separators dropped before the length is checked, and
    // exactly six characters of the alphabet must remain. Thus "abc-23x" passes, while "ABCDIL"
    // has six letters and still fails.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"abc-23x", "ABC23X"},      {" a b c 2 3 4 ", "ABC234"},
        {"ABC10X", std::nullopt},  // 1 and 0 are not in the alphabet
        {"ABCDEFG", std::nullopt}, // 7 characters
        {"ABCDE", std::nullopt},    {"ABCDIL", std::nullopt},
        {"", std::nullopt},         {"\u00c4BC234", std::nullopt}, // only ASCII letters count, so 5 remain
        {"\u00c4BC2345", "BC2345"}, {"zzzzzz", "ZZZZZZ"},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(source::normalize_room_code(text), code) << text;
}

TEST(RoomCodes, FromLinks) {
    // The code follows the first "/r/" and ends at the next slash, question mark or hash. What is
    // found there must still pass as a full code, so "abc" gives nothing.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"https://pad.example.com/r/abc234", "ABC234"},
        {"https://pad.example.com/r/abc234?view=1&clear=1", "ABC234"},
        {"https://pad.example.com/r/ABC234/extra", "ABC234"},
        {"https://pad.example.com/r/ABC234#top", "ABC234"},
        {"https://pad.example.com/r/abc", std::nullopt},
        {"https://pad.example.com/r/", std::nullopt},
        {"https://pad.example.com/x/ABC234", std::nullopt},
        {"/r/ABC234/r/XYZ789", "ABC234"},
    };
    for (const auto& [link, code] : cases)
        EXPECT_EQ(source::room_code_from_link(link), code) << link;
}

TEST(RoomCodes, NewCodesAreValidAndVary) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string code = source::new_room_code();
        ASSERT_EQ(code.size(), 6u);
        // Normalising leaves a code unchanged only if it is already in upper case and within the
        // alphabet.
        EXPECT_EQ(source::normalize_room_code(code), code);
        seen.insert(code);
    }
    // 31^6 codes: repeats among 200 are all but impossible.
    EXPECT_GT(seen.size(), 195u);
}

TEST(VdoLinks, PushAndViewLinks) {
    EXPECT_EQ(vdo::push_link("  https://vdo.ninja//  ", "zevoabc"), "https://vdo.ninja/?push=zevoabc");
    // The outer spaces are trimmed and the inner one becomes %20. Letters outside ASCII are
    // encoded byte by byte, so the next line expects two escapes for one letter.
    EXPECT_EQ(vdo::push_link("https://vdo.ninja", " a b&c~._- "), "https://vdo.ninja/?push=a%20b%26c~._-");
    EXPECT_EQ(vdo::push_link("https://vdo.ninja", "é/"), "https://vdo.ninja/?push=%C3%A9%2F");
    EXPECT_EQ(vdo::view_link("https://vdo.ninja/", "zevoabc", false),
              "https://vdo.ninja/?view=zevoabc&cleanoutput&autostart&noaudio");
    EXPECT_EQ(vdo::view_link("https://vdo.ninja", "zevoabc", true),
              "https://vdo.ninja/?view=zevoabc&cleanoutput&autostart&noaudio&transparent");
}

TEST(VdoLinks, Recognised) {
    // Both a host that looks the part and a view parameter are needed; letter case and outer
    // spaces do not matter.
    EXPECT_TRUE(vdo::is_vdo_link("https://vdo.ninja/?view=abc"));
    EXPECT_TRUE(vdo::is_vdo_link("  HTTPS://VDO.NINJA/?VIEW=abc  "));
    EXPECT_TRUE(vdo::is_vdo_link("https://vdo.example.org/?view=abc"));
    EXPECT_FALSE(vdo::is_vdo_link("https://vdo.ninja/?push=abc"));
    EXPECT_FALSE(vdo::is_vdo_link("https://example.org/?view=abc"));
    EXPECT_FALSE(vdo::is_vdo_link(""));
}

TEST(VdoLinks, ViewIdFromLink) {
    // An empty view value is passed over in favour of a later one. Broken escapes such as %zz stay
    // as they are, a plus sign is not turned into a space, and a byte that is not UTF-8 becomes
    // the replacement character. The parameter name must match whole, so xview does not count.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"https://vdo.ninja/?push=a&view=&view=b%2Dc", "b-c"},
        {"https://vdo.ninja/view=abc", std::nullopt},
        {"https://vdo.ninja/?view=a%zz%4", "a%zz%4"},
        {"https://vdo.ninja/?view=a+b", "a+b"},
        {"https://vdo.ninja/?view=a%2", "a%2"},
        {"https://vdo.ninja/?view=%C3%A9", "é"},
        {"https://vdo.ninja/?view=%FFx", "\xef\xbf\xbdx"},
        {"https://vdo.ninja/?push=a?view=b", std::nullopt}, // the query ends at the next "?"
        {"https://vdo.ninja/?xview=a&view=b", "b"},
        {"https://vdo.ninja/?view=", std::nullopt},
        {"https://vdo.ninja/?", std::nullopt},
    };
    for (const auto& [link, id] : cases)
        EXPECT_EQ(vdo::view_id_from_link(link), id) << link;
}

TEST(VdoLinks, NewStreamIds) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string id = vdo::new_stream_id();
        ASSERT_EQ(id.size(), 14u);
        EXPECT_EQ(id.rfind("zevo", 0), 0u);
        // The search starts behind the four-letter prefix. The set leaves out l, 0 and 1.
        EXPECT_EQ(id.find_first_not_of("abcdefghijkmnopqrstuvwxyz23456789", 4), std::string::npos) << id;
        // The id passes the link encoding unchanged.
        EXPECT_EQ(vdo::push_link("https://vdo.ninja", id), "https://vdo.ninja/?push=" + id);
        EXPECT_EQ(vdo::view_id_from_link(vdo::view_link("https://vdo.ninja", id, false)), id);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100u);
}

} // namespace
} // namespace zevo
