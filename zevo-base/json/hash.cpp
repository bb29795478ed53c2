#include "zevo-base/json/hash.hpp"

#include <bit>

namespace zevo::json {

namespace {

struct SipState {
    std::uint64_t v0 = 0x736f6d6570736575ULL;
    std::uint64_t v1 = 0x646f72616e646f6dULL;
    std::uint64_t v2 = 0x6c7967656e657261ULL;
    std::uint64_t v3 = 0x7465646279746573ULL;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
    void block(std::uint64_t m) {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

} // namespace

std::uint64_t settings_hash(std::string_view bytes) {
    // The keys are 0, so the initial state is the bare constants.
    SipState st;
    const std::uint64_t length = bytes.size() + 1;
    std::uint64_t word = 0;
    int filled = 0;
    auto feed = [&](unsigned char byte) {
        word |= std::uint64_t{byte} << (8 * filled);
        if (++filled == 8) {
            st.block(word);
            word = 0;
            filled = 0;
        }
    };
    for (char c : bytes)
        feed(static_cast<unsigned char>(c));
    feed(0xFF);
    st.block(word | (length << 56));
    st.v2 ^= 0xFF;
    st.round();
    st.round();
    st.round();
    return st.v0 ^ st.v1 ^ st.v2 ^ st.v3;
}

} // namespace zevo::json
