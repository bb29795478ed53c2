/*
 * Turns a stream key into storable text and back: encode protects the bytes and then applies
 * base64, decode undoes both in reverse order, and only encode reports why it failed.
 */
#include "zevo-core/stream_key.hpp"

#include "zevo-core/base64.hpp"
#include "zevo-core/utf8.hpp"
#include "zevo-platform/protect.hpp"

#include <span>

namespace zevo::stream_key {

Result<std::string> encode(std::string_view key) {
    if (key.empty())
        return std::string();
    auto blob = platform::protect(std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()));
    if (!blob)
        return fail("Could not protect the stream key: " + blob.error());
    return base64::encode(*blob);
}

std::string decode(std::string_view key_enc) {
    const auto blob = base64::decode(key_enc);
    // Stops an empty blob too, so unprotect is called with at least one byte.
    if (!blob || blob->empty())
        return {};
    const auto plain = platform::unprotect(*blob);
    if (!plain)
        return {};
    std::string key(plain->begin(), plain->end());
    return utf8::is_valid(key) ? key : std::string();
}

} // namespace zevo::stream_key
