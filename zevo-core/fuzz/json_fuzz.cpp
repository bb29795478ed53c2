// libFuzzer target over the JSON module: the text reader (generic value,
// records, tagged records), the value path, the buffered path and the
// writer, over the probe records and the settings types that migration and
// scene import read from parsed values. Oracles: every accepted value reads
// back from its written form, every text-path error carries a position, and
// a text without repeated keys gives the same outcome on the text and the
// value path.
#include "zevo-base/json/json.hpp"
#include "zevo-base/json/probe_types.hpp"
#include "zevo-core/config/layer_json.hpp"
#include "zevo-core/config/legacy_v1_json.hpp"
#include "zevo-core/config/source_json.hpp"
#include "zevo-core/lower_third/trigger_json.hpp"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

using namespace zevo::json;

namespace {

// Object entries of a tree, nested ones included: a text whose buffered
// form holds more entries than its parsed value repeats a key somewhere.
template <bool S> std::size_t entry_count(const BasicValue<S>& v) {
    std::size_t n = 0;
    if (auto obj = v.as_object()) {
        n += obj->size();
        for (const auto& [k, child] : *obj)
            n += entry_count(child);
    } else if (auto arr = v.as_array()) {
        for (const auto& child : *arr)
            n += entry_count(child);
    }
    return n;
}

// One type on every path. `value` is the parsed text (when it parsed),
// `buffered` its buffered form, `unique_keys` whether no key repeats.
template <typename T>
void drive(std::string_view text, const std::optional<JsonValue>& value,
           const std::optional<BufferedValue>& buffered, bool unique_keys) {
    auto from_text = from_str<T>(text);
    if (from_text) {
        if (!from_str<T>(pretty(*from_text)) || !from_str<T>(compact(*from_text)))
            std::abort(); // what was written reads back
    } else if (!from_text.error().has_position()) {
        std::abort(); // every error of the text path carries a position
    }
    if (!value)
        return;
    auto from_tree = from_value<T>(*value);
    if (from_tree) {
        auto back = value_from_str(compact(*from_tree));
        if (!back || !from_value<T>(std::move(*back)))
            std::abort();
    } else if (from_tree.error().has_position()) {
        std::abort(); // value reads carry no position
    }
    if (unique_keys) {
        // Without repeated keys the two paths accept the same texts and
        // read the same values; only which fault is named may differ.
        if (from_text.has_value() != from_tree.has_value())
            std::abort();
        if (from_text && !(*from_text == *from_tree))
            std::abort();
    }
    if (buffered)
        (void)from_content<T>(*buffered);
    (void)from_content<T>(to_buffered(JsonValue(*value)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    std::optional<JsonValue> value;
    if (auto v = value_from_str(text)) {
        // What the writer writes, the reader reads back as the same value.
        for (Layout layout : {Layout::Compact, Layout::Pretty}) {
            auto written = write_text(*v, layout);
            if (!written)
                std::abort();
            auto back = value_from_str(*written);
            if (!back || !(*back == *v))
                std::abort();
        }
        value = std::move(*v);
    }
    std::optional<BufferedValue> buffered;
    TextReader r(text);
    if (auto b = parse_buffered(r); b && r.end_document())
        buffered = std::move(*b);
    bool unique_keys = value && buffered && entry_count(*value) == entry_count(*buffered);

    drive<probe::Panel>(text, value, buffered, unique_keys);
    drive<probe::Feed>(text, value, buffered, unique_keys);
    drive<probe::Chord>(text, value, buffered, unique_keys);
    // The tagged settings types: tag stage and every payload.
    drive<zevo::Source>(text, value, buffered, unique_keys);
    drive<zevo::LayerKind>(text, value, buffered, unique_keys);
    drive<zevo::AutoTrigger>(text, value, buffered, unique_keys);
    drive<zevo::Layer>(text, value, buffered, unique_keys);
    // The version-1 scene and its records (none of them tagged).
    drive<zevo::ProfileV1>(text, value, buffered, unique_keys);
    drive<zevo::CountdownSettingsV1>(text, value, buffered, unique_keys);
    drive<zevo::BlankSettingsV1>(text, value, buffered, unique_keys);
    return 0;
}
