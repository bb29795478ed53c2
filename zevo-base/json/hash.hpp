// The fingerprint of the settings in their compact JSON form, by which the
// periodic check tells whether anything changed since the last save.
#pragma once

#include <cstdint>
#include <string_view>

namespace zevo::json {

// SipHash-1-3 with both keys 0 over the bytes and then the byte 0xFF.
std::uint64_t settings_hash(std::string_view bytes);

} // namespace zevo::json
