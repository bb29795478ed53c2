/*
 * Maps id hashes to the texts they were made of, works out the names controls answer to, and holds
 * a context's widget events. The path table is one for the whole process and is read and written
 * under its mutex; the count of contexts that want paths is an atomic beside it. A child's path is
 * built from its parent's entry, so the parent has to be remembered first. For events,
 * `begin_frame` comes first, then `due` before each `add`.
 */
#include "zevo-app/ui/a11y.hpp"

#include "zevo-app/ui/ctx.hpp"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace zevo::ui {

namespace detail {

std::atomic<int> id_path_keepers{0};

namespace {

// The paths of the ids made while some context collected its tree. Ids are
// made again every frame, so the table holds about one entry per widget
// ever drawn then.
struct PathTable {
    std::mutex mutex;
    std::unordered_map<std::uint32_t, std::string> paths;
};

PathTable& path_table() {
    static PathTable table;
    return table;
}

// `try_emplace` leaves `path` unmoved when the id is already there, so it can still be compared
// and moved afterwards. If two texts share an id, the later one wins.
void remember(std::unordered_map<std::uint32_t, std::string>& paths, std::uint32_t id, std::string path) {
    auto [found, inserted] = paths.try_emplace(id, std::move(path));
    if (!inserted && found->second != path)
        found->second = std::move(path);
}

} // namespace

void remember_id_root(std::uint32_t id, std::string_view text) {
    PathTable& table = path_table();
    const std::lock_guard lock(table.mutex);
    remember(table.paths, id, std::string(text));
}

// With the parent stored as "settings", the parts "/settings-close" give
// "settings/settings-close". An unknown parent stores nothing, so ids below this one find no
// parent either.
void remember_id_path(std::uint32_t id, std::uint32_t parent, std::string_view parts) {
    PathTable& table = path_table();
    const std::lock_guard lock(table.mutex);
    std::string path;
    if (parent != 0) {
        const auto found = table.paths.find(parent);
        if (found == table.paths.end())
            return;
        path = found->second;
        path += parts;
    } else {
        // No parent: the parts alone, without the leading separator.
        path = parts.empty() ? std::string() : std::string(parts.substr(1));
    }
    remember(table.paths, id, std::move(path));
}

} // namespace detail

std::optional<std::string> id_path(Id id) {
    detail::PathTable& table = detail::path_table();
    const std::lock_guard lock(table.mutex);
    const auto found = table.paths.find(id.value());
    if (found == table.paths.end())
        return std::nullopt;
    return found->second;
}

// Calls must come in pairs, or the count never returns to zero. Relaxed order is enough because
// the mutex, not this count, guards the table.
void keep_id_paths(bool keep) {
    detail::id_path_keepers.fetch_add(keep ? 1 : -1, std::memory_order_relaxed);
}

// Sliders are settled before `every` is looked at, so they take the row's name in both kinds of
// row.
std::string row_control_label(const RowName& row, const WidgetInfo& info) {
    if (info.label.empty() || info.label == row.label || info.role == WidgetRole::Slider)
        return row.label;
    if (!row.every)
        return info.label;
    switch (info.role) {
    case WidgetRole::TextField:
    case WidgetRole::ComboBox:
    case WidgetRole::ColorPicker:
        return row.label;
    default:
        return row.label + ": " + info.label;
    }
}

// The exchange hands back the name in force until now; scopes must end in reverse order for the
// destructor to restore the right one.
ControlName::ControlName(Ctx& ctx, std::string label, bool every)
    : ctx_(ctx), outer_(ctx.exchange_control_name(RowName{std::move(label), every})) {}

ControlName::~ControlName() {
    ctx_.exchange_control_name(std::move(outer_));
}

std::string_view event_name(WidgetEvent kind) {
    switch (kind) {
    case WidgetEvent::Click:
        return "click";
    case WidgetEvent::DoubleClick:
        return "double-click";
    case WidgetEvent::TripleClick:
        return "triple-click";
    case WidgetEvent::Focus:
        return "focus";
    case WidgetEvent::Change:
        break;
    }
    return "change";
}

A11yValue value_of(const WidgetInfo& info) {
    if (info.number)
        return *info.number;
    // A combo box reads as the choice it shows, as a text field reads as its text.
    if ((info.role == WidgetRole::TextField || info.role == WidgetRole::ComboBox) && info.value)
        return *info.value;
    return std::monostate{};
}

// The reported ids go even when history is kept; otherwise a widget with one event would never be
// due again.
void A11yEvents::begin_frame(bool keep_history) {
    reported_.clear();
    if (!keep_history)
        events_.clear();
}

bool A11yEvents::due(Id id) const {
    return std::find(reported_.begin(), reported_.end(), id) == reported_.end();
}

// Does not check for duplicates itself.
void A11yEvents::add(A11yEvent event, Id id) {
    events_.push_back(std::move(event));
    reported_.push_back(id);
}

} // namespace zevo::ui
