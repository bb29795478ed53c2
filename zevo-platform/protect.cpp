/*
 * Seals bytes with AES-256-GCM under a random 32-byte key kept in a file of the user's. protect()
 * fetches that key, making the file on first use, and returns a blob that carries its own nonce
 * and tag. unprotect() checks the blob's shape before looking for the key and does not make a
 * missing one, since a new key could not open old data. The key is read from disk on each call, so
 * replacing the file takes effect at once and earlier blobs no longer open.
 */
#include "zevo-platform/protect.hpp"

#include "zevo-platform/paths.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include <fcntl.h>
#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zevo::platform {
namespace {

// Blob layout: magic, 12-byte nonce, ciphertext, 16-byte GCM tag.
constexpr std::array<std::uint8_t, 4> magic = {'Z', 'V', 'P', '1'};
constexpr std::size_t key_size = 32;
constexpr std::size_t nonce_size = 12;
constexpr std::size_t tag_size = 16;
// 4 + 12 + 16 = 32 bytes, which is the size of a blob sealed from empty input and so the smallest
// that can be valid.
constexpr std::size_t overhead = magic.size() + nonce_size + tag_size;

using Key = std::array<std::uint8_t, key_size>;

// Owns a descriptor and closes it on every way out of the scope, including the early failure
// returns. Copying is off because two owners would close the same number twice.
struct Fd {
    int fd = -1;
    explicit Fd(int value) : fd(value) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0)
            close(fd);
    }
};

std::string errno_text(const std::string& what, const std::filesystem::path& path) {
    return fmt::format("{} {}: {}", what, path.string(), std::strerror(errno));
}

Result<Key> read_key(const std::filesystem::path& path) {
    // O_NOFOLLOW makes the open fail when the final name is a symbolic link. The checks below use
    // the open descriptor, so they describe the very file that is read even if the name is
    // replaced meanwhile.
    Fd file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.fd < 0)
        return fail(errno_text("Could not open the protection key", path));
    struct stat info {};
    if (fstat(file.fd, &info) != 0)
        return fail(errno_text("Could not read the protection key", path));
    // Group and other bits must all be clear: mode 0600 passes, 0640 leaves 0040 and is refused.
    if (!S_ISREG(info.st_mode) || info.st_uid != getuid() || (info.st_mode & 0077) != 0)
        return fail(fmt::format("The protection key {} is not a private file of this user", path.string()));
    Key key{};
    if (read(file.fd, key.data(), key.size()) != static_cast<ssize_t>(key.size()))
        return fail(fmt::format("The protection key {} is damaged", path.string()));
    return key;
}

// Writes a fresh key beside the final name and links it into place, so that
// two processes starting at once agree on one key.
Result<void> create_key(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
        return fail(fmt::format("Could not create {}: {}", path.parent_path().string(), ec.message()));
    Key key{};
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
        return fail("Could not make a protection key: no random bytes");
    // The process id keeps concurrent processes apart: process 4242 writes "protect.key.4242.tmp".
    // O_EXCL below refuses a name that already exists.
    const std::filesystem::path temp = path.string() + fmt::format(".{}.tmp", getpid());
    {
        Fd file(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file.fd < 0)
            return fail(errno_text("Could not create the protection key", temp));
        // The bytes are flushed before the key gets its final name, so that name is not given to a
        // file whose content has yet to reach the disk.
        if (write(file.fd, key.data(), key.size()) != static_cast<ssize_t>(key.size()) ||
            fsync(file.fd) != 0) {
            unlink(temp.c_str());
            return fail(errno_text("Could not write the protection key", temp));
        }
    }
    // Unlike rename, link does not replace an existing file. When another process was first, this
    // fails with EEXIST, that process's key stays, and the temporary one is dropped.
    const int linked = link(temp.c_str(), path.c_str());
    // The unlink that follows may change errno, so the reason is kept for the test and the message
    // below.
    const int link_errno = errno;
    unlink(temp.c_str());
    if (linked != 0 && link_errno != EEXIST) {
        errno = link_errno;
        return fail(errno_text("Could not store the protection key", path));
    }
    return {};
}

Result<Key> user_key(bool create) {
    const auto path = protect_key_path();
    if (access(path.c_str(), F_OK) != 0) {
        if (!create)
            return fail("No protection key exists for this user");
        if (auto made = create_key(path); !made)
            return fail(made.error());
    }
    // The key is read back even right after create_key(), because the file may hold the key of
    // another process that linked first.
    return read_key(path);
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

} // namespace

std::filesystem::path protect_key_path() {
    return app_data_dir() / "Zevox2" / "protect.key";
}

Result<std::vector<std::uint8_t>> protect(std::span<const std::uint8_t> plain) {
    auto key = user_key(true);
    if (!key)
        return fail(key.error());
    // GCM ciphertext is as long as its input, so the size is known beforehand. Five bytes of input
    // give a blob of 37, with the nonce at offset 4, the body at 16 and the tag at 21.
    std::vector<std::uint8_t> blob(overhead + plain.size());
    std::copy(magic.begin(), magic.end(), blob.begin());
    std::uint8_t* nonce = blob.data() + magic.size();
    std::uint8_t* body = nonce + nonce_size;
    std::uint8_t* tag = body + plain.size();
    // Each call needs a fresh nonce: repeating one under the same key breaks GCM's protection. It
    // also makes equal inputs seal to different blobs.
    if (RAND_bytes(nonce, nonce_size) != 1)
        return fail("Could not protect the data: no random bytes");
    Cipher ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // The order matters, since the tag can be fetched only after the final step. Empty input skips
    // the update, as an empty span may have a null pointer, and still gets a tag.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) != 1 ||
        (!plain.empty() &&
         EVP_EncryptUpdate(ctx.get(), body, &len, plain.data(), static_cast<int>(plain.size())) != 1) ||
        EVP_EncryptFinal_ex(ctx.get(), body + len, &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, tag_size, tag) != 1) {
        return fail("Could not protect the data: the cipher failed");
    }
    return blob;
}

Result<std::vector<std::uint8_t>> unprotect(std::span<const std::uint8_t> blob) {
    // The size test comes first so that comparing the magic stays within the blob, and so that the
    // subtraction for body_size below cannot wrap.
    if (blob.size() < overhead || !std::equal(magic.begin(), magic.end(), blob.begin()))
        return fail("The data is not protected data of this system");
    auto key = user_key(false);
    if (!key)
        return fail(key.error());
    const std::uint8_t* nonce = blob.data() + magic.size();
    const std::uint8_t* body = nonce + nonce_size;
    const std::size_t body_size = blob.size() - overhead;
    // The tag is copied because the cipher control call takes a pointer to non-const data, while
    // the blob is read-only.
    std::array<std::uint8_t, tag_size> tag{};
    std::copy_n(body + body_size, tag_size, tag.begin());
    std::vector<std::uint8_t> plain(body_size);
    Cipher ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // The tag must be set before the final step, which compares it. Until that succeeds the bytes
    // in plain are unverified, so a mismatch returns an error and drops them.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) != 1 ||
        (body_size > 0 &&
         EVP_DecryptUpdate(ctx.get(), plain.data(), &len, body, static_cast<int>(body_size)) != 1) ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, tag_size, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), plain.data() + len, &len) != 1) {
        return fail("The data was protected for another user or key");
    }
    return plain;
}

} // namespace zevo::platform
