// What the remote server shows a browser: the phone remote, the drawing page
// laid over a faint live picture, the live picture itself and the check of
// the sketchpad address it redirects to.
#pragma once

#include "zevo-base/result.hpp"
#include "zevo-core/image.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::remote {

// The phone remote: one self-contained page, sent unchanged.
std::string_view phone_page_html();

// '&', '<', '>' and '"' replaced by their entities, '&' first.
std::string html_escape(std::string_view text);

// The drawing page for one request. Every value is escaped for the place it
// lands in (the room address comes from the settings and is not trusted).
std::string annotate_page_html(std::string_view token, std::string_view annotate_url,
                               std::string_view instance_name);

// After trimming white space: "https://" in any letter case followed by at
// least one character that is not '/'.
bool is_https_url(std::string_view url);
// An https address without CR or LF, safe to put into a Location line.
bool is_redirectable(std::string_view url);

// The picture without its alpha channel as a JPEG of quality 85.
Result<std::vector<std::uint8_t>> encode_jpeg(const RgbaImage& picture);

} // namespace zevo::remote
