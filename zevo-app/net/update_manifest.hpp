// The update server's signed manifest: reading and checking it, the signed
// message, version texts and the one HTTPS address test. Pure functions.
#pragma once

#include "zevo-base/json/value.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace zevo::update_manifest {

struct UpdateManifest {
    std::string version;
    std::string url;
    std::string notes;
    std::string sha256; // 64 lower-case hexadecimal digits
    std::optional<std::string> min_version;
    std::uint64_t size = 0;
    bool operator==(const UpdateManifest&) const = default;
};

enum class ManifestError { NotReadable, MissingFields, PlainHttp, BadSignature };

using PublicKey = std::array<std::uint8_t, 32>;

// The publisher's Ed25519 key, the only one `parse` accepts.
extern const PublicKey publisher_key;

std::expected<UpdateManifest, ManifestError> parse(std::string_view text);
std::expected<UpdateManifest, ManifestError> parse_with_key(std::string_view text, const PublicKey& key);
std::string error_text(ManifestError e);
std::string signed_message(const UpdateManifest& m);

using Version = std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>;
std::optional<Version> parse_version(std::string_view text);
bool is_newer(const UpdateManifest& m, std::string_view current);
bool below_min_version(const UpdateManifest& m, std::string_view current);
bool is_https_url(std::string_view text);
std::string hex_lower(std::span<const std::uint8_t> bytes);
std::optional<std::string> optional_text(const json::JsonValue& object, std::string_view key);
// URL-safe Base64 without padding, canonical only.
std::optional<std::vector<std::uint8_t>> decode_signature(std::string_view text);

} // namespace zevo::update_manifest
