/*
 * Computes SipHash-1-3 over text that may arrive in pieces. Bytes gather in word_ until eight make
 * a block, so the split into pieces doesn't affect the result. finish() changes the state and
 * therefore ends the use of a hasher.
 */
#include "zevo-base/json/hash.hpp"

#include <bit>
#include <cstring>

namespace zevo::json {

void SettingsHasher::round() {
    v0_ += v1_;
    v1_ = std::rotl(v1_, 13);
    v1_ ^= v0_;
    v0_ = std::rotl(v0_, 32);
    v2_ += v3_;
    v3_ = std::rotl(v3_, 16);
    v3_ ^= v2_;
    v0_ += v3_;
    v3_ = std::rotl(v3_, 21);
    v3_ ^= v0_;
    v2_ += v1_;
    v1_ = std::rotl(v1_, 17);
    v1_ ^= v2_;
    v2_ = std::rotl(v2_, 32);
}

void SettingsHasher::block(std::uint64_t m) {
    v3_ ^= m;
    round();
    v0_ ^= m;
}

void SettingsHasher::take(std::string_view piece) {
    // The keys are 0, so the initial state is the bare constants.
    const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
    std::size_t n = piece.size();
    length_ += n;
    // Completes a block begun by an earlier piece: after "abc", the piece "defghij" gives five
    // bytes here and leaves "ij" for the tail.
    while (filled_ != 0 && n > 0) {
        word_ |= std::uint64_t{*p++} << (8 * filled_);
        --n;
        if (++filled_ == 8) {
            block(word_);
            word_ = 0;
            filled_ = 0;
        }
    }
    // Whole blocks straight from the text, its bytes in little-endian order.
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t m;
        std::memcpy(&m, p, 8);
        if constexpr (std::endian::native == std::endian::big)
            m = std::byteswap(m);
        block(m);
    }
    // Bytes are left here only when filled_ is 0, so at most seven enter an empty word.
    for (; n > 0; --n, ++p)
        word_ |= std::uint64_t{*p} << (8 * filled_++);
}

std::uint64_t SettingsHasher::finish() {
    const unsigned char end = 0xFF;
    take(std::string_view(reinterpret_cast<const char*>(&end), 1));
    // The top byte is still free and takes the length modulo 256, the end byte included.
    block(word_ | (length_ << 56));
    v2_ ^= 0xFF;
    round();
    round();
    round();
    return v0_ ^ v1_ ^ v2_ ^ v3_;
}

std::uint64_t settings_hash(std::string_view bytes) {
    SettingsHasher hasher;
    hasher.take(bytes);
    return hasher.finish();
}

} // namespace zevo::json
