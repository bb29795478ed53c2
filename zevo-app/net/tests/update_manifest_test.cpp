/*
 * Checks how an update manifest is parsed, verified and compared. The fixture signs a sample
 * manifest with a test key, can swap one raw value in the finished JSON, and parses the text with
 * the matching public key, so a refusal can be pinned to one altered field. The expected errors
 * also show the order of the parser's checks: a badly shaped field gives MissingFields although
 * the signature no longer fits either, while a well-shaped but changed one gives BadSignature. The
 * version, URL and hex helpers are tested without a signature.
 */
#include "zevo-app/net/update_manifest.hpp"

#include "signing.hpp"

#include <gtest/gtest.h>

namespace um = zevo::update_manifest;
using um::ManifestError;

namespace {

um::UpdateManifest sample() {
    um::UpdateManifest m;
    m.version = "0.4.0";
    m.url = "https://downloads.example.test/zevo-setup-0.4.0.exe";
    m.notes = "Faster start";
    m.sha256 = std::string(64, 'a');
    m.size = 150000000;
    return m;
}

class Manifest : public ::testing::Test {
protected:
    zevo::testing::TestSigner signer;
    std::expected<um::UpdateManifest, ManifestError> read(const std::string& text) {
        return um::parse_with_key(text, signer.public_key());
    }
    // A signed answer with one raw key/value replaced after signing.
    std::string with(const std::string& key, const std::string& raw, um::UpdateManifest m = sample()) {
        std::string text = signer.manifest_json(m);
        auto at = text.find("\"" + key + "\":");
        // A key absent from the text is appended: the last character is cut off, which must be the
        // closing brace, and put back after the new pair.
        if (at == std::string::npos)
            return text.substr(0, text.size() - 1) + ",\"" + key + "\":" + raw + "}";
        // The 3 skips both quotes and the colon, so the text must have no space before the value.
        auto start = at + key.size() + 3;
        // For a string the search starts at its closing quote, so a comma inside it does not end
        // it early.
        auto end = text.find_first_of(",}", text[start] == '"' ? text.find('"', start + 1) : start);
        return text.substr(0, start) + raw + text.substr(end);
    }
};

} // namespace

TEST_F(Manifest, AcceptsAWellSignedAnswer) {
    auto m = sample();
    m.min_version = "0.3.0";
    auto got = read(signer.manifest_json(m));
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, m);
    EXPECT_EQ(um::signed_message(m), "0.4.0\n" + m.url + "\n" + m.sha256 + "\n150000000\n0.3.0");
    // The built-in key is not the test's.
    EXPECT_EQ(um::parse(signer.manifest_json(m)).error(), ManifestError::BadSignature);
}

TEST_F(Manifest, RefusalReasons) {
    auto plain = sample();
    plain.url = "http://downloads.example.test/x.exe";
    EXPECT_EQ(read(signer.manifest_json(plain)).error(), ManifestError::PlainHttp);

    // The notes are not in the signed message, so they may change; size and min_version are in it.
    EXPECT_TRUE(read(with("notes", "\"changed\"")));
    EXPECT_EQ(read(with("size", "150000001")).error(), ManifestError::BadSignature);
    auto mv = sample();
    mv.min_version = "0.3.0";
    EXPECT_EQ(read(with("min_version", "\"0.2.0\"", mv)).error(), ManifestError::BadSignature);

    // The form is checked before the signature: 1.5E8 equals the signed number, yet is refused as
    // a size.
    for (const char* size : {"1.5E8", "-1", "0", "\"150000000\""})
        EXPECT_EQ(read(with("size", size)).error(), ManifestError::MissingFields) << size;
    EXPECT_EQ(read(with("version", "\"   \"")).error(), ManifestError::MissingFields);
    EXPECT_EQ(read(with("sha256", "\"abc\"")).error(), ManifestError::MissingFields);
    EXPECT_EQ(read("not json").error(), ManifestError::NotReadable);
    EXPECT_EQ(read(signer.manifest_json(sample()) + " x").error(), ManifestError::NotReadable);
    EXPECT_EQ(read("[1,2]").error(), ManifestError::MissingFields);
}

