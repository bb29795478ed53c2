// Whole-file reads: the bytes as they stand, or nothing for what is no
// readable regular file within the limit.
#include "zevo-core/file_bytes.hpp"

#include "testing/files.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace zevo::files {
namespace file_bytes_tests {

using testing::TempDir;

// The stream is a temporary that closes and flushes at the end of this statement, so a read
// straight after it sees every byte. Binary mode keeps line ends untranslated.
void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FileBytes, AFileComesBackByteForByteUpToItsLimit) {
    TempDir dir;
    // The brace list keeps the leading NUL, where a C string would end; CR LF and 0x1a are bytes
    // that a text-mode read can change.
    const std::string bytes{'\0', '\xff', '\r', '\n', '\x1a', 'f', 'o', 'n', 't'};
    write(dir.file("a.bin"), bytes);
    const auto read = read_bytes(dir.file("a.bin"), bytes.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(read->begin(), read->end()), bytes);
    EXPECT_FALSE(read_bytes(dir.file("a.bin"), bytes.size() - 1)) << "one byte over the limit";

    write(dir.file("empty.bin"), "");
    // A limit of 0 still admits an empty file, and its empty buffer is a result, unlike no result
    // at all.
    const auto empty = read_bytes(dir.file("empty.bin"), 0);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(FileBytes, AFolderOrAMissingOrUnreadableFileGivesNothing) {
    TempDir dir;
    EXPECT_FALSE(read_bytes(dir.path(), 1u << 20));
    EXPECT_FALSE(read_bytes(dir.file("missing.ttf"), 1u << 20));
    write(dir.file("locked.ttf"), "bytes");
    std::filesystem::permissions(dir.file("locked.ttf"), std::filesystem::perms::none);
    if (::geteuid() != 0) // root reads every file
        EXPECT_FALSE(read_bytes(dir.file("locked.ttf"), 1u << 20));
}

} // namespace file_bytes_tests
} // namespace zevo::files
