/*
 * Makes the session token, the phone link and the remote.json through which local programs find
 * the server. For the link, list_lan_addresses gathers the adapters from the system,
 * order_lan_addresses filters and sorts their addresses, and preferred_lan_address picks one. The
 * token written to remote.json also marks whose file it is: remove_remote_json_if_ours deletes the
 * file only while that token is in it.
 */
#include "zevo-app/remote/link.hpp"

#include "zevo-base/json/json.hpp"
#include "zevo-core/config/file.hpp"
#include "zevo-core/random.hpp"
#include "zevo-core/settings_folder.hpp"
#include "zevo-core/text.hpp"
#include "zevo-core/utf8.hpp"
#include "zevo-platform/paths.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

namespace zevo {
namespace remote {
namespace {

// What remote.json holds.
struct RemoteFile {
    std::uint16_t port = 0;
    std::string token;
};

} // namespace
} // namespace remote

// The remote namespace is closed around this because a specialization must stand in a namespace
// that encloses its template.
template <>
inline constexpr auto json::description<remote::RemoteFile> =
    json::record("RemoteFile", json::required("port", &remote::RemoteFile::port),
                 json::required("token", &remote::RemoteFile::token));

namespace remote {

std::string json_quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    json::write_quoted_str(out, text, json::Escapes::Hex);
    return out;
}

// The alphabet has 32 characters, so the masked value is always a valid index, and each character
// comes from exactly 8 of the 256 byte values, which favours none. The byte 33 gives index 1, 'b'.
std::string token_from_bytes(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::uint8_t b : bytes)
        out.push_back(token_alphabet[b & 31]);
    return out;
}

// 26 characters of five random bits each make 130 bits.
std::string new_token() {
    std::array<std::uint8_t, token_length> bytes{};
    random::fill(bytes);
    return token_from_bytes(bytes);
}

bool tokens_equal(std::string_view a, std::string_view b) {
    // Tokens have one fixed length, so a length mismatch tells nothing.
    if (a.size() != b.size())
        return false;
    // Differing bits are only ever added, so one unequal byte keeps this nonzero to the end, and
    // the loop runs over the full length wherever that byte stands.
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    // Keep the compiler from turning the loop into an early-exit compare.
    volatile unsigned char result = diff;
    return result == 0;
}

// The trimmed text serves the blank test alone; a name with outer spaces is returned with them.
std::string instance_name_from(std::string_view host_name) {
    if (host_name.empty() || !utf8::is_valid(host_name) || text::trim(host_name).empty())
        return "this-computer";
    return std::string(host_name);
}

std::string instance_name() {
    return instance_name_from(platform::computer_name());
}

namespace {

std::string dotted(std::uint32_t a) {
    return fmt::format("{}.{}.{}.{}", a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255);
}

// "172." addresses are not favoured here, though preferred_lan_address does look for them.
bool preferred_range(const std::string& a) {
    return a.starts_with("192.168.") || a.starts_with("10.");
}

// Interfaces that carry a default route (destination 0.0.0.0) in the
// kernel's IPv4 routing table.
std::set<std::string> gateway_interfaces() {
    std::set<std::string> out;
    std::ifstream in("/proc/net/route");
    std::string line;
    std::getline(in, line); // column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway;
        // The gateway column is read but not compared, so a default route without a gateway
        // address counts too. When the table cannot be opened, the set stays empty and no adapter
        // is favoured.
        if (fields >> name >> destination >> gateway && destination == "00000000")
            out.insert(name);
    }
    return out;
}

} // namespace

