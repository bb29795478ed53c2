/*
 * Converts identifiers to and from text, errno values to Win32 codes, and result codes to readable
 * messages. Parsing reports malformed text as an empty optional, while the two code mappings fall
 * back to a general entry and so have an answer for any input. No state is kept between calls, so
 * their order does not matter.
 */
#include "zevo-platform/com.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zevo::com {
namespace {

// No digit has the value -1, so the parser can detect a bad character by its sign.
int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<Guid> guid_from_text(std::string_view text) {
    if (text.size() == 38 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, 36);
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            continue;
        // The dashes split the text into groups of 8, 4, 4, 4 and 12 digits, all even, so a pair
        // never straddles a dash and i + 1 stays inside the text.
        const int hi = hex_value(text[i]);
        const int lo = hex_value(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
        ++i;
    }
    Guid g;
    // Shifts build the fields in text order whatever the machine's byte order: the digits 9E3C6C4F
    // give 0x9E3C6C4F. The last eight bytes are copied as they stand.
    g.data1 = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
              (std::uint32_t{bytes[2]} << 8) | bytes[3];
    g.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    g.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    std::memcpy(g.data4.data(), bytes.data() + 8, 8);
    return g;
}

std::string guid_to_text(const Guid& g, bool braces) {
    // The longest form is 38 characters with braces, plus the terminator, which fits in 40.
    char text[40];
    std::snprintf(text, sizeof text, "%s%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X%s",
                  braces ? "{" : "", g.data1, g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2],
                  g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7], braces ? "}" : "");
    return text;
}

std::uint32_t win32_from_errno(int error) {
    switch (error) {
    case 0:
        return 0;
    case ENOENT:
        return error_file_not_found;
    case ENOTDIR:
    case ELOOP:
        return error_path_not_found;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return error_access_denied;
    case ENOMEM:
        return 14; // ERROR_OUTOFMEMORY
    case ENOSPC:
        return 112; // ERROR_DISK_FULL
    default:
        return 31; // ERROR_GEN_FAILURE
    }
}

std::string hresult_text(HResult hr) {
    // Failure codes are negative as HResult; the unsigned form matches the case labels and prints
    // as eight hex digits. ENOENT passed through hresult_from_errno() gives 0x80070002, and the
    // text becomes "The system cannot find the file specified. (0x80070002)".
    const auto bits = static_cast<std::uint32_t>(hr);
    const char* message = nullptr;
    switch (bits) {
    case 0:
        message = "The operation completed successfully.";
        break;
    case 0x80004001:
        message = "Not implemented";
        break;
    case 0x80004002:
        message = "No such interface supported";
        break;
    case 0x80004003:
        message = "Invalid pointer";
        break;
    case 0x80004005:
        message = "Unspecified error";
        break;
    case 0x80040111:
        message = "ClassFactory cannot supply requested class";
        break;
    case 0x80070001:
        message = "Incorrect function.";
        break;
    case 0x80070002:
        message = "The system cannot find the file specified.";
        break;
    case 0x80070003:
        message = "The system cannot find the path specified.";
        break;
    case 0x80070005:
        message = "Access is denied.";
        break;
    case 0x8007000E:
        message = "Not enough memory resources are available to complete this operation.";
        break;
    case 0x80070070:
        message = "There is not enough space on the disk.";
        break;
    case 0x80070490:
        message = "Element not found.";
        break;
    case 0xC00D36B2:
        message = "The request is invalid in the current state.";
        break;
    case 0xC00D3E85:
        message = "The object was shut down.";
        break;
    default:
        // The code is still appended below, so an unlisted result can be looked up.
        message = "Unknown error";
    }
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", bits);
    return std::string(message) + " (" + code + ")";
}

} // namespace zevo::com
