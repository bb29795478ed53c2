/*
 * Reads the command line from left to right into Options and stops at the first error. An option
 * that takes a value consumes the next word, and the one word left over is the surface. Whether a
 * surface is missing can be told only after the last word, since --list, which needs none, may
 * stand anywhere.
 */
#include "tools/zevo-ui-shot/options.hpp"

#include <charconv>

namespace zevo::ui_shot {

// The extern declaration in the header makes this visible to other files; a const at namespace
// scope would otherwise stay local to this one.
const char* const usage_text =
    "usage: zevo-ui-shot [--settings FILE] [--size WxH] [--theme dark|light] [--lang CODE]\n"
    "                    [--script FILE] [--png OUT.png] [--tree OUT.json] SURFACE\n"
    "       zevo-ui-shot --list\n";

namespace {

// Takes a number from 1 to 16384 that fills the whole text: "800" passes, while "0", "800px" and
// "20000" give nothing.
std::optional<int> whole(std::string_view s) {
    int v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || v <= 0 || v > 16384)
        return std::nullopt;
    return v;
}

std::optional<ui::Vec2> size_of(std::string_view s) {
    // Splits at the first x, so "1280x800" gives 1280 and 800, and "1x2x3" fails because "2x3" is
    // no whole number.
    const std::size_t x = s.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> w = whole(s.substr(0, x));
    const std::optional<int> h = whole(s.substr(x + 1));
    if (!w || !h)
        return std::nullopt;
    return ui::Vec2{static_cast<float>(*w), static_cast<float>(*h)};
}

} // namespace

std::expected<Options, std::string> parse_options(const std::vector<std::string_view>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--list") {
            o.list = true;
            continue;
        }
        // An option added here needs its own branch below, as the last else takes whatever is left
        // for --tree.
        const bool takes_value = a == "--settings" || a == "--size" || a == "--theme" || a == "--lang" ||
                                 a == "--script" || a == "--png" || a == "--tree";
        if (takes_value) {
            if (i + 1 >= args.size())
                return std::unexpected(std::string(a) + " needs a value");
            // The next word is the value whatever it looks like: "--png --list" names a file
            // "--list". An option given twice keeps its last value.
            const std::string_view v = args[++i];
            if (a == "--settings") {
                o.settings = std::filesystem::path(v);
            } else if (a == "--size") {
                o.size = size_of(v);
                if (!o.size)
                    return std::unexpected("--size takes WxH, e.g. 1280x800");
            } else if (a == "--theme") {
                if (v != "dark" && v != "light")
                    return std::unexpected("--theme takes dark or light");
                o.theme = std::string(v);
            } else if (a == "--lang") {
                if (v.empty())
                    return std::unexpected("--lang needs a code");
                o.language = std::string(v);
            } else if (a == "--script") {
                o.script = std::filesystem::path(v);
            } else if (a == "--png") {
                o.png = std::filesystem::path(v);
            } else {
                o.tree = std::filesystem::path(v);
            }
            continue;
        }
        if (a.starts_with("--"))
            return std::unexpected("unknown option " + std::string(a));
        if (!o.surface.empty())
            return std::unexpected("one surface only");
        o.surface = std::string(a);
    }
    if (!o.list && o.surface.empty())
        return std::unexpected("no surface given");
    return o;
}

} // namespace zevo::ui_shot
