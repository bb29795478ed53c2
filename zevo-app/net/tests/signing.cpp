/*
 * Makes a fresh Ed25519 key pair per signer and uses it to sign messages and to write signed
 * update manifests as JSON text.
 */
#include "signing.hpp"

#include "zevo-core/base64.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <stdexcept>
#include <vector>

namespace zevo::testing {

TestSigner::TestSigner() {
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (!ctx || EVP_PKEY_keygen_init(ctx) != 1 || EVP_PKEY_keygen(ctx, &key) != 1)
        throw std::runtime_error("no Ed25519 key");
    EVP_PKEY_CTX_free(ctx);
    // Owned from here on and released in the destructor.
    key_ = key;
    std::size_t len = public_.size();
    EVP_PKEY_get_raw_public_key(key, public_.data(), &len);
}

TestSigner::~TestSigner() {
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key_));
}

std::string TestSigner::sign(const std::string& message) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::vector<std::uint8_t> sig(64);
    std::size_t len = sig.size();
    // No digest is named because Ed25519 does its own hashing and signs the whole message in one
    // call.
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, static_cast<EVP_PKEY*>(key_));
    EVP_DigestSign(ctx, sig.data(), &len, reinterpret_cast<const unsigned char*>(message.data()),
                   message.size());
    EVP_MD_CTX_free(ctx);
    std::string text = base64::encode(sig);
    std::string out;
    // Turns standard Base64 into the URL-safe form: "a+b/" becomes "a-b_". The 64 signature bytes
    // give 88 characters, 86 without the two "=".
    for (char c : text) {
        if (c == '=')
            continue;
        out += c == '+' ? '-' : c == '/' ? '_' : c;
    }
    return out;
}

std::string TestSigner::manifest_json(const update_manifest::UpdateManifest& m,
                                      const std::string& extra) const {
    // The closing brace is left off so that fields can be added; `extra` must therefore begin with
    // a comma. Values go in unescaped, so they must not contain quotes or backslashes.
    std::string s =
        fmt::format(R"({{"version":"{}","url":"{}","sha256":"{}","size":{},"notes":"{}","sig":"{}")",
                    m.version, m.url, m.sha256, m.size, m.notes, sign(update_manifest::signed_message(m)));
    if (m.min_version)
        s += fmt::format(R"(,"min_version":"{}")", *m.min_version);
    return s + extra + "}";
}

} // namespace zevo::testing
