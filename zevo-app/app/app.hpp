// The application object: owns the settings, every worker the program runs
// and the state of the interface. The window layer calls update() once per
// frame and on_exit() once when the window closes; everything else reaches
// the system through App's commands on the UI thread.
#pragma once

#include <chrono>
#include <memory>

namespace zevo {

struct AppConfig;

// What the window layer hands to one update pass.
struct UpdateInputs {
    // The window asked to close in this frame.
    bool close_requested = false;
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
};

class App {
public:
    // Loads the settings and starts the workers. A frame file that cannot
    // be opened ends the program.
    static std::unique_ptr<App> make();

    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    // The non-drawing steps of one frame.
    void update(const UpdateInputs& in);
    // True when the close request of the last pass may go ahead.
    bool wants_close() const;
    // The user confirmed quitting: the next close request passes.
    void confirm_quit();

    // Finishes settings, recording, stream, virtual camera, remote,
    // hotkeys and camera in that order.
    void on_exit();

    void start_remote();
    void publish_scene();
    void sync_annotate_control();

    const AppConfig& config() const;

private:
    App();
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace zevo
