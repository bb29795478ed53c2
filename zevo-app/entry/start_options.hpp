// What the command line and the environment decide before any window exists:
// the process's mode and whether a second instance may run.
#pragma once

#include <span>
#include <string_view>

namespace zevo::app {

enum class StartMode { Gui, Install, Uninstall };

// Looks at every argument (the program path included): "--install" anywhere
// wins over "--uninstall" anywhere; only exact, whole matches count.
StartMode start_mode(std::span<const std::string_view> arguments);

// ZEVO_MULTI allows more than one instance only when it is exactly "1";
// `value` is null when the variable is unset.
bool multi_instance_allowed(const char* value);

// The language index for the `language` setting: one of the 16 two-letter
// codes exactly, otherwise English (0).
unsigned ui_language(std::string_view setting);

} // namespace zevo::app
