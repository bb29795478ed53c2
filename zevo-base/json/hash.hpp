// The fingerprint of the settings in their compact JSON form, by which the
// periodic check tells whether anything changed since the last save.
#pragma once

#include "zevo-base/json/writer.hpp"

#include <cstdint>
#include <string_view>

namespace zevo::json {

// SipHash-1-3 with both keys 0 over the bytes and then the byte 0xFF.
std::uint64_t settings_hash(std::string_view bytes);

// The same hash over text handed in pieces, as a writer makes it: the
// pieces count as one text, so finish() gives settings_hash of all of them
// together.
class SettingsHasher final : public TextSink {
public:
    void take(std::string_view piece) override;
    std::uint64_t finish();

private:
    void block(std::uint64_t m);
    void round();

    std::uint64_t v0_ = 0x736f6d6570736575ULL;
    std::uint64_t v1_ = 0x646f72616e646f6dULL;
    std::uint64_t v2_ = 0x6c7967656e657261ULL;
    std::uint64_t v3_ = 0x7465646279746573ULL;
    std::uint64_t length_ = 0;
    std::uint64_t word_ = 0; // the bytes of an unfinished block, the first lowest
    int filled_ = 0;
};

} // namespace zevo::json
