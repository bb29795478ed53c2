// Values of the UI thread that a container sets while it draws its
// contents and the widgets inside read: the compact look of the settings
// and Remote Control windows, and the floating property inspector. Each is
// set through a scope that puts the previous value back when it ends, so
// nested containers restore what their parent set.
#pragma once

#include <utility>

namespace zevo::ui5 {

// Sets `marker` to `value` for the scope's life.
template <class T> class MarkerScope {
public:
    MarkerScope(T& marker, T value) : marker_(marker), previous_(std::exchange(marker, std::move(value))) {}
    ~MarkerScope() { marker_ = std::move(previous_); }
    MarkerScope(const MarkerScope&) = delete;
    MarkerScope& operator=(const MarkerScope&) = delete;

private:
    T& marker_;
    T previous_;
};

// True while the settings window body or the Remote Control window body
// draws (their compact card look).
inline thread_local bool COMPACT_PANEL = false;

} // namespace zevo::ui5

namespace zevo::palette {

// True while the floating property inspector draws its content.
inline thread_local bool FLOATING_PANEL = false;

} // namespace zevo::palette
