/*
 * Turns the update server's JSON into a manifest whose signature has been verified, and compares
 * version texts. `parse_with_key` reads and normalises the fields, rebuilds the signed text with
 * `signed_message`, verifies it and tests the download address last, returning the first failure
 * it meets. The version helpers work on an already parsed manifest and answer false when a text
 * cannot be read. The functions share no changing state.
 */
#include "zevo-app/net/update_manifest.hpp"

#include "zevo-core/base64.hpp"
#include "zevo-base/json/json.hpp"
#include "zevo-core/text.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <charconv>
#include <memory>

namespace zevo::update_manifest {

// The public half of the release-signing key; its private half never enters
// the source tree.
const PublicKey publisher_key = {0xf0, 0x77, 0x0a, 0x1c, 0x4f, 0xcf, 0xd0, 0xf2, 0x67, 0xdc, 0x4c,
                                 0xaf, 0x12, 0x67, 0x30, 0xf8, 0xce, 0xff, 0x67, 0x83, 0x01, 0xe5,
                                 0x6e, 0x0f, 0x8e, 0xae, 0x0d, 0x68, 0x98, 0x87, 0x9c, 0xce};

namespace {

// The deleters let `verify` return early at any point without leaking the OpenSSL objects.
struct PkeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// A required string, trimmed and not empty.
std::optional<std::string> required_text(const json::JsonValue& v, std::string_view key) {
    return optional_text(v, key);
}

// One-shot Ed25519 check. A failure inside OpenSSL also gives false, so the caller reports it as a
// bad signature.
bool verify(const PublicKey& key, std::string_view message, std::span<const std::uint8_t> sig) {
    std::unique_ptr<EVP_PKEY, PkeyDeleter> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
    if (!pkey)
        return false;
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    // The digest argument stays null because Ed25519 does its own hashing; OpenSSL offers it only
    // through the one-shot `EVP_DigestVerify`, not through update and final calls.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return false;
    // Compared with 1 because OpenSSL may return a negative value on error, which a plain truth
    // test would accept.
    return EVP_DigestVerify(ctx.get(), sig.data(), sig.size(),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

// Reads one version part: an optional single "+", then digits only. "+12" gives 12, while "", "+",
// "-1" and "3b" give nullopt.
std::optional<std::uint64_t> read_part(std::string_view part) {
    if (!part.empty() && part.front() == '+')
        part.remove_prefix(1);
    if (part.empty())
        return std::nullopt;
    for (char c : part)
        if (c < '0' || c > '9')
            return std::nullopt;
    std::uint64_t v = 0;
    // With only digits left, this fails just on overflow, as for 18446744073709551616.
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    if (ec != std::errc() || end != part.data() + part.size())
        return std::nullopt;
    return v;
}

} // namespace

std::expected<UpdateManifest, ManifestError> parse(std::string_view text) {
    return parse_with_key(text, publisher_key);
}

std::expected<UpdateManifest, ManifestError> parse_with_key(std::string_view text, const PublicKey& key) {
    auto doc = json::value_from_str(text);
    if (!doc)
        return std::unexpected(ManifestError::NotReadable);
    const json::JsonValue& v = *doc;
    auto version = required_text(v, "version");
    auto url = required_text(v, "url");
    auto sha = required_text(v, "sha256");
    auto size = v["size"].as_u64();
    auto sig_text = required_text(v, "sig");
    // A size of 0 counts as missing.
    if (!version || !url || !sha || !size || *size == 0 || !sig_text)
        return std::unexpected(ManifestError::MissingFields);
    UpdateManifest m;
    m.version = *version;
    m.url = *url;
    m.notes = optional_text(v, "notes").value_or("");
    m.min_version = optional_text(v, "min_version");
    m.size = *size;
    m.sha256 = *sha;
    // Lower-cased before `signed_message` runs, so the signature must cover the lower-case digits
    // even when the JSON spells them in capitals.
    for (char& c : m.sha256)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (m.sha256.size() != 64 || m.sha256.find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::unexpected(ManifestError::MissingFields);
    auto sig = decode_signature(*sig_text);
    // An Ed25519 signature has 64 bytes, which is 86 characters of unpadded Base64.
    if (!sig || sig->size() != 64)
        return std::unexpected(ManifestError::MissingFields);
    // Checked before the address, so `PlainHttp` is reported only for a manifest whose signature
    // is good.
    if (!verify(key, signed_message(m), *sig))
        return std::unexpected(ManifestError::BadSignature);
    if (!is_https_url(m.url))
        return std::unexpected(ManifestError::PlainHttp);
    return m;
}

std::string error_text(ManifestError e) {
    switch (e) {
    case ManifestError::NotReadable:
        return "the update server's answer was not readable";
    case ManifestError::MissingFields:
        return "the update server's answer is missing its signature or checksum";
    case ManifestError::PlainHttp:
        return "the update server offered a download over plain http, refused";
    case ManifestError::BadSignature:
        return "the update server's answer is not signed by this app's publisher";
    }
    return {};
}

// The signer must produce these bytes exactly: the trimmed fields in this order, joined by line
// feeds, with none at the end.
std::string signed_message(const UpdateManifest& m) {
    std::string s = fmt::format("{}\n{}\n{}\n{}", m.version, m.url, m.sha256, m.size);
    // An absent minimum adds no line at all, not an empty one.
    if (m.min_version)
        s += "\n" + *m.min_version;
    return s;
}

// Needs three numeric parts: "v1.2.3" gives (1, 2, 3), while "1.2" and "1.2.3-beta" give nullopt.
// Text after a third dot is ignored.
std::optional<Version> parse_version(std::string_view text) {
    text = text::trim(text);
    while (!text.empty() && text.front() == 'v')
        text.remove_prefix(1);
    std::uint64_t parts[3];
    for (int i = 0; i < 3; ++i) {
        auto dot = text.find('.');
        if (dot == std::string_view::npos && i < 2)
            return std::nullopt;
        auto part = text.substr(0, dot);
        auto n = read_part(part);
        if (!n)
            return std::nullopt;
        parts[i] = *n;
        text = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    }
    return Version{parts[0], parts[1], parts[2]};
}

bool is_newer(const UpdateManifest& m, std::string_view current) {
    auto offered = parse_version(m.version);
    auto running = parse_version(current);
    // Tuples compare part by part as numbers, so 1.10.0 is newer than 1.9.9.
    return offered && running && *offered > *running;
}

bool below_min_version(const UpdateManifest& m, std::string_view current) {
    if (!m.min_version)
        return false;
    auto lowest = parse_version(*m.min_version);
    auto running = parse_version(current);
    return lowest && running && *running < *lowest;
}

bool is_https_url(std::string_view text) {
    text = text::trim(text);
    if (text.size() <= 8)
        return false;
    constexpr std::string_view scheme = "https://";
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != scheme[i])
            return false;
    }
    return text[8] != '/';
}

// Gives the same lower-case form that `parse_with_key` leaves in `sha256`, so the two can be
// compared directly; 0xAF becomes "af".
std::string hex_lower(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// A value that is no string and one that trims to nothing both give nullopt.
std::optional<std::string> optional_text(const json::JsonValue& object, std::string_view key) {
    auto s = object[key].as_string();
    if (!s)
        return std::nullopt;
    auto t = text::trim(*s);
    if (t.empty())
        return std::nullopt;
    return std::string(t);
}

std::optional<std::vector<std::uint8_t>> decode_signature(std::string_view text) {
    std::string standard;
    standard.reserve(text.size() + 2);
    for (char c : text) {
        // The standard alphabet and padding are refused here, because after the translation below
        // they could no longer be told from the URL-safe form.
        if (c == '+' || c == '/' || c == '=')
            return std::nullopt;
        standard += c == '-' ? '+' : c == '_' ? '/' : c;
    }
    // A single leftover character carries 6 bits, too few for a byte, so no valid text has this
    // length.
    if (standard.size() % 4 == 1)
        return std::nullopt;
    while (standard.size() % 4 != 0)
        standard += '=';
    return base64::decode(standard);
}

} // namespace zevo::update_manifest
