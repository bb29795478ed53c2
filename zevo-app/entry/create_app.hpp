// Brings the application object into its first running state on the UI
// thread: fonts, style, App, language, remote control, first publish.
#pragma once

#include <memory>

struct ImGuiContext;

namespace zevo {
class App;
}

namespace zevo::app {

std::unique_ptr<App> create_app(ImGuiContext* context);

} // namespace zevo::app