TEST_F(Manifest, ChecksumInCapitalsIsKeptLowerAndSigned) {
    auto m = sample();
    m.sha256 = "ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789";
    auto lower = m;
    for (char& c : lower.sha256)
        c = static_cast<char>(std::tolower(c));
    // Signed over the lower-case form, written in capitals.
    std::string text = signer.manifest_json(lower);
    text.replace(text.find(lower.sha256), 64, m.sha256);
    auto got = read(text);
    ASSERT_TRUE(got);
    // The parser must lower the checksum before it rebuilds the signed message, or the signature
    // would not fit.
    EXPECT_EQ(got->sha256, lower.sha256);
}

TEST_F(Manifest, SignatureTextMustBeCanonicalUrlSafeBase64) {
    std::string text = signer.manifest_json(sample());
    auto at = text.find("\"sig\":\"") + 7;
    std::string sig = text.substr(at, text.find('"', at) - at);
    // 64 bytes are 512 bits, which take 86 characters of six bits without padding.
    ASSERT_EQ(sig.size(), 86u);
    EXPECT_EQ(read(with("sig", "\"" + sig + "==\"")).error(), ManifestError::MissingFields);
    std::string std_alphabet = sig;
    std_alphabet[0] = '+';
    EXPECT_EQ(read(with("sig", "\"" + std_alphabet + "\"")).error(), ManifestError::MissingFields);
    EXPECT_FALSE(um::decode_signature("AB/"));
    // The three characters are 62, 63 and 60: 18 bits, giving fb, ff and two zero bits left over.
    // With 9 (61) the leftover is 01.
    EXPECT_EQ(um::decode_signature("-_8").value(), (std::vector<std::uint8_t>{0xfb, 0xff}));
    EXPECT_FALSE(um::decode_signature("-_9")); // stray bits
}

TEST(ManifestVersion, ReadsAndCompares) {
    using V = um::Version;
    EXPECT_EQ(um::parse_version(" v0.4.0 "), V(0, 4, 0));
    EXPECT_EQ(um::parse_version("vv1.2.3"), V(1, 2, 3));
    EXPECT_EQ(um::parse_version("+1.2.3"), V(1, 2, 3));
    EXPECT_EQ(um::parse_version("01.002.3"), V(1, 2, 3));
    EXPECT_EQ(um::parse_version("1.2.3.4"), V(1, 2, 3));
    for (const char* bad : {"0.4", "V1.2.3", "1.2.3-beta", "1..3", "1.2.99999999999999999999", ""})
        EXPECT_FALSE(um::parse_version(bad)) << bad;

    um::UpdateManifest m;
    m.version = "0.3.1";
    EXPECT_FALSE(um::is_newer(m, "0.3.1"));
    // Parts compare as numbers; as text, 0.3.10 would sort before 0.3.9.
    m.version = "0.3.10";
    EXPECT_TRUE(um::is_newer(m, "0.3.9"));
    m.version = "latest";
    EXPECT_FALSE(um::is_newer(m, "0.3.1"));

    EXPECT_FALSE(um::below_min_version(m, "0.3.1"));
    m.min_version = "0.3.1";
    EXPECT_FALSE(um::below_min_version(m, "0.3.1"));
    EXPECT_TRUE(um::below_min_version(m, "0.3.0"));
}

TEST(ManifestUrl, HttpsTestAndHex) {
    EXPECT_TRUE(um::is_https_url("  HTTPS://EXAMPLE.TEST/A  "));
    EXPECT_FALSE(um::is_https_url("https://"));
    EXPECT_FALSE(um::is_https_url("https:///host"));
    EXPECT_FALSE(um::is_https_url("ftp://example.test"));
    EXPECT_FALSE(um::is_https_url("http://example.test"));
    const std::uint8_t bytes[] = {0x0a, 0xff};
    EXPECT_EQ(um::hex_lower(bytes), "0aff");
}
