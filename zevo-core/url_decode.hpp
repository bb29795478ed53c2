// Percent-decoding of the parts of a URL: "%" and two hexadecimal digits
// become that byte; a "%" without them stays as it is. The result is bytes,
// not yet checked as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace zevo::url {

// A path or a query value as links carry it: "+" stays a "+".
std::string percent_decoded(std::string_view s);

// A value of a form-encoded query, where "+" stands for a space.
std::string query_value_decoded(std::string_view s);

} // namespace zevo::url
