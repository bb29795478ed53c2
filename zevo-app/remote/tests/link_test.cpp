/*
 * Checks the helpers behind a phone link: tokens, JSON quoting, the order of the machine's LAN
 * addresses, the instance name and the small JSON file that records port and token. The token,
 * address and text tests mainly feed fixed values and compare exact results. The RemoteJsonFile
 * tests point APPDATA at a temporary folder before they write, because the file's path is derived
 * from that variable.
 */
#include "zevo-app/remote/link.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zevo::remote {
namespace {

// The first octet goes into the highest byte, so ip(10, 0, 0, 9) is 0x0A000009 whatever the
// machine's byte order.
constexpr std::uint32_t ip(unsigned a, unsigned b, unsigned c, unsigned d) {
    return (a << 24) | (b << 16) | (c << 8) | d;
}

TEST(RemoteTokens, AlphabetAndLength) {
    // A byte picks its symbol by its value modulo 32: 0 and 32 give the first symbol, a, while 31
    // and 255 give the last, 9. As 256 is a multiple of 32, evenly spread bytes give evenly spread
    // symbols.
    const std::uint8_t bytes[] = {0, 31, 32, 255};
    EXPECT_EQ(token_from_bytes(bytes), "a9a9");
    for (int i = 0; i < 200; ++i) {
        const std::string t = new_token();
        ASSERT_EQ(t.size(), 26u);
        EXPECT_EQ(t.find_first_of("lo01"), std::string::npos) << t;
        EXPECT_EQ(t.find_first_not_of(token_alphabet), std::string::npos) << t;
    }
    EXPECT_NE(new_token(), new_token());
}

TEST(RemoteTokens, EqualityIsExact) {
    EXPECT_TRUE(tokens_equal("abc", "abc"));
    EXPECT_FALSE(tokens_equal("abc", "abd"));
    EXPECT_FALSE(tokens_equal("abc", "abcd"));
    EXPECT_FALSE(tokens_equal("", "a"));
    EXPECT_TRUE(tokens_equal("", ""));
}

TEST(RemoteJsonQuote, Escapes) {
    EXPECT_EQ(json_quote("a\"b\\c\td\xc3\xa9"), "\"a\\\"b\\\\c\\td\xc3\xa9\"");
    EXPECT_EQ(json_quote("\x01\b\x1f\n\r/\x7f"), "\"\\u0001\\u0008\\u001f\\n\\r/\x7f\"");
    EXPECT_EQ(json_quote(""), "\"\"");
}

TEST(RemoteLan, OrderAndFilters) {
    const std::vector<LanAdapter> with_gateway = {
        {true, false, true, {ip(172, 20, 1, 5)}},
        {true, false, false, {ip(192, 168, 0, 7)}},
        {true, false, false, {ip(10, 1, 1, 1)}},
    };
    EXPECT_EQ(order_lan_addresses(with_gateway),
              (std::vector<std::string>{"172.20.1.5", "192.168.0.7", "10.1.1.1"}));
    std::vector<LanAdapter> no_gateway = with_gateway;
    no_gateway[0].has_gateway = false;
    EXPECT_EQ(order_lan_addresses(no_gateway),
              (std::vector<std::string>{"192.168.0.7", "10.1.1.1", "172.20.1.5"}));

    const std::vector<LanAdapter> mixed = {
        {true, false, false, {ip(127, 0, 0, 1), ip(169, 254, 10, 2), ip(192, 168, 1, 2)}},
        {true, false, true, {ip(192, 168, 1, 2)}}, // repeat: the first stays, without gateway
        {false, false, true, {ip(10, 0, 0, 9)}},   // down
        {true, true, false, {ip(10, 0, 0, 8)}},    // loopback adapter
        {true, false, false, {ip(203, 0, 113, 4)}},
    };
    // The first adapter loses its 127 and 169.254 addresses but keeps the third one, and the
    // public address ranks behind the private one.
    EXPECT_EQ(order_lan_addresses(mixed), (std::vector<std::string>{"192.168.1.2", "203.0.113.4"}));
    for (const std::string& a : list_lan_addresses()) {
        EXPECT_FALSE(a.starts_with("127.")) << a;
        EXPECT_FALSE(a.starts_with("169.254.")) << a;
    }
}

TEST(RemoteLan, PreferredAddress) {
    using L = std::vector<std::string>;
    EXPECT_EQ(preferred_lan_address(L{"172.20.1.5", "10.1.1.1", "192.168.0.7"}), "192.168.0.7");
    EXPECT_EQ(preferred_lan_address(L{"172.20.1.5", "10.1.1.1"}), "10.1.1.1");
    EXPECT_EQ(preferred_lan_address(L{"172.20.1.5", "203.0.113.4"}), "172.20.1.5");
    EXPECT_EQ(preferred_lan_address(L{"203.0.113.4"}), "203.0.113.4");
    EXPECT_EQ(preferred_lan_address(L{}), std::nullopt);
    EXPECT_EQ(phone_link("192.168.0.7", 9000, "tok"), "http://192.168.0.7:9000/?t=tok");
}

TEST(RemoteInstanceName, FallsBackWhenBlank) {
    EXPECT_EQ(instance_name_from(""), "this-computer");
    EXPECT_EQ(instance_name_from("   "), "this-computer");
    // These two bytes are not valid UTF-8, and such a name counts as blank.
    EXPECT_EQ(instance_name_from("\xff\xfe"), "this-computer");
    // Blanks matter for the blank test alone; a usable name keeps its trailing space.
    EXPECT_EQ(instance_name_from("studio "), "studio ");
    EXPECT_FALSE(instance_name().empty());
}

class RemoteJsonFile : public ::testing::Test {
protected:
    void SetUp() override { env.set("APPDATA", dir.path().string()); }
    testing::TempDir dir;
    testing::ScopedEnv env;
};

TEST_F(RemoteJsonFile, ExactTextPrivateAndReplaced) {
    const std::string token(26, 'a');
    // 8 characters up to the port, 4 digits, 10 up to the token, 26 of token and 2 to close make
    // 50.
    EXPECT_EQ(remote_json_text(9000, token).size(), 50u);
    EXPECT_EQ(remote_json_text(9000, token), "{\"port\":9000,\"token\":\"" + token + "\"}");
    write_remote_json(9000, token);
    const auto path = remote_json_path();
    EXPECT_EQ(path, dir.path() / "Zevox2" / "remote.json");
    EXPECT_EQ(testing::read_file(path), remote_json_text(9000, token));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits. The file holds the token, so no one but its owner may
    // read it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    write_remote_json(9001, token);
    EXPECT_EQ(testing::read_file(path), remote_json_text(9001, token));
    // Nothing but the file is left in the folder.
    std::size_t entries = 0;
    // Two writes have happened by now, so a helper file left behind by either would raise the
    // count to 2.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path.parent_path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST_F(RemoteJsonFile, RemovedOnlyWhenItHoldsOurToken) {
    write_remote_json(9000, "othertoken");
    remove_remote_json_if_ours("mytoken");
    EXPECT_TRUE(std::filesystem::exists(remote_json_path()));
    remove_remote_json_if_ours("othertoken");
    EXPECT_FALSE(std::filesystem::exists(remote_json_path()));
    remove_remote_json_if_ours("othertoken"); // missing: nothing happens
}

} // namespace
} // namespace zevo::remote
