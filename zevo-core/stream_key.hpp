// The at-rest form of a streaming destination's key (`key_enc`): the key's
// UTF-8 bytes protected for the current user, written as padded base64.
// An empty key is stored as an empty text.
#pragma once

#include "zevo-base/result.hpp"

#include <string>
#include <string_view>

namespace zevo::stream_key {

// The text for `key_enc`; empty for an empty key. When protection fails the
// stored form is empty too, and the error says why, so the editor can tell
// the user instead of silently dropping what was typed.
Result<std::string> encode(std::string_view key);

// The key; empty when the text is empty or any step fails (not base64, made
// for another user, not UTF-8).
std::string decode(std::string_view key_enc);

} // namespace zevo::stream_key