std::vector<std::string> order_lan_addresses(std::span<const LanAdapter> adapters) {
    std::vector<LanAddress> flat;
    std::set<std::string> seen;
    for (const LanAdapter& adapter : adapters) {
        if (!adapter.up || adapter.loopback)
            continue;
        for (std::uint32_t a : adapter.addresses) {
            // 0xA9FE is 169.254, the link-local range.
            if ((a >> 24) == 127 || (a >> 16) == 0xA9FE)
                continue;
            std::string text = dotted(a);
            // A repeat is dropped even if its adapter has the gateway and the first one's has not.
            if (seen.insert(text).second)
                flat.push_back({std::move(text), adapter.has_gateway});
        }
    }
    std::stable_sort(flat.begin(), flat.end(), [](const LanAddress& x, const LanAddress& y) {
        if (x.has_gateway != y.has_gateway)
            return x.has_gateway;
        return preferred_range(x.address) && !preferred_range(y.address);
    });
    std::vector<std::string> out;
    out.reserve(flat.size());
    for (LanAddress& a : flat)
        out.push_back(std::move(a.address));
    return out;
}

std::vector<std::string> list_lan_addresses() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    const std::set<std::string> gateways = gateway_interfaces();
    // One adapter per interface name, in the order the system lists them.
    std::vector<std::string> names;
    // Grows in step with names, so one index serves both.
    std::vector<LanAdapter> adapters;
    // getifaddrs lists an interface once per address, so the entries of one name are merged into
    // one adapter.
    for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        if (it->ifa_name == nullptr)
            continue;
        auto found = std::find(names.begin(), names.end(), it->ifa_name);
        // For a new name this is the old size, which is the index of the adapter pushed just
        // below.
        std::size_t index = static_cast<std::size_t>(found - names.begin());
        if (found == names.end()) {
            names.emplace_back(it->ifa_name);
            adapters.push_back({});
            adapters.back().has_gateway = gateways.contains(it->ifa_name);
        }
        LanAdapter& adapter = adapters[index];
        adapter.up = adapter.up || ((it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING));
        adapter.loopback = adapter.loopback || (it->ifa_flags & IFF_LOOPBACK);
        // An entry may have no address at all, and other families are skipped; their flags have
        // been counted by then.
        if (it->ifa_addr != nullptr && it->ifa_addr->sa_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
            // The shifts in dotted and order_lan_addresses need host byte order.
            adapter.addresses.push_back(ntohl(in->sin_addr.s_addr));
        }
    }
    freeifaddrs(list);
    return order_lan_addresses(adapters);
}

std::optional<std::string> preferred_lan_address(std::span<const std::string> list) {
    for (std::string_view prefix : {"192.168.", "10.", "172."}) {
        for (const std::string& a : list)
            if (a.starts_with(prefix))
                return a;
    }
    if (list.empty())
        return std::nullopt;
    return list.front();
}

std::string phone_link(std::string_view address, std::uint16_t port, std::string_view token) {
    return fmt::format("http://{}:{}/?t={}", address, port, token);
}

std::filesystem::path remote_json_path() {
    return config::config_dir() / "remote.json";
}

std::string remote_json_text(std::uint16_t port, std::string_view token) {
    return json::compact(RemoteFile{port, std::string(token)}, json::Escapes::Hex);
}

void write_remote_json(std::uint16_t port, std::string_view token) {
    const std::filesystem::path path = remote_json_path();
    std::error_code ec;
    (void)config::ensure_config_dir(); // a failure shows at the write below
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // replaces the old file in one step. The process id keeps two running programs from writing to
    // the same temporary file.
    std::filesystem::path temporary = path;
    temporary += fmt::format(".tmp.{}", ::getpid());
    if (!config::write_private_file(temporary, remote_json_text(port, token))) {
        // A failed write may leave part of a file holding the token, so it is removed and the old
        // remote.json stays as it was.
        std::filesystem::remove(temporary, ec);
        return;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec)
        std::filesystem::remove(temporary, ec);
}

void remove_remote_json_if_ours(std::string_view token) {
    std::ifstream in(remote_json_path(), std::ios::binary);
    if (!in)
        return;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file since rewritten with another token is left alone. A plain search is enough, as
    // characters of the token alphabet are never escaped in JSON.
    if (!in.bad() && text.find(token) != std::string::npos) {
        std::error_code ec;
        std::filesystem::remove(remote_json_path(), ec);
    }
}

} // namespace remote
} // namespace zevo
