// One running program per user: the first instance holds a lock that later
// ones see, and a later one brings the first one's window to the front.
#pragma once

#include <string_view>

namespace zevo::instance {

// The lock's name; its file lies in the shared program-data folder.
inline constexpr std::string_view lock_name = "Zevox2-SingleInstance-Mutex";
// The title the first instance's main window has and a later one looks for.
inline constexpr std::string_view window_title = "Zevo Studio";

// True when another process already holds the lock. The first caller keeps
// the lock for the life of the process. When the lock cannot be made at all
// the answer is "not running", so that the program still starts.
bool acquire();

// Finds the top-level window titled "Zevo Studio" on the display, restores
// it when it is minimised and asks the window manager to activate it. No
// display or no such window: nothing happens.
void activate_existing_window();

} // namespace zevo::instance
