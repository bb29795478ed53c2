// A throw-away Ed25519 key pair made by the test, and manifests signed with it.
#pragma once

#include "zevo-app/net/update_manifest.hpp"

#include <string>

namespace zevo::testing {

class TestSigner {
public:
    TestSigner();
    ~TestSigner();
    TestSigner(const TestSigner&) = delete;
    TestSigner& operator=(const TestSigner&) = delete;

    const update_manifest::PublicKey& public_key() const { return public_; }
    // URL-safe Base64 without padding of the signature over `message`.
    std::string sign(const std::string& message) const;
    // A manifest answer with its "sig"; `extra` is appended inside the object.
    std::string manifest_json(const update_manifest::UpdateManifest& m, const std::string& extra = "") const;

private:
    void* key_ = nullptr;
    update_manifest::PublicKey public_{};
};

} // namespace zevo::testing
