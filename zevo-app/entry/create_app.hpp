// Brings the application object into its first running state on the UI
// thread: fonts, style, App, language, remote control, first publish.
#pragma once

#include <memory>

namespace zevo {
class App;
struct AppParts;
} // namespace zevo

namespace zevo::ui {
class Ctx;
}

namespace zevo::app {

// What the App takes from this machine, with the camera backend's install
// check, its crash files and the main window's activation plugged in.
AppParts system_parts();

std::unique_ptr<App> create_app(ui::Ctx& ctx);
// The same on given parts (a scripted run answers its file dialogs itself).
std::unique_ptr<App> create_app(ui::Ctx& ctx, AppParts parts);

} // namespace zevo::app
