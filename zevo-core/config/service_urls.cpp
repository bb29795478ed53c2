#include "zevo-core/config/service_urls.hpp"

namespace zevo::config {
namespace {
// Without a trailing slash: paths are joined with one.
constexpr const char* server_url = "https://zevo.studio";
constexpr const char* retired_server = "https://update.zevostudio-legacy.example.com/app";
constexpr const char* sketchpad_base_url = "https://sketch.zevo.studio";
} // namespace

std::string default_server_url() {
    return server_url;
}

std::string retired_server_url() {
    return retired_server;
}

std::string default_sketchpad_base_url() {
    return sketchpad_base_url;
}

} // namespace zevo::config
