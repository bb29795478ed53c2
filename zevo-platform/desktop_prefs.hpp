// Two preferences of the desktop the program follows: whether the user likes
// a light look or a dark one, and whether controls may animate. They come
// from the desktop's interface settings (GSettings); a desktop that has no
// such settings gives no answer, and the caller picks its own default. GIO
// stays in the .cpp file.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace zevo::platform {

struct DesktopPreferences {
    std::optional<bool> prefers_light;      // nothing: the desktop gives no answer
    std::optional<bool> animations_enabled; // nothing: no answer
    bool operator==(const DesktopPreferences&) const = default;
};

// Asks the desktop now: org.gnome.desktop.interface, key color-scheme
// ("prefer-light" is light, any other value dark) and key enable-animations.
// A missing schema or key is no answer, never a failure.
DesktopPreferences read_desktop_preferences();

using DesktopPreferencesReader = std::function<DesktopPreferences()>;

// The answer at most one second old: the reader is asked again once a whole
// second has passed since it was last asked. The UI asks every frame; this
// keeps the desktop's settings out of the frame time.
class DesktopPreferencesCache {
public:
    using Clock = std::chrono::steady_clock;

    // An empty reader asks the desktop (read_desktop_preferences).
    explicit DesktopPreferencesCache(DesktopPreferencesReader reader = {});

    DesktopPreferences get(Clock::time_point now);
    // Puts another reader in place and forgets the last answer.
    void set_reader(DesktopPreferencesReader reader);

private:
    std::mutex mutex_;
    DesktopPreferencesReader reader_;
    std::optional<std::pair<Clock::time_point, DesktopPreferences>> cached_;
};

// The process's cached answer (a DesktopPreferencesCache on the steady clock).
DesktopPreferences desktop_preferences();

// Tests put a fake reader in place; an empty one asks the desktop again.
// Either way the cached answer is forgotten.
void set_desktop_preferences_reader(DesktopPreferencesReader reader);

} // namespace zevo::platform
