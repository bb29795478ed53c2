// Undo and redo over whole-document snapshots. Before an edit the editor
// pushes a copy of the unchanged document with a label naming the kind of
// edit; a run of same-label pushes less than 700 ms apart is one step, so a
// drag or a series of nudges undoes at once. A push may name what it edits
// (a merge key); then only pushes of the same label and the same key merge,
// so quick edits of two different elements stay two steps. Used on the UI
// thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {

template <typename Document> class BasicUndoStack {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t max_entries = 40;
    static constexpr std::chrono::milliseconds merge_window{700};

    void push(std::string_view label, const Document& before) { push(label, before, Clock::now()); }

    // As push(label, before), at a given time; `key`, when given, must also
    // match the previous push's for the two to merge.
    void push(std::string_view label, const Document& before, Clock::time_point now,
              std::optional<std::string> key = std::nullopt) {
        const bool merge =
            last_label && *last_label == label && last_key == key && last_push &&
            std::chrono::duration_cast<std::chrono::milliseconds>(now - *last_push) < merge_window;
        last_push = now;
        last_label = std::string(label);
        last_key = std::move(key);
        if (merge)
            return;
        undo_.push_back(before);
        if (undo_.size() > max_entries)
            undo_.erase(undo_.begin());
        redo_.clear();
    }

    // The document to restore, or none when there is nothing to undo.
    std::optional<Document> undo(const Document& current) { return trade(undo_, redo_, current); }

    // The document to restore again, or none when there is nothing to redo.
    std::optional<Document> redo(const Document& current) { return trade(redo_, undo_, current); }

    std::size_t undo_count() const { return undo_.size(); }
    std::size_t redo_count() const { return redo_.size(); }

private:
    std::optional<Document> trade(std::vector<Document>& from, std::vector<Document>& to,
                                  const Document& current) {
        if (from.empty())
            return std::nullopt;
        Document restored = std::move(from.back());
        from.pop_back();
        to.push_back(current);
        // After an undo or redo the next push always starts a new step.
        last_push.reset();
        last_label.reset();
        last_key.reset();
        return restored;
    }

    std::vector<Document> undo_;
    std::vector<Document> redo_;
    std::optional<Clock::time_point> last_push;
    std::optional<std::string> last_label;
    std::optional<std::string> last_key;
};

struct AppConfig;
// The editors' stack: snapshots of the whole settings document.
using UndoStack = BasicUndoStack<AppConfig>;

} // namespace zevo
