// libFuzzer target over the JSON module: the text reader (generic value,
// records, tagged records), the value path, the buffered path and the
// writer, with the round trip of every accepted value as the oracle.
#include "zevo-core/json/json.hpp"
#include "zevo-core/json/probe_types.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace zevo::json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    auto value = value_from_str(text);
    if (value) {
        // What the writer writes, the reader reads back as the same value.
        for (Layout layout : {Layout::Compact, Layout::Pretty}) {
            auto written = write_text(*value, layout);
            if (!written)
                std::abort();
            auto back = value_from_str(*written);
            if (!back || !(*back == *value))
                std::abort();
        }
        (void)from_value<probe::Panel>(*value);
        (void)from_value<probe::Feed>(*value);
        (void)from_value<probe::Chord>(*value);
    }

    auto panel = from_str<probe::Panel>(text);
    if (panel) {
        auto again = from_str<probe::Panel>(pretty(*panel));
        if (!again)
            std::abort();
    } else if (!panel.error().has_position()) {
        std::abort(); // every error of the text path carries a position
    }
    (void)from_str<probe::Feed>(text);
    (void)from_str<probe::Chord>(text);

    TextReader r(text);
    if (auto buffered = parse_buffered(r)) {
        (void)from_content<probe::Panel>(*buffered);
        (void)from_content<probe::Feed>(std::move(*buffered));
    }
    return 0;
}
