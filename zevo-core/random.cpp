#include "zevo-core/random.hpp"

#include <cerrno>
#include <random>
#include <sys/random.h>

namespace zevo::random {

void fill(std::span<std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            break;
    }
    if (done < bytes.size()) {
        // Only without getrandom (very old kernels): the library's own
        // non-deterministic source, which reads the same kernel pool.
        std::random_device device;
        for (; done < bytes.size(); ++done)
            bytes[done] = static_cast<std::uint8_t>(device());
    }
}

std::string pick_text(std::string_view alphabet, std::size_t length) {
    std::string out;
    if (alphabet.empty() || alphabet.size() > 256)
        return out;
    out.reserve(length);
    // Bytes at or above the largest multiple of the alphabet size are
    // dropped so that every character is equally likely.
    const unsigned n = static_cast<unsigned>(alphabet.size());
    const unsigned limit = 256 - 256 % n;
    std::uint8_t buffer[64];
    while (out.size() < length) {
        fill(buffer);
        for (std::uint8_t b : buffer)
            if (b < limit && out.size() < length)
                out.push_back(alphabet[b % n]);
    }
    return out;
}

} // namespace zevo::random
