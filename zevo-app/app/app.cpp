#include "zevo-app/app/app.hpp"

#include "zevo-core/config/app_config.hpp"

namespace zevo {

struct App::State {
    AppConfig config;
    bool close_allowed = false;
    bool quit_confirmed = false;
};

App::App() : state_(std::make_unique<State>()) {}
App::~App() = default;

std::unique_ptr<App> App::make() {
    return std::unique_ptr<App>(new App());
}

void App::update(const UpdateInputs& in) {
    state_->close_allowed = in.close_requested;
}
bool App::wants_close() const {
    return state_->close_allowed;
}
void App::confirm_quit() {
    state_->quit_confirmed = true;
}
void App::on_exit() {}
void App::start_remote() {}
void App::publish_scene() {}
void App::sync_annotate_control() {}
const AppConfig& App::config() const {
    return state_->config;
}

} // namespace zevo
